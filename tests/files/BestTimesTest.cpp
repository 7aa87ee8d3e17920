// The best times of each level: kept in order, five a level, across runs;
// whatever stands where they go and cannot be used is neither lost nor
// written over, and a write that fails is told with the old file intact.
#include "files/BestTimes.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LinkSwapper.h"
#include "tests/support/StandardError.h"
#include "tests/support/SystemFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace malvor {

inline void PrintTo(const BestTime& time, std::ostream* out) {
    *out << time.seconds << "s " << time.date.toString(Qt::ISODate).toStdString() << ' '
         << time.hints << " hints";
}

namespace {

using test::read;
using test::write;

class BestTimesStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString file() const { return folder.filePath(QStringLiteral("melhores-tempos.txt")); }
    // A store as the next run finds it, and what it said on standard error.
    std::unique_ptr<BestTimes> loaded(QStringList* said = nullptr) {
        auto store = std::make_unique<BestTimes>(file());
        test::StandardError captured;
        store->load();
        const QStringList lines = captured.lines();
        if (said)
            *said = lines;
        return store;
    }
    QStringList setAside() const {
        return QDir(folder.path())
            .entryList({QStringLiteral("melhores-tempos-ilegivel-*.txt")}, QDir::Files);
    }

    QTemporaryDir folder;
};

const QDate Day(2026, 3, 14);

BestTime at(qint64 seconds, int hints = 0, QDate date = Day) {
    return {seconds, date, hints};
}

TEST_F(BestTimesStore, KeepsTheFiveBestOfALevelWithTiesBehindAcrossRuns) {
    BestTimes store(file());
    store.load();
    // Ties are told apart by their hints: the one recorded first stays ahead.
    const struct {
        int level;
        BestTime time;
        int rank;
    } steps[] = {
        {2, at(300, 1), 1},  {2, at(200, 2), 1}, {2, at(400, 3), 3},
        {2, at(300, 4), 3},  {2, at(100, 5), 1}, // five kept: 100 200 300/1 300/4 400
        {2, at(500, 6), 0},                      // a sixth, worse: dropped
        {2, at(400, 7), 0},                      // tie with the fifth: behind it, out
        {2, at(350, 8), 5},                      // pushes 400 out
        {0, at(3600, 9), 1}, {3, at(59, 0), 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.time.hints);
        EXPECT_EQ(store.record(s.level, s.time), s.rank);
        EXPECT_FALSE(store.failure());
    }
    const QList<BestTime> middle = {at(100, 5), at(200, 2), at(300, 1), at(300, 4), at(350, 8)};
    EXPECT_EQ(store.times(2), middle);
    EXPECT_EQ(store.times(0), QList<BestTime>{at(3600, 9)});
    EXPECT_TRUE(store.times(1).isEmpty());
    EXPECT_EQ(store.times(3), QList<BestTime>{at(59, 0)});

    // The next run reads them back as they were, and nothing is said.
    QStringList said;
    const auto next = loaded(&said);
    EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
    for (int level = 0; level < BestTimes::Levels; ++level)
        EXPECT_EQ(next->times(level), store.times(level)) << level;
    EXPECT_EQ(read(file()), "Malvor melhores tempos 1\n"
                            "0 3600 2026-03-14 9\n"
                            "2 100 2026-03-14 5\n"
                            "2 200 2026-03-14 2\n"
                            "2 300 2026-03-14 1\n"
                            "2 300 2026-03-14 4\n"
                            "2 350 2026-03-14 8\n"
                            "3 59 2026-03-14 0\n");
}

TEST_F(BestTimesStore, OnlyAGeneratedPuzzleCountsDatedTheDayItEnds) {
    BestTimes store(file());
    store.load();
    EXPECT_EQ(store.gameFinished(1, 90, 0, false), 0);
    EXPECT_TRUE(store.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file()));
    const QDate before = QDate::currentDate();
    EXPECT_EQ(store.gameFinished(1, 90, 3, true), 1);
    ASSERT_EQ(store.times(1).size(), 1);
    EXPECT_EQ(store.times(1)[0].seconds, 90);
    EXPECT_EQ(store.times(1)[0].hints, 3);
    EXPECT_GE(store.times(1)[0].date, before);
    EXPECT_LE(store.times(1)[0].date, QDate::currentDate());
    EXPECT_EQ(loaded()->times(1), store.times(1));
}

// Nothing the reader would refuse is ever written, so nothing the program
// wrote is ever ignored by the next run.
TEST_F(BestTimesStore, WhatTheReaderRefusesIsNeverRecorded) {
    BestTimes store(file());
    store.load();
    const struct {
        const char* what;
        int level;
        BestTime time;
    } cases[] = {
        {"a level below the first", -1, at(10)}, {"a level past the last", 4, at(10)},
        {"a negative time", 0, at(-1)},          {"past 99:59:59", 0, at(100 * 3600)},
        {"negative hints", 0, at(10, -1)},       {"more hints than cells", 0, at(10, 82)},
        {"no date", 0, at(10, 0, QDate())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store.record(c.level, c.time), 0);
    }
    EXPECT_TRUE(store.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file()));
    // The edges themselves are kept and read back.
    EXPECT_EQ(store.record(0, at(100 * 3600 - 1, 81)), 1);
    EXPECT_EQ(store.record(3, at(0, 0)), 1);
    QStringList said;
    const auto next = loaded(&said);
    EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
    EXPECT_EQ(next->times(0), store.times(0));
    EXPECT_EQ(next->times(3), store.times(3));
}

// A file that is not whole or not of this version is ignored with one line,
// left as it is by the start, and set aside, byte for byte, only when a new
// best time is written in its place.
TEST_F(BestTimesStore, ADamagedFileIsIgnoredAndSetAsideOnlyByTheNextBestTime) {
    const QByteArray good = "Malvor melhores tempos 1\n"
                            "1 80 2026-01-02 0\n"
                            "1 95 2026-01-03 1\n";
    QByteArray noise(3000, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 256);
    QByteArray huge = good;
    huge.append(QByteArray(BestTimes::MaxBytes, '\n'));
    QByteArray sixOnALevel = "Malvor melhores tempos 1\n";
    for (int i = 0; i < 6; ++i)
        sixOnALevel += "0 " + QByteArray::number(10 + i) + " 2026-01-02 0\n";
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not ours", QByteArray("PK\x03\x04 binary\0\xff", 12)},
        {"random bytes", noise},
        {"NUL bytes", QByteArray(4096, '\0')},
        {"another version", QByteArray(good).replace("tempos 1", "tempos 2")},
        {"a line with a word", QByteArray(good).replace("1 95", "1 noventa")},
        {"a line with a field too few", QByteArray(good).replace(" 1\n", "\n")},
        {"a level past the last", QByteArray(good).replace("1 95", "4 95")},
        {"a date that is no day", QByteArray(good).replace("2026-01-03", "2026-02-30")},
        {"cut in a line", good.left(good.size() - 8)},
        {"a blank line between", QByteArray(good).replace("\n1 95", "\n\n1 95")},
        {"out of order", QByteArray(good).replace("1 80", "1 99")},
        {"six on a level", sixOnALevel},
        {"far too large", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(name));
        ASSERT_TRUE(write(file(), c.bytes));

        QStringList said;
        const auto store = loaded(&said);
        ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("malvor-sudoku: "))) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(file())) << said[0].toStdString();
        EXPECT_TRUE(store->isEmpty());
        EXPECT_TRUE(read(file()) == c.bytes);
        EXPECT_TRUE(setAside().isEmpty());

        // A time that is no best one writes nothing; the first best time does.
        EXPECT_EQ(store->gameFinished(2, 120, 0, false), 0);
        EXPECT_TRUE(read(file()) == c.bytes);
        {
            test::StandardError quiet;
            EXPECT_EQ(store->record(2, at(120)), 1);
            EXPECT_TRUE(quiet.lines().isEmpty());
        }
        EXPECT_FALSE(store->failure());
        const QStringList aside = setAside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(read(folder.filePath(aside[0])) == c.bytes);
        EXPECT_EQ(loaded()->times(2), QList<BestTime>{at(120)});
    }

    // A copy with CR LF line ends is the file itself.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        QFile::remove(folder.filePath(name));
    ASSERT_TRUE(write(file(), QByteArray(good).replace("\n", "\r\n")));
    QStringList said;
    const auto store = loaded(&said);
    EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
    EXPECT_EQ(store->times(1),
              (QList<BestTime>{{80, QDate(2026, 1, 2), 0}, {95, QDate(2026, 1, 3), 1}}));
}

// A link, a named pipe or a folder where the times go is neither read nor
// written, whatever it leads to: said once; a best time of the run is kept
// for the run and its write refused.
TEST_F(BestTimesStore, WhatIsNoFileWhereTheTimesGoIsNeitherReadNorWritten) {
    const QByteArray ours = "Malvor melhores tempos 1\n0 50 2026-01-02 0\n";
    const QString other = folder.filePath(QStringLiteral("carta.txt"));
    const QString elsewhere = folder.filePath(QStringLiteral("outros-tempos.txt"));
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a link to another of the user's files",
         [&] { return write(other, "Querida avó") && QFile::link(other, file()); }},
        {"a link to best times",
         [&] { return write(elsewhere, ours) && QFile::link(elsewhere, file()); }},
        {"a link leading nowhere", [&] { return QFile::link(folder.filePath("nada"), file()); }},
        {"a link in a loop", [&] { return QFile::link(file(), file()); }},
        {"a link to a device", [&] { return QFile::link(QStringLiteral("/dev/zero"), file()); }},
        {"a named pipe",
         [&] { return ::mkfifo(QFile::encodeName(file()).constData(), 0600) == 0; }},
        {"a folder", [&] { return QDir().mkpath(file()); }},
        {"best times this user may not read",
         [&] {
             return write(file(), ours) &&
                    ::chmod(QFile::encodeName(file()).constData(), 0200) == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(file()).removeRecursively();
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::System))
            QFile::remove(folder.filePath(name));
        // A run started before it was there finds it when it writes.
        BestTimes early(file());
        early.load();
        ASSERT_TRUE(c.make());
        struct stat made {};
        ASSERT_EQ(::lstat(QFile::encodeName(file()).constData(), &made), 0);

        // As a user: root would read a file whatever its permissions.
        std::optional<test::WithoutPermissionOverride> asAUser(std::in_place);
        ASSERT_TRUE(asAUser->ok()) << asAUser->why();
        QStringList said;
        const auto store = loaded(&said);
        EXPECT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
        EXPECT_TRUE(store->isEmpty());
        {
            test::StandardError quiet;
            EXPECT_EQ(store->record(0, at(40)), 1);
            EXPECT_TRUE(quiet.lines().isEmpty());
        }
        ASSERT_TRUE(store->failure());
        EXPECT_EQ(store->failure()->action(), FileAction::Write);
        EXPECT_EQ(store->times(0), QList<BestTime>{at(40)});
        EXPECT_FALSE(store->clear());
        EXPECT_FALSE(early.clear());

        asAUser.reset();
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(file()).constData(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, made.st_mode & S_IFMT);
        EXPECT_EQ(after.st_ino, made.st_ino);
        if (S_ISREG(after.st_mode) && !QFileInfo(file()).isSymLink()) {
            ::chmod(QFile::encodeName(file()).constData(), 0600);
            EXPECT_TRUE(read(file()) == ours);
        }
        if (QFileInfo::exists(other)) {
            EXPECT_EQ(read(other), "Querida avó");
        }
        if (QFileInfo::exists(elsewhere)) {
            EXPECT_TRUE(read(elsewhere) == ours);
        }
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("nada")));
        EXPECT_TRUE(setAside().isEmpty());
    }
    QDir(file()).removeRecursively();
}

TEST_F(BestTimesStore, ClearForgetsEveryLevelForTheNextRunToo) {
    BestTimes store(file());
    store.load();
    for (int level = 0; level < BestTimes::Levels; ++level)
        ASSERT_EQ(store.record(level, at(100 + level)), 1);
    EXPECT_TRUE(store.clear());
    EXPECT_FALSE(store.failure());
    EXPECT_TRUE(store.isEmpty());
    QStringList said;
    EXPECT_TRUE(loaded(&said)->isEmpty());
    EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
    // After a clear the next time is the best again.
    EXPECT_EQ(store.record(1, at(900)), 1);
}

// Two running copies each record their own: the later write holds both.
TEST_F(BestTimesStore, TwoRunningCopiesKeepEachOthersTimes) {
    BestTimes first(file()), second(file());
    first.load();
    second.load();
    EXPECT_EQ(first.record(1, at(200, 1)), 1);
    EXPECT_EQ(second.record(1, at(100, 2)), 1);
    EXPECT_EQ(first.record(1, at(300, 3)), 3);
    EXPECT_EQ(loaded()->times(1), (QList<BestTime>{at(100, 2), at(200, 1), at(300, 3)}));
}

#ifdef Q_OS_LINUX
// Two copies finishing at the same moment, each a process of its own: both
// times are in the file, whichever writes last.
TEST_F(BestTimesStore, TwoCopiesFinishingAtOnceBothKeepTheirTimes) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(file());
        ASSERT_TRUE(write(file(), "Malvor melhores tempos 1\n1 500 2026-01-02 0\n"));
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        pid_t copies[2];
        for (int copy = 0; copy < 2; ++copy) {
            copies[copy] = ::fork();
            if (copies[copy] == 0) {
                ::close(start[1]);
                BestTimes store(file());
                store.load();
                char go = 0;
                (void)!::read(start[0], &go, 1); // both wake as the pipe closes
                const int rank = store.record(1, at(100 + copy, copy));
                ::_exit(rank >= 1 && !store.failure() ? 0 : 1);
            }
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t copy : copies)
            EXPECT_EQ(test::waitForChild(copy).status, 0);
        EXPECT_EQ(loaded()->times(1),
                  (QList<BestTime>{at(100, 0), at(101, 1), at(500, 0, QDate(2026, 1, 2))}));
    }
}

// A copy whose write failed reads the file again at its next time: what
// another copy recorded meanwhile stays.
TEST_F(BestTimesStore, ACopyWhoseWriteFailedKeepsAnotherCopysTimeAtItsNext) {
    const QString where = folder.filePath(QStringLiteral("dados"));
    const QString name = where + QStringLiteral("/melhores-tempos.txt");
    ASSERT_TRUE(write(name, "Malvor melhores tempos 1\n"));
    BestTimes failed(name), other(name);
    failed.load();
    other.load();
    ASSERT_EQ(::chmod(QFile::encodeName(where).constData(), 0555), 0);
    {
        test::WithoutPermissionOverride asAUser;
        ASSERT_TRUE(asAUser.ok()) << asAUser.why();
        EXPECT_EQ(failed.record(0, at(300)), 1);
        ASSERT_TRUE(failed.failure());
    }
    ASSERT_EQ(::chmod(QFile::encodeName(where).constData(), 0755), 0);
    EXPECT_EQ(other.record(0, at(200)), 1);
    EXPECT_EQ(failed.record(0, at(400)), 2);
    EXPECT_FALSE(failed.failure());
    EXPECT_EQ(BestTimes::decode(read(name), nullptr)->at(0), (QList<BestTime>{at(200), at(400)}));
}

// Where the times go, another program swaps the file and a link to another
// of the user's files: that file is never written over.
TEST_F(BestTimesStore, ALinkSwappedInWhileATimeIsRecordedIsNeverWrittenThrough) {
    const QString letter = folder.filePath(QStringLiteral("carta.txt"));
    ASSERT_TRUE(write(letter, "Querida avó"));
    {
        const test::LinkSwapper swapper(file(), letter, "Malvor melhores tempos 1\n");
        test::StandardError quiet;
        // A game finished in a copy of its own each time.
        for (int i = 0; i < 300; ++i)
            BestTimes(file()).record(i % BestTimes::Levels, at(1000 - i));
    }
    EXPECT_EQ(read(letter), "Querida avó");
}

// A damaged file stays where it is when the new times cannot be written
// after all (a full disk): it is never left only under another name.
TEST_F(BestTimesStore, ADamagedFileStaysAtItsNameWhenTheWriteFails) {
    const QString where = folder.filePath(QStringLiteral("pequeno"));
    ASSERT_TRUE(QDir().mkpath(where));
    test::SmallDisk disk(where, 64 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    const QString name = where + QStringLiteral("/melhores-tempos.txt");
    const QByteArray damaged = "Malvor melhores tempos 1\n1 noventa 2026-01-02 0\n";
    ASSERT_TRUE(write(name, damaged));
    BestTimes store(name);
    {
        test::StandardError quiet;
        store.load();
    }
    ASSERT_TRUE(disk.leaveFree(0));
    EXPECT_EQ(store.record(2, at(120)), 1);
    ASSERT_TRUE(store.failure());
    EXPECT_EQ(store.failure()->problem(), FileProblem::DiskFull);
    EXPECT_TRUE(read(name) == damaged);
    EXPECT_TRUE(QDir(where).entryList({QStringLiteral("*ilegivel*")}, QDir::Files).isEmpty());
}

// A folder that takes no writes, a full disk: the failure is told to the
// caller with its cause, the old file stays byte for byte, and the time is
// kept for the run; a clear that cannot be written keeps the times.
TEST_F(BestTimesStore, AFailedWriteIsToldAndTheOldFileStays) {
    const QByteArray old = "Malvor melhores tempos 1\n2 500 2026-01-02 0\n";
    const struct {
        const char* what;
        FileProblem problem;
    } cases[] = {{"a folder without write permission", FileProblem::NoPermission},
                 {"a full disk", FileProblem::DiskFull}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString where = folder.filePath(QString::fromLatin1(c.what).replace(u' ', u'-'));
        ASSERT_TRUE(QDir().mkpath(where));
        std::optional<test::SmallDisk> disk;
        if (c.problem == FileProblem::DiskFull) {
            disk.emplace(where, 64 * 1024);
            if (!disk->ok()) {
                std::cerr << "skipped the full disk: " << disk->why() << '\n';
                continue;
            }
        }
        const QString name = where + QStringLiteral("/melhores-tempos.txt");
        ASSERT_TRUE(write(name, old));
        BestTimes store(name);
        store.load();
        if (disk)
            ASSERT_TRUE(disk->leaveFree(0));
        else
            ASSERT_EQ(::chmod(QFile::encodeName(where).constData(), 0555), 0);
        {
            test::WithoutPermissionOverride asAUser;
            ASSERT_TRUE(asAUser.ok()) << asAUser.why();
            EXPECT_EQ(store.record(2, at(400)), 1);
            ASSERT_TRUE(store.failure());
            EXPECT_EQ(store.failure()->problem(), c.problem);
            EXPECT_EQ(store.failure()->fileName(), name);
            EXPECT_EQ(store.times(2), (QList<BestTime>{at(400), at(500, 0, QDate(2026, 1, 2))}));
            EXPECT_FALSE(store.clear());
            EXPECT_EQ(store.failure()->problem(), c.problem);
            EXPECT_EQ(store.times(2).size(), 2);
        }
        EXPECT_TRUE(read(name) == old);
        EXPECT_EQ(QDir(where).entryList(QDir::Files),
                  QStringList{QStringLiteral("melhores-tempos.txt")});
        ::chmod(QFile::encodeName(where).constData(), 0755);
    }
}
#endif

} // namespace
} // namespace malvor
