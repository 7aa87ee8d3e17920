#pragma once

#include <QString>

namespace malvor {

// Texts that name the program's maker wherever the program shows them; kept
// here, beside no window, so the headless libraries share them with the windows.

// The author notice: status bar, about box, help title, printed pages, workbook.
inline const QString NoticeText = QString::fromUtf8("© 2026 Malvor Software");

// The maker's web address: about box link, printed pages, workbook title sheet.
inline const QString MakerSite = QStringLiteral("https://www.malvor.example");

} // namespace malvor
