/*
 * Converts between RGB values and the 56-colour default BIFF8 palette: a lookup by index and, for
 * any RGB value, a palette index. That index comes first from a table of direct matches and
 * otherwise from the smallest channel distance.
 */
#include "workbook/ExcelPalette.h"

#include <array>
#include <cstdlib>

namespace malvor {

namespace {

// Entry k holds palette index k + 8.
constexpr std::array<uint32_t, 56> DefaultPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, // 8..15
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, // 16..23
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, // 24..31
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, // 32..39
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, // 40..47
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, // 48..55
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333, // 56..63
};

struct DirectColor {
    uint32_t rgb;
    TExcelColor index;
};

// The toolkit's named colours keep the indices the program has always used,
// even where the default palette holds the same RGB value at another index.
constexpr std::array<DirectColor, 15> DirectColors = {{
    {0x000000, xcBlack},
    {0x800000, xcDarkRed},
    {0xFF0000, xcRed},
    {0x008000, xcGreen},
    {0x808000, xcBrownGreen},
    {0x00FF00, xcBrightGreen},
    {0xFFFF00, xcYellow},
    {0x000080, xcDarkBlue},
    {0x800080, xc36},
    {0x008080, xcDarkTurquois},
    {0x808080, xcGray40},
    {0xC0C0C0, xcGray25},
    {0x0000FF, xcBlue},
    {0xFF00FF, xc33},
    {0x00FFFF, xcTurquoise},
}};

// This is the sum of the absolute differences of the three colour bytes, from 0 to 765; for
// example, 0x7F0000 and 0x800000 are 1 apart.
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    }
    return d;
}

} // namespace

uint32_t DefaultPaletteColor(int index) {
    // Outside 8..63 the result is 0, the same value black has.
    if (index < 8 || index > 63) {
        return 0;
    }
    return DefaultPalette[index - 8];
}

TExcelColor PaletteIndexOf(uint32_t rgb) {
    // Any bits above the 24 colour bits are ignored.
    rgb &= 0xFFFFFF;
    for (const DirectColor& c : DirectColors) {
        if (c.rgb == rgb) {
            return c.index;
        }
    }
    int best = 8;
    int bestDistance = Distance(rgb, DefaultPalette[0]);
    // Scans every entry. 0x000081 is 1 away from 0x000080 at both index 18 and index 32, so it
    // gets 18.
    for (int i = 9; i <= 63; ++i) {
        const int d = Distance(rgb, DefaultPalette[i - 8]);
        if (d < bestDistance) { // strict: on equal sums the lower index stays
            best = i;
            bestDistance = d;
        }
    }
    return TExcelColor(best);
}

} // namespace malvor
