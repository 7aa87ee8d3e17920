// The kept game's file: what one run writes the next reads back exactly, and
// anything else, damaged or of another version, is refused with a reason.
#include "ui/KeptGame.h"

#include <QColor>
#include <functional>
#include <gtest/gtest.h>

namespace malvor {
namespace {

// A game with every kind of cell, a file name no line could hold as it is,
// and a history with steps on both sides of the board.
KeptGame sample() {
    KeptGame game;
    game.level = 3;
    game.flags = {false, true, QString::fromUtf8("/home/ana/Os meus jogos/ç\n1.sku")};
    game.board[0] = {QStringLiteral("5"), true, QColor(0, 0, 255), 0};
    game.board[1] = {QStringLiteral(" "), false, QColor(Qt::black), 0x222};
    game.board[2] = {QString(), false, QColor(), 0x3FE};
    game.board[3] = {QStringLiteral("8"), false, QColor(0x12, 0x34, 0x56), 0};
    game.board[80] = {QString(), true, QColor(), 0}; // an empty given
    // Done: the 8 placed in cell 3. Taken back: a note rubbed out of cell 2,
    // which as a step to repeat finds that cell as the board holds it.
    game.history.steps.push_back({{{3, {QString(), false, QColor(Qt::black), 0}, game.board[3]}},
                                  {true, false, QString()},
                                  game.flags});
    CellState noted = game.board[2];
    noted.notes = 0x3FE & ~(1u << 4);
    game.history.steps.push_back({{{2, game.board[2], noted}}, game.flags, game.flags});
    game.history.done = 1;
    return game;
}

TEST(KeptGame, WhatIsWrittenIsReadBackExactly) {
    for (const KeptGame& game : {KeptGame{}, sample()}) {
        const QByteArray bytes = encodeKeptGame(game);
        EXPECT_TRUE(bytes.startsWith("MalvorSudoku-jogo 1\n"));
        // Text, one line per part: no stray line end from a file's name.
        EXPECT_EQ(bytes.count('\n'), 6 + qsizetype(game.history.steps.size()));
        QString why;
        const std::optional<KeptGame> back = decodeKeptGame(bytes, &why);
        ASSERT_TRUE(back) << why.toStdString();
        EXPECT_EQ(*back, game);
    }
}

TEST(KeptGame, AnythingElseIsRefusedWithAReason) {
    const QByteArray good = encodeKeptGame(sample());
    ASSERT_TRUE(decodeKeptGame(good, nullptr));
    const auto replaced = [&good](const char* from, const char* to) {
        QByteArray bytes = good;
        EXPECT_TRUE(bytes.contains(from)) << from;
        return bytes.replace(from, to);
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", QByteArray(), "está incompleto"},
        {"cut short", good.left(good.size() - 5), "está incompleto"},
        {"another format", replaced("MalvorSudoku-jogo", "MvSudoku"), "não é um jogo guardado"},
        {"another version", replaced("jogo 1\n", "jogo 2\n"), "é de outra versão"},
        {"a level beyond the four", replaced("nivel 3", "nivel 4"), "está danificado"},
        {"a level with a sign", replaced("nivel 3", "nivel +3"), "está danificado"},
        {"a part missing", replaced("nivel 3\n", ""), "está danificado"},
        {"a line after the end", good + "mais\n", "está danificado"},
        {"a cell too few", replaced(" 5Vx0000ff000", ""), "está danificado"},
        {"a digit that is none", replaced(" 5Vx0000ff000", " 0Vx0000ff000"), "está danificado"},
        {"a lock that is none", replaced(" 5Vx0000ff000", " 5vx0000ff000"), "está danificado"},
        {"notes beyond the nine", replaced("_F-3fe", "_F-3ff"), "está danificado"},
        {"notes in a filled cell", replaced(" 5Vx0000ff000", " 5Vx0000ff002"), "está danificado"},
        {"a file's name half a byte", replaced(":2f", ":f"), "está danificado"},
        {"more steps than the history keeps", replaced("historia 2 1", "historia 501 1"),
         "está danificado"},
        {"more steps done than there are", replaced("historia 2 1", "historia 2 3"),
         "está danificado"},
        {"a step of fewer cells than it says", replaced(" 1 3=", " 2 3="), "está danificado"},
        {"a history of another board", replaced(">8Fx123456000", ">7Fx123456000"),
         "tem uma história que não condiz com o tabuleiro"},
        {"far too large", good + QByteArray(KeptGameMaxBytes, '\n'), "é grande demais"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.bytes, good);
        QString why;
        EXPECT_FALSE(decodeKeptGame(c.bytes, &why));
        EXPECT_EQ(why, QString::fromUtf8(c.reason));
    }
}

// A copy that went through an editor or another system, its lines ended in
// CR LF, is the same game.
TEST(KeptGame, LinesEndedInCrLfAreReadAsTheSameGame) {
    const QByteArray good = encodeKeptGame(sample());
    const std::optional<KeptGame> back =
        decodeKeptGame(QByteArray(good).replace("\n", "\r\n"), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample());
    // A CR anywhere else is still damage.
    EXPECT_FALSE(decodeKeptGame(QByteArray(good).replace("nivel 3", "nivel\r3"), nullptr));
}

// A history too large for the reader is written shorter, never larger than
// the reader takes: the oldest steps to undo go first, then the furthest
// steps to repeat; every step kept is one of the game's, in its order.
TEST(KeptGame, WhatIsWrittenIsNeverLargerThanTheReaderTakes) {
    // A long file's name in every step, and every cell in every step: some
    // 20 KiB a step, well past the cap with the history full.
    const QString longName = QStringLiteral("/home/ana/") + QString(4000, u'j') + ".sku";
    const auto gameOf = [&](std::size_t steps, std::size_t done) {
        KeptGame game;
        game.flags.fileName = longName;
        for (int i = 0; i < BoardModel::CellCount; ++i)
            game.board[i] = {QString(QChar(u'1' + i % 9)), i % 2 == 0, QColor(Qt::blue), 0};
        for (std::size_t s = 0; s < steps; ++s) {
            BoardHistory::Step step;
            for (int i = 0; i < BoardModel::CellCount; ++i)
                step.cells.push_back({i, game.board[i], game.board[i]});
            // Each step told apart by the Lock state it leaves.
            step.before = {s % 2 == 0, false, longName};
            step.after = {s % 2 == 1, s % 3 == 0, longName};
            game.history.steps.push_back(step);
        }
        game.history.done = done;
        return game;
    };
    const struct {
        std::size_t steps, done;
    } cases[] = {{BoardHistory::Limit, BoardHistory::Limit},
                 {BoardHistory::Limit, 100},
                 {BoardHistory::Limit, 0},
                 {480, 240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, " << c.done << " done");
        const KeptGame game = gameOf(c.steps, c.done);
        const QByteArray bytes = encodeKeptGame(game);
        EXPECT_LE(bytes.size(), KeptGameMaxBytes);
        QString why;
        const std::optional<KeptGame> back = decodeKeptGame(bytes, &why);
        ASSERT_TRUE(back) << why.toStdString();
        EXPECT_EQ(back->board, game.board);
        EXPECT_EQ(back->flags, game.flags);
        const auto& kept = back->history.steps;
        ASSERT_FALSE(kept.empty());
        ASSERT_LT(kept.size(), game.history.steps.size());
        // Which steps went: as many old ones before the board as the done
        // count lost, and steps to repeat only once no old one is left.
        const std::size_t droppedOld = c.done - back->history.done;
        if (droppedOld < c.done) {
            EXPECT_EQ(droppedOld + kept.size(), c.steps) << "a step to repeat went first";
        }
        for (std::size_t k = 0; k < kept.size(); ++k)
            EXPECT_EQ(kept[k], game.history.steps[droppedOld + k]) << k;
        // The most a file may hold, nearly: no more steps went than needed.
        EXPECT_GT(bytes.size(), KeptGameMaxBytes - 2 * 20 * 1024);
    }
}

} // namespace
} // namespace malvor
