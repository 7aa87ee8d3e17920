#include "files/windows/PlayerState.h"

#include "files/windows/BoardFile.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"

#include <utility>

namespace malvor {

PlayerState::PlayerState(TForm1& form, TFormConfig& config)
    : form_(form), config_(config), keeperHold_(form.gameKeeper()), parked_(parkBoard(form)),
      currentFile_(form.CurrentFile), puzzleLocked_(form.PuzzleLocked),
      lockEnabled_(form.lockEnabled()), selectedLevel_(config.itemIndex()),
      difficultyLevel_(form.DifficultyLevel), history_(form.history().snapshot()),
      board_(form.board().state()), statusText_(form.StatusText) {
    for (int i = 0; i < int(panels_.size()); ++i)
        panels_[size_t(i)] = form.statusPanel(i);
}

void PlayerState::PutBack() {
    if (parked_.isEmpty())
        return;
    const QString parked = std::exchange(parked_, QString());
    config_.setItemIndex(selectedLevel_);
    form_.DifficultyLevel = difficultyLevel_;
    try {
        restoreParkedBoard(form_, parked);
    } catch (...) {
        // Removed meanwhile, or changed: the board held here is the player's.
        PutBackAroundTheBoard();
        throw;
    }
    PutBackAroundTheBoard();
}

void PlayerState::PutBackAroundTheBoard() {
    // Reading the board back enabled Lock and started a fresh history; what
    // it read is the board held here, which has the notes besides.
    form_.board().setState(board_);
    form_.PuzzleLocked = puzzleLocked_;
    form_.setLockEnabled(lockEnabled_);
    form_.UpdateCaption(currentFile_);
    form_.history().restore(history_);
    for (int i = 0; i < 2; ++i)
        form_.setStatusPanel(i, panels_[size_t(i)]);
    form_.StatusText = statusText_;
    form_.setStatusPanel(2, panels_[2]);
}

} // namespace malvor
