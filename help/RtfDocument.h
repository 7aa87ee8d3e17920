#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace malvor::rtf {

enum class Alignment { Left, Centre, Right, Justify };

struct Colour {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Colour&) const = default;
};

// The character look of a run, with font and colour already looked up in the
// document's tables. No colour or an empty font name means "the view's own".
struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;
    std::optional<Colour> colour;
    QString fontName;
    bool operator==(const CharFormat&) const = default;
};

struct Run {
    CharFormat format;
    QString text;
};

struct Paragraph {
    Alignment alignment = Alignment::Left;
    std::vector<Run> runs;
    CharFormat endFormat; // the look in force at the paragraph mark
    QString text() const;
};

// Page size and margins in twips, as the document gives them (RTF defaults
// where it does not).
struct PageSetup {
    int paperWidth = 12240;
    int paperHeight = 15840;
    int marginLeft = 1800;
    int marginRight = 1800;
    int marginTop = 1440;
    int marginBottom = 1440;
    bool operator==(const PageSetup&) const = default;
};

struct Document {
    PageSetup page;
    std::map<int, QString> fonts;
    std::vector<std::optional<Colour>> colours; // an empty entry is "auto"
    std::vector<Paragraph> paragraphs;
    bool complete = false; // the outermost group was closed
};

} // namespace malvor::rtf
