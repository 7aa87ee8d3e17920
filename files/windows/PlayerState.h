#pragma once

#include "ui/BoardHistory.h"
#include "ui/GameKeeper.h"

#include <QString>
#include <array>

namespace malvor {

class TForm1;
class TFormConfig;

// What the player has on the main window, taken before a command plays other
// puzzles on its board (a print job, an export) and put back after it,
// whether it ended well or not: the board (parked in a file meanwhile, and
// held here too with its notes, which a puzzle file does not hold), the
// caption and current file, the locked-puzzle flag
// and the Lock command, the level in force and the one selected, the undo
// history and the three status panels.
class PlayerState {
public:
    // Parks the board. Throws FileError, with nothing changed, when it cannot.
    PlayerState(TForm1& form, TFormConfig& config);

    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;

    // Puts everything back; once. Throws when the parked board cannot be read
    // back: the file is then kept and named in the error, and everything is
    // back all the same, the board from what was held here.
    void PutBack();

private:
    void PutBackAroundTheBoard();

    TForm1& form_;
    TFormConfig& config_;
    // The boards played meanwhile are not the player's game: none is kept.
    GameKeeper::Hold keeperHold_;
    QString parked_;
    QString currentFile_;
    bool puzzleLocked_;
    bool lockEnabled_;
    int selectedLevel_;
    int difficultyLevel_;
    BoardHistory::Snapshot history_;
    BoardModel::State board_;
    std::array<QString, 3> panels_;
    QString statusText_;
};

} // namespace malvor
