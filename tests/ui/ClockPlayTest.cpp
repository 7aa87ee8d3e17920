// The game's clock, "Pausa" and the finish, played through the real window:
// time comes from a source the test moves, so no test waits for real seconds.
#include "app/Program.h"
#include "engine/windows/FinishWatch.h"
#include "files/BestTimes.h"
#include "files/PuzzleFile.h"
#include "tests/support/AccessibleDriver.h"
#include "tests/support/AccessibleEvents.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/SingleBoards.h"
#include "tests/support/SinglesChecker.h"
#include "ui/GameClock.h"
#include "ui/GameSession.h"
#include "ui/PlayClock.h"
#include "ui/SuConfig.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <set>

namespace malvor {
namespace {

// The solution with three cells open, each the last of its row: one solution.
const std::string Puzzle = [] {
    std::string p = test::Solution;
    for (const int i : {0, 40, 80})
        p[std::size_t(i)] = '.';
    return p;
}();

// The fixture's solution by the rules alone: every row, column and box 1..9.
bool followsTheRules(const std::string& grid) {
    for (int u = 0; u < 9; ++u) {
        std::set<char> row, col, box;
        for (int k = 0; k < 9; ++k) {
            row.insert(grid[std::size_t(u * 9 + k)]);
            col.insert(grid[std::size_t(k * 9 + u)]);
            box.insert(grid[std::size_t((u / 3 * 3 + k / 3) * 9 + u % 3 * 3 + k % 3)]);
        }
        for (const auto* unit : {&row, &col, &box})
            if (*unit != std::set<char>{'1', '2', '3', '4', '5', '6', '7', '8', '9'})
                return false;
    }
    return true;
}

class Clock : public test::PlayerTest {
protected:
    void SetUp() override {
        // Every clock the program makes counts this test's time.
        GameClock::setDefaultTimeSource([this] { return now; });
        test::PlayerTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override {
        test::PlayerTest::TearDown();
        GameClock::setDefaultTimeSource({});
    }

    GameSession& session() { return form().gameSession(); }
    qint64 seconds() { return session().record().seconds; }
    QLabel* panel() { return form().StatusBarData->findChild<QLabel*>(QStringLiteral("Relogio")); }
    bool shows(const QString& text) {
        return QTest::qWaitFor([&] { return panel()->isVisible() && panel()->text() == text; },
                               10000);
    }

    QString puzzleFile(const std::string& puzzle = Puzzle) {
        const QString file = files.filePath(QStringLiteral("jogo.sku"));
        PuzzleCells cells;
        for (int i = 0; i < 81; ++i)
            if (puzzle[std::size_t(i)] != '.')
                cells.at(i % 9, i / 9) = {puzzle[std::size_t(i)] - '0', true};
        savePuzzleFile(file, cells);
        return file;
    }
    // Abrir with the puzzle: a new game.
    void open(const std::string& puzzle = Puzzle) {
        seam.fileNames.push_back(puzzleFile(puzzle));
        key(Qt::CTRL | Qt::Key_A);
    }
    int right(int col, int row) { return test::Solution[std::size_t(row * 9 + col)] - '0'; }

    // The puzzle on the board finished by hand, cell by cell as the rules force them.
    void finishByHand() {
        const std::string puzzle = line();
        const test::rules::Grid solved = test::rules::fillBySingles(test::rules::gridOf(puzzle));
        ASSERT_EQ(test::rules::lineOf(solved).find('.'), std::string::npos) << puzzle;
        ASSERT_TRUE(test::rules::breaksNoRule(solved));
        keepArmed();
        for (int i = 0; i < 81; ++i)
            if (puzzle[std::size_t(i)] == '.')
                place(solved[std::size_t(i)], i % 9, i / 9);
        ASSERT_EQ(line(), test::rules::lineOf(solved));
    }
    // The best times as the file holds them: "level seconds" a line.
    static QStringList records() {
        QFile file(BestTimes::defaultFileName());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeFirst(); // the format's line
        for (QString& l : lines)
            l = l.section(u' ', 0, 1);
        return lines;
    }
    // The boxes shown so far, after whatever was queued.
    std::size_t boxes() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return seam.choiceBoxes.size();
    }

    qint64 now = 0;
    QTemporaryDir files;
};

TEST_F(Clock, TheTimeShowsAtTheRightOfTheStatusBarOnlyWhileTheOptionIsOn) {
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(form().Relogio1->isChecked());
    QWidget* notice = form().StatusBarData->findChild<QWidget*>(QStringLiteral("StatusPanel2"));
    const QRect noticeBefore = notice->geometry();

    form().Relogio1->trigger();
    EXPECT_EQ(stored(QStringLiteral("Relogio")), "1");
    ASSERT_TRUE(shows(QStringLiteral("0:00")));
    // Beside the panels, whose texts stay where they were.
    EXPECT_GE(panel()->geometry().left(), notice->geometry().right());
    EXPECT_EQ(notice->geometry().topLeft(), noticeBefore.topLeft());
    const std::pair<qint64, const char*> times[] = {{65, "1:05"}, {252, "4:12"}, {3725, "1:02:05"}};
    for (const auto& [at, text] : times) {
        now = at * 1000;
        EXPECT_TRUE(shows(QString::fromLatin1(text))) << text;
    }

    form().Relogio1->trigger();
    EXPECT_EQ(stored(QStringLiteral("Relogio")), "0");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel()->isVisible(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice->geometry() == noticeBefore; }, 10000));
    // Counted all the same, and shown again at the next start when stored on.
    EXPECT_EQ(seconds(), 3725);
    store(QStringLiteral("Relogio"), QStringLiteral("1"));
    restart();
    EXPECT_TRUE(form().Relogio1->isChecked());
    EXPECT_TRUE(shows(QStringLiteral("0:00")));
}

TEST_F(Clock, EveryNewGameStartsTheClockAgain) {
    const QString file = puzzleFile();
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Gerar Novo", [&] { key(Qt::Key_F2); }},
        {"Novo", [&] { key(Qt::CTRL | Qt::Key_N); }},
        {"Limpar", [&] { key(Qt::CTRL | Qt::Key_L); }},
        {"Abrir", [&] { open(); }},
        {"a dropped file", [&] { emit form().filesDropped({file}); }},
        {"Colar puzzle",
         [&] {
             QGuiApplication::clipboard()->setText(QString::fromStdString(Puzzle));
             key(Qt::CTRL | Qt::Key_V);
         }},
    };
    for (const auto& [name, command] : commands) {
        now += 30000;
        ASSERT_GE(seconds(), 30) << name;
        command();
        EXPECT_EQ(seconds(), 0) << name;
        now += 7000;
        EXPECT_EQ(seconds(), 7) << name;
    }
    // The command line opens a game too.
    now += 30000;
    restart({file});
    EXPECT_EQ(seconds(), 0);
    EXPECT_EQ(line(), Puzzle);
}

TEST_F(Clock, PausaHidesTheBoardStopsTheClockAndAKeyOrAClickOnTheBoardResumes) {
    if (!test::AccessibleEvents::available())
        GTEST_SKIP() << "this platform has no accessibility to switch on";
    open();
    form().Relogio1->trigger();
    now += 10000;
    ASSERT_TRUE(shows(QStringLiteral("0:10")));
    ASSERT_TRUE(inked(shot(), view()->rect(), bluish));
    test::AccessibleEvents events;
    const auto news = [&] {
        QCoreApplication::processEvents();
        QStringList said = events.names(QAccessible::ObjectShow, QAccessible::Notification);
        events.heard.clear();
        return said;
    };

    struct Way {
        const char* name;
        std::function<void()> resume;
        // The keys stayed on the board: nothing else says where the cursor is.
        bool onBoard;
    };
    keepArmed();
    arm(right(0, 0));
    const Way ways[] = {
        {"a click on a cell", [&] { clickCell(0, 0); }, true},
        {"a digit key", [&] { key(Qt::Key(Qt::Key_0 + right(0, 0))); }, true},
        {"an arrow", [&] { key(Qt::Key_Down); }, true},
        {"Pausa again", [&] { key(Qt::Key_F7); }, false},
    };
    for (const Way& way : ways) {
        key(Qt::Key_F7);
        ASSERT_TRUE(form().Pausa1->isChecked()) << way.name;
        EXPECT_TRUE(news().contains(QStringLiteral("Pausa"))) << way.name;
        // No digit shows, nor the givens' blue, and none is heard.
        EXPECT_FALSE(inked(shot(), view()->rect(), bluish)) << way.name;
        EXPECT_EQ(cellName(0, 1), QStringLiteral("Linha 2, Coluna 1: em pausa")) << way.name;
        for (QAction* waits :
             {form().Sugestao1, form().Solve2, form().VerificarSoluo1, form().Refazer1})
            EXPECT_FALSE(waits->isEnabled())
                << way.name << " " << waits->objectName().toStdString();
        const qint64 before = seconds();
        now += 50000;
        EXPECT_EQ(seconds(), before) << way.name;
        way.resume();
        EXPECT_FALSE(form().Pausa1->isChecked()) << way.name;
        const QString cursor = cellName(view()->currentCol(), view()->currentRow());
        EXPECT_FALSE(cursor.contains(QStringLiteral("pausa"))) << way.name;
        EXPECT_TRUE(news().contains(way.onBoard ? QStringLiteral("Jogo retomado. ") + cursor
                                                : QStringLiteral("Jogo retomado")))
            << way.name;
        // Resuming plays nothing.
        EXPECT_EQ(text(0, 0).trimmed(), QString()) << way.name;
        EXPECT_TRUE(inked(shot(), view()->rect(), bluish)) << way.name;
        EXPECT_EQ(cellName(0, 1), QStringLiteral("Linha 2, Coluna 1: 9, dado")) << way.name;
        EXPECT_TRUE(form().Sugestao1->isEnabled()) << way.name;
        now += 5000;
        EXPECT_EQ(seconds(), before + 5) << way.name;
    }
    // After the pause the board plays as before.
    clickCell(0, 0);
    EXPECT_EQ(form().CellNumber(0, 0), right(0, 0));
}

// A player who cannot see the clock asks for the time: a key has it spoken from
// the status bar, shown or not, with why it stands still when it does.
TEST_F(Clock, F8SaysTheTimeFromTheStatusBarShownOrNot) {
    if (!test::AccessibleEvents::available())
        GTEST_SKIP() << "this platform has no accessibility to switch on";
    open();
    test::AccessibleEvents events;
    const auto said = [&] {
        QCoreApplication::processEvents();
        QStringList times;
        for (const QString& name : events.names(QAccessible::ObjectShow, QAccessible::Notification))
            if (name.startsWith(QStringLiteral("Tempo")))
                times << name;
        events.heard.clear();
        return times;
    };
    ASSERT_FALSE(form().Relogio1->isChecked());
    now += 65000;
    key(Qt::Key_F8);
    EXPECT_EQ(said(), QStringList{QStringLiteral("Tempo: 1:05")});
    // Asked again in the same second: said again.
    key(Qt::Key_F8);
    EXPECT_EQ(said(), QStringList{QStringLiteral("Tempo: 1:05")});
    // From the status bar, where it takes no room.
    QAccessibleInterface* spoken =
        test::findAccessible(&form(), QStringLiteral("Tempo: 1:05"), QAccessible::Notification);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->parent()->role(), QAccessible::StatusBar);

    form().Relogio1->trigger();
    now += 187000;
    key(Qt::Key_F8);
    EXPECT_EQ(said(), QStringList{QStringLiteral("Tempo: 4:12")});
    key(Qt::Key_F7);
    now += 50000;
    key(Qt::Key_F8);
    EXPECT_EQ(said(), QStringList{QStringLiteral("Tempo: 4:12, em pausa")});
    key(Qt::Key_F7);
    // Finished: the time stands still for good.
    keepArmed();
    for (const auto& [col, row] : {std::pair{0, 0}, {4, 4}, {8, 8}})
        place(right(col, row), col, row);
    ASSERT_EQ(line(), test::Solution);
    QCoreApplication::processEvents();
    now += 30000;
    key(Qt::Key_F8);
    EXPECT_EQ(said(), QStringList{QString::fromUtf8("Tempo: 4:12, relógio parado")});
}

// A window whose first show is minimised (a desktop that starts it so) counts
// nothing until the player sees the board.
TEST_F(Clock, AWindowFirstShownMinimisedCountsNothingUntilRestored) {
    program.reset();
    program = std::make_unique<Program>(QStringList{});
    form().showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().isMinimized(); }, 10000));
    QCoreApplication::processEvents();
    now += 100000;
    EXPECT_EQ(seconds(), 0);
    form().showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form().isMinimized(); }, 10000));
    now += 5000;
    EXPECT_EQ(seconds(), 5);
}

TEST_F(Clock, MinimisingStopsTheClockButAPausaOutlastsTheRestore) {
    now += 10000;
    form().showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().isMinimized(); }, 10000));
    now += 100000;
    EXPECT_EQ(seconds(), 10);
    form().showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form().isMinimized(); }, 10000));
    now += 5000;
    EXPECT_EQ(seconds(), 15);

    key(Qt::Key_F7);
    form().showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().isMinimized(); }, 10000));
    form().showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form().isMinimized(); }, 10000));
    now += 100000;
    EXPECT_EQ(seconds(), 15);
    EXPECT_TRUE(form().Pausa1->isChecked());
    EXPECT_TRUE(view()->paused());
}

// A status bar strip that takes paint events, and the parts of it they cover.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* watched) { watched->installEventFilter(this); }
    QRegion painted;
    int layouts = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        if (event->type() == QEvent::LayoutRequest)
            ++layouts;
        return false;
    }
};

// The time going by repaints the clock's own panel, not the status bar
// around it; and nothing wakes for the clock while the window is minimised.
TEST_F(Clock, TheTimeRepaintsItsOwnPanelAndSleepsWhileMinimised) {
    form().Relogio1->trigger();
    ASSERT_TRUE(shows(QStringLiteral("0:00")));
    auto* tick = form().findChild<QTimer*>(QStringLiteral("RelogioTique"));
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isActive());
    QTest::qWait(50);
    PaintWatch watch(form().StatusBarData);
    for (const char* text : {"0:01", "0:02", "0:13", "0:58"}) {
        now = QTime::fromString(QString::fromLatin1(text), QStringLiteral("m:ss"))
                  .msecsSinceStartOfDay();
        ASSERT_TRUE(shows(QString::fromLatin1(text))) << text;
        QTest::qWait(20);
    }
    EXPECT_EQ(watch.layouts, 0);
    EXPECT_TRUE(QRegion(panel()->geometry()).contains(watch.painted.boundingRect()))
        << "painted " << watch.painted.boundingRect().width() << " wide, the panel is "
        << panel()->width();

    form().showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().isMinimized(); }, 10000));
    EXPECT_FALSE(tick->isActive());
    form().showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form().isMinimized(); }, 10000));
    EXPECT_TRUE(tick->isActive());
    form().Relogio1->trigger();
    EXPECT_FALSE(tick->isActive());
}

TEST_F(Clock, TheLastRightDigitFinishesTheGameWithTheTimeAndTheHints) {
    ASSERT_TRUE(followsTheRules(test::Solution));
    form().Relogio1->trigger();
    struct Case {
        int hints;
        const char* text;
    };
    const Case cases[] = {
        {0, "Parabéns! Resolveu o puzzle em 4:12."},
        {1, "Parabéns! Resolveu o puzzle em 4:12 com 1 sugestão."},
        {2, "Parabéns! Resolveu o puzzle em 4:12 com 2 sugestões."},
    };
    keepArmed();
    for (const Case& c : cases) {
        open();
        seam.choiceBoxes.clear();
        QSignalSpy finished(&session(), &GameSession::gameFinished);
        for (int h = 0; h < c.hints; ++h)
            key(Qt::Key_F6);
        // The cells left, by hand; a wrong digit first, which finishes nothing.
        std::vector<std::pair<int, int>> open;
        for (const auto& [col, row] : {std::pair{0, 0}, {4, 4}, {8, 8}})
            if (form().CellNumber(col, row) == 0)
                open.push_back({col, row});
        ASSERT_EQ(open.size(), std::size_t(3 - c.hints)) << c.hints;
        for (std::size_t i = 0; i + 1 < open.size(); ++i)
            place(right(open[i].first, open[i].second), open[i].first, open[i].second);
        const auto [lastCol, lastRow] = open.back();
        place(right(lastCol, lastRow) % 9 + 1, lastCol, lastRow);
        now += 252000;
        QCoreApplication::processEvents();
        EXPECT_TRUE(seam.choiceBoxes.empty()) << c.hints;
        place(right(lastCol, lastRow), lastCol, lastRow);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !seam.choiceBoxes.empty(); }, 10000)) << c.hints;
        EXPECT_EQ(seam.choiceBoxes.front().text, QString::fromUtf8(c.text));
        EXPECT_EQ(seam.choiceBoxes.front().buttons,
                  (QStringList{QStringLiteral("Novo jogo"), QStringLiteral("Fechar")}));
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.at(0),
                  (QVariantList{form().DifficultyLevel, qint64(252), c.hints, false}));
        // The finished game shows its final time.
        now += 100000;
        EXPECT_TRUE(shows(QStringLiteral("4:12"))) << c.hints;
        EXPECT_EQ(seconds(), 252);
        EXPECT_EQ(seam.choiceBoxes.size(), std::size_t(1));
    }
}

TEST_F(Clock, ResolverStopsTheClockWithNoBox) {
    open();
    QSignalSpy finished(&session(), &GameSession::gameFinished);
    now += 30000;
    key(Qt::Key_F5);
    ASSERT_EQ(line(), test::Solution);
    QCoreApplication::processEvents();
    now += 60000;
    EXPECT_EQ(seconds(), 30);
    EXPECT_TRUE(seam.choiceBoxes.empty());
    EXPECT_EQ(finished.size(), 0);
    // Taken back and finished by hand, the game is still one Resolver solved.
    undoKey();
    keepArmed();
    place(right(0, 0), 0, 0);
    place(right(4, 4), 4, 4);
    place(right(8, 8), 8, 8);
    ASSERT_EQ(line(), test::Solution);
    QCoreApplication::processEvents();
    EXPECT_TRUE(seam.choiceBoxes.empty());
    EXPECT_EQ(finished.size(), 0);
}

TEST_F(Clock, NovoJogoInTheBoxGeneratesAPuzzleAndStartsItsClock) {
    open(test::Solution.substr(0, 80) + ".");
    seam.choices.push_back(0); // Novo jogo
    now += 40000;
    keepArmed();
    place(right(8, 8), 8, 8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seam.choiceBoxes.empty(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().statusPanel(0) == "Pronto"; }, 10000));
    int givens = 0;
    for (int i = 0; i < 81; ++i)
        givens += board().locked(i % 9, i / 9);
    EXPECT_GT(givens, 16);
    EXPECT_LT(givens, 81);
    EXPECT_FALSE(session().finished());
    EXPECT_TRUE(session().record().generated);
    now += 3000;
    EXPECT_EQ(seconds(), 3);
}

// Gerar Novo finished by hand: the time goes among the level's best, which the next run shows.
TEST_F(Clock, AGeneratedPuzzleFinishedByHandIsABestTimeOfItsLevel) {
    key(Qt::Key_F2);
    const int level = form().DifficultyLevel;
    const std::string puzzle = line();
    // Generated puzzles give way to singles: the rules alone fill them in.
    const test::rules::Grid solved = test::rules::fillBySingles(test::rules::gridOf(puzzle));
    ASSERT_EQ(test::rules::lineOf(solved).find('.'), std::string::npos) << puzzle;
    ASSERT_TRUE(test::rules::breaksNoRule(solved));
    keepArmed();
    now += 95000;
    for (int i = 0; i < 81; ++i)
        if (puzzle[std::size_t(i)] == '.')
            place(solved[std::size_t(i)], i % 9, i / 9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seam.choiceBoxes.empty(); }, 10000));
    EXPECT_EQ(
        seam.choiceBoxes.front().text,
        QString::fromUtf8("Parabéns! Resolveu o puzzle em 1:35.\nNovo melhor tempo no nível ") +
            TFormConfig::LevelName(level) + u'!');

    restart();
    const QList<BestTime> best = program->bestTimes().times(level);
    ASSERT_EQ(best.size(), 1);
    EXPECT_EQ(best.front().seconds, 95);
    EXPECT_EQ(best.front().hints, 0);
    EXPECT_EQ(best.front().date, QDate::currentDate());
}

TEST_F(Clock, AKeptGameComesBackWithItsTime) {
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    store(QStringLiteral("Relogio"), QStringLiteral("1"));
    restart();
    open();
    keepArmed();
    place(right(0, 0), 0, 0);
    key(Qt::Key_F6);
    now += 125000;
    form().close();
    now += 500000; // the program is not running
    restart();
    EXPECT_EQ(form().CellNumber(0, 0), right(0, 0));
    EXPECT_TRUE(shows(QStringLiteral("2:05")));
    EXPECT_EQ(session().record().hints, 1);
    now += 10000;
    EXPECT_TRUE(shows(QStringLiteral("2:15")));
}

// A finish comes once per game, from the player's move: no command crossed
// with it finishes the game again, nor writes its time a second time.
TEST_F(Clock, AGameFinishesOnceWhateverCommandCrossesIt) {
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    restart();
    key(Qt::Key_F2);
    const int level = form().DifficultyLevel;
    now += 60000;
    finishByHand();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seam.choiceBoxes.empty(); }, 10000));
    EXPECT_EQ(
        seam.choiceBoxes.front().text,
        QString::fromUtf8("Parabéns! Resolveu o puzzle em 1:00.\nNovo melhor tempo no nível ") +
            TFormConfig::LevelName(level) + u'!');
    const std::string finished = line();
    const QStringList once = records();
    ASSERT_EQ(once, QStringList{QStringLiteral("%1 60").arg(level)});
    const auto stillOnce = [&](const char* after) {
        EXPECT_EQ(boxes(), 1u) << after;
        EXPECT_EQ(records(), once) << after;
    };

    key(Qt::Key_F2);
    const std::string second = line();
    now += 1000;
    undoKey();
    ASSERT_EQ(line(), finished);
    EXPECT_TRUE(session().finished());
    EXPECT_EQ(seconds(), 60);
    stillOnce("Gerar Novo, Anular");

    // The new game comes back with its own clock, running.
    redoKey();
    ASSERT_EQ(line(), second);
    EXPECT_FALSE(session().finished());
    now += 5000;
    EXPECT_EQ(seconds(), 6);
    stillOnce("Repetir");

    undoKey();
    ASSERT_EQ(line(), finished);
    stillOnce("Anular again");

    QGuiApplication::clipboard()->setText(QString::fromStdString(Puzzle));
    key(Qt::CTRL | Qt::Key_V);
    ASSERT_EQ(line(), Puzzle);
    undoKey();
    ASSERT_EQ(line(), finished);
    stillOnce("Colar puzzle, Anular");

    open();
    ASSERT_EQ(line(), Puzzle);
    undoKey();
    ASSERT_EQ(line(), finished);
    stillOnce("Abrir, Anular");

    form().close();
    restart();
    ASSERT_EQ(line(), finished);
    EXPECT_TRUE(session().finished());
    EXPECT_EQ(seconds(), 60);
    stillOnce("a new start with the kept game");
    undoKey();
    redoKey();
    stillOnce("Anular and Repetir after the new start");
}

// After a new start, Anular reaches a game whose clock was not kept: finished
// on the clock of the game that followed it, it is no best time.
TEST_F(Clock, AnEarlierGameReachedAfterANewStartIsNoBestTime) {
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    restart();
    key(Qt::Key_F2);
    const std::string first = line();
    now += 300000;
    key(Qt::Key_F2);
    now += 2000;
    form().close();
    restart();
    undoKey();
    ASSERT_EQ(line(), first);
    // The game that was kept comes back with its clock.
    redoKey();
    EXPECT_EQ(seconds(), 2);
    undoKey();
    ASSERT_EQ(line(), first);
    finishByHand();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seam.choiceBoxes.empty(); }, 10000));
    EXPECT_TRUE(records().isEmpty()) << records().join(u',').toStdString();
}

// A grid that comes complete was not played: no box, no time, the clock stands still.
TEST_F(Clock, AGridThatArrivesCompleteIsNoFinish) {
    const std::pair<const char*, std::function<void()>> arrivals[] = {
        {"Colar puzzle",
         [&] {
             QGuiApplication::clipboard()->setText(QString::fromStdString(test::Solution));
             key(Qt::CTRL | Qt::Key_V);
         }},
        {"Abrir", [&] { open(test::Solution); }},
        {"typed and locked",
         [&] {
             key(Qt::CTRL | Qt::Key_N);
             type(test::Solution);
             key(Qt::CTRL | Qt::Key_B);
         }},
    };
    for (const auto& [name, arrive] : arrivals) {
        open();
        now += 30000;
        arrive();
        ASSERT_EQ(line(), test::Solution) << name;
        EXPECT_EQ(boxes(), 0u) << name;
        EXPECT_EQ(form().statusPanel(2), QString::fromUtf8("O puzzle já está completo.")) << name;
        const qint64 at = seconds();
        now += 10000;
        EXPECT_EQ(seconds(), at) << name;
    }
    EXPECT_TRUE(records().isEmpty());
}

// With "Retomar" on, the time at close is kept even when nothing was played in between.
TEST_F(Clock, TheKeptGameKeepsItsTimeThroughARunWithoutAMove) {
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    restart();
    open();
    keepArmed();
    place(right(0, 0), 0, 0);
    now += 37000;
    form().close();
    restart();
    ASSERT_EQ(seconds(), 37);
    now += 27000;
    form().close();
    restart();
    EXPECT_EQ(form().CellNumber(0, 0), right(0, 0));
    EXPECT_EQ(seconds(), 64);
}

// Resolver ends a game that counted: the status bar says so once, and the
// clock shows it stands still.
TEST_F(Clock, AfterResolverTheGameNoLongerCountsAndTheClockShowsItStopped) {
    form().Relogio1->trigger();
    key(Qt::Key_F2);
    now += 30000;
    ASSERT_TRUE(shows(QStringLiteral("0:30")));
    EXPECT_TRUE(panel()->isEnabled());
    key(Qt::Key_F5);
    ASSERT_EQ(line().find('.'), std::string::npos);
    EXPECT_EQ(form().statusPanel(2), GameSession::helpedText());
    EXPECT_EQ(form().statusPanel(2),
              QString::fromUtf8("Este jogo já não conta para os melhores tempos."));
    now += 60000;
    EXPECT_TRUE(shows(QStringLiteral("0:30")));
    EXPECT_FALSE(panel()->isEnabled());
    // Taken back, the game stays a solved one, and it is not said again.
    undoKey();
    EXPECT_NE(form().statusPanel(2), GameSession::helpedText());
    now += 60000;
    EXPECT_TRUE(shows(QStringLiteral("0:30")));
    EXPECT_FALSE(panel()->isEnabled());
    finishByHand();
    EXPECT_EQ(boxes(), 0u);
    EXPECT_TRUE(records().isEmpty());
    // A new game's clock runs, and shows it.
    key(Qt::Key_F2);
    EXPECT_TRUE(panel()->isEnabled());
    now += 2000;
    EXPECT_TRUE(shows(QStringLiteral("0:02")));
}

TEST_F(Clock, UndoingANewGameBringsBackTheGameWithItsClock) {
    open();
    now += 100000;
    key(Qt::Key_F2);
    ASSERT_NE(line(), Puzzle);
    const std::string generated = line();
    now += 10000;
    EXPECT_EQ(seconds(), 10);
    undoKey();
    ASSERT_EQ(line(), Puzzle);
    EXPECT_EQ(seconds(), 100);
    now += 1000;
    redoKey();
    ASSERT_EQ(line(), generated);
    EXPECT_EQ(seconds(), 10);
}

} // namespace
} // namespace malvor
