/*
 * Works out where grids stand on a page and composes the caption and footer texts.
 */
#include "print/PageLayout.h"

#include <algorithm>

namespace malvor {

PageGeometry PageGeometry::OfPage(int width, int height) {
    // 33 cells on the shorter side: three grids of nine with room between.
    return {width, height, std::min(width, height) / 33};
}

// Places are 11 units apart: a 9-unit grid and a 2-unit gap. Column 0 starts 16 units before the
// centre and column 2 ends 15 after it. For example, place 5 (column 2, row 1) gives x = width/2 +
// 6u and y = height/2 - 5u.
QPoint PageGeometry::GridOrigin(int place) const {
    return {width / 2 + ((place % 3) * 11 - 16) * unit,
            height / 2 + ((place / 3) * 11 - 16) * unit};
}

QString PageText(int page, int pages) {
    return QString::fromUtf8("página %1 / %2     ").arg(page).arg(pages);
}

QString PuzzleCaption(int number, int total, const QString& levelCaption) {
    return QStringLiteral("%1.%2 %3").arg(number).arg(total).arg(levelCaption);
}

QString LevelCaptionOf(int level, const QString& earlier) {
    static const char* const captions[] = {"(muito fácil)", "(fácil)", "(médio)", "(difícil)"};
    // For a level outside 0..3, the earlier caption is returned unchanged.
    return level >= 0 && level < 4 ? QString::fromUtf8(captions[level]) : earlier;
}

int RandomLevel(int milliseconds, int place) {
    // Example: 998 ms at place 3 gives 1001 % 4 = 1, the "(fácil)" level.
    return (milliseconds + place) % 4;
}

} // namespace malvor
