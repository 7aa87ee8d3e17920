#include "files/windows/BoardFile.h"

#include "ui/BoardModel.h"
#include "ui/DialogSeam.h"
#include "ui/SuMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <stdexcept>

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

bool ReadPuzzleFile(TForm1& form, const QString& fileName) {
    form.setLockEnabled(true);
    clearBoard(form.board());
    const auto cells = loadPuzzleFile(fileName);
    if (!cells) {
        showMessage(&form, QString::fromUtf8("O ficheiro indicado é inválido."));
        return false;
    }
    placeCells(form.board(), *cells);
    return true;
}

QString parkBoard(TForm1& form) {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/MvSudoku-XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open())
        throw std::runtime_error(
            QStringLiteral("%1: %2")
                .arg(QDir::toNativeSeparators(file.fileTemplate()), file.errorString())
                .toStdString());
    const QByteArray bytes = encodePuzzle(boardCells(form.board()));
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString text = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()),
                                                          file.errorString());
        file.remove();
        throw std::runtime_error(text.toStdString());
    }
    return file.fileName();
}

void restoreParkedBoard(TForm1& form, const QString& parkedFile) {
    ReadPuzzleFile(form, parkedFile);
    QFile::remove(parkedFile);
}

} // namespace malvor
