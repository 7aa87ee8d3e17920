#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

class QIODevice;

namespace malvor {

// The first line of every puzzle file.
inline constexpr char PuzzleSignature[] = "MvSudoku";

// No puzzle file comes near this; past it the input counts as ended, so a
// huge file with a valid first line still costs only this much reading.
inline constexpr qint64 MaxPuzzleFileRead = 1 << 20;

// One cell as a puzzle file holds it: the cell's number (0 = empty) and
// whether it is a given.
struct PuzzleCell {
    int number = 0;
    bool locked = false;
    friend bool operator==(const PuzzleCell&, const PuzzleCell&) = default;
};

// The 81 cells of a puzzle file, addressed (column, row) like the board.
class PuzzleCells {
public:
    static constexpr int Size = 9;
    static constexpr int Count = Size * Size;

    PuzzleCell& at(int col, int row) { return cells_[index(col, row)]; }
    const PuzzleCell& at(int col, int row) const { return cells_[index(col, row)]; }

    friend bool operator==(const PuzzleCells&, const PuzzleCells&) = default;

private:
    // Column by column, the order of the records in the file.
    static int index(int col, int row);
    std::array<PuzzleCell, Count> cells_{};
};

// The file's bytes: the signature line, then one record per cell, column by
// column, each the decimal number and "V" (given) or "F", every line ended by CR LF.
QByteArray encodePuzzle(const PuzzleCells& cells);

// Reads a puzzle file's content. Returns nothing when the first line is not
// the signature. Reads no more than it needs, and never more than
// MaxPuzzleFileRead bytes, so a huge, endless or binary input costs little;
// cells without a record stay empty and unlocked. Throws
// std::runtime_error when the device fails to read.
std::optional<PuzzleCells> decodePuzzle(QIODevice& device);
std::optional<PuzzleCells> decodePuzzle(const QByteArray& bytes);

// Writes the file whole or not at all (AtomicSaveFile): an old file is
// replaced only once the new content is on the disk. Throws FileError.
void savePuzzleFile(const QString& fileName, const PuzzleCells& cells);

// Opens and decodes a file; nothing when it is not a puzzle file. Only a
// regular file is opened, without waiting (a named pipe is refused at once).
// Throws FileError when it cannot be opened or read (a folder, a missing or
// unreadable file).
std::optional<PuzzleCells> loadPuzzleFile(const QString& fileName);

} // namespace malvor
