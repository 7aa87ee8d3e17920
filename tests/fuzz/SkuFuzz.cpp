// Feeds arbitrary bytes to the puzzle file reader, once as they are and once
// followed by zero bytes without end, as a huge sparse file or a device would
// be: no input may crash it or make a sanitizer speak, reading always stops
// within the bound, and a board that was read, written and read again is the
// same board.
#include "files/PuzzleFile.h"

#include <QBuffer>
#include <QIODevice>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The bytes, then zeros for ever; counts what the reader takes.
class EndlessDevice : public QIODevice {
public:
    explicit EndlessDevice(const QByteArray& bytes) : bytes_(bytes) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 taken() const { return taken_; }

protected:
    qint64 readData(char* data, qint64 size) override {
        const qint64 fromBytes = qBound<qint64>(0, bytes_.size() - taken_, size);
        if (fromBytes > 0)
            std::memcpy(data, bytes_.constData() + taken_, size_t(fromBytes));
        std::memset(data + fromBytes, 0, size_t(size - fromBytes));
        taken_ += size;
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 taken_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QByteArray copy = bytes;
    QBuffer file(&copy);
    file.open(QIODevice::ReadOnly);
    const auto cells = malvor::decodePuzzle(file);
    if (file.pos() > malvor::MaxPuzzleFileRead)
        __builtin_trap();
    if (cells) {
        const QByteArray written = malvor::encodePuzzle(*cells);
        if (written.size() != 10 + 81 * 4)
            __builtin_trap();
        const auto again = malvor::decodePuzzle(written);
        if (!again || *again != *cells)
            __builtin_trap();
    }

    EndlessDevice endless(bytes);
    malvor::decodePuzzle(endless);
    if (endless.taken() > malvor::MaxPuzzleFileRead)
        __builtin_trap();
    return 0;
}
