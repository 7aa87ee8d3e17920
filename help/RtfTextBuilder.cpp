/*
 * Turns a parsed Document into a QTextDocument. Each Paragraph becomes one text block with its
 * alignment and paragraph-mark look, and each Run becomes one insertion with its own character
 * format. The page setup is kept as dynamic properties of the target.
 */
#include "help/RtfTextBuilder.h"

#include "help/RtfParser.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>

namespace malvor::rtf {

namespace {

Qt::Alignment qtAlignment(Alignment a) {
    switch (a) {
    case Alignment::Left:
        return Qt::AlignLeft;
    case Alignment::Centre:
        return Qt::AlignHCenter;
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Justify:
        return Qt::AlignJustify;
    }
    // Reached only with a value outside the enum.
    return Qt::AlignLeft;
}

QTextCharFormat qtFormat(const CharFormat& f) {
    QTextCharFormat q;
    q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.italic);
    q.setFontUnderline(f.underline);
    // Half-points to points: \fs21 gives 10.5.
    q.setFontPointSize(f.halfPoints / 2.0);
    if (f.colour)
        q.setForeground(QColor(f.colour->red, f.colour->green, f.colour->blue));
    if (!f.fontName.isEmpty())
        q.setFontFamilies(QStringList{f.fontName});
    return q;
}

// Surrogates that do not pair up would confuse cursor movement and layout.
QString pairedSurrogates(const QString& s) {
    QString out = s;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        // A valid high-low pair is stepped over intact; any other surrogate, lone or out of order,
        // becomes the replacement character.
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

} // namespace

void fillTextDocument(const Document& source, QTextDocument& target) {
    target.clear();
    QTextCursor cursor(&target);
    // The edit block makes the whole fill a single undo step.
    cursor.beginEditBlock();
    bool first = true;
    for (const Paragraph& p : source.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(qtAlignment(p.alignment));
        const QTextCharFormat mark = qtFormat(p.endFormat);
        // A cleared document already holds one empty block, so the first paragraph reuses it
        // instead of leaving an empty block at the top.
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(mark);
            first = false;
        } else {
            cursor.insertBlock(block, mark);
        }
        for (const Run& run : p.runs)
            cursor.insertText(pairedSurrogates(run.text), qtFormat(run.format));
    }
    cursor.endEditBlock();

    const PageSetup& page = source.page;
    // Dynamic QObject properties, in twips.
    target.setProperty("paperWidth", page.paperWidth);
    target.setProperty("paperHeight", page.paperHeight);
    target.setProperty("marginLeft", page.marginLeft);
    target.setProperty("marginRight", page.marginRight);
    target.setProperty("marginTop", page.marginTop);
    target.setProperty("marginBottom", page.marginBottom);
}

Document loadRtf(const QByteArray& rtf, QTextDocument& target) {
    // The view borrows rtf's bytes only during the parse; the returned Document holds its own
    // QStrings.
    Document d = parse(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())));
    fillTextDocument(d, target);
    return d;
}

} // namespace malvor::rtf
