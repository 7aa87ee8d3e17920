#pragma once

#include "workbook/XLSWorkbook.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace malvor {

class PuzzleCommands;
class TFilenameEdit;
class TForm1;
class TFormConfig;

// The export window: a batch of new puzzles, made and solved on the main
// window's board, written with their solutions to an Excel 97 workbook and,
// if asked, one puzzle file each beside it.
class TfrmXLs : public QDialog {
    Q_OBJECT
public:
    // config: the difficulty window whose level the batch uses.
    TfrmXLs(TForm1& form1, TFormConfig& config, QWidget* parent = nullptr);
    ~TfrmXLs() override;

    // Generate and Solve, driven for every puzzle; set once they exist.
    void setPuzzleCommands(PuzzleCommands* commands) { commands_ = commands; }

    QLabel* fsLabel1 = nullptr;
    TFilenameEdit* Fich = nullptr;
    QLabel* npg = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* np = nullptr;
    QButtonGroup* npItems = nullptr;
    QCheckBox* FicheirosG = nullptr;
    QCheckBox* Aleatorio = nullptr;
    QPushButton* Gerar = nullptr;
    QPushButton* fsBitBtn1 = nullptr;
    QPushButton* Fechar = nullptr;

    // The workbook component; it lives as long as the window, so what one run
    // adds to its tables stays there for the next.
    TXLSWorkbook XLS;

    // The milliseconds part (0..999) of the time of day, whose two lowest bits
    // pick a random level.
    std::function<int()> ClockMilliseconds;

    QString WorkbookName;
    QString LevelName;
    int PuzzleCount = 0;
    QString BaseName;

    // The number of puzzles of item 0..9 of np.
    static int CountOfItem(int index);
    int npIndex() const;
    void setNpIndex(int index);
    bool running() const { return running_; }

public slots:
    // The main window's "Gerar em Excel" (F10, bExcel).
    void GeraremExcel1Click();

    void FormActivate();
    void npClick();
    void AleatorioClick();
    void fsBitBtn1Click();
    void FichChange();
    void FecharClick();
    void GerarClick();

    // The difficulty window closed with this level.
    void LevelChosen(int index);

    // A run cannot be closed half way.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Run;

    void createControls();
    // The level's label, as it shows and as assistive technologies read it.
    void ShowLevel(int level);
    void TabToCheckedCount();
    // Asks once before existing files are replaced: the workbook, or the
    // puzzle files of the run. True when there are none, or the player says OK.
    bool ConfirmReplacing(const QStringList& puzzleFiles);
    // Generate, Solve and the cells of every puzzle, then the workbook.
    void RunBatch(bool puzzleFiles, bool randomLevels);
    // The board and the status bar show what the last command left there, in
    // the next frame at the latest.
    void ShowProgress();

    TForm1& form1_;
    TFormConfig& config_;
    PuzzleCommands* commands_ = nullptr;
    bool running_ = false;
};

} // namespace malvor
