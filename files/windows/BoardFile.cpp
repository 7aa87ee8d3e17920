#include "files/windows/BoardFile.h"

#include "files/AtomicSaveFile.h"
#include "files/EndingSignals.h"
#include "files/FileNames.h"
#include "ui/BoardModel.h"
#include "ui/DialogSeam.h"
#include "ui/SuMain.h"

#include <QDir>

namespace malvor {

namespace {

const QColor GivenColour(0x00, 0x00, 0xFF);
const QColor PlayerColour(Qt::black);

} // namespace

PuzzleCells boardCells(const BoardModel& board) {
    PuzzleCells cells;
    for (int col = 0; col < PuzzleCells::Size; ++col)
        for (int row = 0; row < PuzzleCells::Size; ++row)
            cells.at(col, row) = {board.cellNumber(col, row), board.locked(col, row)};
    return cells;
}

void clearBoard(BoardModel& board) {
    for (int col = 0; col < BoardModel::Size; ++col) {
        for (int row = 0; row < BoardModel::Size; ++row) {
            board.setColour(col, row, PlayerColour);
            board.setLocked(col, row, false);
            board.setText(col, row, QString());
            board.setNotes(col, row, 0);
        }
    }
}

void placeCells(BoardModel& board, const PuzzleCells& cells) {
    for (int col = 0; col < BoardModel::Size; ++col) {
        for (int row = 0; row < BoardModel::Size; ++row) {
            const PuzzleCell& cell = cells.at(col, row);
            if (cell.number >= 1 && cell.number <= 9)
                board.setText(col, row, QString::number(cell.number));
            if (cell.locked) {
                board.setLocked(col, row, true);
                board.setColour(col, row, GivenColour);
            }
        }
    }
}

void WritePuzzleFile(TForm1& form, const QString& fileName) {
    savePuzzleFile(fileName, boardCells(form.board()));
}

namespace {

void clearForPuzzle(TForm1& form) {
    form.interaction().endHighlight();
    form.setLockEnabled(true);
    clearBoard(form.board());
}

} // namespace

void placePuzzle(TForm1& form, const PuzzleCells& cells) {
    clearForPuzzle(form);
    placeCells(form.board(), cells);
}

bool ReadPuzzleFile(TForm1& form, const QString& fileName) {
    clearForPuzzle(form);
    const auto cells = loadPuzzleFile(fileName);
    if (!cells) {
        showMessage(&form, QString::fromUtf8("O ficheiro indicado é inválido."));
        return false;
    }
    placeCells(form.board(), *cells);
    return true;
}

QString parkBoard(TForm1& form) {
    // The unique name is taken by an empty file first, so no one else's file
    // or link of that name is ever written through; then it is saved as any
    // puzzle file is. While the job runs it is one of the program's temporary
    // files: a signal that ends the program removes it.
    QString name;
    {
        const EndingSignalsHeld held;
        name = createUniqueFile(QDir::tempPath() + QStringLiteral("/MvSudoku-XXXXXX.tmp"));
        rememberTemporary(fileNameBytes(name));
    }
    try {
        savePuzzleFile(name, boardCells(form.board()));
    } catch (...) {
        removeFile(name);
        forgetTemporary(fileNameBytes(name));
        throw;
    }
    return name;
}

void restoreParkedBoard(TForm1& form, const QString& parkedFile) {
    // Kept when it cannot be read: the error names it to the player.
    forgetTemporary(fileNameBytes(parkedFile));
    // The boards played meanwhile are no steps of the player's.
    form.resetHistory();
    ReadPuzzleFile(form, parkedFile);
    removeFile(parkedFile);
}

} // namespace malvor
