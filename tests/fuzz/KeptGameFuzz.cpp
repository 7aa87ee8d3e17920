// Feeds arbitrary bytes to the reader of the kept game, the one file besides
// puzzle files and the help that the game reads at start: no input may crash
// it or make a sanitizer speak, a refusal always says why, and a game that was
// read, written and read again is the same game, written the same way.
#include "ui/KeptGame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString why;
    const auto game = malvor::decodeKeptGame(bytes, &why);
    if (!game) {
        if (why.isEmpty())
            __builtin_trap();
        return 0;
    }
    const QByteArray written = malvor::encodeKeptGame(*game);
    const auto again = malvor::decodeKeptGame(written, nullptr);
    if (!again || !(*again == *game) || malvor::encodeKeptGame(*again) != written)
        __builtin_trap();
    return 0;
}
