// "Retomar o jogo ao abrir": the game in progress kept in the program's data
// folder and found again at the next start; with the option off, start-up
// and close as they always were.
#include "files/AtomicSaveFile.h"
#include "files/PuzzleFile.h"
#include "help/NoticeTexts.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/StandardError.h"
#include "ui/KeptGame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>

namespace malvor {
namespace {

const QString Title = QStringLiteral("Malvor |SU|DO|KU|");

class Resume : public test::PlayerTest {
protected:
    static QString kept() { return GameKeeper::fileName(); }
    static QByteArray read(const QString& name) {
        QFile in(name);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    static bool write(const QString& name, const QByteArray& content) {
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile out(name);
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
    }

    // A game in progress: givens from a file, the player's digits, notes, a
    // step taken back that can be repeated.
    void play() {
        const QString file = files.filePath(QStringLiteral("jogo.sku"));
        PuzzleCells cells;
        cells.at(0, 0) = {5, true};
        cells.at(4, 4) = {9, true};
        savePuzzleFile(file, cells);
        seam.fileNames.push_back(file);
        key(Qt::CTRL | Qt::Key_A);
        keepArmed();
        place(3, 1, 0);
        place(7, 8, 8);
        pencil(2, 2, {1, 4});
        place(6, 5, 5);
        undoKey();
    }

    // Everything the next start must find again.
    struct Game {
        BoardModel::State board;
        BoardHistory::Flags flags;
        BoardHistory::Snapshot history;
        QString caption;
        int level;
        bool operator==(const Game&) const = default;
    };
    Game game() {
        return {board().state(), form().gameFlags(), form().history().snapshot(),
                form().windowTitle(), form().DifficultyLevel};
    }

    // The start as described: every cell " ", nothing locked, no file, nothing to take back.
    void expectDescribedStart() {
        for (int i = 0; i < 81; ++i) {
            EXPECT_EQ(text(i % 9, i / 9), " ") << i;
            EXPECT_FALSE(board().locked(i % 9, i / 9)) << i;
            EXPECT_EQ(board().notes(i % 9, i / 9), 0) << i;
        }
        EXPECT_EQ(form().windowTitle(), Title);
        EXPECT_FALSE(form().PuzzleLocked);
        EXPECT_TRUE(form().lockEnabled());
        EXPECT_FALSE(form().Anular1->isEnabled());
        EXPECT_FALSE(form().Repetir1->isEnabled());
    }

    QTemporaryDir files;
};

TEST_F(Resume, WithRetomarOnTheGameIsFoundAgainAtTheNextStart) {
    ASSERT_TRUE(files.isValid());
    store(QStringLiteral("Nivel"), QStringLiteral("1"));
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    restart();
    ASSERT_TRUE(form().Retomar1->isChecked());
    play();
    const Game before = game();
    ASSERT_TRUE(before.history.done > 0 && before.history.done < before.history.steps.size());
    form().close();
    ASSERT_TRUE(QFileInfo::exists(kept()));

    // The level of the game in progress, whatever another copy stored meanwhile.
    store(QStringLiteral("Nivel"), QStringLiteral("3"));
    restart();
    EXPECT_EQ(game(), before);
    // The history goes on: the 6 taken back is repeated, the notes taken back.
    redoKey();
    EXPECT_EQ(form().CellNumber(5, 5), 6);
    undoKey();
    undoKey();
    EXPECT_EQ(board().notes(2, 2), quint16(1u << 1));
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(Resume, TheGameIsKeptWithinASecondOfAChangeAtMostOnceASecond) {
    ASSERT_TRUE(files.isValid());
    int writes = 0;
    AtomicSaveFile::setFaultHook([&writes](AtomicSaveFile::Step step) {
        writes += step == AtomicSaveFile::Step::Create;
        return 0;
    });
    form().Retomar1->trigger();
    EXPECT_EQ(stored(QStringLiteral("Retomar")), "1");
    keepArmed();
    for (int col = 0; col < 9; ++col)
        place(col + 1, col, 0);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(form().gameKeeper().pending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return writes > 0; }, 3000));
    QTest::qWait(100);
    EXPECT_EQ(writes, 1);
    QString why;
    const std::optional<KeptGame> keptGame = decodeKeptGame(read(kept()), &why);
    ASSERT_TRUE(keptGame) << why.toStdString();
    EXPECT_EQ(keptGame->board, board().state());

    // Changes every tenth of a second for two seconds: two or three writes, not twenty.
    writes = 0;
    for (int i = 0; i < 20; ++i) {
        place(i % 9 + 1, i % 9, 1 + i % 8);
        QTest::qWait(100);
    }
    QTest::qWait(1100);
    EXPECT_GE(writes, 2);
    EXPECT_LE(writes, 4);
    AtomicSaveFile::setFaultHook({});
}

// While a print job or an export plays other puzzles on the board, or a
// command is midway (the solver shows its progress), the board is not the
// player's game: nothing is kept until it is again.
TEST_F(Resume, NothingIsKeptWhileTheBoardIsLentOrMidCommand) {
    int writes = 0;
    AtomicSaveFile::setFaultHook([&writes](AtomicSaveFile::Step step) {
        writes += step == AtomicSaveFile::Step::Create;
        return 0;
    });
    form().Retomar1->trigger();
    keepArmed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return writes == 1; }, 3000));
    {
        const GameKeeper::Hold lent(form().gameKeeper());
        board().setText(0, 0, QStringLiteral("4"));
        QTest::qWait(1300);
        EXPECT_EQ(writes, 1);
        board().setText(0, 0, QStringLiteral(" "));
    }
    place(5, 1, 1);
    {
        const BoardHistory::Recording command(form().history());
        board().setText(2, 2, QStringLiteral("7"));
        QTest::qWait(1300);
        EXPECT_EQ(writes, 1);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return writes == 2; }, 3000));
    const std::optional<KeptGame> keptGame = decodeKeptGame(read(kept()), nullptr);
    ASSERT_TRUE(keptGame);
    EXPECT_EQ(keptGame->board, board().state());
    EXPECT_EQ(text(0, 0), " ");
    AtomicSaveFile::setFaultHook({});
}

TEST_F(Resume, WithRetomarOffNothingIsKeptOrReadAndTheStartIsAsDescribed) {
    ASSERT_TRUE(files.isValid());
    EXPECT_FALSE(form().Retomar1->isChecked());
    EXPECT_EQ(stored(QStringLiteral("Retomar")), "0");
    play();
    QTest::qWait(1200);
    form().close();
    EXPECT_FALSE(QFileInfo::exists(kept()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(kept()).absolutePath()));
    restart();
    expectDescribedStart();

    // A game kept by a run with it on, then the option off: not read, not touched.
    KeptGame planted;
    planted.board[0].text = QStringLiteral("4");
    const QByteArray bytes = encodeKeptGame(planted);
    ASSERT_TRUE(write(kept(), bytes));
    restart();
    expectDescribedStart();
    form().close();
    EXPECT_EQ(read(kept()), bytes);

    // Switched off from the menu, the kept game goes with it.
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    restart();
    EXPECT_EQ(text(0, 0), "4");
    form().Retomar1->trigger();
    EXPECT_EQ(stored(QStringLiteral("Retomar")), "0");
    EXPECT_FALSE(QFileInfo::exists(kept()));
    form().close();
    EXPECT_FALSE(QFileInfo::exists(kept()));
}

// Whatever lies where the kept game should be, the start is as described,
// with one line on standard error, and never hangs or crashes.
TEST_F(Resume, AKeptGameThatIsDamagedOrOfAnotherVersionIsIgnoredWithOneLine) {
    ASSERT_TRUE(files.isValid());
    KeptGame game;
    game.board[10] = {QStringLiteral("7"), false, QColor(Qt::black), 0};
    game.history.steps.push_back({{{10, {}, game.board[10]}}, {}, {}});
    game.history.done = 1;
    const QByteArray good = encodeKeptGame(game);
    ASSERT_TRUE(decodeKeptGame(good, nullptr));
    QByteArray otherBoard = good;
    otherBoard.replace(" 7F", " 8F");
    ASSERT_NE(otherBoard, good);
    QByteArray huge = good;
    huge.insert(huge.indexOf('\n') + 1, QByteArray(KeptGameMaxBytes, 'x') + '\n');

    struct Case {
        const char* what;
        std::function<bool()> make;
    };
    const Case cases[] = {
        {"not a kept game at all",
         [&] { return write(kept(), QByteArray("PK\x03\x04 binary\0\xff", 12)); }},
        {"empty", [&] { return write(kept(), QByteArray()); }},
        {"another version",
         [&] { return write(kept(), QByteArray(good).replace("jogo 1\n", "jogo 2\n")); }},
        {"cut short", [&] { return write(kept(), good.left(good.size() / 2)); }},
        {"a history of another board", [&] { return write(kept(), otherBoard); }},
        {"far too large", [&] { return write(kept(), huge); }},
        {"a named pipe",
         [&] {
             QDir().mkpath(QFileInfo(kept()).absolutePath());
             return ::mkfifo(QFile::encodeName(kept()).constData(), 0600) == 0;
         }},
        {"a folder", [&] { return QDir().mkpath(kept()); }},
    };
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        QFile::remove(kept());
        QDir(kept()).removeRecursively();
        ASSERT_TRUE(c.make());
        QStringList lines;
        {
            test::StandardError captured;
            restart();
            lines = captured.lines();
        }
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("malvor-sudoku: ")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("ignorado"))) << lines[0].toStdString();
        expectDescribedStart();
        EXPECT_TRUE(seam.messages.empty());
    }
    QFile::remove(kept());
    QDir(kept()).removeRecursively();
}

TEST_F(Resume, APuzzleFileOnTheCommandLineWinsOverTheKeptGame) {
    ASSERT_TRUE(files.isValid());
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    restart();
    play();
    form().close();
    ASSERT_TRUE(QFileInfo::exists(kept()));
    const QString named = files.filePath(QStringLiteral("outro.sku"));
    PuzzleCells cells;
    cells.at(8, 0) = {2, true};
    savePuzzleFile(named, cells);
    restart({named});
    EXPECT_EQ(text(8, 0), "2");
    EXPECT_TRUE(board().locked(8, 0));
    EXPECT_EQ(form().CellNumber(0, 0), 0);
    EXPECT_EQ(board().notes(2, 2), 0);
    EXPECT_EQ(form().windowTitle(), Title + QStringLiteral(" - outro.sku"));
    EXPECT_FALSE(form().Anular1->isEnabled());
}

} // namespace
} // namespace malvor
