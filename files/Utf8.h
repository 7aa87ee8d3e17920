#pragma once

#include <cstddef>

namespace malvor {

// The length of the valid UTF-8 sequence at p (1 to 4 bytes), or 0 when the
// bytes there are not UTF-8. Plain C++, for the tool that starts without Qt.
inline int utf8SequenceLength(const unsigned char* p, std::size_t left) {
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    int length = 0;
    char32_t lowest = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (left < std::size_t(length))
        return 0;
    char32_t code = b & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace malvor
