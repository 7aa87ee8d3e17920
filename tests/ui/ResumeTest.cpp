// "Retomar o jogo ao abrir": the game in progress kept in the program's data
// folder and found again at the next start; with the option off, start-up
// and close as they always were.
#include "files/AtomicSaveFile.h"
#include "files/PuzzleFile.h"
#include "files/windows/PlayerState.h"
#include "help/NoticeTexts.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LinkSwapper.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/StandardError.h"
#include "tests/support/SystemFaults.h"
#include "ui/GameClock.h"
#include "ui/KeptGame.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <vector>

namespace malvor {
namespace {

using test::read;
using test::write;

const QString Title = QStringLiteral("Malvor |SU|DO|KU|");

class Resume : public test::PlayerTest {
protected:
    static QString kept() { return GameKeeper::fileName(); }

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return writes > 0; }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(writes, 1);
    QString why;
    const std::optional<KeptGame> keptGame = decodeKeptGame(read(kept()), &why);
    ASSERT_TRUE(keptGame) << why.toStdString();
    EXPECT_EQ(keptGame->board, board().state());

    // Changes every tenth of a second for two seconds: about a write a second, not twenty. A
    // busy machine stretches the two seconds, and the writes with them.
    writes = 0;
    QElapsedTimer playing;
    playing.start();
    for (int i = 0; i < 20; ++i) {
        place(i % 9 + 1, i % 9, 1 + i % 8);
        QTest::qWait(100);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form().gameKeeper().pending(); }, 10000));
    EXPECT_GE(writes, 2);
    EXPECT_LE(writes, playing.elapsed() / 1000 + 2);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return writes == 1; }, 10000));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return writes == 2; }, 10000));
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
    seam.answers.push_back(QMessageBox::Yes); // "Sair e perder o jogo em curso?"
    form().close();
    EXPECT_EQ(seam.messageTexts(), QStringList{QStringLiteral("Sair e perder o jogo em curso?")});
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

// With "Retomar" off, one key must not end a game the player changed: every way
// out asks once, "Não" first; with it on, or with nothing of the player's on the
// board, the window closes at once.
TEST_F(Resume, QuittingAChangedGameWithRetomarOffAsksOnceNaoFirst) {
    const QString question = QStringLiteral("Sair e perder o jogo em curso?");
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Sair", [&] { form().Exit1->trigger(); }},
        {"Ctrl+X", [&] { key(Qt::CTRL | Qt::Key_X); }},
        {"the window's close", [&] { form().windowHandle()->close(); }},
        {"the window system's close (Alt+F4)",
         [&] {
             QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                 form().windowHandle());
         }},
    };
    for (const auto& [name, quit] : ways) {
        SCOPED_TRACE(name);
        restart();
        ASSERT_FALSE(form().Retomar1->isChecked());
        // A start, and a new game without a move: nothing of the player's to lose.
        seam.messages.clear();
        quit();
        EXPECT_TRUE(seam.messages.empty());
        EXPECT_FALSE(form().isVisible());
        restart();
        key(Qt::Key_F2);
        ASSERT_NE(line(), std::string(81, '.'));
        quit();
        EXPECT_TRUE(seam.messages.empty());
        EXPECT_FALSE(form().isVisible());

        restart();
        key(Qt::Key_F2);
        int open = 0;
        while (board().locked(open % 9, open / 9))
            ++open;
        form().StringGridData()->setFocus(Qt::OtherFocusReason);
        keepArmed();
        place(1, open % 9, open / 9);
        const std::string played = line();
        // The default answer, as Enter gives it: the game stays.
        quit();
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].text, question);
        EXPECT_EQ(seam.messages[0].kind, MessageKind::Confirmation);
        EXPECT_EQ(seam.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seam.messages[0].defaultButton, QMessageBox::No);
        EXPECT_TRUE(form().isVisible());
        EXPECT_EQ(line(), played);
        // "Sim": asked once more, once, and gone.
        seam.messages.clear();
        seam.answers.push_back(QMessageBox::Yes);
        quit();
        EXPECT_EQ(seam.messageTexts(), QStringList{question});
        EXPECT_FALSE(form().isVisible());
        seam.messages.clear();
    }

    // With "Retomar" on, the game is kept instead: no question.
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    restart();
    key(Qt::Key_F2);
    int open = 0;
    while (board().locked(open % 9, open / 9))
        ++open;
    keepArmed();
    place(1, open % 9, open / 9);
    form().close();
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(QFileInfo::exists(kept()));
}

// A kept game that cannot be read is set aside under a dated name that says
// so, byte for byte, and the start is as described, with one line on
// standard error; the next game is kept beside it, never over it.
TEST_F(Resume, AKeptGameThatCannotBeReadIsSetAsideNeverWrittenOver) {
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
    QByteArray noise(3000, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 256);

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not a kept game at all", QByteArray("PK\x03\x04 binary\0\xff", 12)},
        {"empty", QByteArray()},
        {"another version", QByteArray(good).replace("jogo 1\n", "jogo 2\n")},
        {"cut short", good.left(good.size() / 2)},
        {"random bytes", noise},
        {"NUL bytes", QByteArray(4096, '\0')},
        {"a history of another board", otherBoard},
        {"far too large", huge},
    };
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    const QDir folder = QFileInfo(kept()).absoluteDir();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        QDir(folder.absolutePath()).removeRecursively();
        ASSERT_TRUE(write(kept(), c.bytes));
        QStringList lines;
        {
            test::StandardError captured;
            restart();
            lines = captured.lines();
        }
        expectDescribedStart();
        EXPECT_TRUE(seam.messages.empty());
        const QStringList aside = folder.entryList({QStringLiteral("jogo-em-curso-ilegivel-*")});
        ASSERT_EQ(aside.size(), 1) << folder.entryList().join(u' ').toStdString();
        // Its name says what it is, and when.
        EXPECT_TRUE(aside[0].startsWith(QStringLiteral("jogo-em-curso-ilegivel-") + today))
            << aside[0].toStdString();
        EXPECT_TRUE(aside[0].endsWith(QStringLiteral(".txt")));
        EXPECT_TRUE(read(folder.filePath(aside[0])) == c.bytes);
        EXPECT_FALSE(QFileInfo::exists(kept()));
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("malvor-sudoku: ")));
        EXPECT_TRUE(lines[0].contains(folder.filePath(aside[0]))) << lines[0].toStdString();

        // The next game is kept in its place; the one set aside stays.
        keepArmed();
        place(4, 0, 0);
        form().close();
        const std::optional<KeptGame> next = decodeKeptGame(read(kept()), nullptr);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->board, board().state());
        EXPECT_TRUE(read(folder.filePath(aside[0])) == c.bytes);
    }

    // A copy with CR LF line ends is the game itself.
    program.reset();
    QDir(folder.absolutePath()).removeRecursively();
    ASSERT_TRUE(write(kept(), QByteArray(good).replace("\n", "\r\n")));
    restart();
    EXPECT_EQ(text(1, 1), "7");
    EXPECT_TRUE(form().Anular1->isEnabled());
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{QStringLiteral("jogo-em-curso.txt")});
}

// A link, a named pipe or a folder where the kept game goes is neither read
// nor written, whatever it leads to: said once, at the start.
TEST_F(Resume, WhatIsNoFileWhereTheGameIsKeptIsNeitherReadNorWritten) {
    ASSERT_TRUE(files.isValid());
    KeptGame game;
    game.board[0].text = QStringLiteral("4");
    const QByteArray aGame = encodeKeptGame(game);
    const QString other = files.filePath(QStringLiteral("carta.txt"));
    const QString elsewhere = files.filePath(QStringLiteral("outro-jogo.txt"));
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a link to another of the user's files",
         [&] { return write(other, "Querida avó") && QFile::link(other, kept()); }},
        {"a link to a kept game",
         [&] { return write(elsewhere, aGame) && QFile::link(elsewhere, kept()); }},
        {"a link leading nowhere", [&] { return QFile::link(files.filePath("nada"), kept()); }},
        {"a named pipe",
         [&] { return ::mkfifo(QFile::encodeName(kept()).constData(), 0600) == 0; }},
        {"a folder", [&] { return QDir().mkpath(kept()); }},
    };
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        QDir(QFileInfo(kept()).absolutePath()).removeRecursively();
        QFile::remove(other);
        QFile::remove(elsewhere);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(kept()).absolutePath()));
        ASSERT_TRUE(c.make());
        struct stat made {};
        ASSERT_EQ(::lstat(QFile::encodeName(kept()).constData(), &made), 0);
        QStringList lines;
        {
            test::StandardError captured;
            restart();
            lines = captured.lines();
        }
        EXPECT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        expectDescribedStart();
        // Played and closed: nothing written through it or over it.
        keepArmed();
        place(2, 3, 3);
        form().gameKeeper().keepNow();
        form().close();
        EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join(u'|').toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(kept()).constData(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, made.st_mode & S_IFMT);
        EXPECT_EQ(after.st_ino, made.st_ino);
        if (QFileInfo::exists(other)) {
            EXPECT_EQ(read(other), "Querida avó");
        }
        if (QFileInfo::exists(elsewhere)) {
            EXPECT_TRUE(read(elsewhere) == aGame);
        }
        EXPECT_FALSE(QFileInfo::exists(files.filePath("nada")));
    }
    program.reset();
    QDir(QFileInfo(kept()).absolutePath()).removeRecursively();
}

// A start writes nothing: not the kept game it resumed, not a puzzle file
// named on the command line, not an empty board. Only a change of the
// player's is kept, and a close after none, with no time gone by on the
// clock, leaves the kept game as it was.
TEST_F(Resume, NothingIsWrittenUntilThePlayerChangesTheGame) {
    ASSERT_TRUE(files.isValid());
    struct StillClock {
        StillClock() {
            GameClock::setDefaultTimeSource([] { return qint64(0); });
        }
        ~StillClock() { GameClock::setDefaultTimeSource({}); }
    } still;
    int writes = 0;
    AtomicSaveFile::setFaultHook([&writes](AtomicSaveFile::Step step) {
        writes += step == AtomicSaveFile::Step::Create;
        return 0;
    });
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    KeptGame game;
    game.board[40] = {QStringLiteral("9"), true, QColor(Qt::blue), 0};
    const QByteArray bytes = encodeKeptGame(game);
    const QString named = files.filePath(QStringLiteral("outro.sku"));
    PuzzleCells cells;
    cells.at(8, 0) = {2, true};
    savePuzzleFile(named, cells);
    for (const QStringList& arguments : {QStringList{}, QStringList{named}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        program.reset();
        ASSERT_TRUE(write(kept(), bytes));
        writes = 0;
        restart(arguments);
        EXPECT_FALSE(form().gameKeeper().pending());
        form().close();
        EXPECT_EQ(writes, 0);
        EXPECT_TRUE(read(kept()) == bytes);
    }
    // A move is kept.
    restart();
    keepArmed();
    place(1, 0, 0);
    EXPECT_TRUE(form().gameKeeper().pending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return writes == 1; }, 5000));
    const std::optional<KeptGame> keptGame = decodeKeptGame(read(kept()), nullptr);
    ASSERT_TRUE(keptGame);
    EXPECT_EQ(keptGame->board, board().state());
    AtomicSaveFile::setFaultHook({});
}

#ifdef Q_OS_LINUX
// A kept game that cannot be written (a full disk) is said in the window,
// once for that cause however often the game is kept; once there is room
// again, the game is kept, and a new failure is said again.
TEST_F(Resume, AGameThatCannotBeKeptIsSaidInTheWindowOnce) {
    test::SmallDisk disk(QFileInfo(kept()).absolutePath(), 64 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    ASSERT_TRUE(disk.leaveFree(0));
    int attempts = 0;
    AtomicSaveFile::setFaultHook([&attempts](AtomicSaveFile::Step step) {
        attempts += step == AtomicSaveFile::Step::Create;
        return 0;
    });
    form().Retomar1->trigger();
    keepArmed();
    const auto failures = [&] {
        QStringList found;
        for (const auto& m : seam.messages)
            if (m.text.contains(QString::fromUtf8("não foi guardado")))
                found << m.text;
        return found;
    };
    for (int move = 0; move < 3; ++move) {
        place(move + 1, move, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return attempts == move + 1; }, 5000));
    }
    form().gameKeeper().keepNow();
    ASSERT_EQ(failures().size(), 1) << seam.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(failures()[0], QString::fromUtf8("Não consigo gravar o ficheiro \"%1\": o disco está "
                                               "cheio. O jogo em curso não foi guardado.")
                                 .arg(kept()));

    // Room again: kept; full again: said again.
    ASSERT_TRUE(QFile::remove(disk.path(QStringLiteral("fill/filler"))));
    place(9, 8, 8);
    form().gameKeeper().keepNow();
    const std::optional<KeptGame> keptGame = decodeKeptGame(read(kept()), nullptr);
    ASSERT_TRUE(keptGame);
    EXPECT_EQ(keptGame->board, board().state());
    QFile::remove(kept());
    ASSERT_TRUE(disk.leaveFree(0));
    place(8, 8, 8);
    form().gameKeeper().keepNow();
    EXPECT_EQ(failures().size(), 2);
    AtomicSaveFile::setFaultHook({});
    program.reset();
}
#endif

// Another program holds the data folder's lock (flock -x on it) for as long
// as it likes: the writes after the player's moves never wait for it, and
// say nothing; they are tried again until it lets go, and the game is then
// kept. A close waits for it a moment, once, and says the game was not kept.
TEST_F(Resume, AnotherProgramHoldingTheDataFolderNeverFreezesTheWindow) {
    form().Retomar1->trigger();
    keepArmed();
    const QString folder = QFileInfo(kept()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto lockedElsewhere = [&] {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return locked;
    };
    // flock and the command it holds the lock for, in a group of their own,
    // ended with the test whatever happens.
    std::vector<pid_t> holders;
    const std::shared_ptr<void> endHolders(nullptr, [&](void*) {
        for (const pid_t holder : holders)
            if (::kill(-holder, SIGKILL) == 0)
                test::waitForChild(holder);
    });
    const auto holdFolder = [&] {
        const QByteArray where = QFile::encodeName(folder);
        const pid_t holder = ::fork();
        if (holder == 0) {
            ::setpgid(0, 0);
            ::execl("/usr/bin/flock", "flock", "-x", where.constData(), "sleep", "600", nullptr);
            ::_exit(127);
        }
        holders.push_back(holder);
        EXPECT_TRUE(QTest::qWaitFor(lockedElsewhere, 10000));
        return holder;
    };
    const auto letGo = [](pid_t holder) {
        ::kill(-holder, SIGKILL);
        test::waitForChild(holder);
    };
    int tries = 0;
    AtomicSaveFile::setFaultHook([&tries](AtomicSaveFile::Step step) {
        tries += step == AtomicSaveFile::Step::Lock;
        return 0;
    });
    const QString notKept = QString::fromUtf8("não foi guardado");

    pid_t holder = holdFolder();
    QElapsedTimer waited;
    waited.start();
    place(4, 2, 6);
    // Tried more than once, the window free between the tries.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tries >= 2; }, 20000));
    EXPECT_LT(waited.elapsed(), 15000);
    EXPECT_FALSE(QFileInfo::exists(kept()));
    EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join(u'|').toStdString();
    letGo(holder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(kept()); }, 10000));
    EXPECT_EQ(decodeKeptGame(read(kept()), nullptr)->board, board().state());

    // A close while it holds the folder again.
    holder = holdFolder();
    place(5, 3, 6);
    waited.restart();
    form().close();
    EXPECT_LT(waited.elapsed(), 15000);
    letGo(holder);
    ASSERT_EQ(seam.messageTexts().filter(notKept).size(), 1)
        << seam.messageTexts().join(u'|').toStdString();
    EXPECT_NE(decodeKeptGame(read(kept()), nullptr)->board, board().state());
    AtomicSaveFile::setFaultHook({});
}

// While a box waits for the player (a best time that could not be written,
// say, on the same full disk), the kept game waits too: its own failure
// never stacks a second box on the first. It is written once the box goes.
TEST_F(Resume, TheGameIsNotKeptWhileABoxWaitsForThePlayer) {
    int writes = 0;
    AtomicSaveFile::setFaultHook([&writes](AtomicSaveFile::Step step) {
        writes += step == AtomicSaveFile::Step::Create;
        return 0;
    });
    form().Retomar1->trigger();
    keepArmed();
    QDialog box(&form());
    box.setModal(true);
    box.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == &box; }, 5000));
    auto* timer = form().gameKeeper().findChild<QTimer*>(QStringLiteral("GuardarJogo"));
    ASSERT_NE(timer, nullptr);
    const QSignalSpy due(timer, &QTimer::timeout);
    place(4, 2, 6);
    // Due twice, and put off each time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return due.count() >= 2; }, 10000));
    EXPECT_EQ(writes, 0);
    box.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return writes == 1; }, 5000));
    EXPECT_EQ(decodeKeptGame(read(kept()), nullptr)->board, board().state());
    AtomicSaveFile::setFaultHook({});
}

// Another program swaps the kept game's file and a link to another of the
// user's files while the game is kept again and again: that file is never
// written over.
TEST_F(Resume, ALinkSwappedInWhereTheGameIsKeptIsNeverWrittenThrough) {
    ASSERT_TRUE(files.isValid());
    form().Retomar1->trigger();
    keepArmed();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(kept()).absolutePath()));
    const QString letter = files.filePath(QStringLiteral("carta.txt"));
    ASSERT_TRUE(write(letter, "Querida avó"));
    {
        const test::LinkSwapper swapper(kept(), letter, encodeKeptGame(KeptGame{}));
        test::StandardError quiet;
        for (int i = 0; i < 300; ++i) {
            place(i % 9 + 1, i % 9, i / 9 % 9);
            form().gameKeeper().keepNow();
        }
    }
    EXPECT_EQ(read(letter), "Querida avó");
    program.reset();
}

// A print job or an export whose parked board is gone when it ends (a
// cleaner of the temporary folder, another user) still gives the player's
// board back, from memory, with its history; the error is still said, and
// the kept game is the player's, never the board the job left.
TEST_F(Resume, ABoardWhoseParkedFileVanishedComesBackFromMemory) {
    ASSERT_TRUE(files.isValid());
    store(QStringLiteral("Retomar"), QStringLiteral("1"));
    restart();
    play();
    // Not kept yet when the job begins.
    ASSERT_TRUE(form().gameKeeper().pending());
    const Game before = game();
    const auto keptGame = [&] {
        return decodeKeptGame(read(kept()), nullptr).value_or(KeptGame{});
    };

    const QString temporary = files.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary));
    bool threw = false;
    {
        PlayerState player(form(), *program->formConfig());
        // The job's boards, then the parked file gone.
        form().ResetGrid();
        board().setText(4, 4, QStringLiteral("1"));
        const QStringList parked = QDir(temporary).entryList(QDir::Files);
        ASSERT_EQ(parked.size(), 1);
        ASSERT_TRUE(QFile::remove(QDir(temporary).filePath(parked[0])));
        // Closed meanwhile: the player's game is what is kept.
        form().gameKeeper().keepNow();
        EXPECT_EQ(keptGame().board, before.board);
        EXPECT_EQ(keptGame().history, before.history);
        try {
            player.PutBack();
        } catch (const std::exception&) {
            threw = true;
        }
    }
    qputenv("TMPDIR", savedTmp);
    EXPECT_TRUE(threw) << "the lost file was not said";
    EXPECT_EQ(game(), before);
    form().close();
    EXPECT_EQ(keptGame().board, before.board);
    EXPECT_EQ(keptGame().history, before.history);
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
