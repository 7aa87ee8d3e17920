/*
 * These tests check the set-based solver and its DigitSet. The solver reads a MemoryBoard's texts
 * into a column-major Board and refuses a board with a repeated digit. Otherwise it searches with
 * propagation and guesses, reporting each guess to a Trace, repainting through processEvents and
 * writing a message when it fails. Recorder keeps the guesses and FilmedBoard keeps every repaint.
 * The candidates helper works out a cell's candidates on its own, so the solver's choices can be
 * checked against it.
 */
#include "engine/SetSolver.h"

#include "EngineTestSupport.h"

#include <array>
#include <vector>

namespace malvor {
namespace {

using Board = TSetSolver::Board;

// Collects the digits present in column c (c * 9 + i), row r (i * 9 + r) and the box. For c = 4
// and r = 4 the box starts at column 3, row 3. Empty cells only set bit 0, which is never counted.
int candidates(const Board& board, int c, int r, int* smallest) {
    unsigned used = 0;
    for (int i = 0; i < 9; ++i) {
        used |= 1u << board[c * 9 + i];
        used |= 1u << board[i * 9 + r];
        used |= 1u << board[(c - c % 3 + i / 3) * 9 + r - r % 3 + i % 3];
    }
    int count = 0;
    *smallest = 0;
    // Counting down means the last free digit written is the smallest: free {2, 6} writes 6, then
    // 2.
    for (int d = 9; d >= 1; --d)
        if (!(used & (1u << d))) {
            ++count;
            *smallest = d;
        }
    return count;
}

// resumed marks a guess that retries a cell already guessed with a further digit; before is the
// board as it stood when the guess was made.
struct Guess {
    int c, r, d;
    bool resumed;
    Board before;
};

struct Recorder : TSetSolver::Trace {
    std::vector<Guess> guesses;
    // Guesses are kept in the order the solver reports them, which is the order the replay in the
    // backtracking test depends on.
    void guessed(int c, int r, int d, bool resumed, const Board& before) override {
        guesses.push_back({c, r, d, resumed, before});
    }
};

// Keeps a copy of the board at every repaint, in the line form and as the
// texts themselves.
struct FilmedBoard : MemoryBoard {
    explicit FilmedBoard(const MemoryBoard& board) : MemoryBoard(board) {}
    std::vector<std::string> frames;
    std::vector<std::array<std::string, 81>> texts;
    // The base class does its work first, then the snapshot is taken. i runs row by row, so cell
    // (c, r) is (i % 9, i / 9), the same order as the line form.
    void processEvents() override {
        MemoryBoard::processEvents();
        frames.push_back(toLine());
        std::array<std::string, 81>& shown = texts.emplace_back();
        for (int i = 0; i < 81; ++i)
            shown[i] = text(i % 9, i / 9);
    }
};

// Including 7 twice still counts one digit, and excluding an absent 5 changes nothing. Digits come
// out in ascending order, and an empty set yields 0.
TEST(DigitSet, IncludeExcludeAndTakeSmallest) {
    DigitSet set;
    set.include(7);
    set.include(3);
    set.include(7);
    EXPECT_EQ(set.Count, 2);
    EXPECT_EQ(set.Bits, (1u << 3) | (1u << 7));
    set.exclude(5);
    EXPECT_EQ(set.Count, 2);
    EXPECT_EQ(set.takeSmallest(), 3);
    EXPECT_EQ(set.takeSmallest(), 7);
    EXPECT_EQ(set.Count, 0);
    EXPECT_EQ(set.takeSmallest(), 0);
    EXPECT_EQ(DigitSet::of(DigitSet::AllDigits).Count, 9);
}

// Boxes count 1 to 3 across the top band, then on down, so (2, 8) lies in box 7.
TEST(SetSolver, BoxesAreNumberedAcrossThenDown) {
    EXPECT_EQ(TSetSolver::BoxNumber(0, 0), 1);
    EXPECT_EQ(TSetSolver::BoxNumber(8, 0), 3);
    EXPECT_EQ(TSetSolver::BoxNumber(0, 3), 4);
    EXPECT_EQ(TSetSolver::BoxNumber(4, 4), 5);
    EXPECT_EQ(TSetSolver::BoxNumber(2, 8), 7);
    EXPECT_EQ(TSetSolver::BoxNumber(8, 8), 9);
}

// Each case places an 8 so that it repeats in one unit. The solver must refuse with exactly one
// error message and leave every text as it found it; the unaltered puzzle has no conflict.
TEST(SetSolver, ADigitTwiceInAUnitIsAnErrorAndTheBoardStays) {
    const std::string clean = test::ArtoInkala;
    struct Case {
        const char* what;
        int index;
        char digit;
    };
    const Case cases[] = {{"row", 5, '8'}, {"column", 9 * 7, '8'}, {"box", 10, '8'}};
    for (const Case& clash : cases) {
        SCOPED_TRACE(clash.what);
        std::string line = clean;
        line[clash.index] = clash.digit;
        MemoryBoard board = test::boardOf(line);
        const MemoryBoard before = board;
        EXPECT_TRUE(TSetSolver::HasConflict(TSetSolver::ReadBoard(board)));
        TSetSolver solver;
        EXPECT_EQ(solver.Run(board), TSetSolver::Result::Conflict);
        ASSERT_EQ(board.messages.size(), 1u);
        EXPECT_TRUE(board.messages[0].error);
        EXPECT_EQ(board.messages[0].text, "O puzzle tem erros!");
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                EXPECT_EQ(board.text(c, r), before.text(c, r));
    }
    EXPECT_FALSE(TSetSolver::HasConflict(TSetSolver::ReadBoard(test::boardOf(clean))));
}

// (0, 5) and (3, 1) tie at two candidates, and column order reaches column 0 first, so (0, 5) must
// be guessed with its smaller digit.
TEST(SetSolver, GuessesTheFirstCellWithFewestCandidatesAndItsSmallestDigit) {
    // Every empty cell has two candidates or more; only (0, 5) and (3, 1) have two.
    const std::string line =
        "...7.....943...1.5.7..9..8...4.......6.84.7...871..5........3.8.........79.......";
    MemoryBoard board = test::boardOf(line);
    Recorder trace;
    TSetSolver solver;
    solver.setTrace(&trace);
    ASSERT_EQ(solver.Run(board), TSetSolver::Result::Solved);
    ASSERT_FALSE(trace.guesses.empty());
    const Guess& first = trace.guesses.front();
    int smallest = 0;
    // The order of these two calls matters: smallest is left holding the smaller candidate of (0,
    // 5), the cell whose guess is then compared.
    EXPECT_EQ(candidates(first.before, 3, 1, &smallest), 2);
    EXPECT_EQ(candidates(first.before, 0, 5, &smallest), 2);
    EXPECT_EQ(first.c, 0);
    EXPECT_EQ(first.r, 5);
    EXPECT_EQ(first.d, smallest);
    EXPECT_FALSE(first.resumed);
    EXPECT_TRUE(test::solves(line, board.toLine()));
}

// The trace is replayed against a model stack. Every fresh guess must pick the first empty cell in
// column order with the fewest candidates, and its smallest digit. Every resumed guess must drop
// frames down to the one for its cell and saved board, then try a larger digit than that frame
// tried last.
TEST(SetSolver, EveryGuessFollowsTheChoiceAndBacktrackingRules) {
    int resumedCount = 0;
    int droppedFrames = 0;
    for (const std::string& puzzle : test::hardPuzzles()) {
        SCOPED_TRACE(puzzle);
        MemoryBoard board = test::boardOf(puzzle);
        Recorder trace;
        TSetSolver solver;
        solver.setTrace(&trace);
        ASSERT_EQ(solver.Run(board), TSetSolver::Result::Solved);
        ASSERT_TRUE(test::solves(puzzle, board.toLine()));

        struct Frame {
            int c, r, lastDigit;
            Board before;
        };
        std::vector<Frame> stack;
        for (const Guess& guess : trace.guesses) {
            if (!guess.resumed) {
                // The first empty cell in column order with the fewest candidates.
                int fewest = 9, bestC = -1, bestR = -1, bestDigit = 0;
                for (int c = 0; c < 9; ++c)
                    for (int r = 0; r < 9; ++r) {
                        int smallest = 0;
                        const int n = candidates(guess.before, c, r, &smallest);
                        if (guess.before[c * 9 + r] == 0 && n < fewest) {
                            fewest = n;
                            bestC = c;
                            bestR = r;
                            bestDigit = smallest;
                        }
                    }
                ASSERT_EQ(guess.c, bestC);
                ASSERT_EQ(guess.r, bestR);
                ASSERT_EQ(guess.d, bestDigit);
                stack.push_back({guess.c, guess.r, guess.d, guess.before});
                continue;
            }
            ++resumedCount;
            // Frames whose digits ran out are dropped; the one below resumes
            // on its own saved board with its next larger digit.
            while (!stack.empty() && !(stack.back().c == guess.c && stack.back().r == guess.r &&
                                       stack.back().before == guess.before)) {
                stack.pop_back();
                ++droppedFrames;
            }
            ASSERT_FALSE(stack.empty());
            EXPECT_GT(guess.d, stack.back().lastDigit);
            stack.back().lastDigit = guess.d;
        }
    }
    // Both counts must be positive, so the puzzles do exercise resuming and dropping frames.
    EXPECT_GT(resumedCount, 0);
    EXPECT_GT(droppedFrames, 0);
}

TEST(SetSolver, ExhaustedSearchPutsThePlayersBoardBack) {
    // A digit that breaks no rule directly but leaves no solution.
    std::string line = test::ArtoInkala;
    line[1] = '2'; // the solution has 1 here
    MemoryBoard board = test::boardOf(line);
    // Cell (0, 4) is given the empty text rather than a blank, to show that restoring keeps each
    // text exactly as it was.
    board.setText(0, 4, ""); // an empty text stays empty, not " "
    const MemoryBoard before = board;
    FilmedBoard filmed(board);
    TSetSolver solver;
    EXPECT_EQ(solver.Run(filmed), TSetSolver::Result::NoSolution);
    ASSERT_EQ(filmed.messages.size(), 1u);
    EXPECT_TRUE(filmed.messages[0].error);
    EXPECT_EQ(filmed.messages[0].text, "Não consigo encontrar uma solução!");
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            EXPECT_EQ(filmed.text(c, r), before.text(c, r)) << c << "," << r;
    // More than two frames show that the board was repainted during the search before the player's
    // texts were put back.
    EXPECT_GT(filmed.frames.size(), 2u);
}

// IsSolved needs every candidate set empty and every cell filled. The full board is built
// column-major, with i = c * 9 + r read from line index r * 9 + c.
TEST(SetSolver, SolvedOnlyWithoutCandidatesAndWithoutEmptyCells) {
    std::array<DigitSet, 81> records{};
    Board full{};
    for (int i = 0; i < 81; ++i)
        full[i] = static_cast<std::uint8_t>(test::SolvedGrid[(i % 9) * 9 + i / 9] - '0');
    EXPECT_TRUE(TSetSolver::IsSolved(records, full));

    // A dead end: no candidate anywhere, yet a cell is empty.
    Board deadEnd = full;
    deadEnd[40] = 0;
    EXPECT_FALSE(TSetSolver::IsSolved(records, deadEnd));

    // One candidate left in a single set is enough to fail, even on a full board.
    records[7] = DigitSet::of(1u << 4);
    EXPECT_FALSE(TSetSolver::IsSolved(records, full));
}

TEST(SetSolver, LongSearchShowsIntermediateBoardsEveryFiftyPasses) {
    MemoryBoard board = test::boardOf(test::ArtoInkala);
    FilmedBoard filmed(board);
    TSetSolver solver;
    ASSERT_EQ(solver.Run(filmed), TSetSolver::Result::Solved);
    ASSERT_GT(solver.Iterations(), 100u);
    // One repaint at pass 0, 50, 100, ... and one at the end.
    EXPECT_EQ(filmed.frames.size(), (solver.Iterations() + 49) / 50 + 1);
    // The second frame must differ from the last, so repaints show intermediate boards and not
    // only the result.
    EXPECT_NE(filmed.frames[1], filmed.frames.back());
    EXPECT_TRUE(test::solves(test::ArtoInkala, filmed.frames.back()));
    // The board came with " " in its empty cells; the periodic write gives
    // every cell still empty the empty text, and the others their digit.
    const std::string& first = filmed.frames.front();
    int emptyCells = 0;
    for (int i = 0; i < 81; ++i) {
        SCOPED_TRACE(i);
        if (first[i] == '.') {
            EXPECT_EQ(filmed.texts.front()[i], "");
            ++emptyCells;
        } else {
            EXPECT_EQ(filmed.texts.front()[i], std::string(1, first[i]));
        }
    }
    EXPECT_GT(emptyCells, 0);
}

} // namespace
} // namespace malvor
