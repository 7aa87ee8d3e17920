#pragma once

#include "help/RtfDocument.h"

#include <cstdint>
#include <string_view>

namespace malvor::rtf {

// Groups nested deeper than this end the reading: what came before is kept.
inline constexpr int MaxGroupDepth = 200;

// Reads an RTF document as far as it is readable. Never fails: malformed
// input gives whatever was read before the fault.
Document parse(std::string_view rtf);

// Windows-1252, the code page of the documents we carry.
QChar decodeWindows1252(uint8_t byte);

} // namespace malvor::rtf
