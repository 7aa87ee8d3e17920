#pragma once

#include "help/RtfParser.h"

#include <QString>
#include <QStringList>
#include <string>

namespace malvor::rtf::test {

// A compact picture of a document: paragraphs separated by " / ", each an
// alignment letter followed by its runs, a run as [attributes:text] or
// [text] when it has the default look.
inline std::string describe(const Document& d) {
    std::string out;
    for (std::size_t i = 0; i < d.paragraphs.size(); ++i) {
        const Paragraph& p = d.paragraphs[i];
        if (i)
            out += " / ";
        out += "LCRJ"[static_cast<int>(p.alignment)];
        for (const Run& r : p.runs) {
            QStringList attrs;
            if (r.format.bold)
                attrs << "b";
            if (r.format.italic)
                attrs << "i";
            if (r.format.underline)
                attrs << "u";
            if (r.format.halfPoints != 24)
                attrs << QString::number(r.format.halfPoints / 2.0) + "pt";
            if (r.format.colour)
                attrs << QString::asprintf("#%02x%02x%02x", r.format.colour->red,
                                           r.format.colour->green, r.format.colour->blue);
            if (!r.format.fontName.isEmpty())
                attrs << r.format.fontName;
            out += "[";
            if (!attrs.isEmpty())
                out += attrs.join(' ').toStdString() + ":";
            out += r.text.toStdString();
            out += "]";
        }
    }
    return out;
}

inline std::string describe(std::string_view rtf) {
    return describe(parse(rtf));
}

} // namespace malvor::rtf::test
