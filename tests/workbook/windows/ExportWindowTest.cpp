// The export window through its real widgets, offscreen, on the real main
// window; the file dialog and the boxes are answered through the seam.
#include "app/Program.h"
#include "engine/Random.h"
#include "files/AtomicSaveFile.h"
#include "files/EndingSignals.h"
#include "help/NoticeTexts.h"
#include "tests/support/AccessibleDriver.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ClickChoice.h"
#include "tests/support/PlayerSnapshot.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SystemFaults.h"
#include "tests/workbook/PythonCheck.h"
#include "ui/BoardView.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"
#include "workbook/SST.h"
#include "workbook/SheetData.h"
#include "workbook/windows/FilenameEdit.h"
#include "workbook/windows/XLS_Export.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <qpa/qwindowsysteminterface.h>
#include <random>
#include <set>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// Texts in failure messages as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace malvor {
namespace {

// Levels 0 to 3 index both tables. Level 2 gives code "M" and label "médio", so puzzle 1 at level
// 2 is written as lote_001_M.sku and captioned with "médio".
const QColor Blue(0x00, 0x00, 0xFF);
const char* const Codes[] = {"MF", "F", "M", "D"};
const char* const Levels[] = {"muito fácil", "fácil", "médio", "difícil"};

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// A missing or unreadable file reads as an empty array, so the tests cannot tell an empty file
// from an absent one.
QByteArray readAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns only from this helper on failure; the calling test goes on, with the failure
// recorded.
void writeBytes(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The rule itself, independent of the program's solvers: every row, column
// and box holds the digits 1 to 9. grid[col * 9 + row].
bool followsTheRules(const std::array<int, 81>& grid) {
    // Units 0–8 are rows, 9–17 columns and 18–26 boxes. For unit 22 (box 4), col = 3*(4%3)+k%3
    // runs 3..5 and row = 3*(4/3)+k/3 runs 3..5, which is the centre box.
    for (int unit = 0; unit < 27; ++unit) {
        std::set<int> seen;
        for (int k = 0; k < 9; ++k) {
            int col, row;
            if (unit < 9) {
                col = k, row = unit;
            } else if (unit < 18) {
                col = unit - 9, row = k;
            } else {
                col = 3 * ((unit - 18) % 3) + k % 3, row = 3 * ((unit - 18) / 3) + k / 3;
            }
            seen.insert(grid[size_t(col * 9 + row)]);
        }
        // Equality with {1..9} needs nine distinct digits from 1 to 9; a 0, a repeat or a value
        // over 9 gives another set.
        if (seen != std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})
            return false;
    }
    return true;
}

// Everything of the player's that a run must leave as it found it.
using PlayerState = test::PlayerSnapshot;

// The board as the player would see it: digits, "." elsewhere, row by row.
std::string boardLine(const TForm1& form) {
    // Index i walks row-major: i = 10 is col 1, row 1. A cell whose number is 0 or less stays '.'.
    // The same layout is rebuilt from the workbook's cells, so the two strings can be compared.
    std::string line(81, '.');
    for (int i = 0; i < 81; ++i)
        if (const int n = form.CellNumber(i % 9, i / 9); n > 0)
            line[size_t(i)] = char('0' + n);
    return line;
}

// Boxes answered by the script; when the error box of a failed run shows,
// what the player sees at that moment is noted.
class Seam : public test::ScriptedDialogs {
public:
    std::function<void()> onError;

    // Calls onError before the scripted answer is returned, so a test sees the windows as they are
    // while the critical box is up, not after it is answered.
    QMessageBox::StandardButton message(QWidget* parent, MessageKind kind, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override {
        if (kind == MessageKind::Critical && onError)
            onError();
        return ScriptedDialogs::message(parent, kind, title, text, buttons, defaultButton);
    }
};

// What a run shows while it goes, noted whenever the board or a status panel
// is painted during the run.
class RunWatcher : public QObject {
public:
    // Listens on the main window, its board grid and two of its status panels. The filter only
    // notes events and always returns false, so nothing is consumed.
    RunWatcher(TForm1& form, TfrmXLs& window) : form_(form), window_(window) {
        form.installEventFilter(this);
        form.StringGridData()->installEventFilter(this);
        for (const char* name : {"StatusPanel0", "StatusPanel1"}) {
            auto* panel = form.findChild<QLabel*>(QLatin1String(name));
            panel->installEventFilter(this);
            panels_.push_back(panel);
        }
    }

    std::set<std::string> boards; // every board painted
    int boardPaints = 0;
    QStringList statusTexts; // status panel texts painted, in order, without repeats
    bool pointerAlwaysBusy = true;
    bool controlsAlwaysOff = true;
    bool resizedDuringRun = false;
    std::function<void()> onFirstPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Outside a run every event passes unnoted, so the flags and lists cover only what happens
        // between a run's start and its end.
        if (!window_.running())
            return false;
        // A resize of the main window is noted before the next check, which drops the main
        // window's own paints; only the grid and the panels count as painted.
        if (event->type() == QEvent::Resize && watched == &form_)
            resizedDuringRun = true;
        if (event->type() != QEvent::Paint || watched == &form_)
            return false;
        if (watched == form_.StringGridData()) {
            ++boardPaints;
            boards.insert(boardLine(form_));
        } else if (auto* panel = qobject_cast<QLabel*>(watched);
                   panel && (statusTexts.isEmpty() || statusTexts.back() != panel->text())) {
            statusTexts << panel->text();
        }
        const QCursor* pointer = QApplication::overrideCursor();
        // Once false, each flag stays false. One paint without the wait cursor, or with np, Gerar
        // or Fechar enabled, fails the whole run's check.
        pointerAlwaysBusy = pointerAlwaysBusy && pointer && pointer->shape() == Qt::WaitCursor;
        controlsAlwaysOff = controlsAlwaysOff && !window_.np->isEnabled() &&
                            !window_.Gerar->isEnabled() && !window_.Fechar->isEnabled();
        // std::exchange clears onFirstPaint before calling it, so the callback runs once even if
        // it causes further paints.
        if (onFirstPaint)
            std::exchange(onFirstPaint, nullptr)();
        return false;
    }

private:
    TForm1& form_;
    TfrmXLs& window_;
    std::vector<QLabel*> panels_;
};

// Every paint of the main window's board and status panels while it listens,
// with what each showed.
class PaintLog : public QObject {
public:
    // Unlike RunWatcher, logs every paint while listening is set, whether or not a run is going,
    // and keeps repeats, so the counts are of paints rather than of changes. It watches all three
    // panels.
    explicit PaintLog(TForm1& form) : form_(form) {
        form.StringGridData()->installEventFilter(this);
        for (int i = 0; i < 3; ++i) {
            panels_[size_t(i)] = form.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
            panels_[size_t(i)]->installEventFilter(this);
        }
    }

    bool listening = false;
    std::vector<std::string> boards;
    std::array<QStringList, 3> texts; // of each panel, one per paint

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!listening || event->type() != QEvent::Paint)
            return false;
        if (watched == form_.StringGridData())
            boards.push_back(boardLine(form_));
        for (size_t i = 0; i < panels_.size(); ++i)
            if (watched == panels_[i])
                texts[i] << panels_[i]->text();
        return false;
    }

private:
    TForm1& form_;
    std::array<QLabel*, 3> panels_{};
};

// Clocks for the main window's frames.
FramePacer::Clock frozenClock() {
    // Never advances, so the pacer sees no time pass between readings. The tests using it expect
    // at most a first and a last frame of a run to be painted.
    return [] { return qint64(0); };
}

// Every reading a whole frame after the one before: every paint is due.
FramePacer::Clock frameByFrameClock(TForm1& form) {
    // The counter is held by the mutable lambda. Each reading adds one pacer interval, so
    // consecutive readings are always exactly one frame apart and every paint falls due. The form
    // must outlive the clock.
    return [&form, now = qint64(0)]() mutable { return now += form.framePacer().interval(); };
}

class ExportWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings are sent to a fresh folder before Program is built, so each test starts from
        // the stored defaults rather than from an earlier test's choices.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        program = std::make_unique<Program>(QStringList{});
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        // A fixed seed makes each test's generated puzzles the same from one run of the suite to
        // the next.
        random::seed(2025);
        // A temporary folder of this test's own, where nothing else parks a board.
        savedTemp = qgetenv("TMPDIR");
        // QDir::tempPath follows TMPDIR, so the assertion checks Qt now resolves the temporary
        // folder to this test's own. TearDown puts the old value back.
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        ASSERT_EQ(QDir::tempPath(), temp.path());
    }

    void TearDown() override {
        // Any file, hidden or not, left in the test's temporary folder counts as a parked board.
        // The override cursor must also have been popped as often as it was pushed.
        EXPECT_TRUE(parkedFiles().isEmpty()) << "a parked board was left behind";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        qputenv("TMPDIR", savedTemp);
    }

    TForm1& form() { return program->form1(); }
    TfrmXLs& w() { return *program->frmXLs(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    static QStringList parkedFiles() {
        return QDir(QDir::tempPath()).entryList(QDir::Files | QDir::Hidden);
    }

    // Opens the window as "Gerar em Excel" does, runs body while it shows,
    // then closes it with Fechar.
    void withWindow(const std::function<void(TfrmXLs&)>& body) {
        // The scripted dialogs run this handler instead of a modal exec. It shows the dialog, runs
        // body, and closes with Fechar unless body already did. It then returns the dialog's
        // result.
        seam.windows.push_back([this, body](QDialog* d) {
            EXPECT_EQ(d, &w());
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            body(w());
            if (d->isVisible())
                QTest::mouseClick(w().Fechar, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible()) << "Fechar closes the window";
            return d->result();
        });
        form().GeraremExcel1->trigger();
        // The handler is taken from the queue when the window opens, so an entry still queued
        // after the trigger means the window never showed.
        EXPECT_TRUE(seam.windows.empty()) << "the window was not shown";
    }

    // Chosen in the save dialog, through the edit's browse button.
    void choose(const QString& name) {
        // The queued name is what the save dialog answers. An empty QString acts as Cancel, which
        // keeps the shown name, as the names test checks.
        seam.fileNames.push_back(name);
        w().Fich->Browse->trigger();
    }

    // Items map to counts 1, 3, 5, 10, 20, 30, 40, 50, 75 and 100, so item 0 is one puzzle, item 1
    // three and item 3 ten.
    void pickCount(int item) { QTest::mouseClick(w().npItems->button(item), Qt::LeftButton); }

    // The player's own board: a few givens, locked and blue, and some digits
    // typed in black; locked or not, with Lock enabled or not.
    void playerBoard(bool puzzleLocked, bool lockEnabled) {
        // Starts from New1Click. Givens 5 at (0,0), 9 at (4,1) and 1 at (8,8) are locked and blue;
        // 4 at (2,6) and 6 at (7,3) are plain typed digits.
        form().New1Click();
        const std::tuple<int, int, int, bool> cells[] = {
            {0, 0, 5, true}, {4, 1, 9, true}, {8, 8, 1, true}, {2, 6, 4, false}, {7, 3, 6, false}};
        for (const auto& [col, row, digit, given] : cells) {
            form().board().setText(col, row, QString::number(digit));
            if (given) {
                form().board().setLocked(col, row, true);
                form().board().setColour(col, row, Blue);
            }
        }
        // PuzzleLocked and the Lock action are set separately, so the cases can build both a
        // locked puzzle with Lock off and a free board with Lock on.
        form().PuzzleLocked = puzzleLocked;
        form().setLockEnabled(lockEnabled);
    }

    // Folders are listed as well as files, so a folder left where a file should be, or the
    // "parked" subfolder, shows up here.
    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                      QDir::NoDotAndDotDot);
    }

    // store holds the settings, dir the files a test makes, and temp the temporary folder. program
    // is declared last, so it is destroyed first, before the seam and the folders.
    QTemporaryDir store;
    QTemporaryDir dir;
    QTemporaryDir temp;
    QByteArray savedTemp;
    Seam seam;
    std::unique_ptr<Program> program;
};

// Reads a number or text cell of the model as the file holds it.
QString cellText(const TSheet& sheet, int col, int row) {
    const TCell* cell = sheet.FindCell(col, row);
    if (!cell)
        return QStringLiteral("<none>");
    if (cell->CellKind() == ckFloat)
        return QString::number(cell->AsFloat());
    if (cell->CellKind() == ckString)
        return QLatin1Char('"') + cell->SstEntry()->Text() + QLatin1Char('"');
    return QStringLiteral("<blank>");
}

// The window as designed -------------------------------------------------------

TEST_F(ExportWindow, ShowsItsDesignedControls) {
    // With the owner in the corner, centring on the owner and centring on the screen give
    // different positions, so the check below can tell them apart.
    form().move(0, 0); // away from the screen's centre
    withWindow([&](TfrmXLs& x) {
        EXPECT_EQ(x.windowTitle(), "Exportar para Excel");
        EXPECT_EQ(x.size(), QSize(442, 199));
        const QPoint offCentre =
            x.frameGeometry().center() - x.screen()->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2) << "centred on the screen, not on its owner";
        // Equal minimum and maximum sizes mean the window cannot be resized.
        EXPECT_EQ(x.minimumSize(), x.maximumSize());
        EXPECT_TRUE(x.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(x.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        const std::pair<QWidget*, const char*> texts[] = {
            {x.fsLabel1, "&Nome do ficheiro  :"},
            {x.npg, "Número de puzzles a gerar : 10"},
            {x.FicheirosG, "Gerar ficheiros .&SKU"},
            {x.Aleatorio, "Níveis Dificuldade &Aleatória"},
        };
        for (const auto& [widget, text] : texts) {
            QString shown;
            if (auto* label = qobject_cast<QLabel*>(widget))
                shown = label->text();
            else
                shown = static_cast<QAbstractButton*>(widget)->text();
            EXPECT_EQ(shown, u8(text)) << widget->objectName().toStdString();
        }
        EXPECT_TRUE(x.npg->font().bold());
        // The stored default is level 2, the third entry of Levels.
        EXPECT_EQ(x.Label1->text(), u8("médio")); // the stored default level
        EXPECT_EQ(x.Label1->palette().color(QPalette::Active, QPalette::WindowText),
                  QColor(0x80, 0x00, 0x00));
        EXPECT_TRUE(x.Label1->alignment() & Qt::AlignRight);
        EXPECT_EQ(x.np->title(), u8("Número de Puzzles"));
        const char* items[] = {"1", "3", "5", "10", "20", "30", "40", "50", "75", "100"};
        // Ten counts in two rows of five: button i shares its x with button i%5, and only buttons
        // 5 to 9 sit lower than button 0.
        for (int i = 0; i < 10; ++i) {
            QAbstractButton* item = x.npItems->button(i);
            EXPECT_EQ(item->text(), items[i]);
            // Five columns: the second row starts under the first.
            EXPECT_EQ(item->x(), x.npItems->button(i % 5)->x()) << i;
            EXPECT_EQ(item->y() > x.npItems->button(0)->y(), i >= 5) << i;
        }
        // Index 3 is the count 10, the same count the designed npg text shows.
        EXPECT_EQ(x.npIndex(), 3);
        EXPECT_FALSE(x.FicheirosG->isChecked());
        EXPECT_FALSE(x.Aleatorio->isChecked());
        EXPECT_TRUE(x.Fich->isReadOnly());
        EXPECT_TRUE(x.Fich->FileName().isEmpty());

        // Visible texts without the marker; Alt and the letter press them.
        const std::tuple<QPushButton*, const char*, const char*> buttons[] = {
            {x.Gerar, "Gerar", "Alt+G"},
            {x.fsBitBtn1, "Configurar", "Alt+C"},
            {x.Fechar, "Fechar", "Alt+F"},
        };
        for (const auto& [button, name, keys] : buttons) {
            // The accessible name drops the & marker, and QKeySequence::mnemonic turns the marked
            // letter into Alt plus that letter.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
            EXPECT_EQ(a->text(QAccessible::Name), name);
            EXPECT_EQ(QKeySequence::mnemonic(button->text()).toString(), keys);
        }
    });
    // Closing the window leaves the main window's status text on the notice.
    EXPECT_EQ(form().StatusText, NoticeText);
}

TEST_F(ExportWindow, CountsNamesAndTheRandomLevelsOption) {
    // Each pair is a name picked in the dialog and the name the workbook is written under. Any
    // case of .xls is kept; anything else gets .XLS added. Only the last part of the path counts,
    // so a folder named .xls does not stop the suffix.
    const std::pair<const char*, const char*> names[] = {
        {"/dados/lote.xls", "/dados/lote.xls"},
        {"/dados/lote.XLS", "/dados/lote.XLS"},
        {"/dados/lote.Xls", "/dados/lote.Xls"},
        {"/dados/lote", "/dados/lote.XLS"},
        {"/dados/lote.txt", "/dados/lote.txt.XLS"},
        {"/dados.xls/lote", "/dados.xls/lote.XLS"},
        {"C:\\Dados.xls\\lote", "C:\\Dados.xls\\lote.XLS"},
    };
    withWindow([&](TfrmXLs& x) {
        const char* counts[] = {"1", "3", "5", "10", "20", "30", "40", "50", "75", "100"};
        // Ends on item 3, so the window is left on its designed count of 10.
        for (int item : {9, 0, 5, 3}) {
            pickCount(item);
            EXPECT_EQ(x.npg->text(), u8("Número de puzzles a gerar: ") + counts[item]);
        }
        for (const auto& [chosen, hint] : names) {
            choose(u8(chosen));
            EXPECT_EQ(x.Fich->FileName(), u8(chosen)); // shown as chosen
            EXPECT_EQ(x.WorkbookName, u8(hint));
            EXPECT_EQ(x.Fich->toolTip(), u8(hint));
        }
        // Cancelling the dialog keeps the name.
        choose(QString());
        // std::end(names)[-1] is the last pair, the name shown before the cancelled dialog.
        EXPECT_EQ(x.Fich->FileName(), u8(std::end(names)[-1].first));

        EXPECT_TRUE(x.Label1->isEnabled());
        malvor::test::clickChoice(x.Aleatorio);
        EXPECT_FALSE(x.Label1->isEnabled());
        malvor::test::clickChoice(x.Aleatorio);
        EXPECT_TRUE(x.Label1->isEnabled());
    });
    // Every save dialog the window opened was set up the same way.
    ASSERT_FALSE(seam.fileDialogs.empty());
    for (const auto& d : seam.fileDialogs) {
        EXPECT_TRUE(d.save);
        EXPECT_EQ(d.caption, "Indica o nome do ficheiro:");
        EXPECT_EQ(d.filter, "Ficheiros Excel (*.xls)");
        EXPECT_EQ(d.defaultSuffix, "XLS");
    }
    // The dialog starts at the name shown.
    EXPECT_EQ(seam.fileDialogs[1].startPath, u8(names[0].first));
}

// Runs ------------------------------------------------------------------------

TEST_F(ExportWindow, RunsMakeTheWorkbookAndPutThePlayersBoardBack) {
    struct Case {
        int item;    // of np
        bool random; // levels
        bool files;  // puzzle files
        int level;   // configured
        bool locked; // the player's board is a locked puzzle
    };
    // Each case pairs one or ten puzzles with fixed or random levels and with puzzle files or not.
    // Each also has its own configured level and a locked or free player's board.
    const Case cases[] = {
        {0, false, false, 2, false},
        {0, true, true, 1, true},
        {3, false, true, 3, true},
        {3, true, false, 0, false},
    };
    // The milliseconds of the clock at each random draw; their two lowest
    // bits are the levels 2, 1, 3, 0, 1, 1, 2, 0, 3, 2.
    const int clock[] = {998, 5, 123, 400, 77, 1, 642, 0, 999, 6};
    int draws = 0;
    // draws is reset per case, so each case's first draw reads 998 and puzzle n reads clock[n-1].
    w().ClockMilliseconds = [&] { return clock[draws++ % 10]; };
    // A slow screen's worth of frames: every puzzle and text is seen.
    form().framePacer().setClock(frameByFrameClock(form()));
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        draws = 0;
        // Item 0 is one puzzle and item 3 ten.
        const int count = c.item == 0 ? 1 : 10;
        const QString folder = path(QStringLiteral("run%1").arg(k++));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString book = folder + QStringLiteral("/lote.xls");
        // The difficulty window and the main window get the same level, so a run's label and the
        // level restored afterwards can be checked against c.level.
        program->formConfig()->setItemIndex(c.level);
        form().DifficultyLevel = c.level;
        // A locked board is given with Lock off and a free one with Lock on, so both are restored
        // from unlike states.
        playerBoard(c.locked, !c.locked);
        form().UpdateCaption(path(QStringLiteral("meu.sku")));
        const PlayerState before = PlayerState::of(*program);
        seam.messages.clear();

        // The watcher needs the open window, so it is made inside the handler; the unique_ptr
        // keeps it alive for the checks after the window closes.
        std::unique_ptr<RunWatcher> watcher;
        withWindow([&](TfrmXLs& x) {
            watcher = std::make_unique<RunWatcher>(form(), x);
            choose(book);
            pickCount(c.item);
            // The window object is reused across cases and keeps the last case's boxes, so each
            // box is clicked only when it differs from what the case wants.
            if (x.FicheirosG->isChecked() != c.files)
                malvor::test::clickChoice(x.FicheirosG);
            if (x.Aleatorio->isChecked() != c.random)
                malvor::test::clickChoice(x.Aleatorio);
            QTest::mouseClick(x.Gerar, Qt::LeftButton);

            EXPECT_EQ(x.npg->text(),
                      QStringLiteral("Foram gerados %1 puzzles em Excel.").arg(count));
            EXPECT_TRUE(x.np->isEnabled());
            EXPECT_TRUE(x.Gerar->isEnabled());
            EXPECT_TRUE(x.Fechar->isEnabled());
            EXPECT_EQ(x.PuzzleCount, count);
            // BaseName is the chosen name without folder or extension, which the puzzle file names
            // start with.
            EXPECT_EQ(x.BaseName, "lote");
            // After a random run the label shows the configured level again, not a drawn one.
            EXPECT_EQ(x.Label1->text(), u8(Levels[c.level]));
        });
        EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join(u'|').toStdString();
        ASSERT_TRUE(QFile::exists(book));

        // Back as it was: board, locks, colours, caption, Lock, the levels,
        // the status bar, the pointer.
        const PlayerState after = PlayerState::of(*program);
        EXPECT_EQ(after, before);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(form().CurrentFile, path(QStringLiteral("meu.sku")));

        // During the run: busy pointer, the three controls off, each puzzle
        // and the status texts of Generate and Solve painted as they went by.
        EXPECT_TRUE(watcher->pointerAlwaysBusy);
        EXPECT_TRUE(watcher->controlsAlwaysOff);
        // At least two board paints per puzzle: one unsolved and one solved.
        EXPECT_GE(watcher->boardPaints, 2 * count);
        for (const char* text : {"A gerar...", "a resolver...", "Pronto", "Resolvido"})
            EXPECT_TRUE(watcher->statusTexts.contains(QLatin1String(text))) << text;

        // Sheet 0 is the title sheet; sheets 1 and 2 hold the puzzles and their solutions in the
        // same layout.
        const TSheet& puzzles = *w().XLS.Sheets().Items(1);
        const TSheet& solutions = *w().XLS.Sheets().Items(2);
        QStringList expectedFiles{QStringLiteral("lote.xls")};
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE(n);
            // Each puzzle takes ten rows: its grid in rows base to base+8 and columns 1 to 9, and
            // its caption at row base+9, column 1. Puzzle 3 starts at row 20, with its caption at
            // row 29.
            const int base = 10 * (n - 1);
            const QString caption = cellText(puzzles, 1, base + 9);
            EXPECT_EQ(cellText(solutions, 1, base + 9), caption);
            // The level is read back from the caption. For a random run, puzzle 1 must show 998 &
            // 3 = 2.
            int level = -1;
            for (int l = 0; l < 4; ++l)
                if (caption == QStringLiteral("\"Puzzle %1 (%2)\"").arg(n).arg(u8(Levels[l])))
                    level = l;
            ASSERT_GE(level, 0) << caption.toStdString();
            EXPECT_EQ(level, c.random ? clock[n - 1] & 3 : c.level);

            // solved is indexed col*9+row for followsTheRules, while givens and solvedLine are
            // row-major to match boardLine. A cell of empty text is not a given, and a given must
            // equal its solution.
            std::array<int, 81> solved{};
            std::string givens(81, '.'), solvedLine(81, '.');
            for (int col = 0; col < 9; ++col)
                for (int row = 0; row < 9; ++row) {
                    const QString shown = cellText(puzzles, col + 1, base + row);
                    const QString digit = cellText(solutions, col + 1, base + row);
                    solved[size_t(col * 9 + row)] = digit.toInt();
                    solvedLine[size_t(row * 9 + col)] = digit.toLatin1().at(0);
                    if (shown != "\"\"") {
                        EXPECT_EQ(shown, digit);
                        givens[size_t(row * 9 + col)] = shown.toLatin1().at(0);
                    }
                }
            EXPECT_TRUE(followsTheRules(solved));
            const auto givenCount =
                std::count_if(givens.begin(), givens.end(), [](char ch) { return ch != '.'; });
            // At least 17 givens and at least one empty cell in every puzzle.
            EXPECT_GE(givenCount, 17);
            EXPECT_LT(givenCount, 81);
            // The main window showed this puzzle, unsolved and solved.
            EXPECT_TRUE(watcher->boards.count(givens));
            EXPECT_TRUE(watcher->boards.count(solvedLine));

            if (c.files) {
                // Puzzle n is padded to three digits, so puzzle 7 at level 2 is lote_007_M.sku.
                const QString sku = QStringLiteral("lote_%1_%2.sku")
                                        .arg(n, 3, 10, QLatin1Char('0'))
                                        .arg(QLatin1String(Codes[level]));
                expectedFiles << sku;
                const QByteArray bytes = readAll(folder + u'/' + sku);
                ASSERT_FALSE(bytes.isEmpty()) << sku.toStdString();
                const QList<QByteArray> lines = bytes.split('\n');
                EXPECT_EQ(lines[0], "MvSudoku\r");
                // Records run column by column: record i is col i/9, row i%9, which is givens
                // index row*9+col. A given writes its digit then V, and an empty cell writes 0F.
                // Each line ends in CR before the split's LF.
                for (int i = 0; i < 81; ++i) {
                    const char g = givens[size_t((i % 9) * 9 + i / 9)];
                    const QByteArray record =
                        g == '.' ? QByteArray("0F\r") : QByteArray(1, g) + "V\r";
                    EXPECT_EQ(lines.value(i + 1), record) << i;
                }
            }
        }
        // Only the workbook and the expected puzzle files may be in the folder; anything else,
        // such as a leftover temporary file, fails the check.
        expectedFiles.sort();
        QStringList found = filesIn(folder);
        found.sort();
        EXPECT_EQ(found, expectedFiles);
        // One draw per puzzle in a random run, and none otherwise.
        EXPECT_EQ(draws, c.random ? count : 0);
        // The level in force is the player's again, whatever the run drew.
        EXPECT_EQ(form().DifficultyLevel, c.level);
        EXPECT_EQ(program->formConfig()->itemIndex(), c.level);
    }
}

// A screen shows one frame per refresh: a run paints the main window no more
// often than frames come, and when it ends shows at once what it left there.
TEST_F(ExportWindow, PaintsTheMainWindowAtMostOncePerFrame) {
    for (const bool frames : {false, true}) {
        SCOPED_TRACE(frames ? "a frame at every reading" : "a clock that stands still");
        form().framePacer().setClock(frames ? frameByFrameClock(form()) : frozenClock());
        playerBoard(true, false);
        const std::string player = boardLine(form());
        // A fresh log per pass. The previous pass's log is destroyed at the end of its scope, and
        // Qt removes a destroyed object's event filters.
        PaintLog log(form());
        withWindow([&](TfrmXLs& x) {
            choose(path(QStringLiteral("frames%1.xls").arg(frames)));
            pickCount(3);
            // Flushes the paints pending from playerBoard and the name choice, so only the run's
            // own paints are logged.
            QApplication::processEvents();
            log.listening = true;
            // click() runs the whole run before returning, so listening covers exactly the run.
            x.Gerar->click();
            log.listening = false;
            EXPECT_EQ(x.npg->text(), QStringLiteral("Foram gerados 10 puzzles em Excel."));
        });
        // The last paints show the player's board and the texts the run left.
        ASSERT_FALSE(log.boards.empty());
        // The last board painted is the player's, put back, and the last texts of panels 0 and 1
        // are the ones the run left in force.
        EXPECT_EQ(log.boards.back(), player);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            ASSERT_FALSE(log.texts[size_t(i)].isEmpty());
            EXPECT_EQ(log.texts[size_t(i)].back(), form().statusPanel(i));
        }
        if (!frames) {
            // The first frame and the last.
            EXPECT_LE(log.boards.size(), 2u);
            for (const QStringList& texts : log.texts)
                EXPECT_LE(texts.size(), 2) << texts.join(u'|').toStdString();
        } else {
            // Every text of Generate and Solve shows, as outside a run: a
            // panel may be painted again with the same text when its
            // neighbour changes.
            QStringList shown;
            // Consecutive repeats are collapsed. Ten puzzles then give each of the Generate and
            // Solve texts exactly ten times.
            for (const QString& text : log.texts[0])
                if (shown.isEmpty() || shown.back() != text)
                    shown << text;
            EXPECT_EQ(shown.count(QStringLiteral("A gerar...")), 10);
            EXPECT_EQ(shown.count(QStringLiteral("a resolver...")), 10);
            // At least 20 board paints: ten puzzles, each unsolved and solved.
            EXPECT_GE(log.boards.size(), 20u);
        }
    }
}

TEST_F(ExportWindow, TwoRunsInOneSessionOpenInIndependentReaders) {
    if (!test::havePython())
        GTEST_SKIP() << "no /usr/bin/python3";
    const QString first = path(QStringLiteral("primeiro.xls"));
    const QString second = path(QStringLiteral("segundo.xls"));
    withWindow([&](TfrmXLs& x) {
        choose(first);
        // The first run uses the window's defaults: ten puzzles at the configured level, médio,
        // with no puzzle files.
        QTest::mouseClick(x.Gerar, Qt::LeftButton);

        // Fácil chosen in the difficulty window: the label, the level code
        // and the next puzzle files follow.
        seam.windows.push_back([](QDialog* d) {
            auto* config = static_cast<TFormConfig*>(d);
            malvor::test::clickChoice(config->RNivelItems->button(1));
            QTest::mouseClick(config->fsBitBtn1, Qt::LeftButton);
            return d->result();
        });
        QTest::mouseClick(x.fsBitBtn1, Qt::LeftButton);
        EXPECT_EQ(x.Label1->text(), u8("fácil"));
        EXPECT_EQ(form().LevelCode, "F");

        // The second run makes three puzzles with puzzle files, which take the code F from the new
        // level.
        choose(second);
        pickCount(1);
        malvor::test::clickChoice(x.FicheirosG);
        QTest::mouseClick(x.Gerar, Qt::LeftButton);
    });
    EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join(u'|').toStdString();
    QStringList files = filesIn(dir.path());
    files.sort();
    EXPECT_EQ(files, (QStringList{"primeiro.xls", "segundo.xls", "segundo_001_F.sku",
                                  "segundo_002_F.sku", "segundo_003_F.sku"}));

    const QString script = QStringLiteral(R"(
import subprocess, sys, tempfile, xlrd
first, second = sys.argv[1], sys.argv[2]
for path, count, level in ((first, 10, 'médio'), (second, 3, 'fácil')):
    book = xlrd.open_workbook(path, formatting_info=True)
    assert book.sheet_names() == ['Malvor', 'Puzzle', 'Solução'], book.sheet_names()
    title, puzzle, solution = book.sheets()
    assert title.cell_value(3, 1) == 'Malvor SuDoKu'
    for sheet in (puzzle, solution):
        assert (sheet.nrows, sheet.ncols) == (10 * count, 10), (path, sheet.nrows, sheet.ncols)
        for n in range(1, count + 1):
            assert sheet.cell_value(10 * n - 1, 1) == 'Puzzle %d (%s)' % (n, level), \
                (path, sheet.cell_value(10 * n - 1, 1))
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run(['ssconvert', '-S', path, out + '/s_%n.csv'], capture_output=True)
        assert run.returncode == 0 and run.stderr == b'', (path, run.returncode, run.stderr)
# The second workbook's string table still holds the first run's captions,
# and the rows the first run made tall stay tall.
strings = xlrd.open_workbook(second, on_demand=True)._sharedstrings
for n in range(1, 11):
    assert 'Puzzle %d (médio)' % n in strings, n
for n in range(1, 4):
    assert 'Puzzle %d (fácil)' % n in strings, n
rows = xlrd.open_workbook(second, formatting_info=True).sheet_by_name('Puzzle').rowinfo_map
assert all(rows[r].height == 512 for r in range(101)), [r for r in range(101) if r not in rows]
print('ok')
)");
    // The two paths become argv[1] and argv[2] of the script. A non-zero exit prints the script's
    // output with the failure.
    const test::PythonResult r = test::runPython(script, {first, second});
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
}

TEST_F(ExportWindow, MakesTheWorkbookTheCommandLineMakesFromTheSamePuzzles) {
    const QString book = path(QStringLiteral("janela.xls"));
    const QString cliFolder = path(QStringLiteral("cli"));
    ASSERT_TRUE(QDir().mkpath(cliFolder));
    // Level 1 is set in the window, matching --level 1 on the command line, so both sides name
    // their puzzle files with F.
    program->formConfig()->setItemIndex(1);
    withWindow([&](TfrmXLs& x) {
        choose(book);
        pickCount(1); // 3 puzzles
        malvor::test::clickChoice(x.FicheirosG);
        // The seed is set right before Gerar, so the window draws from the same point as the
        // command line's --seed 314159.
        random::seed(314159);
        QTest::mouseClick(x.Gerar, Qt::LeftButton);
    });
    QProcess cli;
    cli.start(QStringLiteral(MALVOR_CLI), {"export", "--out", cliFolder + "/janela.xls", "--count",
                                           "3", "--level", "1", "--seed", "314159", "--sku"});
    // Waits up to two minutes for the command line to finish.
    ASSERT_TRUE(cli.waitForFinished(120000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    const QByteArray fromWindow = readAll(book);
    ASSERT_FALSE(fromWindow.isEmpty());
    // EXPECT_TRUE on == avoids printing the binary contents when the two files differ byte for
    // byte.
    EXPECT_TRUE(fromWindow == readAll(cliFolder + "/janela.xls"));
    for (const char* sku : {"janela_001_F.sku", "janela_002_F.sku", "janela_003_F.sku"}) {
        const QByteArray bytes = readAll(path(QLatin1String(sku)));
        EXPECT_FALSE(bytes.isEmpty()) << sku;
        EXPECT_EQ(bytes, readAll(cliFolder + u'/' + QLatin1String(sku))) << sku;
    }
}

// After every run, whether it ends well or not, the player finds the main
// window as they left it: their board and file, their locks and Lock, their
// level though the run drew others, what they can undo and redo, and the
// status bar. The window's result shows only for a run that ended well.
TEST_F(ExportWindow, EveryRunLeavesThePlayerWhereTheyWere) {
    const struct {
        const char* what;
        bool fails; // the workbook cannot take its place, once every puzzle is made
    } cases[] = {{"a run that ends well", false},
                 {"a run whose workbook cannot be written", true},
                 {"a run that ends well again", false}};
    // 7 & 3 = 3, so every random puzzle is at level 3, unlike the player's level 1 that must come
    // back.
    w().ClockMilliseconds = [] { return 7; }; // every puzzle at level 3
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program->formConfig()->setItemIndex(1);
        form().DifficultyLevel = 1;
        playerBoard(false, true);
        ASSERT_TRUE(PlayerState::pencilNotes(form()));
        // Two digits of the player's, the second taken back.
        form().history().enter(3, 3, QStringLiteral("7"));
        form().history().enter(5, 5, QStringLiteral("2"));
        form().Anular1->trigger();
        form().UpdateCaption(path(QStringLiteral("meu.sku")));
        // The status bar as a start leaves it, not as a solved board's.
        form().setStatusPanel(0, QString());
        form().setStatusPanel(1, QString());
        form().resetStatusText();
        const PlayerState before = PlayerState::of(*program);
        ASSERT_TRUE(before.undoEnabled && before.redoEnabled);
        seam.messages.clear();
        QString resultWhenShown;
        seam.onError = [&] { resultWhenShown = w().npg->text(); };
        int renames = 0;
        if (c.fails)
            AtomicSaveFile::setFaultHook([&renames](AtomicSaveFile::Step step) {
                // The board is parked first; the workbook's turn comes after.
                return step == AtomicSaveFile::Step::Rename && renames++ > 0 ? ENOSPC : 0;
            });
        withWindow([&](TfrmXLs& x) {
            choose(path(QStringLiteral("lote%1.xls").arg(k++)));
            pickCount(1);
            if (!x.Aleatorio->isChecked())
                malvor::test::clickChoice(x.Aleatorio);
            QTest::mouseClick(x.Gerar, Qt::LeftButton);
            // A failed run leaves the count text, not the success text.
            EXPECT_EQ(x.npg->text(), c.fails ? QString::fromUtf8("Número de puzzles a gerar: 3")
                                             : QStringLiteral("Foram gerados 3 puzzles em Excel."));
        });
        // The hook is cleared after every case, so a passing case after the failing one runs
        // without faults.
        AtomicSaveFile::setFaultHook({});
        seam.onError = nullptr;

        EXPECT_EQ(seam.criticalTexts().size(), c.fails ? 1 : 0)
            << seam.messageTexts().join(u'|').toStdString();
        if (c.fails) {
            EXPECT_EQ(resultWhenShown, QString::fromUtf8("Número de puzzles a gerar: 3"))
                << "an earlier run's result stood for this one";
        }
        EXPECT_EQ(PlayerState::of(*program), before);
        // The player goes on where they were: the 2 comes back, and goes again.
        test::runCommand(form().Repetir1);
        EXPECT_EQ(form().board().text(5, 5), QStringLiteral("2"));
        test::runCommand(form().Anular1);
        test::runCommand(form().Anular1);
        EXPECT_EQ(form().CellNumber(3, 3), 0);
    }
}

// Refused requests --------------------------------------------------------------

TEST_F(ExportWindow, ARefusedRequestChangesNothing) {
    const QString existing = path(QStringLiteral("velho.xls"));
    writeBytes(existing, "not touched");
    struct Case {
        QString name;
        MessageKind kind;
        QString text;
    };
    // The window keeps a chosen name: the empty one comes first.
    const Case cases[] = {
        {QString(), MessageKind::Plain, u8("Tens de indicar um nome para o ficheiro")},
        {existing, MessageKind::Information,
         u8("O ficheiro ") + existing +
             u8(" já existe! Clica OK para continuar ou Cancela e escolhe outro nome.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        playerBoard(true, false);
        const PlayerState before = PlayerState::of(*program);
        const std::string shown = boardLine(form());
        seam.messages.clear();
        withWindow([&](TfrmXLs& x) {
            if (!c.name.isEmpty())
                choose(c.name);
            const QString npg = x.npg->text();
            // Cancel is queued for the overwrite question. The empty-name case gets no question,
            // so its unused answer is cleared and does not reach the next case.
            seam.answers.push_back(QMessageBox::Cancel);
            QTest::mouseClick(x.Gerar, Qt::LeftButton);
            EXPECT_EQ(x.npg->text(), npg);
            EXPECT_TRUE(x.np->isEnabled() && x.Gerar->isEnabled() && x.Fechar->isEnabled());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            if (c.name.isEmpty())
                seam.answers.clear();
        });
        // Exactly one box per case: the refusal or the question, and nothing after it.
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].kind, c.kind);
        EXPECT_EQ(seam.messages[0].text, c.text);
        if (c.kind == MessageKind::Information) {
            EXPECT_EQ(seam.messages[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        }
        EXPECT_TRUE(PlayerState::of(*program) == before);
        EXPECT_EQ(boardLine(form()), shown);
        // The existing file keeps its bytes, and no other file appears beside it.
        EXPECT_EQ(readAll(existing), "not touched");
        EXPECT_EQ(filesIn(dir.path()), QStringList{"velho.xls"});
    }
}

TEST_F(ExportWindow, OkOnTheOverwriteQuestionReplacesTheWorkbook) {
    const QString existing = path(QStringLiteral("velho.xls"));
    writeBytes(existing, "old");
    withWindow([&](TfrmXLs& x) {
        choose(existing);
        // Item 0 makes one puzzle, keeping the replacing run short.
        pickCount(0);
        seam.answers.push_back(QMessageBox::Ok);
        QTest::mouseClick(x.Gerar, Qt::LeftButton);
    });
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].kind, MessageKind::Information);
    // The old content gives way to a written workbook, which begins with the same leading bytes
    // the other tests check workbooks for.
    EXPECT_TRUE(readAll(existing).startsWith("\xD0\xCF\x11\xE0"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{"velho.xls"});
}

// Existing files of a run: the workbook, puzzle files, or both. One question
// names them before any work; Cancel changes nothing, OK replaces them all.
TEST_F(ExportWindow, AsksOnceBeforeExistingWorkbookOrPuzzleFilesAreReplaced) {
    const QString folder = path(QStringLiteral("asked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString book = folder + QStringLiteral("/lote.xls");
    const int level = program->formConfig()->itemIndex();
    // With the configured level 2, sku(2, 2) gives lote_002_M.sku.
    const auto sku = [&](int n, int at) {
        return QStringLiteral("lote_%1_%2.sku")
            .arg(n, 3, 10, QLatin1Char('0'))
            .arg(QLatin1String(Codes[at]));
    };
    const QString okOrCancel = u8("Clica OK para continuar ou Cancela e escolhe outro nome.");
    struct Case {
        const char* what;
        bool workbook;             // there already
        std::vector<QString> skus; // there already
        bool random;
        QString question;
    };
    const Case cases[] = {
        {"the workbook and three puzzle files",
         true,
         {sku(1, level), sku(2, level), sku(3, level)},
         false,
         u8("O ficheiro ") + book + u8(" já existe! Também já existem 3 ficheiros de puzzles ") +
             u8("deste lote; o primeiro é ") + sku(1, level) + u8(". ") + okOrCancel},
        {"the workbook and one puzzle file",
         true,
         {sku(2, level)},
         false,
         u8("O ficheiro ") + book + u8(" já existe! Também já existe o ficheiro ") + sku(2, level) +
             u8(". ") + okOrCancel},
        {"one puzzle file",
         false,
         {sku(3, level)},
         false,
         u8("O ficheiro ") + sku(3, level) + u8(" já existe! ") + okOrCancel},
        {"two puzzle files",
         false,
         {sku(2, level), sku(3, level)},
         false,
         u8("Já existem 2 ficheiros de puzzles deste lote! O primeiro é ") + sku(2, level) +
             u8(". ") + okOrCancel},
        {"a puzzle file at a level a random run may give",
         false,
         {sku(2, (level + 1) % 4)},
         true,
         u8("O ficheiro ") + sku(2, (level + 1) % 4) + u8(" já existe! ") + okOrCancel},
    };
    for (const Case& c : cases) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (ok ? ", OK" : ", Cancel"));
            // The folder is emptied at the start of every pass, so each pass sees only its own
            // earlier files.
            for (const QString& f : filesIn(folder))
                QFile::remove(folder + u'/' + f);
            QStringList earlier;
            if (c.workbook) {
                writeBytes(book, "earlier workbook");
                earlier << QStringLiteral("lote.xls");
            }
            for (const QString& name : c.skus) {
                writeBytes(folder + u'/' + name, "earlier puzzle");
                earlier << name;
            }
            earlier.sort();
            playerBoard(true, false);
            const PlayerState before = PlayerState::of(*program);
            seam.messages.clear();
            withWindow([&](TfrmXLs& x) {
                choose(book);
                // Three puzzles, with puzzle files.
                pickCount(1);
                if (!x.FicheirosG->isChecked())
                    malvor::test::clickChoice(x.FicheirosG);
                if (x.Aleatorio->isChecked() != c.random)
                    malvor::test::clickChoice(x.Aleatorio);
                seam.answers.push_back(ok ? QMessageBox::Ok : QMessageBox::Cancel);
                QTest::mouseClick(x.Gerar, Qt::LeftButton);
            });
            ASSERT_EQ(seam.messages.size(), 1u) << seam.messageTexts().join(u'|').toStdString();
            EXPECT_EQ(seam.messages[0].kind, MessageKind::Information);
            EXPECT_EQ(seam.messages[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
            EXPECT_EQ(seam.messages[0].text, c.question);
            EXPECT_TRUE(PlayerState::of(*program) == before);
            // On Cancel the same names hold the same earlier contents.
            if (!ok) {
                EXPECT_EQ(filesIn(folder), earlier);
                for (const QString& name : earlier)
                    EXPECT_TRUE(readAll(folder + u'/' + name).startsWith("earlier"));
                continue;
            }
            EXPECT_TRUE(readAll(book).startsWith("\xD0\xCF\x11\xE0"));
            // A random run's levels, and so its file names, are not known here, so only the
            // fixed-level cases check the new puzzle files.
            if (!c.random) {
                for (int n = 1; n <= 3; ++n)
                    EXPECT_TRUE(readAll(folder + u'/' + sku(n, level)).startsWith("MvSudoku\r\n"));
            }
        }
    }
}

// Failures ---------------------------------------------------------------------

TEST_F(ExportWindow, AFailedWritePutsEverythingBackAndNamesTheFile) {
    struct Case {
        const char* what;
        QString book;              // the workbook chosen
        int item;                  // of np
        bool files;                // puzzle files
        QString failing;           // the file the error names
        const char* reason;        // and why
        QByteArray earlier;        // an earlier workbook of that name, kept as it was
        QString tempFolder = {};   // where the board is parked, when not the usual one
        bool noPuzzleFile = false; // the workbook refused before any puzzle file is made
    };
    const char* const noFolder = "a pasta não existe.";
    const QString blocked = path(QStringLiteral("blocked"));
    // Makes a folder named lote_002_M.sku where puzzle 2's file would go at the default level 2.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/lote_002_M.sku")));
    writeBytes(blocked + QStringLiteral("/lote.xls"), "earlier workbook");
    const QString plain = path(QStringLiteral("plain"));
    writeBytes(plain, "a file, not a folder");
    const QString missing = path(QStringLiteral("missing"));
    const QString folderBook = path(QStringLiteral("folder/lote.xls"));
    // mkpath makes lote.xls itself a folder, so the workbook has no file to take its place.
    ASSERT_TRUE(QDir().mkpath(folderBook));
    // The temporary folder case sets TMPDIR to plain, a file, so parking the board fails and the
    // error names the temporary file's pattern under plain.
    std::vector<Case> cases = {
        {"no such folder", missing + "/lote.xls", 0, false, missing + "/lote.xls", noFolder, {}},
        {"a file where the folder should be",
         plain + "/lote.xls",
         0,
         true,
         plain + "/lote.xls",
         noFolder,
         {},
         {},
         true},
        {"a folder where a puzzle file should be",
         blocked + "/lote.xls",
         1,
         true,
         blocked + "/lote_002_M.sku",
         "é uma pasta, não um ficheiro.",
         "earlier workbook",
         {},
         true},
        {"a file where the temporary folder should be", blocked + "/lote.xls", 0, true,
         plain + "/MvSudoku-XXXXXX.tmp", noFolder, "earlier workbook", plain},
        {"a folder where the workbook should be",
         folderBook,
         0,
         true,
         folderBook,
         "é uma pasta, não um ficheiro.",
         {},
         {},
         true},
    };
#ifdef Q_OS_UNIX
    const QString pipes = path(QStringLiteral("pipes"));
    ASSERT_TRUE(QDir().mkpath(pipes));
    // A named pipe stands where the workbook goes; it is neither a file nor a folder.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipes + "/lote.xls").constData(), 0644), 0);
    cases.push_back({"a named pipe where the workbook should be",
                     pipes + "/lote.xls",
                     0,
                     true,
                     pipes + "/lote.xls",
                     "não é um ficheiro normal.",
                     {},
                     {},
                     true});
#endif
#ifdef Q_OS_LINUX
    // Tests run as root here, where permission bits stop nothing: a read-only
    // and a tiny file system do, where mounting is allowed; otherwise the
    // permission bits do for anyone else.
    const QString readOnly = path(QStringLiteral("readonly"));
    // The true argument asks for a read-only file system. Without one, and when not root, a folder
    // with read and search bits only is used instead.
    test::SmallDisk readOnlyDisk(readOnly, 64 * 1024, true);
    if (!readOnlyDisk.ok() && geteuid() != 0) {
        QDir().mkpath(readOnly);
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    if (readOnlyDisk.ok() || geteuid() != 0) {
        const char* why = readOnlyDisk.ok() ? "o disco só permite leitura." : "não tem permissão.";
        cases.push_back({"a folder that cannot be written",
                         readOnly + "/lote.xls",
                         0,
                         false,
                         readOnly + "/lote.xls",
                         why,
                         {}});
        cases.push_back({"a folder that cannot be written, with puzzle files",
                         readOnly + "/lote.xls",
                         0,
                         true,
                         readOnly + "/lote.xls",
                         why,
                         {},
                         {},
                         true});
    } else {
        std::printf("[ SKIPPED  ] a folder that cannot be written: %s\n",
                    readOnlyDisk.why().c_str());
    }
    // A 64 KiB file system. After a 4096-byte earlier workbook, leaveFree(4096) fills it so the
    // new workbook cannot fit beside it.
    test::SmallDisk full(path(QStringLiteral("full")), 64 * 1024);
    if (full.ok()) {
        // An earlier small file is there, and no room for a workbook beside it.
        const QByteArray earlier(4096, 'x');
        writeBytes(full.path("lote.xls"), earlier);
        if (full.leaveFree(4096)) {
            cases.push_back({"a full disk", full.path("lote.xls"), 0, false, full.path("lote.xls"),
                             "o disco está cheio.", earlier});
        } else {
            ADD_FAILURE() << "the small disk could not be filled";
        }
    } else {
        std::printf("[ SKIPPED  ] a full disk: %s\n", full.why().c_str());
    }
#endif

    // A frame painted during a run is the last until the run lets go of the window.
    form().framePacer().setClock(frozenClock());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playerBoard(false, true);
        const PlayerState before = PlayerState::of(*program);
        seam.messages.clear();
        bool backWhenShown = false;
        // Checked the moment the error box shows: the player's state, the pointer and the three
        // controls must already be back.
        seam.onError = [&] {
            backWhenShown = PlayerState::of(*program) == before &&
                            QApplication::overrideCursor() == nullptr && w().Gerar->isEnabled() &&
                            w().np->isEnabled() && w().Fechar->isEnabled();
        };
        // TMPDIR changes only for the case that asks for it, and goes back to the fixture's folder
        // after the run.
        if (!c.tempFolder.isEmpty())
            qputenv("TMPDIR", c.tempFolder.toLocal8Bit());
        withWindow([&](TfrmXLs& x) {
            choose(c.book);
            pickCount(c.item);
            if (x.FicheirosG->isChecked() != c.files)
                malvor::test::clickChoice(x.FicheirosG);
            const QString npg = x.npg->text();
            QTest::mouseClick(x.Gerar, Qt::LeftButton);
            EXPECT_EQ(x.npg->text(), npg) << "no success reported";
        });
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        const QStringList errors = [&] {
            QStringList texts;
            for (const auto& m : seam.messages)
                if (m.kind == MessageKind::Critical)
                    texts << m.text;
            return texts;
        }();
        ASSERT_EQ(errors.size(), 1) << seam.messageTexts().join(u'|').toStdString();
        // The message names the failing file with native separators, followed by the reason text.
        EXPECT_EQ(errors[0], u8("Não consigo gravar o ficheiro \"") +
                                 QDir::toNativeSeparators(c.failing) + u8("\": ") + u8(c.reason));
        EXPECT_TRUE(backWhenShown) << "the error showed before everything was back";
        EXPECT_TRUE(PlayerState::of(*program) == before);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // No half-written workbook; an earlier one untouched.
        const QString folder = QFileInfo(c.book).absolutePath();
        const QFileInfo target(c.book);
        if (!target.exists() || target.isFile()) { // a pipe would wait to be read
            EXPECT_EQ(readAll(c.book), c.earlier);
        }
        // Hidden files are listed too, so a temporary file left by a failed save would show.
        // Puzzle files are allowed only where the case lets them be made.
        for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(f == "lote.xls" || (f.endsWith(".sku") && !c.noPuzzleFile))
                << f.toStdString();
        // The player's own commands paint their texts at once again.
        PaintLog log(form());
        // With the clock still frozen, the player's own command paints its text at once, since the
        // run no longer holds the frames.
        log.listening = true;
        form().setStatusPanel(0, QString::fromUtf8(c.what));
        EXPECT_EQ(log.texts[0], QStringList{QString::fromUtf8(c.what)});
    }
    seam.onError = nullptr;
}

// A run that fails while its files are written, or is refused before it
// starts, leaves every earlier file byte for byte as it was, and no new one.
TEST_F(ExportWindow, AFailedRunKeepsEveryEarlierFileAndAddsNone) {
    const QString folder = path(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString book = folder + QStringLiteral("/lote.xls");
    // OK is queued for the overwrite question the earlier files cause.
    const auto runThree = [&] {
        withWindow([&](TfrmXLs& x) {
            choose(book);
            pickCount(1);
            if (!x.FicheirosG->isChecked())
                malvor::test::clickChoice(x.FicheirosG);
            seam.answers.push_back(QMessageBox::Ok);
            QTest::mouseClick(x.Gerar, Qt::LeftButton);
        });
    };
    // The first run leaves the workbook and three puzzle files at the default level 2: four files.
    runThree();
    std::map<QString, QByteArray> earlier;
    for (const QString& name : filesIn(folder))
        earlier[name] = readAll(folder + u'/' + name);
    ASSERT_EQ(earlier.size(), 4u);
    // One file is removed, so the next run must make it anew, and a failed run must not leave it
    // behind.
    QFile::remove(folder + QStringLiteral("/lote_003_M.sku")); // one file of the run is new
    earlier.erase(QStringLiteral("lote_003_M.sku"));
    const auto filesNow = [&] {
        std::map<QString, QByteArray> now;
        for (const QString& name : filesIn(folder))
            now[name] = readAll(folder + u'/' + name);
        return now;
    };

    // The player's board is parked with a save of its own, before the run's four.
    using Step = AtomicSaveFile::Step;
    struct Case {
        const char* what;
        std::function<void()> fault;
        QString error; // the error box, where the case gives it
        bool asked;    // whether the files were asked about first
    };
    const Case cases[] = {
        {"the last rename fails",
         [] {
             // The fifth save's rename is the run's last file, after the parked board and three of
             // the run's four.
             AtomicSaveFile::setFaultHook([calls = 0](Step step) mutable {
                 return step == Step::Rename && ++calls == 5 ? EIO : 0;
             });
         },
         {},
         true},
        {"the workbook cannot be written",
         [] {
             // The fifth save's sync fails with ENOSPC; the expected error names the workbook, so
             // the workbook is that save.
             AtomicSaveFile::setFaultHook([calls = 0](Step step) mutable {
                 return step == Step::Sync && ++calls == 5 ? ENOSPC : 0;
             });
         },
         u8("Não consigo gravar o ficheiro \"") + book + u8("\": o disco está cheio."), true},
#ifdef Q_OS_UNIX
        {"a puzzle file the player may not write",
         [&] {
             ::chmod(QFile::encodeName(folder + QStringLiteral("/lote_002_M.sku")).constData(),
                     0444);
         },
         u8("Não consigo gravar o ficheiro \"") + folder +
             u8("/lote_002_M.sku\": não tem permissão."),
         false},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playerBoard(false, true);
        const PlayerState before = PlayerState::of(*program);
        seam.messages.clear();
        c.fault();
        {
#ifdef Q_OS_LINUX
            // Runs without root's override of permission bits, so the read-only file counts; the
            // case is skipped where that cannot be had.
            test::WithoutPermissionOverride asUser;
            if (!asUser.ok()) {
                std::printf("[ SKIPPED  ] %s: %s\n", c.what, asUser.why().c_str());
                continue;
            }
#endif
            runThree();
        }
        AtomicSaveFile::setFaultHook({});
        // An OK queued for a question that never came would otherwise reach the next case.
        seam.answers.clear();
        EXPECT_EQ(seam.messages.size(), c.asked ? 2u : 1u);
        const QStringList errors = seam.criticalTexts();
        ASSERT_EQ(errors.size(), 1) << seam.messageTexts().join(u'|').toStdString();
        if (!c.error.isEmpty()) {
            EXPECT_EQ(errors[0], c.error);
        }
        EXPECT_TRUE(filesNow() == earlier);
        EXPECT_TRUE(PlayerState::of(*program) == before);
    }
}

#ifdef Q_OS_UNIX
// Started by the test below as a process of its own, with the program's
// handling of the signals that end it: a run of 20 puzzles with their puzzle
// files in the folder it is given, from the seed it is given.
TEST_F(ExportWindow, RunInAProcessOfItsOwn) {
    const QString folder = qEnvironmentVariable("MALVOR_RUN_FOLDER");
    // Skipped unless the parent test set the folder, so this test only does work as that test's
    // child.
    if (folder.isEmpty())
        GTEST_SKIP() << "started by ExportWindow.ASignalDuringARunLeavesEveryFileAsItWasOrAllNew";
    installEndingSignalHandlers();
    random::seed(std::uint64_t(qEnvironmentVariableIntValue("MALVOR_RUN_SEED")));
    // The board is parked inside the run's folder, so the parent can check the parked folder ends
    // empty.
    qputenv("TMPDIR", QFile::encodeName(folder + QStringLiteral("/parked")));
    // The signal sent at the given write: while the run's files are being written.
    if (const int at = qEnvironmentVariableIntValue("MALVOR_SIGNAL_AT_WRITE")) {
        // SIGTERM is sent to the process itself at the at-th write. A value of 0 installs no hook.
        AtomicSaveFile::setFaultHook([at, calls = 0](AtomicSaveFile::Step step) mutable {
            if (step == AtomicSaveFile::Step::Write && ++calls == at)
                ::kill(::getpid(), SIGTERM);
            return 0;
        });
    }
    withWindow([&](TfrmXLs& x) {
        choose(folder + QStringLiteral("/lote.xls"));
        // Item 4 is 20 puzzles, which with the workbook makes 21 files.
        pickCount(4);
        if (!x.FicheirosG->isChecked())
            malvor::test::clickChoice(x.FicheirosG);
        seam.answers.push_back(QMessageBox::Ok);
        QTest::mouseClick(x.Gerar, Qt::LeftButton);
    });
}

// A real signal ends the game in the middle of a run: every file is as it
// was or every file is the new run's, nothing is beside them, and the
// player's board parked in the temporary folder is gone too.
TEST_F(ExportWindow, ASignalDuringARunLeavesEveryFileAsItWasOrAllNew) {
    // The variables are set only for the child's start and unset at once. A negative delay sends
    // no outside signal and just waits for the child's end.
    const auto runInChild = [&](const QString& folder, int seed, int atWrite, double delay) {
        QDir().mkpath(folder + QStringLiteral("/parked"));
        qputenv("MALVOR_RUN_FOLDER", QFile::encodeName(folder));
        qputenv("MALVOR_RUN_SEED", QByteArray::number(seed));
        qputenv("MALVOR_SIGNAL_AT_WRITE", QByteArray::number(atWrite));
        const pid_t child =
            test::startProgram(QCoreApplication::applicationFilePath().toStdString(),
                               {"--gtest_filter=ExportWindow.RunInAProcessOfItsOwn"});
        for (const char* name : {"MALVOR_RUN_FOLDER", "MALVOR_RUN_SEED", "MALVOR_SIGNAL_AT_WRITE"})
            qunsetenv(name);
        if (delay >= 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
            ::kill(child, SIGTERM);
        }
        return test::waitForChild(child);
    };
    const auto filesOf = [&](const QString& folder) {
        std::map<QString, QByteArray> files;
        for (const QString& name : filesIn(folder))
            files[name] = readAll(folder + u'/' + name);
        return files;
    };
    const QString room = path(QStringLiteral("room"));
    // Seed 9 in room gives the files a whole run with seed 9 makes. Seed 5 in the signalled folder
    // gives the earlier files, and whole times a complete run.
    ASSERT_EQ(runInChild(room, 9, 0, -1).status, 0);
    const QString folder = path(QStringLiteral("signalled"));
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(runInChild(folder, 5, 0, -1).status, 0);
    const std::chrono::duration<double> whole = std::chrono::steady_clock::now() - started;
    auto earlier = filesOf(folder);
    earlier.erase(QStringLiteral("parked"));
    auto fresh = filesOf(room);
    fresh.erase(QStringLiteral("parked"));
    // The "parked" folder is dropped from both maps. That leaves 20 puzzle files and the workbook.
    ASSERT_EQ(earlier.size(), 21u);
    ASSERT_EQ(fresh.size(), 21u);
    ASSERT_TRUE(fresh != earlier);

    std::random_device device;
    const unsigned seed = device();
    std::mt19937 pick(seed);
    // -1 signals from inside at the fifth write. The other two send SIGTERM at 0.2 to 1.1 times a
    // whole run's duration, and the seed is printed so a failing moment can be rerun.
    const double moments[] = {-1, std::uniform_real_distribution<double>(0.2, 1.1)(pick),
                              std::uniform_real_distribution<double>(0.2, 1.1)(pick)};
    for (const double at : moments) {
        SCOPED_TRACE(testing::Message()
                     << (at < 0 ? "while the files are written"
                                : "at a moment picked at random, seed " + std::to_string(seed))
                     << " " << at);
        // The folder is rewritten with the earlier contents before every moment.
        for (const auto& [name, content] : earlier)
            writeBytes(folder + u'/' + name, content);
        const test::ChildEnd end =
            at < 0 ? runInChild(folder, 9, 5, -1) : runInChild(folder, 9, 0, at * whole.count());
        // A delay past 1.0 may land after the child has finished, which then ends normally with
        // status 0.
        EXPECT_TRUE(end.signal == SIGTERM || (at >= 0 && end.signal == 0 && end.status == 0))
            << end.signal << " " << end.status;
        auto after = filesOf(folder);
        after.erase(QStringLiteral("parked"));
        EXPECT_TRUE(after == earlier || (at >= 0 && after == fresh)) << "a mixed or unfinished run";
        if (at < 0) {
            EXPECT_TRUE(after == earlier);
        }
        EXPECT_TRUE(filesIn(folder + QStringLiteral("/parked")).isEmpty())
            << "the parked board was left behind";
    }
}
#endif

// Input, keyboard and accessibility ----------------------------------------------

TEST_F(ExportWindow, AnswersTheWindowSystemButTakesNoInputWhileItRuns) {
    bool queued = false;
    withWindow([&](TfrmXLs& x) {
        choose(path(QStringLiteral("lote.xls")));
        pickCount(1);
        RunWatcher watcher(form(), x);
        // Queued by the window system during the run: the main window made
        // wider, and a click on Configurar.
        watcher.onFirstPaint = [&] {
            QRect wider = form().windowHandle()->geometry();
            wider.setWidth(wider.width() + 40);
            QWindowSystemInterface::handleGeometryChange<
                QWindowSystemInterface::AsynchronousDelivery>(form().windowHandle(), wider);
            QWindow* window = x.windowHandle();
            const QPoint at = x.fsBitBtn1->mapTo(&x, x.fsBitBtn1->rect().center());
            const QPoint global = x.mapToGlobal(at);
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
            queued = true;
        };
        QTest::mouseClick(x.Gerar, Qt::LeftButton);
        ASSERT_TRUE(queued);
        EXPECT_TRUE(watcher.resizedDuringRun) << "the main window froze for the whole run";
        // Only the export window has been shown so far: the click waited out the run.
        EXPECT_EQ(seam.shownWindows.size(), 1u) << "the difficulty window opened during the run";

        // The click was real: it arrives once the run is over.
        seam.windows.push_back([](QDialog* d) { return d->result(); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return seam.shownWindows.size() == 2; }));
        EXPECT_EQ(seam.shownWindows.back(), program->formConfig());
    });
}

TEST_F(ExportWindow, WorksFromTheKeyboard) {
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    const QString book = path(QStringLiteral("teclado.xls"));
    bool ran = false;
    seam.windows.push_back([&](QDialog* d) {
        auto& x = static_cast<TfrmXLs&>(*d);
        d->show();
        QApplication::setActiveWindow(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        x.Fich->setFocus();
        seam.fileNames.push_back(book);
        // Space on the edit browses with the queued name, and F4 browses with an empty answer that
        // keeps it.
        QTest::keyClick(x.Fich, Qt::Key_Space);
        EXPECT_EQ(x.Fich->FileName(), book);
        seam.fileNames.push_back(QString());
        QTest::keyClick(x.Fich, Qt::Key_F4);
        EXPECT_EQ(x.Fich->FileName(), book);

        // Tab leads past the browse button to the counts; the arrows choose one.
        QTest::keyClick(x.Fich, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), x.Fich->BrowseButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), x.npItems->button(3));
        // From item 3, Left goes to 5, then 3, then 1: index 0.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); // 5, 3, 1
        EXPECT_EQ(x.npIndex(), 0);
        EXPECT_EQ(x.npg->text(), u8("Número de puzzles a gerar: 1"));

        // A mnemonic presses its button as a short animated click.
        seam.windows.push_back([](QDialog* config) { return config->result(); });
        // The mnemonic's click is animated, so the difficulty window opens a little later and is
        // waited for.
        QTest::keyClick(d, Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return seam.shownWindows.size() == 2; }));
        EXPECT_EQ(seam.shownWindows.back(), program->formConfig());

        QTest::keyClick(d, Qt::Key_G, Qt::AltModifier);
        ran = QTest::qWaitFor([&] { return x.npg->text() == "Foram gerados 1 puzzles em Excel."; });
        QTest::keyClick(d, Qt::Key_F, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d->isVisible(); }));
        return d->result();
    });
    // F10 on the main window opens the export window.
    QTest::keyClick(&form(), Qt::Key_F10);
    EXPECT_TRUE(seam.windows.empty()) << "F10 did not open the window";
    EXPECT_TRUE(ran);
    EXPECT_TRUE(QFile::exists(book));
}

TEST_F(ExportWindow, IsWorkedThroughItsAccessibleNames) {
    // Level 0 gives the code MF, so the single puzzle's file is leitor_001_MF.sku.
    program->formConfig()->setItemIndex(0);
    const QString book = path(QStringLiteral("leitor.xls"));
    seam.windows.push_back([&](QDialog* d) {
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        seam.fileNames.push_back(book);
        const auto press = [d](const char* name, QAccessible::Role role) {
            EXPECT_TRUE(test::activateAccessible(d, u8(name), role))
                << name << "\n"
                << test::accessibleTree(d).join(u'\n').toStdString();
        };
        // Pressing Procurar browses and takes the queued name.
        press("Procurar", QAccessible::Button);
        press("1", QAccessible::RadioButton);
        press("Gerar ficheiros .SKU", QAccessible::CheckBox);
        QAccessibleInterface* edit =
            test::findAccessible(d, u8("Nome do ficheiro  :"), QAccessible::EditableText);
        EXPECT_TRUE(edit && edit->text(QAccessible::Value) == book);
        QAccessibleInterface* count = test::findAccessible(d, u8("Número de puzzles a gerar: 1"));
        EXPECT_NE(count, nullptr);
        press("Gerar", QAccessible::Button);
        EXPECT_NE(test::findAccessible(d, u8("Foram gerados 1 puzzles em Excel.")), nullptr);
        press("Fechar", QAccessible::Button);
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    // The toolbar's action is found and pressed by its accessible name.
    test::activateAccessible(form().ToolBar1, QStringLiteral("Gerar em Excel"));
    EXPECT_TRUE(seam.windows.empty()) << "bExcel did not open the window";
    EXPECT_TRUE(QFile::exists(book));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("leitor_001_MF.sku"))));
}

} // namespace
} // namespace malvor
