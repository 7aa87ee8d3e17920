#pragma once

#include "engine/PuzzleLine.h"

#include <QObject>
#include <QString>

namespace malvor {

class TForm1;

// "Copiar puzzle" and "Colar puzzle": the board to the clipboard as one
// puzzle line, the one malvor-sudoku-cli reads, and a puzzle from the
// clipboard as a new game, opened as a file is.
class PuzzleClipboard : public QObject {
    Q_OBJECT
public:
    // Connects the window's actions; lives as its child.
    explicit PuzzleClipboard(TForm1& form);

    // What the player is told when the clipboard holds no puzzle.
    static QString RefusalText(const PuzzleLine::Problem& problem, const QString& text);
    static const QString EmptyText;
    // The program that holds the clipboard did not answer in time.
    static const QString NoAnswerText;
    static const QString ClashText;
    static const QString NoSolutionText;
    static const QString UncheckedText;
    // Said in the status bar: the puzzle is taken all the same.
    static const QString ManySolutionsText;

public slots:
    void CopiarPuzzle1Click();
    void ColarPuzzle1Click();

private:
    TForm1& form_;
};

} // namespace malvor
