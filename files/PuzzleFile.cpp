#include "files/PuzzleFile.h"

#include "files/AtomicSaveFile.h"
#include "files/FileError.h"
#include "files/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <cstring>
#include <stdexcept>

namespace malvor {

namespace {

constexpr qint64 MaxBytesRead = MaxPuzzleFileRead;

constexpr qsizetype SignatureLength = sizeof(PuzzleSignature) - 1;

// Reads lines (ended by LF, a CR before it belonging to the line end) through
// a small buffer, keeping only the first bytes of each line.
class LineReader {
public:
    explicit LineReader(QIODevice& device) : device_(device) {}

    struct Line {
        QByteArray head; // the first bytes of the line, line end excluded
        qint64 length = 0;
    };

    // Nothing at the end of the input. Keeps at most `keep` bytes of the line;
    // with `stopAfterKeep` the rest of an over-long line is left unread.
    std::optional<Line> read(qsizetype keep, bool stopAfterKeep = false) {
        Line line;
        bool any = false;
        bool lastWasCR = false;
        for (;;) {
            if (line.length > keep && !stopAfterKeep)
                skipWithinBuffer(line.length, lastWasCR);
            const int byte = next();
            if (byte < 0)
                break;
            any = true;
            if (byte == '\n')
                break;
            if (line.length < keep + 1)
                line.head.append(char(byte));
            ++line.length;
            lastWasCR = byte == '\r';
            if (stopAfterKeep && line.length > keep + 1)
                break;
        }
        if (!any)
            return std::nullopt;
        if (lastWasCR) {
            --line.length;
            if (line.head.size() > line.length)
                line.head.chop(1);
        }
        if (line.head.size() > keep)
            line.head.truncate(keep);
        return line;
    }

private:
    // Passes over the rest of a line held in the buffer up to its line end,
    // a block at a time: only its length counts.
    void skipWithinBuffer(qint64& length, bool& lastWasCR) {
        const char* start = buffer_ + pos_;
        const auto* end =
            static_cast<const char*>(std::memchr(start, '\n', size_t(filled_ - pos_)));
        const qint64 n = (end ? end : buffer_ + filled_) - start;
        if (n == 0)
            return;
        length += n;
        lastWasCR = start[n - 1] == '\r';
        pos_ += n;
    }

    int next() {
        if (pos_ == filled_) {
            if (total_ >= MaxBytesRead)
                return -1;
            const qint64 n =
                device_.read(buffer_, qMin<qint64>(sizeof buffer_, MaxBytesRead - total_));
            if (n < 0)
                throw std::runtime_error(device_.errorString().toStdString());
            if (n == 0)
                return -1;
            total_ += n;
            pos_ = 0;
            filled_ = n;
        }
        return static_cast<unsigned char>(buffer_[pos_++]);
    }

    QIODevice& device_;
    char buffer_[4096];
    qint64 pos_ = 0;
    qint64 filled_ = 0;
    qint64 total_ = 0;
};

} // namespace

int PuzzleCells::index(int col, int row) {
    if (col < 0 || col >= Size || row < 0 || row >= Size)
        throw std::out_of_range("Puzzle cell index out of range");
    return col * Size + row;
}

QByteArray encodePuzzle(const PuzzleCells& cells) {
    QByteArray bytes;
    bytes.reserve(SignatureLength + 2 + PuzzleCells::Count * 4);
    bytes.append(PuzzleSignature).append("\r\n");
    for (int col = 0; col < PuzzleCells::Size; ++col) {
        for (int row = 0; row < PuzzleCells::Size; ++row) {
            const PuzzleCell& cell = cells.at(col, row);
            bytes.append(QByteArray::number(cell.number));
            bytes.append(cell.locked ? 'V' : 'F');
            bytes.append("\r\n");
        }
    }
    return bytes;
}

std::optional<PuzzleCells> decodePuzzle(QIODevice& device) {
    LineReader reader(device);
    const auto first = reader.read(SignatureLength, true);
    if (!first || first->length != SignatureLength || first->head != PuzzleSignature)
        return std::nullopt;

    PuzzleCells cells;
    for (int k = 0; k < PuzzleCells::Count; ++k) {
        const auto record = reader.read(2);
        if (!record)
            break;
        // A short line lacks a character; a missing one counts as any other.
        const char digit = record->head.size() > 0 ? record->head[0] : '\0';
        const char mark = record->head.size() > 1 ? record->head[1] : '\0';
        PuzzleCell& cell = cells.at(k / PuzzleCells::Size, k % PuzzleCells::Size);
        cell.number = digit >= '1' && digit <= '9' ? digit - '0' : 0;
        cell.locked = mark != 'F';
    }
    return cells;
}

std::optional<PuzzleCells> decodePuzzle(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return decodePuzzle(buffer);
}

void savePuzzleFile(const QString& fileName, const PuzzleCells& cells) {
    saveFileAtomically(fileName, encodePuzzle(cells));
}

std::optional<PuzzleCells> loadPuzzleFile(const QString& fileName) {
    const auto file = openRegularFile(fileName);
    try {
        return decodePuzzle(*file);
    } catch (const std::runtime_error&) {
        throw FileError(FileAction::Read, FileProblem::Other, fileName, file->errorString());
    }
}

} // namespace malvor
