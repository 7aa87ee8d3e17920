/*
 * Checks the game's main window from the outside, through simulated mouse and key input,
 * accessibility names, painted pixels and the window's public members: what it shows, what it
 * writes to the settings store and what it tells the player. Each test gets a fresh temporary
 * store folder, seeds values with store_() before start(), and reads results back with stored()
 * under the same "1.0/" group the program uses. Dialogs and message boxes pass through
 * ScriptedDialogs: callbacks queued in seam.windows act on each dialog as it opens, and the tests
 * read back the messages and windows it recorded. Some cases point the store at a place where the
 * file cannot be written, to see the failure reported once while the game carries on; the
 * Linux-only cases use named pipes, links, permissions and a small read-only disk.
 */
#include "app/Program.h"
#include "help/NoticeTexts.h"
#include "tests/support/AccessibleDriver.h"
#include "tests/support/ClickChoice.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/StandardError.h"
#include "tests/support/SystemFaults.h"
#include "ui/BoardLayout.h"
#include "ui/BoardView.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"
#include "workbook/windows/XLS_Export.h"

#include <QButtonGroup>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QToolBar>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <unistd.h>
#endif

using malvor::Program;
using malvor::TForm1;
#ifdef Q_OS_LINUX
using malvor::test::StandardError;
#endif

namespace {

// The colour of locked digits (givens), compared with board().colour after a lock.
const QColor Blue(0, 0, 255);
// The shade of boxes whose (col / 3 + row / 3) is even: the four corner boxes and the middle one.
// Cell (4, 4) gives 1 + 1 = 2 and is shaded; (3, 0) gives 1 + 0 and is not.
const QColor Band(0xC0, 0xDC, 0xC0);
// The store's own error text, the first line of every message about a failed write; the file and
// the reason follow on a second line.
const QString ErrorText = QString::fromUtf8("Erro: Valor não criado");

// A file that cannot be opened reads as an empty array, so a later byte-for-byte comparison fails
// instead of stopping the test.
QByteArray readAll(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test has a settings store of its own, seeded before the program starts.
class MainWindow : public ::testing::Test {
protected:
    // The ASSERT ends the test before any program starts if the temporary folder could not be
    // made. The store is redirected first, so that the program's first reads see only what the
    // test seeded.
    void SetUp() override {
        ASSERT_TRUE(store.isValid());
        useStore(store.path());
    }
    // Destroys the Program between tests. Tests that start it more than once reset it themselves
    // before each new start().
    void TearDown() override { program.reset(); }

    // QSettings::setPath applies to the whole process and to every QSettings opened after it, the
    // program's own included, so a test can switch stores while the game is running.
    static void useStore(const QString& folder) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    }
    // A store whose file cannot be written: a folder stands where the file goes.
    void useBrokenStore() {
        // Makes a folder at the exact path of the settings file, so any write to it fails with the
        // "é uma pasta" reason that brokenStoreText() expects.
        ASSERT_TRUE(QDir(broken.path()).mkpath(QStringLiteral("Malvor/Malvor Sudoku.conf")));
        useStore(broken.path());
    }

    // The error a store whose file is a folder gives: the store's own text,
    // then the file and why.
    QString brokenStoreText() const {
        // arg() puts the broken folder into the quoted path, so the text matches only a message
        // about this test's own file.
        return ErrorText +
               QString::fromUtf8(
                   "\nNão consigo gravar o ficheiro \"%1/Malvor/Malvor Sudoku.conf\": é uma "
                   "pasta, não um ficheiro.")
                   .arg(broken.path());
    }

    // Reads the value as text: an absent key gives an empty string, and numbers written by the
    // program are compared as their digits, for example "2" for the level.
    static QString stored(const QString& name) {
        QSettings settings(QStringLiteral("Malvor"), QStringLiteral("Malvor Sudoku"));
        return settings.value(QStringLiteral("1.0/") + name).toString();
    }
    // Seeds a value as text before start(). Any text may be stored, including ones the program
    // never writes, such as "abc" or "-1", to see how start-up reads them.
    static void store_(const QString& name, const QString& value) {
        QSettings settings(QStringLiteral("Malvor"), QStringLiteral("Malvor Sudoku"));
        settings.setValue(QStringLiteral("1.0/") + name, value);
    }

    // emplace destroys any Program already held before building a new one with no command-line
    // arguments. Waiting for the window to be exposed makes sure that sizes, frame geometry and
    // painting are real before the test measures them.
    TForm1& start() {
        program.emplace(QStringList());
        form().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form()));
        return form();
    }
    // Valid only between start() and program.reset(); before that the optional is empty.
    TForm1& form() { return program->form1(); }
    malvor::BoardView* view() { return form().StringGridData(); }

    // Clicks the centre of the cell, in the board widget's own coordinates, so grid lines and the
    // frame are never hit.
    void click(int col, int row) {
        QTest::mouseClick(view(), Qt::LeftButton, {}, view()->cellRect(col, row).center());
    }
    // Sends only the press, which is what the popup tests rely on: the menu and the recorded
    // PopupCol and PopupRow are checked right after it.
    void rightClick(int col, int row) {
        QTest::mousePress(view(), Qt::RightButton, {}, view()->cellRect(col, row).center());
    }
    // 99 arms the pointer button, which the tests see as E99 being checked; with it armed, clicks
    // on cells place nothing.
    void arm(int digit) { // 0: eraser
        QTest::mouseClick(form().numberButton(digit), Qt::LeftButton);
    }
    // Hides the candidate menu so the next right click opens it afresh.
    void closePopup() { form().PMenu1->hide(); }
    QString text(int col, int row) { return form().board().text(col, row); }
    // Writes the digit straight into the board's text, without going through an armed digit or the
    // caret option.
    void put(int col, int row, int digit) {
        form().board().setText(col, row, QString::number(digit));
    }

    // One folder per test, so no test sees another's settings.
    QTemporaryDir store;
    // A second folder for stores that cannot be written and for files that lie outside the store,
    // such as link targets.
    QTemporaryDir broken;
    // Records the messages and the dialogs shown, and runs the queued callbacks in place of a
    // person answering them.
    malvor::test::ScriptedDialogs seam;
    // Declared last, so it is destroyed before the seam and the folders it uses.
    std::optional<Program> program;
};

} // namespace

// Start-up ---------------------------------------------------------------------

TEST_F(MainWindow, FirstStartCreatesTheWindowsInOrderAndStoresTheDefaults) {
    // A first start: the store is empty, so every default is written as it is read.
    TForm1& f = start();
    EXPECT_EQ(f.objectName(), "Form1");
    EXPECT_EQ(f.windowTitle(), "Malvor |SU|DO|KU|");
    // The stored defaults lie below the design size, which wins.
    EXPECT_EQ(f.size(), f.designSize());
    EXPECT_EQ(f.minimumSize(), f.designSize());
    // Every dialog exists from the start, named as below, and none is shown until a command opens
    // it.
    const std::pair<QDialog*, const char*> windows[] = {
        {program->aboutBox(), "AboutBox"}, {program->formConfig(), "FormConfig"},
        {program->frmXLs(), "frmXLs"},     {program->fv(), "FV"},
        {program->fAjuda(), "FAjuda"},     {program->formImp(), "FormImp"}};
    for (const auto& [window, name] : windows) {
        ASSERT_NE(window, nullptr) << name;
        EXPECT_EQ(window->objectName(), name);
        EXPECT_FALSE(window->isVisible()) << name;
    }
    // The values a first start writes, as text; "Altura" and "Largura" are an outer height and
    // width.
    const std::pair<const char*, const char*> defaults[] = {
        {"Nivel", "2"}, {"Ajuda", "0"}, {"BarraN", "1"}, {"Altura", "480"}, {"Largura", "385"}};
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(stored(name), value) << name;
    EXPECT_TRUE(f.BarraNum1->isChecked());
    EXPECT_TRUE(f.CheckNum->isChecked());
    EXPECT_FALSE(f.Comajuda1->isChecked());
    EXPECT_EQ(f.DifficultyLevel, 2);
    // A single space means no digit is armed; the caret option later leaves an empty string
    // instead.
    EXPECT_EQ(f.SelectedDigit, " ");
    EXPECT_TRUE(f.lockEnabled());
    EXPECT_FALSE(f.PuzzleLocked);
    // The status text begins as the notice, and panel 2 shows it.
    EXPECT_EQ(f.StatusText, malvor::NoticeText);
    EXPECT_EQ(f.statusPanel(2), malvor::NoticeText);
    EXPECT_TRUE(seam.messages.empty());
}

// The windows are laid out for a proportional sans-serif, the face the set-up installs: without
// it the interface falls to whatever face the machine has, a monospaced one on a new machine, and
// the labels are cut.
TEST_F(MainWindow, MenusAndWindowsAreDrawnInTheDesignedSansSerif) {
    // QFontInfo reports the face the system actually resolved, not the one asked for, so a missing
    // font shows up here as another family or a fixed pitch.
    TForm1& f = start();
    for (QWidget* w :
         {static_cast<QWidget*>(f.menuBar()), static_cast<QWidget*>(program->frmXLs())}) {
        const QFontInfo face(w->font());
        EXPECT_EQ(face.family().toStdString(), "DejaVu Sans") << w->metaObject()->className();
        EXPECT_FALSE(face.fixedPitch()) << w->metaObject()->className();
    }
}

// The board starts empty, unlocked and shaded box by box, with the pointer button (E99) armed.
TEST_F(MainWindow, StartsWithAnEmptyBandedBoardThatIgnoresClicks) {
    TForm1& f = start();
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            EXPECT_EQ(text(col, row), " ");
            EXPECT_EQ(f.CellNumber(col, row), 0);
            EXPECT_FALSE(f.board().locked(col, row));
            const bool banded = (col / 3 + row / 3) % 2 == 0;
            EXPECT_EQ(view()->cellBackground(col, row) == Band, banded) << col << "," << row;
        }
    }
    EXPECT_TRUE(f.E99->isChecked());
    // Panel 2 is set to a marker, so an unchanged marker after the click proves the click did
    // nothing.
    f.setStatusPanel(2, QStringLiteral("antes"));
    click(4, 4);
    EXPECT_EQ(text(4, 4), " ");
    EXPECT_EQ(f.statusPanel(2), "antes");
}

// Each value is read on its own: a level that is no number falls back to 2, while the stored sizes
// are used.
TEST_F(MainWindow, StoredValuesAreReadAsWholeNumbersWithDefaultsForAnythingElse) {
    store_("Nivel", "abc");
    store_("Ajuda", "5");
    store_("BarraN", "5");
    store_("Altura", "700");
    store_("Largura", "800");
    TForm1& f = start();
    EXPECT_EQ(f.DifficultyLevel, 2);
    EXPECT_EQ(stored("Nivel"), "abc"); // left alone until the level is chosen again
    // "5" turns help on but leaves the caret option off; the caret option is on only for "1", as
    // the next test pins down.
    EXPECT_TRUE(f.Comajuda1->isChecked());
    EXPECT_FALSE(f.BarraNum1->isChecked());
    EXPECT_FALSE(f.CheckNum->isChecked());
    EXPECT_EQ(f.frameGeometry().size(), QSize(800, 700)); // the outer size
    // The difficulty window's selection follows the level in force, not the text stored.
    EXPECT_EQ(program->formConfig()->itemIndex(), 2);
}

// Each case clears the whole store first, since the previous start wrote its own values.
TEST_F(MainWindow, CaretOptionIsOnForAFirstStartOrAStoredOneOnly) {
    // nullptr: nothing stored, the default "1" is written.
    const std::pair<const char*, bool> cases[] = {{nullptr, true}, {"1", true},    {"0", false},
                                                  {"5", false},    {"abc", false}, {"", false},
                                                  {"1.0", false}};
    for (const auto& [text, on] : cases) {
        SCOPED_TRACE(text ? text : "(absent)");
        // clear() empties the store this QSettings points at, which setPath has made the test's
        // folder.
        QSettings(QStringLiteral("Malvor"), QStringLiteral("Malvor Sudoku")).clear();
        if (text)
            store_("BarraN", QString::fromUtf8(text));
        TForm1& f = start();
        EXPECT_EQ(f.BarraNum1->isChecked(), on);
        EXPECT_EQ(f.CheckNum->isChecked(), on);
        // Only an absent value is written at start; a stored one, even one that is not accepted,
        // is left as it was.
        EXPECT_EQ(stored("BarraN"), text ? text : "1"); // a bad text stays as it was
        program.reset();
    }
}

// Only 0 to 3 are taken; "7" and "-1" give the default 2, both in the form and in the window's
// selection.
TEST_F(MainWindow, StoredLevelIsSelectedInTheDifficultyWindow) {
    // Levels outside the four are never stored by the program; they start at the default.
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"3", 3}, {"7", 2}, {"-1", 2}};
    for (const auto& [text, level] : cases) {
        store_("Nivel", text);
        start();
        EXPECT_EQ(form().DifficultyLevel, level) << text;
        EXPECT_EQ(program->formConfig()->itemIndex(), level) << text;
        program.reset();
    }
}

// An empty size leaves the window at the size of its start; the others are set by resize() before
// closing.
TEST_F(MainWindow, ClosingWritesTheOuterSizeThatARestartGivesBack) {
    // Empty: the design size of a first start.
    // Each on the test's screen.
    for (const QSize inside : {QSize(), QSize(740, 680), QSize(560, 760)}) {
        SCOPED_TRACE(testing::Message() << inside.width() << "x" << inside.height());
        TForm1& f = start();
        if (inside.isValid())
            f.resize(inside);
        // Lets the resize and the window manager's frame settle before anything is measured.
        QApplication::processEvents();
        const QSize outer = f.frameGeometry().size();
        const QSize kept = f.size();
        // The test platform draws a frame, so outer and inside differ.
        ASSERT_NE(outer, kept);
        // Closing writes the outer size; restarting must give back the same outer size and
        // therefore the same inner size.
        EXPECT_TRUE(f.close());
        EXPECT_EQ(stored("Altura"), QString::number(outer.height()));
        EXPECT_EQ(stored("Largura"), QString::number(outer.width()));
        program.reset();

        TForm1& again = start();
        EXPECT_EQ(again.frameGeometry().size(), outer);
        EXPECT_EQ(again.size(), kept);
        program.reset();
    }
}

// Exit goes through closing the window, so it also writes the outer height.
TEST_F(MainWindow, ExitClosesTheWindow) {
    TForm1& f = start();
    const int outerHeight = f.frameGeometry().height();
    f.Exit1->trigger();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stored("Altura"), QString::number(outerHeight));
}

// Folders are taken away whether they are split by backslashes or by slashes; an empty name leaves
// the bare title. CurrentFile keeps the full name as given.
TEST_F(MainWindow, CaptionShowsTheFileNameWithoutItsFolder) {
    TForm1& f = start();
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Jogos\\a.sku", "Malvor |SU|DO|KU| - a.sku"},
        {"a.sku", "Malvor |SU|DO|KU| - a.sku"},
        {"/home/ana/jogos/b.sku", "Malvor |SU|DO|KU| - b.sku"},
        {"", "Malvor |SU|DO|KU|"}};
    for (const auto& [name, caption] : cases) {
        f.UpdateCaption(QString::fromUtf8(name));
        EXPECT_EQ(f.windowTitle(), caption);
        EXPECT_EQ(f.CurrentFile, name);
    }
}

// After each resize the board's geometry, cell size, font size and the four shapes must equal what
// computeBoardLayout gives for the panel's new size.
TEST_F(MainWindow, BoardFollowsThePanelAfterEveryResize) {
    TForm1& f = start();
    for (const QSize size : {QSize(700, 600), QSize(900, 900), f.designSize()}) {
        f.resize(size);
        QApplication::processEvents();
        const auto l = malvor::computeBoardLayout(f.Panel1->width(), f.Panel1->height());
        EXPECT_EQ(view()->geometry(), l.board);
        EXPECT_EQ(view()->colWidth(), l.cellWidth);
        EXPECT_EQ(view()->rowHeight(), l.cellHeight);
        EXPECT_EQ(view()->font().pointSize(), l.fontPoints);
        EXPECT_EQ(view()->font().family(), "Comic Sans MS");
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(view()->shape(i)->geometry(), l.shapes[i]);
            // The shapes are named Shape1 to Shape4, in the order shape(0) to shape(3).
            EXPECT_EQ(view()->shape(i)->objectName(), QStringLiteral("Shape%1").arg(i + 1));
        }
    }
}

// Sets the application's font for a scope, as a desktop with another font would.
class ApplicationFont {
public:
    // With 0 the platform's font is left as it is. The font saved first is put back by the
    // destructor, so the next test starts with the font it had.
    explicit ApplicationFont(int pixels) : saved_(QApplication::font()) {
        if (pixels == 0)
            return;
        QFont font = saved_;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(saved_); }

private:
    QFont saved_;
};

// Whatever the font, the board panel stays 416 by 416 with 44-pixel cells; only the window's
// height changes with the height of the bars.
TEST_F(MainWindow, DesignSizeGivesASquareBoardPanelWhateverTheBarsTake) {
    // 0: the platform's own font; the others make the menu and status bars taller or lower.
    std::optional<int> defaultHeight;
    for (const int pixels : {0, 9, 22}) {
        SCOPED_TRACE(pixels);
        ApplicationFont font(pixels);
        TForm1& f = start();
        EXPECT_EQ(f.size(), f.designSize());
        EXPECT_EQ(f.minimumSize(), f.designSize());
        EXPECT_EQ(f.Panel1->size(), QSize(416, 416));
        EXPECT_EQ(f.AdvPanel1->width(), 36);
        EXPECT_EQ(view()->colWidth(), 44);
        EXPECT_EQ(view()->rowHeight(), 44);
        // The first case uses the platform's font; every later case must give another design
        // height, which shows that the height is worked out from the bars.
        if (!defaultHeight) {
            defaultHeight = f.designSize().height();
        } else {
            EXPECT_NE(f.designSize().height(), *defaultHeight); // computed, not a constant
        }
        // Every tool bar button shows at the design width.
        for (QToolButton* button : f.ToolBar1->findChildren<QToolButton*>()) {
            // Unnamed children and the tool bar's own overflow button are left out; only the
            // command buttons count.
            if (!button->objectName().isEmpty() &&
                button->objectName() != "qt_toolbar_ext_button") {
                EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
            }
        }
        program.reset();
    }
}

namespace {

// The board as it is on screen, dividers included.
QImage boardImage(malvor::BoardView* view) {
    // grab() paints the widget as it appears on screen; RGB32 makes every pixel opaque, so colours
    // compare by name.
    return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// name() gives "#rrggbb", so alpha plays no part in comparisons.
QString colourName(QRgb pixel) {
    return QColor(pixel).name();
}

// The colours along a line of pixels, for comparing two edges.
QStringList line(const QImage& image, QPoint from, QPoint step, int count) {
    // Starts at 'from' and moves by 'step' count times: from (0, 0) with step (1, 0) and count w,
    // it reads the whole top row.
    QStringList colours;
    for (int i = 0; i < count; ++i, from += step)
        colours << colourName(image.pixel(from));
    return colours;
}

// The lengths of the stretches between grid lines, dividers and the frame.
std::vector<int> cellSpans(const QImage& image, QPoint from, QPoint step, int count) {
    // Black and light grey count as lines, anything else as the inside of a cell. A row of pixels
    // read as black, band, band, band, grey, white, white, black gives the spans {3, 2}.
    const QSet<QString> lines = {QColor(Qt::black).name(), QColor(0xC0, 0xC0, 0xC0).name()};
    std::vector<int> spans;
    int run = 0;
    for (const QString& colour : line(image, from, step, count)) {
        if (!lines.contains(colour)) {
            ++run;
        } else if (run > 0) {
            spans.push_back(run);
            run = 0;
        }
    }
    // A line that does not end on a line colour still counts its last stretch.
    if (run > 0)
        spans.push_back(run);
    return spans;
}

} // namespace

// Checks the start-up layout, several resizes, and a return to the design size.
TEST_F(MainWindow, BoardHasTheSameEdgeOnAllFourSidesAtEverySize) {
    TForm1& f = start();
    const QString black = QColor(Qt::black).name();
    const QString band = Band.name();
    // The only colours allowed inside the frame: the band, the palette's base (the plain boxes),
    // grey grid lines and black dividers.
    const QSet<QString> inside = {band, view()->palette().color(QPalette::Base).name(),
                                  QColor(0xC0, 0xC0, 0xC0).name(), black};
    // The start-up layout first, then later ones, and back to the design size.
    for (const QSize size : {QSize(), QSize(800, 700), QSize(700, 600), QSize(900, 900),
                             f.designSize(), QSize(517, 623)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        if (size.isValid()) {
            f.resize(size);
            QApplication::processEvents();
        }
        // The image is taken afresh at each size, so its width and height are those of the current
        // layout.
        const QImage image = boardImage(view());
        const int w = image.width();
        const int h = image.height();
        // One black line round the board.
        for (const auto& [from, step, count] : {std::tuple{QPoint(0, 0), QPoint(1, 0), w},
                                                std::tuple{QPoint(0, h - 1), QPoint(1, 0), w},
                                                std::tuple{QPoint(0, 0), QPoint(0, 1), h},
                                                std::tuple{QPoint(w - 1, 0), QPoint(0, 1), h}})
            EXPECT_EQ(line(image, from, step, count), QStringList(count, black));
        // Just inside it, left matches right and top matches bottom: no strip on one side.
        EXPECT_EQ(line(image, QPoint(1, 1), QPoint(0, 1), h - 2),
                  line(image, QPoint(w - 2, 1), QPoint(0, 1), h - 2));
        // The row just inside the top edge against the row just inside the bottom.
        EXPECT_EQ(line(image, QPoint(1, 1), QPoint(1, 0), w - 2),
                  line(image, QPoint(1, h - 2), QPoint(1, 0), w - 2));
        // The shaded corner boxes reach the frame.
        for (const QPoint corner :
             {QPoint(1, 1), QPoint(w - 2, 1), QPoint(1, h - 2), QPoint(w - 2, h - 2)})
            EXPECT_EQ(colourName(image.pixel(corner)), band) << corner.x() << "," << corner.y();
        // Nine cells across and down, none narrower than the first and none more
        // than a pixel wider (the last has the frame for its grid line).
        for (const auto& [from, step, count] :
             {std::tuple{QPoint(0, h / 2 - 3), QPoint(1, 0), w},
              std::tuple{QPoint(w / 2 - 3, 0), QPoint(0, 1), h}}) {
            // A line a few pixels off the middle crosses all nine columns, or all nine rows; its
            // cell spans are counted between the lines.
            const std::vector<int> spans = cellSpans(image, from, step, count);
            ASSERT_EQ(spans.size(), 9u);
            for (const int span : spans) {
                // Each span lies between the first and one pixel more, for example 44 for the
                // first cells and 45 for the last.
                EXPECT_GE(span, spans.front());
                EXPECT_LE(span, spans.front() + 1);
            }
        }
        // Nothing but cells, grid lines and dividers inside.
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
                if (!inside.contains(colourName(image.pixel(x, y))))
                    ADD_FAILURE() << x << "," << y << " "
                                  << colourName(image.pixel(x, y)).toStdString();
    }
}

TEST_F(MainWindow, ClicksReachTheCellsUpToTheFrameButNotOnIt) {
    // With the caret option off, the armed 6 stays armed for every case.
    TForm1& f = start();
    f.BarraNum1->trigger(); // off: the digit stays armed
    arm(6);
    // Board-relative coordinates: (0, 0) is the frame's corner and rect().bottomRight() its
    // opposite corner.
    const QRect board = view()->rect();
    struct Case {
        QPoint at;
        int col, row; // -1: no cell
    };
    // QTest clicks the middle for a null point, so the frame's corner is not among them.
    const Case cases[] = {{QPoint(0, 5), -1, -1},
                          {QPoint(5, 0), -1, -1},
                          {board.topLeft() + QPoint(1, 1), 0, 0},
                          {board.bottomRight() - QPoint(1, 1), 8, 8},
                          {board.bottomRight(), -1, -1},
                          {QPoint(board.right() - 1, 1), 8, 0},
                          {QPoint(board.right(), board.center().y()), -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        // The board is cleared before each click, so at most the cell hit by this click holds a 6.
        f.ResetGrid();
        QTest::mouseClick(view(), Qt::LeftButton, {}, c.at);
        for (int i = 0; i < 81; ++i) {
            // A col of -1 never matches, so for those cases every cell must stay a single space.
            const bool hit = i % 9 == c.col && i / 9 == c.row;
            EXPECT_EQ(text(i % 9, i / 9), hit ? "6" : " ") << i % 9 << "," << i / 9;
        }
    }
}

// Commands, menus and tool bar --------------------------------------------------

// Captions carry "&" before their mnemonic letter.
TEST_F(MainWindow, MenusHoldEveryCommandWithItsCaptionShortcutAndSeparators) {
    // Each item is a caption and a shortcut; an empty shortcut means none is set.
    TForm1& f = start();
    struct Item {
        const char* caption;
        const char* shortcut; // nullptr: a separator
    };
    const std::pair<const char*, std::vector<Item>> menus[] = {
        {"&Ficheiro",
         {{"&Novo", "Ctrl+N"},
          {"&Abrir", "Ctrl+A"},
          {"&Gravar", "Ctrl+G"},
          {"Gravar &Como", ""},
          {"&Imprimir", "Ctrl+P"},
          {"", nullptr},
          {"&Retomar o jogo ao abrir", ""},
          {"", nullptr},
          {"&Sair", "Ctrl+X"}}},
        {"&Editar",
         {{"&Anular", "Ctrl+Z"},
          {"&Repetir", "Ctrl+Shift+Z"},
          {"", nullptr},
          {"C&opiar puzzle", "Ctrl+C"},
          {"Colar p&uzzle", "Ctrl+V"},
          {"", nullptr},
          {"&Limpar", "Ctrl+L"},
          {"&Bloquear", "Ctrl+B"},
          {"Re&fazer", "Ctrl+R"},
          {"", nullptr},
          {"\"^\" Acti&vado", ""},
          {"", nullptr},
          {"&Com ajuda", ""},
          {"R&ealçar números iguais", ""},
          {"Realçar linha, coluna e &quadrado", ""},
          {"Mostrar erro&s", ""},
          {"", nullptr},
          {"&Notas", ""},
          {"&Preencher notas", ""},
          {"Limpar notas au&tomaticamente", ""}}},
        {"&Puzzle",
         {{"&Gerar Novo", "F2"},
          {"&Configurar", "F3"},
          {"", nullptr},
          {"&Resolver", "F5"},
          {"&Sugestão", "F6"},
          {"&Verificar Solução", "F9"},
          {"&Avaliar dificuldade", ""},
          {"", nullptr},
          {"&Pausa", "F7"},
          {"Mostrar re&lógio", ""},
          {"Dizer o &tempo", "F8"},
          {"", nullptr},
          {"Gerar em &Excel", "F10"},
          {"", nullptr},
          {"&Melhores tempos", ""}}},
        {"&Ajuda", {{"&Ajuda", ""}, {"&Sobre", ""}}}};
    // Exactly four menus, in the order of the table.
    const QList<QAction*> top = f.menuBar()->actions();
    ASSERT_EQ(top.size(), 4);
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(top[m]->text(), menus[m].first);
        const QList<QAction*> items = top[m]->menu()->actions();
        ASSERT_EQ(items.size(), int(menus[m].second.size())) << menus[m].first;
        for (int i = 0; i < items.size(); ++i) {
            const Item& want = menus[m].second[i];
            // Separators and items must fall at the same positions as in the table; a separator
            // has no caption to compare.
            EXPECT_EQ(items[i]->isSeparator(), want.shortcut == nullptr);
            if (!want.shortcut)
                continue;
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(want.caption));
            // The menu shows the first shortcut only.
            EXPECT_EQ(items[i]->shortcut().toString(), want.shortcut) << want.caption;
        }
    }
}

// One underlined letter per menu and item, none twice in one menu; assistive
// technologies get the captions without their marker.
TEST_F(MainWindow, EveryMenuAndItemHasItsOwnMnemonic) {
    // Every caption has exactly one "&", and the letter after it is taken in lower case: "C&opiar
    // puzzle" gives "o".
    TForm1& f = start();
    const auto letter = [](const QAction* action) {
        const QString text = action->text();
        EXPECT_EQ(text.count(u'&'), 1) << text.toStdString();
        return text.mid(text.indexOf(u'&') + 1, 1).toLower();
    };
    // Letters must differ within one list only; the same letter may appear in two menus, as "n"
    // does for "&Novo" under Ficheiro and "&Notas" under Editar.
    const auto expectUnique = [&](const QList<QAction*>& actions, const QString& where) {
        QSet<QString> letters;
        for (const QAction* action : actions) {
            if (action->isSeparator())
                continue;
            const QString key = letter(action);
            EXPECT_FALSE(letters.contains(key))
                << key.toStdString() << " twice in " << where.toStdString();
            letters.insert(key);
            // Assistive technologies are searched for the caption without "&", and under the role
            // that matches the item.
            const QString name = QString(action->text()).remove(u'&');
            // A checkable item is a check box to assistive technologies.
            QAccessibleInterface* item = malvor::test::findAccessible(
                &f, name, action->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem);
            ASSERT_NE(item, nullptr) << name.toStdString();
            EXPECT_FALSE(item->text(QAccessible::Name).contains(u'&'));
        }
    };
    const QList<QAction*> top = f.menuBar()->actions();
    expectUnique(top, QStringLiteral("the menu bar"));
    for (const QAction* menu : top)
        expectUnique(menu->menu()->actions(), menu->text());
}

// Each button must have its name, tooltip, 32-pixel size, flat look and icon, and be shown.
TEST_F(MainWindow, ToolBarHasFourteenFlatButtonsInOrderWithTheirTooltips) {
    TForm1& f = start();
    const std::pair<const char*, const char*> buttons[] = {
        {"SpeedButton1", "Novo / Limpar"},
        {"bNovo", "Gerar um puzzle novo"},
        {"bAbrir", "Abrir um puzzle gravado"},
        {"bGravar", "Gravar o puzzle actual"},
        {"bImprimir", "Imprimir o puzzle actual ou vários puzzles"},
        {"bBloquear", "Bloquear os números do puzzle"},
        {"bRefazer", "Reiniciar o puzzle actual"},
        {"bConfigurar", "Configurar nível de dificuldade"},
        {"bResolver", "Resolver o puzzle"},
        {"bVerificar", "Verificar a solução "},
        {"bExcel", "Gerar puzzles em Excel"},
        {"bMalvor", "Informação de Copyright"},
        {"Ajuda", "Regras e comandos do programa"},
        {"bSair", "Fechar o programa e sair"}};
    // Only direct children of the tool bar; any unnamed ones and the overflow button are dropped
    // below.
    const QList<QToolButton*> found =
        f.ToolBar1->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    QList<QToolButton*> shown;
    for (QToolButton* b : found)
        if (!b->objectName().isEmpty() && b->objectName() != "qt_toolbar_ext_button")
            shown << b;
    // Sorted by x, so the order checked is the order seen from left to right.
    std::sort(shown.begin(), shown.end(),
              [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    ASSERT_EQ(shown.size(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(shown[i]->objectName(), buttons[i].first);
        EXPECT_EQ(shown[i]->toolTip(), QString::fromUtf8(buttons[i].second));
        EXPECT_EQ(shown[i]->size(), QSize(32, 32));
        EXPECT_TRUE(shown[i]->autoRaise());
        EXPECT_FALSE(shown[i]->icon().isNull()) << buttons[i].first;
        EXPECT_TRUE(shown[i]->isVisible()) << buttons[i].first; // all fit at the minimum width
    }
    // The Lock button shows a picture of its own while disabled.
    const QIcon lock = f.Bloquear1->icon();
    // The normal and disabled pixmaps must differ, so a greyed Lock does not look like an active
    // one.
    EXPECT_NE(lock.pixmap(24, QIcon::Normal).toImage(), lock.pixmap(24, QIcon::Disabled).toImage());
}

TEST_F(MainWindow, StatusBarHasThreePanels) {
    // Panel 0 holds progress texts, panel 1 the result, and panel 2 the long status text.
    TForm1& f = start();
    const QList<QLabel*> panels =
        f.StatusBarData->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_GE(panels.size(), 3);
    EXPECT_GE(panels[0]->width(), 60);
    EXPECT_GE(panels[1]->width(), 70);
    EXPECT_GT(panels[2]->width(), 200);
    f.setStatusPanel(0, QStringLiteral("A gerar..."));
    EXPECT_EQ(panels[0]->text(), "A gerar...");
    // setStatusText keeps the text in StatusText; resetStatusText puts the notice back in panel 2.
    f.setStatusText(QStringLiteral("x"));
    EXPECT_EQ(f.StatusText, "x");
    f.resetStatusText();
    EXPECT_EQ(f.statusPanel(2), malvor::NoticeText);
}

// A new text is painted at once, inside a long command too; the text a panel
// already shows is not painted again, so a batch of commands does not wait
// on the screen for nothing.
TEST_F(MainWindow, StatusTextsArePaintedAtOnceAndOnlyWhenNew) {
    // Events are processed once first, so the paints from showing the window are over before
    // anything is counted.
    TForm1& f = start();
    QApplication::processEvents();
    struct Counter : QObject {
        int paints = 0;
        // Counts paint events on the status bar and returns false, so each one still reaches the
        // bar.
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    f.StatusBarData->installEventFilter(&counter);
    const std::tuple<int, const char*, bool> steps[] = {
        {0, "A gerar...", true}, {0, "A gerar...", false}, {0, "Pronto", true},
        {1, "Resolvido", true},  {1, "Resolvido", false},  {2, "antes", true},
        {2, "antes", false},     {0, "Pronto", false},
    };
    // No events are processed between steps, so any paint counted here happened inside
    // setStatusPanel itself.
    for (const auto& [panel, text, painted] : steps) {
        SCOPED_TRACE(testing::Message() << panel << " " << text);
        counter.paints = 0;
        f.setStatusPanel(panel, QString::fromUtf8(text));
        EXPECT_EQ(f.statusPanel(panel), QString::fromUtf8(text));
        // The last step sets panel 0 to "Pronto", which it has shown since the third step, so
        // nothing is painted.
        EXPECT_EQ(counter.paints > 0, painted);
    }
    counter.paints = 0;
    // Panel 2 holds "antes" at this point, so the first reset paints and the second finds the
    // notice already shown.
    f.resetStatusText();
    f.resetStatusText();
    EXPECT_EQ(counter.paints, 1);
}

TEST_F(MainWindow, StatusPanelsShowTheirWholeTexts) {
    struct Panel {
        int index;
        int designWidth;
        std::vector<const char*> texts;
    };
    const Panel panels[] = {{0, 60, {"A gerar...", "a resolver...", "Pronto"}},
                            {1, 70, {"Resolvido", " "}}};
    // Runs with the platform's font and with a large one; the program is rebuilt for each, since
    // the font is set before start().
    for (const int pixels : {0, 22}) {
        SCOPED_TRACE(pixels);
        ApplicationFont font(pixels);
        TForm1& f = start();
        for (const Panel& panel : panels) {
            auto* label = f.StatusBarData->findChild<QLabel*>(
                QStringLiteral("StatusPanel%1").arg(panel.index));
            ASSERT_NE(label, nullptr);
            for (const char* text : panel.texts) {
                f.setStatusPanel(panel.index, QString::fromUtf8(text));
                QApplication::processEvents();
                const QFontMetrics metrics = label->fontMetrics();
                // A framed label keeps half an "x" free before its text.
                const int room =
                    label->contentsRect().width() - metrics.horizontalAdvance(u'x') / 2;
                EXPECT_GE(room, metrics.horizontalAdvance(QString::fromUtf8(text))) << text;
                EXPECT_GE(label->width(), panel.designWidth);
            }
        }
        // A text no command shows today still fits when one does.
        const QString longer = QStringLiteral("A imprimir a página 99 de 99...");
        f.setStatusPanel(0, longer);
        QApplication::processEvents();
        auto* first = f.StatusBarData->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
        EXPECT_GE(first->contentsRect().width(), first->fontMetrics().horizontalAdvance(longer));
        // Closes this run's window before the font is put back and the next start.
        program.reset();
    }
}

// Digit entry -------------------------------------------------------------------

TEST_F(MainWindow, ArmedDigitStaysArmedWithoutTheCaretOption) {
    // With the caret option off, an armed digit is placed in every cell clicked until another is
    // armed.
    TForm1& f = start();
    f.BarraNum1->trigger(); // off
    ASSERT_FALSE(f.BarraNum1->isChecked());
    arm(5);
    EXPECT_EQ(f.SelectedDigit, "5");
    f.setStatusPanel(2, QStringLiteral("antes"));
    click(0, 0);
    click(1, 0);
    click(8, 8);
    EXPECT_EQ(text(0, 0), "5");
    EXPECT_EQ(text(1, 0), "5");
    EXPECT_EQ(text(8, 8), "5");
    // A placement puts the notice back in panel 2.
    EXPECT_EQ(f.statusPanel(2), malvor::NoticeText);
    arm(7);
    click(1, 0); // replaces without a question
    EXPECT_EQ(text(1, 0), "7");
    // Arming 0, the eraser, leaves a single space as the selection, and a click empties the cell.
    arm(0);
    EXPECT_EQ(f.SelectedDigit, " ");
    click(0, 0);
    EXPECT_EQ(f.CellNumber(0, 0), 0);
    EXPECT_TRUE(seam.messages.empty());
}

// With the caret option on, one placement disarms: E99 becomes checked and the selection an empty
// string, so the next click places nothing.
TEST_F(MainWindow, CaretOptionReleasesTheDigitAfterOnePlacement) {
    TForm1& f = start();
    ASSERT_TRUE(f.BarraNum1->isChecked());
    arm(5);
    EXPECT_TRUE(f.numberButton(5)->isChecked());
    click(2, 2);
    EXPECT_EQ(text(2, 2), "5");
    EXPECT_TRUE(f.E99->isChecked());
    EXPECT_EQ(f.SelectedDigit, "");
    click(3, 3);
    EXPECT_EQ(text(3, 3), " ");
    // The pointer button keeps the empty selection.
    QTest::mouseClick(f.E99, Qt::LeftButton);
    EXPECT_EQ(f.SelectedDigit, "");
}

TEST_F(MainWindow, LockedCellsKeepTheirDigitAndTheArmedDigit) {
    // The same with the caret option on and off: a click on a locked cell changes neither the cell
    // nor the armed digit.
    for (const bool caret : {true, false}) {
        SCOPED_TRACE(caret);
        TForm1& f = start();
        // The option is toggled only when it differs from the case, since each start reads the
        // stored value.
        if (f.BarraNum1->isChecked() != caret)
            f.BarraNum1->trigger();
        put(4, 4, 2);
        f.Bloquear1Click();
        arm(7);
        f.setStatusPanel(2, QStringLiteral("antes"));
        click(4, 4);
        EXPECT_EQ(text(4, 4), "2");
        EXPECT_EQ(f.board().colour(4, 4), Blue);
        EXPECT_EQ(f.SelectedDigit, "7");
        EXPECT_TRUE(f.numberButton(7)->isChecked());
        EXPECT_EQ(f.statusPanel(2), malvor::NoticeText);
        program.reset();
    }
}

// Turning the caret option on from the menu also disarms the digit; the check box only changes and
// stores the option.
TEST_F(MainWindow, CaretFromTheMenuDisarmsButFromTheCheckBoxDoesNot) {
    TForm1& f = start();
    f.BarraNum1->trigger(); // off
    EXPECT_EQ(stored("BarraN"), "0");
    EXPECT_FALSE(f.CheckNum->isChecked());

    arm(3);
    f.BarraNum1->trigger(); // on from the menu
    EXPECT_TRUE(f.CheckNum->isChecked());
    EXPECT_EQ(stored("BarraN"), "1");
    EXPECT_EQ(f.SelectedDigit, "");
    EXPECT_TRUE(f.E99->isChecked());

    // The check box and the menu item stay in step either way, and each change is stored.
    malvor::test::clickChoice(f.CheckNum); // off from the box
    EXPECT_FALSE(f.BarraNum1->isChecked());
    EXPECT_EQ(stored("BarraN"), "0");
    arm(3);
    malvor::test::clickChoice(f.CheckNum); // on from the box
    EXPECT_TRUE(f.BarraNum1->isChecked());
    EXPECT_EQ(stored("BarraN"), "1");
    EXPECT_EQ(f.SelectedDigit, "3");
    EXPECT_TRUE(f.numberButton(3)->isChecked());
}

// Candidate popup ---------------------------------------------------------------

TEST_F(MainWindow, PopupOffersTheDigitsStillAllowedInTheCell) {
    // Help is seeded on, since the popup opens only with help.
    store_("Ajuda", "1");
    TForm1& f = start();
    rightClick(0, 0);
    EXPECT_TRUE(f.PMenu1->isVisible());
    for (QAction* entry : f.PopupDigits)
        EXPECT_TRUE(entry->isEnabled());
    // Status format: C is the column plus one, L the row plus one, then the digits still allowed.
    EXPECT_EQ(f.statusPanel(2), QString::fromUtf8("Válidos:  C: 1 - L: 1 ->  1 2 3 4 5 6 7 8 9"));
    EXPECT_EQ(view()->currentCol(), 0);
    closePopup();

    // Same box, column, row; locked or not; a rule-breaking pair counts once.
    put(1, 1, 4);
    put(0, 7, 2);
    put(6, 3, 9);
    put(8, 3, 9);
    f.Bloquear1Click();
    rightClick(5, 3);
    EXPECT_TRUE(f.PMenu1->isVisible());
    // At (5, 3), row 3 rules out only 9: the repeated 9 is counted once, and PopupDigits[8] is
    // greyed.
    EXPECT_EQ(f.statusPanel(2), QString::fromUtf8("Válidos:  C: 6 - L: 4 ->  1 2 3 4 5 6 7 8"));
    EXPECT_FALSE(f.PopupDigits[8]->isEnabled());
    closePopup();
    rightClick(0, 0);
    // At (0, 0), 4 from the box and 2 from the column are ruled out, so entries 1 and 3 (digits 2
    // and 4) are greyed.
    EXPECT_EQ(f.statusPanel(2), QString::fromUtf8("Válidos:  C: 1 - L: 1 ->  1 3 5 6 7 8 9"));
    EXPECT_FALSE(f.PopupDigits[3]->isEnabled());
    EXPECT_FALSE(f.PopupDigits[1]->isEnabled());
    // The chosen entry writes into the cell clicked last, locked or not.
    f.PopupDigits[6]->trigger();
    closePopup();
    EXPECT_EQ(text(0, 0), "7");
    EXPECT_EQ(f.PopupCol, 0);
    EXPECT_EQ(f.PopupRow, 0);
}

TEST_F(MainWindow, PopupStaysShutOnAFilledCellOrWithoutHelp) {
    // A filled cell opens no popup, but the status names the cell, and PopupCol and PopupRow still
    // follow the click.
    store_("Ajuda", "1");
    TForm1& f = start();
    put(3, 5, 8);
    rightClick(3, 5);
    EXPECT_FALSE(f.PMenu1->isVisible());
    EXPECT_EQ(f.statusPanel(2), QString::fromUtf8("Válidos:  C: 4 - L: 6 -> Preenchido."));
    EXPECT_EQ(f.PopupCol, 3);
    EXPECT_EQ(f.PopupRow, 5);

    // Turning help off stores "0" and puts the notice back; later right clicks leave the notice as
    // it is.
    f.Comajuda1->trigger(); // off
    EXPECT_EQ(stored("Ajuda"), "0");
    EXPECT_EQ(f.statusPanel(2), malvor::NoticeText);
    f.setStatusPanel(2, QStringLiteral("antes"));
    rightClick(0, 0);
    EXPECT_FALSE(f.PMenu1->isVisible());
    EXPECT_EQ(f.statusPanel(2), malvor::NoticeText);
}

TEST_F(MainWindow, PopupWithNoDigitLeftGreysEveryEntry) {
    // Row 0 holds 1 to 4 in columns 4 to 7, column 0 holds 5 to 8 in rows 4 to 7, and (2, 2) in
    // the same box holds 9, so nothing is left for (0, 0).
    store_("Ajuda", "1");
    TForm1& f = start();
    // Row 0 holds 1..4, column 0 holds 5..8, the box holds 9.
    for (int d = 1; d <= 4; ++d)
        put(d + 3, 0, d);
    for (int d = 5; d <= 8; ++d)
        put(0, d - 4 + 3, d);
    put(2, 2, 9);
    rightClick(0, 0);
    // The popup still opens, with every entry greyed and nothing after the arrow in the status.
    EXPECT_TRUE(f.PMenu1->isVisible());
    for (QAction* entry : f.PopupDigits)
        EXPECT_FALSE(entry->isEnabled());
    EXPECT_TRUE(f.statusPanel(2).endsWith(" -> ")) << f.statusPanel(2).toStdString();
    closePopup();
}

TEST_F(MainWindow, SwitchingHelpOnShowsTheCurrentStatusText) {
    // Turning help on shows StatusText as it stands, not the notice.
    TForm1& f = start();
    f.StatusText = QStringLiteral("guardado");
    f.Comajuda1->trigger();
    EXPECT_EQ(stored("Ajuda"), "1");
    EXPECT_EQ(f.statusPanel(2), "guardado");
}

// Board commands ----------------------------------------------------------------

TEST_F(MainWindow, LockTurnsEveryDigitIntoAGiven) {
    // The caret option is off so that both clicks place a digit.
    TForm1& f = start();
    f.BarraNum1->trigger(); // off
    arm(5);
    click(0, 0);
    arm(8);
    click(4, 6);
    f.Bloquear1->trigger();
    // Lock disables itself and sets PuzzleLocked.
    EXPECT_FALSE(f.lockEnabled());
    EXPECT_TRUE(f.PuzzleLocked);
    for (const auto& [col, row] : {std::pair{0, 0}, std::pair{4, 6}}) {
        EXPECT_TRUE(f.board().locked(col, row));
        EXPECT_EQ(f.board().colour(col, row), Blue);
    }
    EXPECT_FALSE(f.board().locked(1, 1));
    EXPECT_EQ(f.board().colour(1, 1), QColor(Qt::black));
    arm(3);
    // The locked 5 does not take the armed 3.
    click(0, 0);
    EXPECT_EQ(text(0, 0), "5");
    // Disabled, the command cannot be chosen.
    f.Bloquear1->trigger();
    EXPECT_FALSE(f.lockEnabled());
}

// PuzzleLocked is set and Lock disabled even when no cell held a digit.
TEST_F(MainWindow, LockOnAnEmptyBoardLocksNothingButCounts) {
    TForm1& f = start();
    f.Bloquear1->trigger();
    EXPECT_TRUE(f.PuzzleLocked);
    EXPECT_FALSE(f.lockEnabled());
    for (int i = 0; i < 81; ++i)
        EXPECT_FALSE(f.board().locked(i % 9, i / 9));
}

// Refazer keeps the locked givens, empties the player's cells, clears panel 1, puts the notice in
// panel 2, and leaves the lock as it was.
TEST_F(MainWindow, RestartTakesAwayOnlyThePlayersDigits) {
    TForm1& f = start();
    put(0, 0, 1);
    put(8, 8, 9);
    f.Bloquear1->trigger();
    f.BarraNum1->trigger(); // off
    arm(4);
    click(1, 0);
    click(2, 5);
    f.setStatusPanel(1, QStringLiteral("Resolvido"));
    f.setStatusPanel(2, QStringLiteral("antes"));
    f.Refazer1->trigger();
    EXPECT_EQ(text(0, 0), "1");
    EXPECT_EQ(text(8, 8), "9");
    EXPECT_EQ(f.board().colour(8, 8), Blue);
    EXPECT_EQ(f.CellNumber(1, 0), 0);
    EXPECT_EQ(f.CellNumber(2, 5), 0);
    EXPECT_EQ(f.statusPanel(1), "");
    EXPECT_EQ(f.statusPanel(2), malvor::NoticeText);
    EXPECT_FALSE(f.lockEnabled());
    EXPECT_TRUE(f.PuzzleLocked);
}

// Limpar enables Lock again and empties cells to an empty string, keeping the file name and
// PuzzleLocked.
TEST_F(MainWindow, ClearKeepsTheFileButNewForgetsIt) {
    TForm1& f = start();
    f.setLockEnabled(false);
    put(0, 0, 1);
    f.Bloquear1Click();
    f.UpdateCaption(QStringLiteral("/tmp/jogo.sku"));
    f.Limpar1->trigger();
    EXPECT_TRUE(f.lockEnabled());
    EXPECT_EQ(text(0, 0), "");
    EXPECT_FALSE(f.board().locked(0, 0));
    EXPECT_EQ(f.board().colour(0, 0), QColor(Qt::black));
    EXPECT_EQ(f.CurrentFile, "/tmp/jogo.sku");
    EXPECT_EQ(f.windowTitle(), "Malvor |SU|DO|KU| - jogo.sku");
    EXPECT_TRUE(f.PuzzleLocked);

    // Novo empties cells to a single space, unlocks them and forgets the file.
    put(0, 0, 1);
    f.Bloquear1Click();
    f.setStatusPanel(2, QStringLiteral("antes"));
    f.New1->trigger();
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(text(i % 9, i / 9), " ");
        EXPECT_FALSE(f.board().locked(i % 9, i / 9));
    }
    EXPECT_TRUE(f.lockEnabled());
    EXPECT_EQ(f.CurrentFile, "");
    EXPECT_EQ(f.windowTitle(), "Malvor |SU|DO|KU|");
    EXPECT_EQ(f.statusPanel(2), malvor::NoticeText);
}

TEST_F(MainWindow, LockAfterAnOpenedPuzzleLocksTheTypedDigitsToo) {
    // setLockEnabled(true) after locking leaves the board as an opened file does.
    TForm1& f = start();
    // As a file leaves it: givens locked, Lock enabled again.
    put(0, 0, 6);
    f.Bloquear1Click();
    f.setLockEnabled(true);
    f.BarraNum1->trigger();
    arm(2);
    click(5, 5);
    // The second lock takes both the earlier given and the digit typed since.
    f.Bloquear1->trigger();
    EXPECT_TRUE(f.board().locked(0, 0));
    EXPECT_TRUE(f.board().locked(5, 5));
    EXPECT_EQ(f.board().colour(5, 5), Blue);
}

// Difficulty window -------------------------------------------------------------

TEST_F(MainWindow, ClosingTheDifficultyWindowStoresAndPassesOnTheLevel) {
    // The export window's label shows the level, so each choice must reach it.
    TForm1& f = start();
    QLabel* label = program->frmXLs()->Label1;
    malvor::TFormConfig* config = program->formConfig();
    EXPECT_EQ(config->windowTitle(), QString::fromUtf8("Configuração"));
    EXPECT_EQ(config->RNivel->title(), QString::fromUtf8("Nível de Dificuldade"));

    const char* labels[] = {"muito fácil", "fácil", "médio", "difícil"};
    const char* codes[] = {"MF", "F", "M", "D"};
    // The levels are taken in an order that changes the level at every step.
    for (int level : {3, 0, 1, 2}) {
        // Runs when the dialog opens: picks the level's radio button, then closes the window with
        // its button.
        seam.windows.push_back([level](QDialog* d) {
            auto* window = static_cast<malvor::TFormConfig*>(d);
            malvor::test::clickChoice(window->RNivelItems->button(level));
            QTest::mouseClick(window->fsBitBtn1, Qt::LeftButton);
            return d->result();
        });
        f.Configurar1->trigger();
        EXPECT_EQ(seam.shownWindows.back(), config);
        EXPECT_EQ(stored("Nivel"), QString::number(level));
        EXPECT_EQ(f.DifficultyLevel, level);
        // Codes and labels are indexed by level: level 3 gives "D" and "difícil".
        EXPECT_EQ(f.LevelCode, codes[level]);
        EXPECT_EQ(label->text(), QString::fromUtf8(labels[level]));
    }
}

// Only accessible names and roles are used, so the test fails if the radio button or the close
// button cannot be found that way.
TEST_F(MainWindow, DifficultyWindowIsWorkedThroughItsAccessibleNames) {
    TForm1& f = start();
    bool pressed = false;
    seam.windows.push_back([&pressed](QDialog* d) {
        const bool chose = malvor::test::activateAccessible(d, QString::fromUtf8("Difícil"),
                                                            QAccessible::RadioButton);
        pressed = chose && malvor::test::activateAccessible(d, QStringLiteral("Fechar"),
                                                            QAccessible::Button);
        // On failure the dialog's accessible tree is printed, to show which names there are.
        if (!pressed)
            ADD_FAILURE() << malvor::test::accessibleTree(d).join(QLatin1Char('\n')).toStdString();
        return d->result();
    });
    f.Configurar1->trigger();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(program->formConfig()->isVisible());
    EXPECT_EQ(f.DifficultyLevel, 3);
    EXPECT_EQ(stored("Nivel"), QStringLiteral("3"));
}

TEST_F(MainWindow, DifficultyWindowShowsTheCurrentLevelAndStoresItEvenUnchanged) {
    TForm1& f = start();
    // The window shows the level in force, which is not the stored text.
    f.DifficultyLevel = 1; // as an export leaves it
    store_("Nivel", "x");
    int shown = -1;
    seam.windows.push_back([&shown](QDialog* d) {
        auto* window = static_cast<malvor::TFormConfig*>(d);
        shown = window->itemIndex();
        // Closes without changing the choice; the level is stored all the same.
        window->fsBitBtn1->click();
        return d->result();
    });
    // The tool bar button has its own handler and does the same.
    QTest::mouseClick(f.ToolBar1->findChild<QToolButton*>("bConfigurar"), Qt::LeftButton);
    ASSERT_EQ(seam.shownWindows.size(), 1u);
    EXPECT_EQ(shown, 1);
    // The tool bar button follows the enabled state of Configurar1.
    f.Configurar1->setEnabled(false);
    EXPECT_FALSE(f.ToolBar1->findChild<QToolButton*>("bConfigurar")->isEnabled());
    f.Configurar1->setEnabled(true);
    EXPECT_EQ(stored("Nivel"), "1");
    // The "x" stored before has been replaced by the level in force.
    EXPECT_EQ(f.LevelCode, "F");
}

// A store that cannot be written ------------------------------------------------

TEST(EasyReg, KeyPathAndValues) {
    // Uses the store helper alone, with a store of its own and without the window.
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    malvor::TEasyReg reg;
    reg.CompanyName = QStringLiteral("Malvor");
    reg.ProgramName = QStringLiteral("Malvor Sudoku");
    reg.ProgramVersion = QStringLiteral("1.0");
    // The key path is given with backslashes and a trailing backslash, whatever the platform.
    EXPECT_EQ(reg.SettingsKeyPath(), "Software\\Malvor\\Malvor Sudoku\\1.0\\");
    EXPECT_FALSE(reg.HasSetting(QStringLiteral("Nivel")));
    EXPECT_FALSE(reg.HasSetting(QString()));
    QString text = QStringLiteral("antes");
    // Reading an absent name clears the text passed in.
    reg.ReadSetting(QStringLiteral("Nivel"), text);
    EXPECT_EQ(text, "");
    reg.WriteSetting(QStringLiteral("Nivel"), QStringLiteral("3"));
    EXPECT_TRUE(reg.HasSetting(QStringLiteral("Nivel")));
    reg.ReadSetting(QStringLiteral("Nivel"), text);
    EXPECT_EQ(text, "3");
    QSettings check(QStringLiteral("Malvor"), QStringLiteral("Malvor Sudoku"));
    // The helper's write is seen by a plain QSettings under "1.0/Nivel", the same place stored()
    // reads.
    EXPECT_EQ(check.value(QStringLiteral("1.0/Nivel")).toString(), "3");
}

TEST_F(MainWindow, FailedWriteIsReportedWithItsText) {
    useBrokenStore();
    malvor::TEasyReg reg;
    reg.CompanyName = QStringLiteral("Malvor");
    reg.ProgramName = QStringLiteral("Malvor Sudoku");
    reg.ProgramVersion = QStringLiteral("1.0");
    // The exception carries only the store's own text; the file and the reason are added in the
    // message shown to the player.
    try {
        reg.WriteSetting(QStringLiteral("Ajuda"), QStringLiteral("1"));
        FAIL() << "the write was reported as done";
    } catch (const malvor::TEasyRegException& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), ErrorText);
    }
}

// Start-up writes its defaults, the first write fails, and the player is told once; the game then
// runs with the defaults.
TEST_F(MainWindow, StartsWithDefaultsWhenTheStoreCannotBeWritten) {
    useBrokenStore();
    TForm1& f = start();
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text, brokenStoreText());
    EXPECT_EQ(f.DifficultyLevel, 2);
    EXPECT_TRUE(f.BarraNum1->isChecked());
    EXPECT_EQ(f.size(), f.designSize());
    EXPECT_EQ(f.statusPanel(2), malvor::NoticeText);
    EXPECT_EQ(text(0, 0), " ");
}

// The first write that fails is reported, and what its command would have
// done after it does not happen; the player is told once a run, so later
// writes that fail let their commands finish, the value kept for this run.
TEST_F(MainWindow, FailedWriteKeepsWhatWasDoneBeforeIt) {
    // Runs with each command failing first, so the one that fails first is reported and stopped,
    // and the other finishes.
    for (const bool levelFirst : {false, true}) {
        SCOPED_TRACE(levelFirst ? "the level fails first" : "the check box fails first");
        // A working store for the start, then a broken one, so that only the two commands below
        // meet the failure.
        useStore(store.path());
        TForm1& f = start();
        useBrokenStore();
        const auto clickCheckBox = [&] {
            // The check box's click reaches the handler through the event loop.
            malvor::test::clickChoice(f.CheckNum);
            EXPECT_FALSE(f.BarraNum1->isChecked()) << "the check mark was set before the write";
        };
        const auto chooseDifficult = [&] {
            // A marker code, so a level command stopped before its end leaves "M" in place.
            f.LevelCode = QStringLiteral("M");
            seam.windows.push_back([](QDialog* d) {
                auto* window = static_cast<malvor::TFormConfig*>(d);
                malvor::test::clickChoice(window->RNivelItems->button(3));
                QTest::mouseClick(window->fsBitBtn1, Qt::LeftButton);
                return d->result();
            });
            // F3 opens the difficulty window as the menu's shortcut.
            QTest::keyClick(&f, Qt::Key_F3);
            EXPECT_FALSE(program->formConfig()->isVisible());
        };
        seam.messages.clear();
        seam.shownWindows.clear();
        if (levelFirst) {
            chooseDifficult();
            // The old level stays in force.
            EXPECT_EQ(f.DifficultyLevel, 2);
            EXPECT_EQ(f.LevelCode, "M");
            clickCheckBox();
        } else {
            clickCheckBox();
            chooseDifficult();
            EXPECT_EQ(f.DifficultyLevel, 3);
            EXPECT_EQ(f.LevelCode, "D");
        }
        ASSERT_EQ(seam.shownWindows.size(), 1u);
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].text, brokenStoreText());
        EXPECT_EQ(seam.messages[0].kind, malvor::MessageKind::Critical);
        // Closing writes the size into the broken store again, and no second message follows.
        f.close();
        EXPECT_EQ(seam.messages.size(), 1u);
        program.reset();
    }
}

// The broken store is set after the start, so the size written on close is the first write to
// fail.
TEST_F(MainWindow, ClosingWithAStoreThatCannotBeWrittenStillCloses) {
    TForm1& f = start();
    useBrokenStore();
    f.close();
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text, brokenStoreText());
}

#ifdef Q_OS_LINUX
// A settings file that is no regular file, or is far larger than any the
// program writes, is not opened at all: a named pipe would hold the start up
// for good, a huge file take its time and memory. The game starts with the
// defaults, says so in one line on its standard error, tells the player once
// that the values cannot be kept, and leaves the file as it found it.
TEST_F(MainWindow, StartsWithTheDefaultsBesideASettingsFileItCannotUse) {
    const QString folder = store.path() + QStringLiteral("/Malvor");
    const QString file = folder + QStringLiteral("/Malvor Sudoku.conf");
    // Every value there, so that a start writes none, sizes whose digits a
    // close keeps as many, and the groups laid out as the store writes them:
    // the file keeps its size.
    const QByteArray section =
        "[1.0]\nNivel=1\nAjuda=0\nBarraN=1\nAltura=600\nLargura=640\nRealce=0\nErros=0\n"
        "LimparNotas=1\nRetomar=0\nRelogio=0\nRealceLinhas=0\nMaximizada=0\n";
    // A settings file of exactly that many bytes, with the level 1 and a width in it.
    const auto settingsOf = [&](qint64 bytes) {
        // Pads with 'a' so the whole file is exactly the number of bytes asked for: 64 * 1024 + 1
        // gives 65537 bytes, one past the limit the reason names, while 64 * 1024 gives 65536 and
        // is read.
        QByteArray content = section + "\n[pad]\nx=";
        content += QByteArray(bytes - content.size() - 1, 'a') + '\n';
        return content;
    };
    const auto writeFile = [](const QString& name, const QByteArray& content) {
        QFile out(name);
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
    };
    // A pipe at the settings path: opening it for reading would wait for a writer.
    const auto makeFifo = [](const QString& name) {
        return ::mkfifo(QFile::encodeName(name).constData(), 0644) == 0;
    };
    // Link targets lie outside the store's folder, so removing that folder does not remove them.
    const QString elsewhere = broken.path() + QStringLiteral("/elsewhere");
    const struct Case {
        const char* what;
        std::function<bool()> make;
        const char* reason; // nullptr: the file is read
    } cases[] = {
        {"a named pipe", [&] { return makeFifo(file); }, "não é um ficheiro normal."},
        {"a folder", [&] { return QDir().mkpath(file); }, "é uma pasta, não um ficheiro."},
        {"a file larger than 64 KiB", [&] { return writeFile(file, settingsOf(64 * 1024 + 1)); },
         "o ficheiro tem mais de 64 KiB."},
        {"a link to a named pipe",
         [&] { return makeFifo(elsewhere) && QFile::link(elsewhere, file); },
         "não é um ficheiro normal."},
        {"a file of 64 KiB", [&] { return writeFile(file, settingsOf(64 * 1024)); }, nullptr},
        {"a link to a settings file",
         [&] { return writeFile(elsewhere, settingsOf(100)) && QFile::link(elsewhere, file); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty store folder and no link target.
        QDir(folder).removeRecursively();
        QFile::remove(elsewhere);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(c.make());
        struct stat made {};
        // lstat does not follow links, so a link is seen as a link, and only a regular file's
        // bytes are kept for comparison.
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &made), 0);
        const QByteArray content = S_ISREG(made.st_mode) ? readAll(file) : QByteArray();
        seam.messages.clear();

        QStringList said;
        {
            // Standard error is captured while this scope lasts, covering both the start and the
            // close.
            StandardError captured;
            // Nothing waits on the pipe: a start that hangs ends the test here.
            ::alarm(60);
            TForm1& f = start();
            f.close();
            ::alarm(0);
            said = captured.lines();
        }
        // Only lines with the program's prefix count; Qt may write other lines.
        const QStringList ours =
            said.filter(QRegularExpression(QStringLiteral("^malvor-sudoku: ")));
        // The program is still alive, so its window can be read after the capture ends.
        TForm1& f = form();
        if (c.reason) {
            ASSERT_EQ(ours.size(), 1) << said.join(u'\n').toStdString();
            EXPECT_EQ(ours[0], QString::fromUtf8("malvor-sudoku: Não consigo abrir o ficheiro "
                                                 "\"%1\": %2 Uso os valores predefinidos.")
                                   .arg(file, QString::fromUtf8(c.reason)));
            EXPECT_EQ(f.DifficultyLevel, 2);
            // The design size shows that the stored width of 640 was not used.
            EXPECT_EQ(f.size(), f.designSize()) << "the stored width was not read";
            ASSERT_EQ(seam.messages.size(), 1u) << seam.messageTexts().join(u'|').toStdString();
            EXPECT_EQ(seam.messages[0].text,
                      ErrorText + QString::fromUtf8("\nNão consigo gravar o ficheiro \"%1\": %2")
                                      .arg(file, QString::fromUtf8(c.reason)));
        } else {
            EXPECT_TRUE(ours.isEmpty()) << ours.join(u'\n').toStdString();
            EXPECT_EQ(f.DifficultyLevel, 1);
            // The file was read: level 1 and an outer width of 640.
            EXPECT_EQ(f.frameGeometry().width(), 640);
            EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join(u'|').toStdString();
        }
        // Left as it was found: a pipe, a folder, the large file byte for byte.
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &after), 0);
        // Only the file type bits are compared, so a pipe stays a pipe and a folder a folder.
        EXPECT_EQ(after.st_mode & S_IFMT, made.st_mode & S_IFMT);
        if (c.reason && S_ISREG(made.st_mode)) {
            EXPECT_TRUE(readAll(file) == content);
        }
        program.reset();
    }
}

// A settings folder that takes no new file: the player hears it once in the
// run, with the file and why, whatever else the run stores; the game goes on
// with what the player chose.
TEST_F(MainWindow, ASettingsFolderThatCannotBeWrittenIsReportedOnceWithTheFileAndWhy) {
    // A folder that can be read and entered but not written to.
    const QString bits = broken.path() + QStringLiteral("/bits");
    const QString disk = broken.path() + QStringLiteral("/disk");
    ASSERT_TRUE(QDir().mkpath(bits));
    ASSERT_TRUE(QFile::setPermissions(bits, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    // why() is empty only when the small read-only disk could be made.
    malvor::test::SmallDisk readOnlyDisk(disk, 64 * 1024, true);
    const struct {
        const char* what;
        QString folder;
        const char* reason;
        std::string unavailable; // why the machine cannot make it
    } cases[] = {
        {"a folder without write permission", bits, "não tem permissão.", {}},
        {"a read-only file system", disk, "o disco só permite leitura.", readOnlyDisk.why()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A case the machine cannot set up is reported as skipped and left out.
        if (!c.unavailable.empty()) {
            std::printf("[  SKIPPED ] %s: %s\n", c.what, c.unavailable.c_str());
            continue;
        }
        // As any user, not as root, whom permission bits do not stop.
        const malvor::test::WithoutPermissionOverride asAnyUser;
        ASSERT_TRUE(asAnyUser.ok()) << asAnyUser.why();
        useStore(c.folder);
        seam.messages.clear();
        TForm1& f = start();
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].kind, malvor::MessageKind::Critical);
        EXPECT_EQ(seam.messages[0].text,
                  ErrorText + QString::fromUtf8("\nNão consigo gravar o ficheiro \"%1\": %2")
                                  .arg(c.folder + QStringLiteral("/Malvor/Malvor Sudoku.conf"),
                                       QString::fromUtf8(c.reason)));

        // The help setting takes effect although its write fails.
        malvor::test::runCommand(f.Comajuda1);
        EXPECT_TRUE(f.Comajuda1->isChecked());
        seam.windows.push_back([](QDialog* d) {
            auto* window = static_cast<malvor::TFormConfig*>(d);
            malvor::test::clickChoice(window->RNivelItems->button(0));
            QTest::mouseClick(window->fsBitBtn1, Qt::LeftButton);
            return d->result();
        });
        // The level chosen takes effect although its write fails.
        malvor::test::runCommand(f.Configurar1);
        EXPECT_EQ(f.DifficultyLevel, 0);
        f.close();
        // One message in the whole run, however many writes fail.
        EXPECT_EQ(seam.messages.size(), 1u) << seam.messageTexts().join(u'|').toStdString();
        // Nothing at all is created in the folder, neither the file nor its subfolder.
        EXPECT_TRUE(QDir(c.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        program.reset();
    }
    // Gives back write permission, which removing the folder's contents needs when the temporary
    // folder is deleted.
    QFile::setPermissions(bits,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

#endif

// However large the stored size, the window opens on the screen, and closing
// it writes a size a start can give back, even when the window was made
// larger than the screen meanwhile; none is smaller than the design size.
TEST_F(MainWindow, StoredSizeIsKeptBetweenTheDesignSizeAndTheScreen) {
    // Cases: sizes far larger than any screen, one of them the largest int, a negative height with
    // a zero width, and a window enlarged past the screen.
    const struct {
        const char* height;
        const char* width;
        QSize resized; // by the player before closing; empty: not resized
    } cases[] = {{"100000", "100000", {}},
                 {"100000", "385", {}},
                 {"-5", "0", {}},
                 {"2147483647", "900", {}},
                 {"480", "385", {3000, 2500}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " x " << c.width);
        store_("Altura", QString::fromUtf8(c.height));
        store_("Largura", QString::fromUtf8(c.width));
        TForm1& f = start();
        // The limits are the screen's available area, that is, without panels such as a task bar.
        const QSize screen = f.screen()->availableGeometry().size();
        const QSize outer = f.frameGeometry().size();
        EXPECT_LE(outer.width(), screen.width());
        EXPECT_LE(outer.height(), screen.height());
        EXPECT_GE(f.width(), f.designSize().width());
        EXPECT_GE(f.height(), f.designSize().height());
        // Enlarged past the screen, so closing must write a smaller size than the window's own.
        if (c.resized.isValid()) {
            f.resize(c.resized);
            QApplication::processEvents();
            ASSERT_GT(f.frameGeometry().width(), screen.width());
        }
        EXPECT_TRUE(f.close());
        EXPECT_LE(stored("Altura").toInt(), screen.height());
        EXPECT_LE(stored("Largura").toInt(), screen.width());
        EXPECT_GE(stored("Altura").toInt(), f.designSize().height());
        EXPECT_GE(stored("Largura").toInt(), f.designSize().width());
        program.reset();
    }
}

// Drops and translations --------------------------------------------------------

TEST_F(MainWindow, DroppedLocalFilesAreHandedOn) {
    // Only local files are passed on by filesDropped, in their order; the web address is left out.
    TForm1& f = start();
    QStringList dropped;
    QObject::connect(&f, &TForm1::filesDropped, [&](const QStringList& p) { dropped = p; });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.sku")),
                  QUrl(QStringLiteral("https://www.malvor.example/b.sku")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/c.sku"))});
    // Drops aim at the board's centre, in the form's coordinates.
    const QPoint over = view()->mapTo(&f, view()->rect().center());
    QDragEnterEvent enter(over, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&f, &enter);
    // The enter event must be accepted, or no drop follows it.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(over), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&f, &drop);
    EXPECT_EQ(dropped, QStringList({"/tmp/a.sku", "/tmp/c.sku"}));
}

TEST(Translations, QtsOwnButtonsSpeakPortuguese) {
    // Loads Qt's own translations into the running application; true only when they were found.
    ASSERT_TRUE(Program::loadQtTranslations(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // "&" is taken away, since a button text may carry a mnemonic marker.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(u'&'), "Sim");
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&'), QString::fromUtf8("Não"));
}
