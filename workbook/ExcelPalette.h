#pragma once

#include <cstdint>

namespace malvor {

// Palette indices of a BIFF8 workbook. 8..63 name the 56 colours of the default
// palette; 64 is the system's automatic colour.
enum TExcelColor : uint8_t {
    xc0 = 0,
    xc1,
    xc2,
    xc3,
    xc4,
    xc5,
    xc6,
    xc7,
    xcBlack = 8,
    xcWhite = 9,
    xcRed = 10,
    xcBrightGreen = 11,
    xcBlue = 12,
    xcYellow = 13,
    xcPink = 14,
    xcTurquoise = 15,
    xcDarkRed = 16,
    xcGreen = 17,
    xcDarkBlue = 18,
    xcBrownGreen = 19,
    xcViolet = 20,
    xcBlueGreen = 21,
    xcGray25 = 22,
    xcGray50 = 23,
    xc24 = 24,
    xc25,
    xc26,
    xc27,
    xc28,
    xc29,
    xc30,
    xc31,
    xc32,
    xc33,
    xc34,
    xc35,
    xc36,
    xc37,
    xc38,
    xc39,
    xcSky = 40,
    xcPaleTurquois = 41,
    xcPaleGreen = 42,
    xcLightYellow = 43,
    xcPaleSky = 44,
    xcRose = 45,
    xcLilac = 46,
    xcLightBrown = 47,
    xcDarkSky = 48,
    xcDarkTurquois = 49,
    xcGrass = 50,
    xcGold = 51,
    xcLightOrange = 52,
    xcOrange = 53,
    xcDarkBlueGray = 54,
    xcGray40 = 55,
    xcDarkGreenGray = 56,
    xcEmerald = 57,
    xcDarkGreen = 58,
    xcOlive = 59,
    xcBrown = 60,
    xcCherry = 61,
    xcIndigo = 62,
    xcGray80 = 63,
    xcAutomatic = 64
};

// The RGB value (0xRRGGBB) of palette entry 8..63 of the default palette.
uint32_t DefaultPaletteColor(int index);

// The palette index for a toolkit colour (0xRRGGBB): the fifteen basic colours
// map directly, anything else to the nearest default palette entry.
TExcelColor PaletteIndexOf(uint32_t rgb);

} // namespace malvor
