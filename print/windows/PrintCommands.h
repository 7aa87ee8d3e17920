#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace malvor {

class PuzzleCommands;
class TForm1;
class TFormConfig;
class TFormImp;

// The Print command: asks in the print options window what to print, then
// prints the current puzzle, or pages of new puzzles made on the board with
// New and Generate. The player is left where they were.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    PrintCommands(TForm1& form, TFormImp& formImp, TFormConfig& config, PuzzleCommands& puzzles,
                  QObject* parent = nullptr);

    void imp1Click();
    // n puzzles on each of P pages, or the current puzzle when PrintCurrent is set.
    void PrintMultipleGrids(int n, int P);

    // The millisecond part of the time of day, 0..999, that picks random
    // levels; tests fix it.
    std::function<int()> ClockMilliseconds;

    // The caption of the level the last puzzle was made at.
    QString LevelCaption;

private:
    void MakePuzzle(int place);

    TForm1& form_;
    TFormImp& formImp_;
    TFormConfig& config_;
    PuzzleCommands& puzzles_;
    // The clock's milliseconds at the page's first puzzle.
    int pageMilliseconds_ = 0;
};

} // namespace malvor
