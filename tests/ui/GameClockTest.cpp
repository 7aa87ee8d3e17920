// The game's clock and what a game has cost, without a window: time from a
// source the test moves, so nothing waits for real seconds.
#include "ui/GameClock.h"

#include "ui/GameSession.h"
#include "ui/KeptGame.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace malvor {
namespace {

TEST(GameClock, CountsOnlyWhileNothingStopsIt) {
    qint64 now = 1000;
    GameClock clock;
    clock.setTimeSource([&now] { return now; });
    clock.restart();
    struct Step {
        qint64 advance;
        GameClock::Stop reason;
        bool on;
        qint64 elapsedAfter; // elapsed once the step's time went by and its stop was set
    };
    // Each step: time goes by, then a stop comes or goes.
    const Step steps[] = {
        {5000, GameClock::Paused, true, 5000},    // counted, then paused
        {7000, GameClock::Hidden, true, 5000},    // paused: not counted
        {3000, GameClock::Paused, false, 5000},   // still hidden
        {4000, GameClock::Hidden, false, 5000},   // hidden until now
        {2500, GameClock::Finished, true, 7500},  // counted until the finish
        {9000, GameClock::Finished, true, 7500},  // a stop set twice is one stop
        {1000, GameClock::Finished, false, 7500}, // running again from here
        {61000, GameClock::Hidden, true, 68500},
    };
    for (const Step& step : steps) {
        now += step.advance;
        clock.setStopped(step.reason, step.on);
        EXPECT_EQ(clock.elapsedMs(), step.elapsedAfter) << step.advance;
    }
    EXPECT_EQ(clock.seconds(), 68);
    // A new game: from the time given, not paused nor finished, still hidden.
    clock.setStopped(GameClock::Paused, true);
    clock.restart(2000);
    now += 500;
    EXPECT_FALSE(clock.stopped(GameClock::Paused));
    EXPECT_EQ(clock.elapsedMs(), 2000);
    clock.setStopped(GameClock::Hidden, false);
    now += 500;
    EXPECT_EQ(clock.elapsedMs(), 2500);
    // A time source that goes back never takes time away.
    now -= 10000;
    EXPECT_EQ(clock.elapsedMs(), 2000);
}

TEST(GameClock, ShowsMinutesAndSecondsAndHoursFromAnHourOn) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "0:00"},     {9, "0:09"},       {59, "0:59"},      {60, "1:00"},        {252, "4:12"},
        {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {36061, "10:01:01"}, {-5, "0:00"},
        {359999, "99:59:59"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(GameClock::format(seconds), QString::fromLatin1(text)) << seconds;
}

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        session.clock().setTimeSource([this] { return now; });
    }
    qint64 now = 0;
    GameSession session;
};

TEST_F(Session, TheFinishIsTheHookOnlyWhenThePlayerSolvedTheGame) {
    struct Case {
        bool generated;
        int level;
        int hints;
        int solves;
        bool hook;
    };
    const Case cases[] = {
        {true, 3, 0, 0, true},
        {false, 1, 2, 0, true},
        {true, 0, 1, 1, false},
        {false, 2, 0, 2, false},
    };
    for (const Case& c : cases) {
        QSignalSpy finished(&session, &GameSession::gameFinished);
        session.newGame(c.generated, c.level);
        for (int i = 0; i < c.hints; ++i)
            session.hintUsed();
        for (int i = 0; i < c.solves; ++i)
            session.solveUsed();
        now += 252000;
        EXPECT_EQ(session.finish(), c.hook);
        ASSERT_EQ(finished.size(), c.hook ? 1 : 0);
        if (c.hook) {
            EXPECT_EQ(finished.at(0), (QVariantList{c.level, qint64(252), c.hints, c.generated}));
        }
        // Once a game: the clock stands at the finish, whatever comes after.
        now += 60000;
        session.hintUsed();
        EXPECT_FALSE(session.finish());
        EXPECT_EQ(finished.size(), c.hook ? 1 : 0);
        EXPECT_EQ(session.record().seconds, 252);
        EXPECT_EQ(session.record().hints, c.hints);
        EXPECT_FALSE(session.clock().running());
    }
}

TEST_F(Session, UndoingANewGameBringsBackTheClockOfTheGameItReplaced) {
    BoardModel::State a{};
    a[0].text = QStringLiteral("5");
    BoardModel::State b{};
    b[1].text = QStringLiteral("7");
    now = 100000;
    session.hintUsed();
    // The new game's command: parked at position 3 with board a, its step kept.
    session.parkForUndo(3, a);
    session.newGame(true, 2);
    session.stepEnded(true, 4);
    now += 10000;
    EXPECT_EQ(session.record().seconds, 10);
    // A move that lands elsewhere leaves the clock alone.
    session.historyMoved(5, b, 4, b);
    EXPECT_EQ(session.record().seconds, 10);
    // Undo of the new game: back to a at position 3, with its time and hint.
    session.historyMoved(4, b, 3, a);
    EXPECT_EQ(session.record().seconds, 100);
    EXPECT_EQ(session.record().hints, 1);
    now += 5000;
    // Redo: the new game's own clock again.
    session.historyMoved(3, a, 4, b);
    EXPECT_EQ(session.record().seconds, 10);
    EXPECT_EQ(session.record().hints, 0);
    EXPECT_TRUE(session.record().generated);

    // A command that changed nothing took no step: nothing to come back to.
    session.parkForUndo(4, b);
    session.newGame(false, 2);
    session.stepEnded(false, 4);
    now += 3000;
    session.historyMoved(5, a, 4, b);
    EXPECT_EQ(session.record().seconds, 3);
}

TEST(KeptGameClock, TheTimeHintsAndSolvesAreKeptAndAnOlderGameReadsAsNew) {
    KeptGame game;
    game.board[0] = {QStringLiteral("5"), true, QColor(0, 0, 255), 0};
    const PlayRecord records[] = {
        {252, 2, 0, true, 3, false},
        {3725, 0, 1, false, 0, true},
        {1, 0, 0, false, 2, false},
    };
    for (const PlayRecord& record : records) {
        game.play = record;
        QString why;
        const std::optional<KeptGame> back = decodeKeptGame(encodeKeptGame(game), &why);
        ASSERT_TRUE(back) << why.toStdString();
        EXPECT_EQ(back->play, record) << record.seconds;
    }
    // Kept before the game had a clock: no such line, and a fresh record.
    game.play = {};
    const QByteArray older = encodeKeptGame(game);
    EXPECT_FALSE(older.contains("relogio"));
    const std::optional<KeptGame> back = decodeKeptGame(older, nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->play, PlayRecord{});
    // A damaged clock line is a damaged game.
    game.play = records[0];
    const QByteArray good = encodeKeptGame(game);
    for (const char* bad : {"relogio 252 2 0 1 3\n", "relogio 252 2 0 1 7 0\n",
                            "relogio -1 2 0 1 3 0\n", "relogio 252 2 0 x 3 0\n"}) {
        const QByteArray bytes = QByteArray(good).replace("relogio 252 2 0 1 3 0\n", bad);
        ASSERT_NE(bytes, good);
        QString why;
        EXPECT_FALSE(decodeKeptGame(bytes, &why)) << bad;
        EXPECT_EQ(why, QString::fromUtf8("está danificado")) << bad;
    }
}

} // namespace
} // namespace malvor
