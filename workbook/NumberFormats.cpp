/*
 * Keeps the workbook's number formats in a vector where each format's position equals its number.
 * The constructor places the 50 built-ins at 0..49, and Add appends custom ones after them, so
 * Exists and Use can index by number directly.
 */
#include "workbook/NumberFormats.h"

#include <array>
#include <stdexcept>

namespace malvor {

namespace {

// The texts of the locale-dependent formats 23..36 are the reader's own; the
// general text stands in for them so that no entry is empty.
constexpr std::array<const char*, TNumberFormats::BuiltInCount> BuiltInTexts = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "\"$\"#,##0_);(\"$\"#,##0)",
    "\"$\"#,##0_);[Red](\"$\"#,##0)",
    "\"$\"#,##0.00_);(\"$\"#,##0.00)",
    "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)",
    "0%",
    "0.00%",
    "0.00E+00",
    "# ?/?",
    "# ?\?/??",
    "m/d/yy",
    "d-mmm-yy",
    "d-mmm",
    "mmm-yy",
    "h:mm AM/PM",
    "h:mm:ss AM/PM",
    "h:mm",
    "h:mm:ss",
    "m/d/yy h:mm",
    "General",
    "General",
    "General",
    "General",
    "General",
    "General",
    "General", // 23..29
    "General",
    "General",
    "General",
    "General",
    "General",
    "General",
    "General", // 30..36
    "#,##0_);(#,##0)",
    "#,##0_);[Red](#,##0)",
    "#,##0.00_);(#,##0.00)",
    "#,##0.00_);[Red](#,##0.00)",
    "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)",
    "_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)",
    "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)",
    "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"?\?_);_(@_)",
    "mm:ss",
    "[h]:mm:ss",
    "mm:ss.0",
    "##0.0E+0",
    "@",
};

} // namespace

TNumberFormats::TNumberFormats() {
    FItems.reserve(BuiltInCount);
    for (int i = 0; i < BuiltInCount; ++i) {
        FItems.push_back({i, QString::fromLatin1(BuiltInTexts[size_t(i)]), -1});
    }
}

int TNumberFormats::Add(const QString& text) {
    // The new number is the current count, so the first custom format gets 50. The same text added
    // twice gets two numbers. A custom format starts at 0 references rather than -1.
    const int number = Count();
    FItems.push_back({number, text, 0});
    return number;
}

void TNumberFormats::Missing(int number) {
    // An unknown number throws std::out_of_range naming that number.
    throw std::out_of_range("Can not find number format# " + std::to_string(number));
}

} // namespace malvor
