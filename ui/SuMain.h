#pragma once

#include "ui/BoardHistory.h"
#include "ui/BoardInteraction.h"
#include "ui/BoardModel.h"
#include "ui/EasyReg.h"
#include "ui/FramePacer.h"
#include "ui/GameSession.h"

#include <QAction>
#include <QCheckBox>
#include <QMainWindow>
#include <QStringList>
#include <QToolButton>
#include <array>

class QButtonGroup;
class QDialog;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;

namespace malvor {

class BoardView;
class GameKeeper;
class PlayClock;
class NormalWindowSize;
class StatusPanel;
class TFormConfig;

// The main window: the board, the number bar, the menus and tool bar, the
// status bar, and the commands that play on the board. Commands of other
// subsystems connect to the actions' triggered signal from outside.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    BoardModel& board() { return board_; }
    const BoardModel& board() const { return board_; }
    // The player's changes and the board commands, to take back and repeat;
    // every change the player makes to the board goes through it.
    BoardHistory& history() { return history_; }
    // The cursor, the highlighting and the player's entry path on the board.
    BoardInteraction& interaction() { return interaction_; }
    QWidget* boardView() const;
    BoardView* StringGridData() const { return view_; }

    // Shared state, read and written by the commands of every subsystem.
    QString CurrentFile;
    QString SelectedDigit = QStringLiteral(" ");
    QString StatusText;
    QString LevelCode;
    bool PuzzleLocked = false;
    bool SolveSucceeded = false;
    bool PrintRequested = false;
    bool PrintCurrent = false;
    int PopupCol = 0;
    int PopupRow = 0;
    int DifficultyLevel = 2;
    QStringList ReportLines;

    // Menu items; a tool bar button shares its menu item's action.
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Imp1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Limpar1 = nullptr;
    QAction* Bloquear1 = nullptr;
    QAction* Refazer1 = nullptr;
    QAction* BarraNum1 = nullptr;
    QAction* Comajuda1 = nullptr;
    QAction* Anular1 = nullptr;
    QAction* Repetir1 = nullptr;
    QAction* CopiarPuzzle1 = nullptr;
    QAction* ColarPuzzle1 = nullptr;
    QAction* RealcarIguais1 = nullptr;
    QAction* MostrarErros1 = nullptr;
    QAction* RealcarLinhas1 = nullptr;
    QAction* Notas1 = nullptr;
    QAction* PreencherNotas1 = nullptr;
    QAction* LimparNotas1 = nullptr;
    QAction* Retomar1 = nullptr;
    QAction* Sugestao1 = nullptr;
    QAction* Relogio1 = nullptr;
    QAction* Pausa1 = nullptr;
    QAction* DizerTempo1 = nullptr;
    QAction* Build1 = nullptr;
    QAction* Configurar1 = nullptr;
    QAction* Solve2 = nullptr;
    QAction* VerificarSoluo1 = nullptr;
    QAction* AvaliarDificuldade1 = nullptr;
    QAction* GeraremExcel1 = nullptr;
    QAction* MelhoresTempos1 = nullptr;
    QAction* Ajuda1 = nullptr;
    QAction* About1 = nullptr;
    // The tool bar's Configurar button has a handler of its own.
    QAction* Configure1 = nullptr;

    // The board's popup menu and its entries N11..N91 (digits 1..9).
    QMenu* PMenu1 = nullptr;
    std::array<QAction*, 9> PopupDigits{};

    // Number bar: E0 (eraser), E1..E9, E99 (pointer), and the "^" check box.
    QToolButton* numberButton(int digit) const { return digitButtons_.at(digit); }
    QToolButton* E99 = nullptr;
    QCheckBox* CheckNum = nullptr;
    // The notes mode's toggle, under the number bar's other controls.
    QToolButton* bNotas = nullptr;
    QButtonGroup* NumberGroup = nullptr;

    QToolBar* ToolBar1 = nullptr;
    QStatusBar* StatusBarData = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* AdvPanel1 = nullptr;

    // Status bar panels 0..2; the text shows at once, even inside a long
    // command, and inside a batch in the next frame at the latest.
    void setStatusPanel(int index, const QString& text);
    QString statusPanel(int index) const;
    void setStatusText(const QString& text);
    void resetStatusText();

    void UpdateCaption(const QString& name);
    void ResetGrid();
    int CellNumber(int col, int row) const;
    void setLockEnabled(bool on);
    bool lockEnabled() const;
    // A command set the board, not the player: the history starts afresh and
    // the same-digit highlighting waits for the next click.
    void resetHistory();
    // What the board commands change beside the cells, as the history and
    // the kept game hold it.
    BoardHistory::Flags gameFlags() const;
    void setGameFlags(const BoardHistory::Flags& flags);
    // Keeps the game in progress for the next start, with "Retomar" on.
    GameKeeper& gameKeeper() { return *keeper_; }
    // The game in play: its clock, hints and solves, and its finish.
    GameSession& gameSession() { return session_; }
    PlayClock& playClock() { return *playClock_; }
    // A command puts a new game on the board; called before it changes the board.
    void startNewGame(bool generated, int level);
    // Anular or Repetir is taking the board back or forth: no move of the player's.
    bool movingInHistory() const { return movingInHistory_; }
    void LayoutBoard();

    // The inside size at which the board panel is 416 x 416 beside the number
    // bar, from the heights this desktop gives the menu, tool and status bars:
    // the minimum size and the size of a first start.
    QSize designSize() const { return designSize_; }

    TEasyReg& settings() { return Reg1; }

    // While a batch of commands runs (the export's puzzles), the window paints
    // at most once per display frame: a screen shows no more, so the texts
    // still go by as far as any eye can tell, and the batch does not wait on
    // paints nobody sees. On leaving, the whole window is painted at once.
    class BatchPainting {
    public:
        explicit BatchPainting(TForm1& form);
        ~BatchPainting();
        BatchPainting(const BatchPainting&) = delete;
        BatchPainting& operator=(const BatchPainting&) = delete;

    private:
        TForm1& form_;
    };
    bool batchPainting() const { return batchDepth_ > 0; }
    // Paints what changed and answers the window system, taking no user input
    // so that no command starts in the middle of another; inside a batch only
    // when a frame is due.
    void paintPending();
    // A batch's frames: their clock, and the rate of the window's screen.
    FramePacer& framePacer() { return pacer_; }

    // The difficulty window that Configurar shows.
    void setFormConfig(TFormConfig* window) { formConfig_ = window; }

signals:
    void filesDropped(const QStringList& paths);

public slots:
    void New1Click();
    void Limpar1Click();
    void Bloquear1Click();
    void Refazer1Click();
    void Exit1Click();
    void BarraNum1Click();
    void CheckNumClick();
    void ComAjuda1Click();
    void Anular1Click();
    void Repetir1Click();
    void RealcarIguais1Click();
    void MostrarErros1Click();
    void RealcarLinhas1Click();
    void PreencherNotas1Click();
    void LimparNotas1Click();
    void Retomar1Click();
    void Relogio1Click();
    void Configurar1Click();
    void Configure1Click();
    void DigitClick(int digit); // D0Click..D9Click
    void E99Click();
    void StringGridDataClickCell(int col, int row);
    void StringGridDataRightClickCell(int col, int row, const QPoint& globalPos);
    void PopupDigitClick(int digit); // N11Click..N91Click

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Anular and Repetir: one step of the history, with the game's clock following it.
    void moveInHistory(bool (BoardHistory::*move)());
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void keepKeysOnTheBoard();
    // Where a popup of this size opens beside the cell, in global coordinates.
    QPoint besideCell(int col, int row, const QSize& size) const;
    bool popupDigitKey(const QKeyEvent& event);
    void createClient();
    void readSettings();
    // absentValue is written and used when the value is missing; a stored text
    // that is not a whole number gives badValue and stays as it is.
    int readSetting(const QString& name, int absentValue, int badValue);
    QSize computeDesignSize();
    QSize boundedOuterSize(QSize outer) const;
    void applyStoredOuterSize();
    void centreOnScreen();
    void fitStatusPanel(int index);
    void updateHistoryActions();
    void writeOption(const char* name, bool on);
    // Closing now would end a game the player changed, with nothing to keep it.
    bool playerWorkWouldBeLost() const;

    BoardModel board_;
    BoardHistory history_{board_};
    BoardInteraction interaction_{board_, history_};
    TEasyReg Reg1;
    GameSession session_;
    GameKeeper* keeper_ = nullptr;
    PlayClock* playClock_ = nullptr;
    NormalWindowSize* normalSize_ = nullptr;
    BoardView* view_ = nullptr;
    std::array<QToolButton*, 10> digitButtons_{};
    std::array<StatusPanel*, 3> panels_{};
    // Every text the first two panels have had to show, so each stays wide enough.
    std::array<QStringList, 2> panelTexts_;
    QSize designSize_;
    // "Largura" x "Altura": the outer size, applied once the frame is known.
    QSize storedOuterSize_;
    QSize startSize_;
    bool outerSizeApplied_ = false;
    TFormConfig* formConfig_ = nullptr;
    QString startupError_;
    int batchDepth_ = 0;
    bool movingInHistory_ = false;
    FramePacer pacer_;
};

} // namespace malvor
