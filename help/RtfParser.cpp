/*
 * Turns RTF bytes into a Document in one pass. The Tokenizer yields tokens, and step sends each
 * one to the text, symbol or word handlers. A stack of GroupState copies tracks the looks and the
 * destination, so each closing brace restores the outer group's state. Body characters collect
 * into runs of equal CharFormat inside the current paragraph, which \par and its kin push onto the
 * document; the font and colour tables fill the lookups that format() reads for later runs.
 * Reading stops at the outermost closing brace, at a stray closing brace, or past MaxGroupDepth.
 */
#include "help/RtfParser.h"

#include "help/RtfTokenizer.h"

#include <algorithm>
#include <array>

namespace malvor::rtf {

// Joins the runs' text in order, dropping their looks.
QString Paragraph::text() const {
    QString all;
    for (const Run& run : runs)
        all += run.text;
    return all;
}

QChar decodeWindows1252(uint8_t byte) {
    // 0x80..0x9F are the only bytes that differ from Latin-1; the five
    // unassigned ones become the replacement character.
    static constexpr std::array<char16_t, 32> high = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    // Bytes 0x80..0x9F index the table at byte - 0x80; every other byte maps to the code point of
    // the same value, so 0xE9 becomes U+00E9.
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(high[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

namespace {

// Where a group's characters go: shown text, the font or colour table, or nowhere. A nested group
// inherits it because it starts as a copy of its parent's state.
enum class Destination { Body, FontTable, ColourTable, Skipped };

// Everything a group saves and its closing brace restores.
struct GroupState {
    Destination destination = Destination::Body;
    bool bold = false, italic = false, underline = false;
    int halfPoints = 24;
    // Index into Document::colours; 0 by default, which names the table's first entry.
    int colourIndex = 0;
    int fontIndex = -1; // -1: the document's default font
    int unicodeSkip = 1;
    Alignment alignment = Alignment::Left;
};

// Destinations whose content is not part of the shown text.
bool isSkippedDestination(std::string_view w) {
    // A word found here sets the current group's destination to Skipped; that group's closing
    // brace restores the outer destination, so only that group's content is lost.
    static constexpr std::string_view skipped[] = {"info",
                                                   "stylesheet",
                                                   "pict",
                                                   "object",
                                                   "header",
                                                   "headerl",
                                                   "headerr",
                                                   "headerf",
                                                   "footer",
                                                   "footerl",
                                                   "footerr",
                                                   "footerf",
                                                   "footnote",
                                                   "annotation",
                                                   "atnid",
                                                   "atnauthor",
                                                   "fldinst",
                                                   "bkmkstart",
                                                   "bkmkend",
                                                   "listtable",
                                                   "listoverridetable",
                                                   "revtbl",
                                                   "rsidtbl",
                                                   "generator",
                                                   "xmlnstbl",
                                                   "filetbl",
                                                   "themedata",
                                                   "colorschememapping",
                                                   "latentstyles",
                                                   "datastore",
                                                   "template",
                                                   "txe",
                                                   "xe",
                                                   "tc",
                                                   "comment",
                                                   "private",
                                                   "pn",
                                                   "objdata"};
    return std::find(std::begin(skipped), std::end(skipped), w) != std::end(skipped);
}

// A \u character as text may hold it: controls and the characters a rich-text
// view reserves for its own structure become the replacement character.
QChar safeCharacter(int code) {
    // Tab is the only control character kept.
    if (code == '\t')
        return QChar(u'\t');
    // A code above 0xFFFF cannot fit in one UTF-16 unit, so it becomes the replacement character
    // instead of being cut down.
    if (code < 0x20 || code == 0x7F || code > 0xFFFF || code == 0x2029 || code == 0xFDD0 ||
        code == 0xFDD1 || code == 0xFFFC || code == 0xFFFE || code == 0xFFFF)
        return QChar(QChar::ReplacementCharacter);
    return QChar(static_cast<char16_t>(code));
}

class Parser {
public:
    explicit Parser(std::string_view input) : tokens_(input) {}

    // Pulls tokens until the stream ends or step asks to stop; what was read so far is returned
    // either way.
    Document run() {
        for (;;) {
            const Token t = tokens_.next();
            if (t.kind == Token::Kind::End)
                break;
            if (!step(t))
                break;
        }
        // A last paragraph without its mark still takes the looks in force
        // where the document ends.
        if (!current_.runs.empty()) {
            // An open group stack means the reading stopped early, so the paragraph is marked
            // here; after a normal close, the outermost brace has already marked it.
            if (!stack_.empty())
                markParagraph();
            doc_.paragraphs.push_back(std::move(current_));
        }
        return std::move(doc_);
    }

private:
    // Handles one token; false ends the reading.
    bool step(const Token& t) {
        switch (t.kind) {
        case Token::Kind::GroupOpen:
            // Too deep: stop, keeping everything read before this brace.
            if (static_cast<int>(stack_.size()) >= MaxGroupDepth)
                return false;
            // The new group starts as a copy of its parent's state, or with defaults for the
            // outermost group.
            stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
            pendingSkip_ = 0;
            return true;
        case Token::Kind::GroupClose:
            // A closing brace with no open group ends the reading.
            if (stack_.empty())
                return false;
            // Closing the outermost group ends the document, so the last paragraph takes its
            // alignment and end look before the state is popped.
            if (stack_.size() == 1)
                markParagraph();
            endGroup();
            pendingSkip_ = 0;
            if (stack_.empty()) {
                doc_.complete = true;
                return false;
            }
            return true;
        case Token::Kind::End:
            return false;
        default:
            break;
        }
        if (stack_.empty())
            return true; // nothing counts outside the document's group
        if (pendingSkip_ > 0) {
            // The stand-in for a \u character: each byte, escape or control
            // counts as one.
            if (t.kind == Token::Kind::Text) {
                // Example: with two units left to skip, the text "ab c" drops "ab" and shows " c";
                // a shorter text uses up part of the count, and the rest falls to the next tokens.
                const auto skip = std::min<std::size_t>(pendingSkip_, t.word.size());
                pendingSkip_ -= static_cast<int>(skip);
                if (skip < t.word.size())
                    text(t.word.substr(skip));
                return true;
            }
            // A control word or symbol met here is swallowed whole, not applied.
            --pendingSkip_;
            return true;
        }
        switch (t.kind) {
        case Token::Kind::Text:
            text(t.word);
            break;
        case Token::Kind::HexByte:
            character(decodeWindows1252(t.byte));
            break;
        case Token::Kind::Symbol:
            symbol(t.symbol);
            break;
        case Token::Kind::ControlWord:
            word(t);
            break;
        default:
            break;
        }
        return true;
    }

    // The innermost group's state. Callers reach it only with a non-empty stack, because step
    // returns before any handler runs when the stack is empty.
    GroupState& state() { return stack_.back(); }

    void endGroup() {
        // Read before popping: the closing group's own destination decides whether a font entry
        // must be committed.
        const Destination closing = stack_.back().destination;
        stack_.pop_back();
        // A font entry may end at its brace without the semicolon.
        if (closing == Destination::FontTable)
            commitFont();
    }

    void text(std::string_view bytes) {
        // Bytes below 0x20 other than tab are dropped; the Tokenizer has already removed line ends
        // from text tokens.
        for (char c : bytes) {
            const auto byte = static_cast<uint8_t>(c);
            if (byte == '\t')
                character(QChar(u'\t'));
            else if (byte >= 0x20)
                character(decodeWindows1252(byte));
        }
    }

    void character(QChar c) {
        // Dispatches on the innermost destination: body text, letters of a font name, separators
        // of colour entries, or nothing.
        switch (state().destination) {
        case Destination::Body:
            append(QString(c));
            break;
        case Destination::FontTable:
            // A ';' ends a font entry, so {\f1 Arial;} gives fonts[1] = "Arial".
            if (c == u';')
                commitFont();
            else
                fontName_ += c;
            break;
        case Destination::ColourTable:
            if (c == u';') {
                // Each ';' ends one colour entry. An entry with no \red, \green or \blue is stored
                // empty (auto), so a leading ';' makes index 0 auto.
                doc_.colours.push_back(colourSeen_ ? std::optional<Colour>(colour_) : std::nullopt);
                colour_ = {};
                colourSeen_ = false;
            }
            break;
        case Destination::Skipped:
            break;
        }
    }

    void commitFont() {
        // An entry with no \f number, or with a blank name, is dropped; the pending number and
        // name are cleared in every case.
        if (fontNumber_ >= 0) {
            QString name = fontName_.trimmed();
            if (!name.isEmpty())
                doc_.fonts[fontNumber_] = name;
        }
        fontName_.clear();
        fontNumber_ = -1;
    }

    // Builds the look from the innermost state, looking up the colour index and font number in the
    // tables read so far.
    CharFormat format() const {
        const GroupState& s = stack_.back();
        CharFormat f;
        f.bold = s.bold;
        f.italic = s.italic;
        f.underline = s.underline;
        f.halfPoints = s.halfPoints;
        // An index past the end of the colour table leaves the colour unset, as an empty entry
        // does.
        if (s.colourIndex >= 0 && s.colourIndex < static_cast<int>(doc_.colours.size()))
            f.colour = doc_.colours[s.colourIndex];
        // Font -1 falls back to the \deff number; a number absent from the table leaves the font
        // name empty.
        const auto font = doc_.fonts.find(s.fontIndex >= 0 ? s.fontIndex : defaultFont_);
        if (font != doc_.fonts.end())
            f.fontName = font->second;
        return f;
    }

    void append(const QString& s) {
        const CharFormat f = format();
        // Runs are merged: a character with the same look as the last run extends it, so a
        // paragraph holds one run per change of look.
        if (current_.runs.empty() || !(current_.runs.back().format == f))
            current_.runs.push_back({f, {}});
        current_.runs.back().text += s;
    }

    void markParagraph() {
        // Alignment is taken at the paragraph mark, so a \qc anywhere before \par centres the
        // whole paragraph.
        current_.alignment = state().alignment;
        current_.endFormat = format();
    }

    void endParagraph() {
        // A paragraph mark inside a font, colour or skipped destination is ignored.
        if (state().destination != Destination::Body)
            return;
        markParagraph();
        doc_.paragraphs.push_back(std::move(current_));
        // Reset so the next paragraph starts with no runs.
        current_ = {};
    }

    void symbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(QChar(static_cast<char16_t>(c)));
            break;
        case '~':
            character(QChar(0x00A0));
            break;
        case '_':
            character(QChar(0x2011));
            break;
        case '*':
            // \* makes the rest of the current group skipped, whatever destination word follows,
            // since word() ignores every word once the group is Skipped.
            state().destination = Destination::Skipped;
            break;
        // A backslash before a line end is a paragraph mark, like \par.
        case '\n':
        case '\r':
            endParagraph();
            break;
        default:
            break; // optional hyphens, index marks and unknown symbols
        }
    }

    // \b and \b1 turn a look on; \b0 turns it off.
    static bool flag(const Token& t) { return !t.hasParam || t.param != 0; }

    void word(const Token& t) {
        GroupState& s = state();
        const std::string_view w = t.word;
        const int p = t.param;

        // Inside a skipped group no word is applied, not even a destination word.
        if (s.destination == Destination::Skipped)
            return;
        if (w == "fonttbl") {
            s.destination = Destination::FontTable;
            fontNumber_ = -1;
            fontName_.clear();
        } else if (w == "colortbl") {
            s.destination = Destination::ColourTable;
            colour_ = {};
            colourSeen_ = false;
        } else if (isSkippedDestination(w)) {
            s.destination = Destination::Skipped;
        } else if (w == "f") {
            // Inside the font table, \f commits the previous entry and starts a new one. Elsewhere
            // it picks the font for the text that follows, and \f alone means the default font.
            if (s.destination == Destination::FontTable) {
                commitFont();
                fontNumber_ = t.hasParam ? std::max(p, 0) : 0;
            } else {
                s.fontIndex = t.hasParam ? std::max(p, 0) : -1;
            }
        } else if (w == "red" || w == "green" || w == "blue") {
            // Colour words outside the colour table are ignored.
            if (s.destination != Destination::ColourTable)
                return;
            // Example: \red300 stores 255, and \green-5 stores 0.
            const auto v = static_cast<uint8_t>(std::clamp(t.hasParam ? p : 0, 0, 255));
            (w == "red" ? colour_.red : w == "green" ? colour_.green : colour_.blue) = v;
            colourSeen_ = true;
        } else if (w == "deff") {
            defaultFont_ = t.hasParam ? std::max(p, 0) : 0;
        } else if (w == "b") {
            s.bold = flag(t);
        } else if (w == "i") {
            s.italic = flag(t);
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" ||
                   w == "uldash") {
            s.underline = flag(t);
        } else if (w == "ulnone") {
            s.underline = false;
        } else if (w == "fs") {
            // Word's own limits: 1 to 1638 points.
            s.halfPoints = t.hasParam ? std::clamp(p, 2, 3276) : 24;
        } else if (w == "cf") {
            // \cf0 and a bare \cf both pick entry 0.
            s.colourIndex = t.hasParam ? std::max(p, 0) : 0;
        } else if (w == "plain") {
            // \plain resets only the character looks; alignment and destination stay.
            s.bold = s.italic = s.underline = false;
            s.halfPoints = 24;
            s.colourIndex = 0;
            s.fontIndex = -1;
        } else if (w == "pard") {
            // \pard resets alignment to left, the only paragraph property kept.
            s.alignment = Alignment::Left;
        } else if (w == "ql") {
            s.alignment = Alignment::Left;
        } else if (w == "qc") {
            s.alignment = Alignment::Centre;
        } else if (w == "qr") {
            s.alignment = Alignment::Right;
        } else if (w == "qj") {
            s.alignment = Alignment::Justify;
        } else if (w == "par" || w == "sect" || w == "page" || w == "row") {
            // Section, page and table-row breaks all end the paragraph as \par does.
            endParagraph();
        } else if (w == "line") {
            character(QChar(QChar::LineSeparator));
        } else if (w == "tab" || w == "cell") {
            // Table cells are flattened to tab-separated text.
            character(QChar(u'\t'));
        } else if (w == "u") {
            if (!t.hasParam)
                return;
            // A signed 16-bit value; negative numbers stand for the upper half.
            int code = p;
            if (code < 0)
                code += 65536;
            character(safeCharacter(code));
            pendingSkip_ = s.unicodeSkip;
        } else if (w == "uc") {
            s.unicodeSkip = t.hasParam ? std::clamp(p, 0, 16) : 1;
        } else if (w == "paperw" || w == "paperh" || w == "margl" || w == "margr" || w == "margt" ||
                   w == "margb") {
            if (!t.hasParam)
                return;
            PageSetup& g = doc_.page;
            // Picks the PageSetup field by its word; the last value given wins and is stored as
            // given.
            int& field = w == "paperw"   ? g.paperWidth
                         : w == "paperh" ? g.paperHeight
                         : w == "margl"  ? g.marginLeft
                         : w == "margr"  ? g.marginRight
                         : w == "margt"  ? g.marginTop
                                         : g.marginBottom;
            field = p;
        } else if (w == "emdash") {
            character(QChar(0x2014));
        } else if (w == "endash") {
            character(QChar(0x2013));
        } else if (w == "bullet") {
            character(QChar(0x2022));
        } else if (w == "lquote") {
            character(QChar(0x2018));
        } else if (w == "rquote") {
            character(QChar(0x2019));
        } else if (w == "ldblquote") {
            character(QChar(0x201C));
        } else if (w == "rdblquote") {
            character(QChar(0x201D));
        }
        // Any other word is a look or a setting we do not show: ignored.
    }

    Tokenizer tokens_;
    Document doc_;
    std::vector<GroupState> stack_;
    Paragraph current_;
    int pendingSkip_ = 0;
    // Font number from \deff, used wherever a group sets no font.
    int defaultFont_ = 0;
    // Number of the font-table entry being read, or -1 when none is. It is committed together with
    // fontName_ at ';', at the next \f, or at the closing brace of a font-table group.
    int fontNumber_ = -1;
    QString fontName_;
    // The colour-table entry being read; colourSeen_ tells whether any component word has set it.
    Colour colour_;
    bool colourSeen_ = false;
};

} // namespace

// Each call reads with a fresh Parser, so no state carries over between documents.
Document parse(std::string_view rtf) {
    return Parser(rtf).run();
}

} // namespace malvor::rtf
