#include "workbook/windows/XLS_Export.h"

#include "engine/windows/PuzzleCommands.h"
#include "files/AtomicSaveFile.h"
#include "files/FileError.h"
#include "files/FileNames.h"
#include "files/PuzzleFile.h"
#include "files/windows/BoardFile.h"
#include "files/windows/PlayerState.h"
#include "ui/DialogSeam.h"
#include "ui/GuardedApplication.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"
#include "ui/WindowPlacement.h"
#include "workbook/PuzzleWorkbookBuilder.h"
#include "workbook/windows/FilenameEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace malvor {

namespace {

constexpr int Counts[] = {1, 3, 5, 10, 20, 30, 40, 50, 75, 100};
constexpr int StartItem = 3; // "10"
const QColor Maroon(0x80, 0x00, 0x00);

// The puzzle on the board as the workbook takes it: every digit, the locked
// cells as its givens.
TExportPuzzle puzzleOnBoard(const TForm1& form, int level) {
    TExportPuzzle puzzle;
    puzzle.Level = level;
    for (int col = 0; col < TExportPuzzle::Size; ++col)
        for (int row = 0; row < TExportPuzzle::Size; ++row)
            puzzle.Set(col, row, form.CellNumber(col, row), form.board().locked(col, row));
    return puzzle;
}

} // namespace

// What a run changes on the main window and in this one, and puts back: the
// player's place on the main window (PlayerState), the pointer, the controls
// a run disables and the main window's batch painting.
class TfrmXLs::Run {
public:
    explicit Run(TfrmXLs& window) : window_(window), form_(window.form1_) {}

    // Throws, with nothing changed, when the board cannot be parked.
    void Start() {
        player_.emplace(form_, window_.config_);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursor_ = true;
        window_.running_ = true;
        SetControlsEnabled(false);
        painting_.emplace(form_);
    }

    // The pointer and the controls; the player's place comes back in PutBack.
    void End() {
        if (cursor_)
            QApplication::restoreOverrideCursor();
        cursor_ = false;
        SetControlsEnabled(true);
        window_.running_ = false;
    }

    // Throws when the parked board cannot be read back; it then stays in its
    // file. Either way the main window shows at once what the run left there.
    void PutBack() {
        End();
        try {
            if (player_)
                player_->PutBack();
        } catch (...) {
            painting_.reset();
            throw;
        }
        painting_.reset();
    }

private:
    void SetControlsEnabled(bool on) {
        window_.np->setEnabled(on);
        window_.Gerar->setEnabled(on);
        window_.Fechar->setEnabled(on);
    }

    TfrmXLs& window_;
    TForm1& form_;
    std::optional<PlayerState> player_;
    bool cursor_ = false;
    std::optional<TForm1::BatchPainting> painting_;
};

TfrmXLs::TfrmXLs(TForm1& form1, TFormConfig& config, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ClockMilliseconds([] { return QTime::currentTime().msec(); }), form1_(form1),
      config_(config) {
    setObjectName(QStringLiteral("frmXLs"));
    setWindowTitle(QStringLiteral("Exportar para Excel"));
    setFixedSize(442, 199);
    createControls();
    TPuzzleWorkbookBuilder::ConfigureWorkbook(XLS);
}

TfrmXLs::~TfrmXLs() = default;

void TfrmXLs::createControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);

    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(2);
    // Alt+N reaches the name; every mnemonic of the window differs: N, G, C, F, S, A.
    fsLabel1 = new QLabel(QStringLiteral("&Nome do ficheiro  :"), this);
    fsLabel1->setObjectName(QStringLiteral("fsLabel1"));
    Fich = new TFilenameEdit(this);
    Fich->setObjectName(QStringLiteral("Fich"));
    Fich->DialogTitle = QStringLiteral("Indica o nome do ficheiro:");
    Fich->Filter = QStringLiteral("Ficheiros Excel (*.xls)");
    Fich->DefaultExt = QStringLiteral("XLS");
    fsLabel1->setBuddy(Fich);
    connect(Fich, &QLineEdit::textChanged, this, &TfrmXLs::FichChange);
    fileRow->addWidget(fsLabel1);
    fileRow->addWidget(Fich, 1);
    fileRow->addWidget(Fich->BrowseButton);
    layout->addLayout(fileRow);

    auto* countRow = new QHBoxLayout;
    npg = new QLabel(QString::fromUtf8("Número de puzzles a gerar : 10"), this);
    npg->setObjectName(QStringLiteral("npg"));
    QFont bold = npg->font();
    bold.setBold(true);
    npg->setFont(bold);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        // Maroon while enabled; greyed by the style while disabled.
        QPalette palette = Label1->palette();
        palette.setColor(QPalette::Active, QPalette::WindowText, Maroon);
        palette.setColor(QPalette::Inactive, QPalette::WindowText, Maroon);
        Label1->setPalette(palette);
    }
    countRow->addWidget(npg, 1);
    countRow->addWidget(Label1, 1);
    layout->addLayout(countRow);

    np = new QGroupBox(QStringLiteral("Número de Puzzles"), this);
    np->setObjectName(QStringLiteral("np"));
    npItems = new QButtonGroup(this);
    auto* grid = new QGridLayout(np);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    // Five columns, filled row by row.
    for (int i = 0; i < 10; ++i) {
        auto* item = new QRadioButton(QString::number(Counts[i]), np);
        item->setObjectName(QStringLiteral("np%1").arg(i));
        npItems->addButton(item, i);
        grid->addWidget(item, i / 5, i % 5, Qt::AlignLeft);
    }
    setNpIndex(StartItem);
    // Any way of choosing counts, the keyboard and assistive tools included;
    // the designed start text stays until the first choice.
    connect(npItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            npClick();
    });
    TabToCheckedCount();
    connect(npItems, &QButtonGroup::idToggled, this, &TfrmXLs::TabToCheckedCount);
    layout->addWidget(np);

    auto* optionRow = new QHBoxLayout;
    FicheirosG = new QCheckBox(QStringLiteral("Gerar ficheiros .&SKU"), this);
    FicheirosG->setObjectName(QStringLiteral("FicheirosG"));
    Aleatorio = new QCheckBox(QString::fromUtf8("Níveis Dificuldade &Aleatória"), this);
    Aleatorio->setObjectName(QStringLiteral("Aleatorio"));
    connect(Aleatorio, &QCheckBox::clicked, this, &TfrmXLs::AleatorioClick);
    optionRow->addWidget(FicheirosG);
    optionRow->addWidget(Aleatorio);
    layout->addLayout(optionRow);

    // The mnemonics give Alt+G, Alt+C and Alt+F; the texts show without the marker.
    auto* buttonRow = new QHBoxLayout;
    Gerar = new QPushButton(QStringLiteral("&Gerar"), this);
    Gerar->setObjectName(QStringLiteral("Gerar"));
    fsBitBtn1 = new QPushButton(QStringLiteral("&Configurar"), this);
    fsBitBtn1->setObjectName(QStringLiteral("fsBitBtn1"));
    Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    Fechar->setObjectName(QStringLiteral("Fechar"));
    for (QPushButton* button : {Gerar, fsBitBtn1, Fechar}) {
        button->setAutoDefault(false);
        buttonRow->addWidget(button);
    }
    connect(Gerar, &QPushButton::clicked, this, &TfrmXLs::GerarClick);
    connect(fsBitBtn1, &QPushButton::clicked, this, &TfrmXLs::fsBitBtn1Click);
    connect(Fechar, &QPushButton::clicked, this, &TfrmXLs::FecharClick);
    layout->addLayout(buttonRow);
}

int TfrmXLs::CountOfItem(int index) {
    if (index < 0 || index >= int(std::size(Counts)))
        throw std::out_of_range("Invalid item");
    return Counts[index];
}

// Tab enters the counts at the one chosen, as in any desktop's radio group.
void TfrmXLs::TabToCheckedCount() {
    for (QAbstractButton* item : npItems->buttons())
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

int TfrmXLs::npIndex() const {
    return npItems->checkedId();
}

void TfrmXLs::setNpIndex(int index) {
    if (QAbstractButton* item = npItems->button(index))
        item->setChecked(true);
}

// Events ----------------------------------------------------------------------

void TfrmXLs::GeraremExcel1Click() {
    form1_.resetStatusText();
    dialogs().exec(this);
}

void TfrmXLs::FormActivate() {
    const int level = config_.itemIndex();
    ShowLevel(level);
    form1_.LevelCode = TFormConfig::LevelCodeOf(level);
}

void TfrmXLs::ShowLevel(int level) {
    const QString label = TFormConfig::LevelLabel(level);
    Label1->setText(label);
    // Alone, "médio" says little to a screen reader: it is named as the level,
    // and Gerar says at which level it makes the puzzles.
    Label1->setAccessibleName(QString::fromUtf8("Nível de dificuldade: ") + label);
    Gerar->setAccessibleDescription(QString::fromUtf8("Gera os puzzles no nível ") + label +
                                    QStringLiteral("."));
}

void TfrmXLs::npClick() {
    npg->setText(QString::fromUtf8("Número de puzzles a gerar: ") +
                 QString::number(CountOfItem(npIndex())));
}

void TfrmXLs::AleatorioClick() {
    Label1->setEnabled(!Aleatorio->isChecked());
}

void TfrmXLs::fsBitBtn1Click() {
    form1_.Configurar1Click();
    // Back from the difficulty window, this one is active again.
    FormActivate();
}

void TfrmXLs::LevelChosen(int index) {
    ShowLevel(index);
}

void TfrmXLs::FichChange() {
    WorkbookName = Fich->FileName();
    const QString file = WorkbookName.mid(
        std::max(WorkbookName.lastIndexOf(u'/'), WorkbookName.lastIndexOf(u'\\')) + 1);
    const int dot = file.lastIndexOf(u'.');
    if (dot < 0 || file.mid(dot).toUpper() != QStringLiteral(".XLS"))
        WorkbookName += QStringLiteral(".XLS");
    Fich->setToolTip(WorkbookName);
}

void TfrmXLs::FecharClick() {
    close();
}

void TfrmXLs::reject() {
    if (!running_)
        QDialog::reject();
}

void TfrmXLs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this, parentWidget());
    FormActivate();
}

void TfrmXLs::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The level may have changed while another window was active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !running_)
        FormActivate();
}

void TfrmXLs::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The batch -------------------------------------------------------------------

void TfrmXLs::GerarClick() {
    if (running_)
        return;
    WorkbookName = Fich->FileName();
    if (WorkbookName.isEmpty()) {
        showMessage(this, QStringLiteral("Tens de indicar um nome para o ficheiro"));
        return;
    }
    const QStringList puzzleFiles =
        FicheirosG->isChecked()
            ? ExportPuzzleFileNames(WorkbookName, CountOfItem(npIndex()),
                                    Aleatorio->isChecked() ? -1 : config_.itemIndex())
            : QStringList();
    // Refused before the question and any work: a folder, pipe or device of
    // one of the names, a file the player may not write, or a folder that
    // takes no new file.
    try {
        checkSavesCanBegin(QStringList{WorkbookName} + puzzleFiles);
    } catch (const std::exception& error) {
        reportEscapedError(escapedErrorText(error));
        return;
    }
    if (!ConfirmReplacing(puzzleFiles))
        return;

    BaseName = ExportBaseName(WorkbookName);
    // The count again: an earlier run's result does not stand for this one.
    npClick();
    Run run(*this);
    try {
        run.Start();
        XLS.SetFilename(WorkbookName);
        PuzzleCount = CountOfItem(npIndex());
        RunBatch(FicheirosG->isChecked(), Aleatorio->isChecked());
    } catch (const std::exception& error) {
        // Everything back first, so that nothing the player had is lost
        // whatever the box does.
        QString text = escapedErrorText(error);
        try {
            run.PutBack();
        } catch (const std::exception& more) {
            text += u'\n' + escapedErrorText(more);
        }
        reportEscapedError(text);
        return;
    }
    run.End();
    npg->setText(QStringLiteral("Foram gerados ") + QString::number(PuzzleCount) +
                 QStringLiteral(" puzzles em Excel."));
    run.PutBack();
}

bool TfrmXLs::ConfirmReplacing(const QStringList& puzzleFiles) {
    const bool workbookExists = fileExists(WorkbookName);
    QStringList existing;
    for (const QString& name : puzzleFiles)
        if (fileExists(name))
            existing << name.mid(name.lastIndexOf(u'/') + 1);
    if (!workbookExists && existing.isEmpty())
        return true;
    QString question;
    const qsizetype count = existing.size();
    if (workbookExists) {
        question = QStringLiteral("O ficheiro ") + WorkbookName + QString::fromUtf8(" já existe! ");
        if (count == 1)
            question += QString::fromUtf8("Também já existe o ficheiro ") + existing.first() +
                        QStringLiteral(". ");
        else if (count > 1)
            question += QString::fromUtf8("Também já existem %1 ficheiros de puzzles deste "
                                          "lote; o primeiro é %2. ")
                            .arg(count)
                            .arg(existing.first());
    } else if (count == 1) {
        question =
            QStringLiteral("O ficheiro ") + existing.first() + QString::fromUtf8(" já existe! ");
    } else {
        question = QString::fromUtf8("Já existem %1 ficheiros de puzzles deste lote! O primeiro "
                                     "é %2. ")
                       .arg(count)
                       .arg(existing.first());
    }
    return askOkCancel(
        this,
        question + QStringLiteral("Clica OK para continuar ou Cancela e escolhe outro nome."));
}

void TfrmXLs::RunBatch(bool puzzleFiles, bool randomLevels) {
    if (!commands_)
        throw std::logic_error("The puzzle commands are missing");
    // Every file is made in memory and written at the end, all or none.
    std::vector<FileContent> files;
    // The four fonts live as long as the run.
    TPuzzleWorkbookBuilder builder(XLS);
    builder.Begin();
    for (int n = 1; n <= PuzzleCount; ++n) {
        if (randomLevels) {
            const int drawn = ClockMilliseconds() & 3;
            form1_.DifficultyLevel = drawn;
            config_.setItemIndex(drawn);
        }
        const int level = config_.itemIndex();
        LevelName = ExportLevelName(level);
        form1_.New1Click();
        commands_->Build1Click();
        ShowProgress();
        if (puzzleFiles)
            files.push_back({ExportPuzzleFileName(WorkbookName, n, level),
                             encodePuzzle(boardCells(form1_.board()))});
        commands_->Solve2Click();
        ShowProgress();
        builder.AddPuzzle(n, puzzleOnBoard(form1_, level));
    }
    builder.Finish(PuzzleCount);
    try {
        files.push_back({WorkbookName, XLS.Document()});
    } catch (const std::exception& error) {
        throw std::runtime_error(QDir::toNativeSeparators(WorkbookName).toStdString() + ": " +
                                 error.what());
    }
    saveFilesAtomically(files); // names the file and says why
}

void TfrmXLs::ShowProgress() {
    form1_.paintPending();
}

} // namespace malvor
