#include "print/windows/PrintCommands.h"

#include "engine/Random.h"
#include "engine/windows/PuzzleCommands.h"
#include "files/windows/PlayerState.h"
#include "print/windows/Unit3.h"
#include "ui/DialogSeam.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QTime>
#include <exception>
#include <stdexcept>

namespace malvor {

namespace {

// The pointer shows the program busy for as long as a job runs, whatever ends it.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace

PrintCommands::PrintCommands(TForm1& form, TFormImp& formImp, TFormConfig& config,
                             PuzzleCommands& puzzles, QObject* parent)
    : QObject(parent), ClockMilliseconds([] { return QTime::currentTime().msec(); }), form_(form),
      formImp_(formImp), config_(config), puzzles_(puzzles) {
    connect(form.Imp1, &QAction::triggered, this, &PrintCommands::imp1Click);
}

void PrintCommands::imp1Click() {
    form_.resetStatusText();
    form_.PrintRequested = false;
    formImp_.FormActivate();
    dialogs().exec(&formImp_);
    if (!form_.PrintRequested)
        return;
    if (form_.PrintCurrent)
        PrintMultipleGrids(1, 1);
    else
        PrintMultipleGrids(formImp_.nPuzz->value(), formImp_.nPags->value());
}

void PrintCommands::MakePuzzle(int place) {
    if (formImp_.Aleatorio->isChecked()) {
        // Read once a page: however long the puzzles take, the page's levels
        // follow each other from the first.
        if (place == 0)
            pageMilliseconds_ = ClockMilliseconds();
        random::seedFromClock();
        const int level = RandomLevel(pageMilliseconds_, place);
        form_.DifficultyLevel = level;
        config_.setItemIndex(level);
    }
    LevelCaption = LevelCaptionOf(config_.itemIndex(), LevelCaption);
    form_.New1Click();
    puzzles_.Build1Click();
    // The player sees each puzzle as it is made.
    if (QWidget* board = form_.boardView(); board->isVisible())
        board->repaint();
}

void PrintCommands::PrintMultipleGrids(int n, int P) {
    const std::unique_ptr<PageSurface> pages = formImp_.PrinterSetupDialog1.Open(&form_);
    if (!pages)
        return;
    const bool current = form_.PrintCurrent;
    // The answers of the game in play, on paper: it is no longer the player's to finish.
    if (current && formImp_.Solucoes->isChecked() && form_.gameSession().solveUsed())
        form_.setStatusText(GameSession::helpedText());
    PlayerState player(form_, config_);
    std::exception_ptr failure;
    {
        BusyPointer busy;
        const PageJob job{current ? 1 : n, current ? 1 : P, current,
                          formImp_.Solucoes->isChecked()};
        try {
            PrintDocument(*pages, job, [&](int, int place) {
                if (!current)
                    MakePuzzle(place);
                JobPuzzle puzzle;
                for (int col = 0; col < 9; ++col)
                    for (int row = 0; row < 9; ++row)
                        puzzle.digits[col][row] = form_.CellNumber(col, row);
                puzzle.levelCaption = LevelCaption;
                return puzzle;
            });
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!failure) {
        player.PutBack();
        return;
    }
    // Everything goes back before the error is shown.
    try {
        player.PutBack();
    } catch (const std::exception& restoring) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& printing) {
            throw std::runtime_error(std::string(printing.what()) + "\n" + restoring.what());
        }
    }
    std::rethrow_exception(failure);
}

} // namespace malvor
