/*
 * Tests for TGridData, the record that holds cell digits, filled marks and per-cell candidate
 * flags. They cover a fresh record, PlaceDigit striking a digit from its peers, and LoadFromView
 * reading a board column by column and stopping at the first bad text with one message. They also
 * cover StoreToView writing digits back and copies taking the source's counter and limit one depth
 * lower. isPeer is the tests' own model of which cells see each other.
 */
#include "EngineTestSupport.h"

#include <cstring>

namespace malvor {
namespace {

using test::boardOf;

// Peers share a column, a row or a 3x3 box, not counting the cell itself: 8 in the column, 8 in
// the row and 4 more in the box, 20 in all.
bool isPeer(int c, int r, int pc, int pr) {
    if (c == pc && r == pr)
        return false;
    return c == pc || r == pr || (c / 3 == pc / 3 && r / 3 == pr / 3);
}

TEST(GridData, FreshRecordIsEmptyWithEveryCandidate) {
    std::int32_t counter = 7;
    TGridData record(2, counter, 20);
    EXPECT_EQ(record.Counter, &counter);
    EXPECT_EQ(record.Depth, 2);
    EXPECT_EQ(record.Limit, 20);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            EXPECT_EQ(record.Cells[c][r], 0);
            EXPECT_FALSE(record.Filled(c, r));
            for (int d = 1; d <= 9; ++d)
                EXPECT_TRUE(record.Candidate(c, r, d));
        }
}

TEST(GridData, PlaceDigitStrikesTheDigitFromExactlyTheTwentyPeers) {
    std::int32_t counter = 0;
    TGridData record(2, counter, 20);
    record.PlaceDigit(4, 4, 5);
    // PlaceDigit only marks the cell filled and updates the flags, and the filled cell loses all
    // nine candidates; Cells[4][4] stays 0 until the caller writes it.
    EXPECT_EQ(record.Cells[4][4], 0) << "the caller stores the digit";
    EXPECT_TRUE(record.Filled(4, 4));
    int struck = 0;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            if (c == 4 && r == 4) {
                for (int d = 1; d <= 9; ++d)
                    EXPECT_FALSE(record.Candidate(c, r, d));
                continue;
            }
            EXPECT_FALSE(record.Filled(c, r));
            for (int d = 1; d <= 9; ++d) {
                const int expected = d == 5 && isPeer(4, 4, c, r) ? 0 : 1;
                EXPECT_EQ(record.Candidate(c, r, d), expected != 0) << c << "," << r << " d" << d;
            }
            struck += !record.Candidate(c, r, 5);
        }
    EXPECT_EQ(struck, 20);
}

TEST(GridData, LoadingABlankBoardGivesAFreshRecord) {
    MemoryBoard board; // every cell " "
    // An empty string is read like the blank default, with no message and no change to the record.
    board.setText(3, 3, "");
    std::int32_t counter = 0;
    TGridData fresh(2, counter, 5000);
    TGridData loaded(2, counter, 5000);
    ASSERT_TRUE(loaded.LoadFromView(board));
    EXPECT_TRUE(board.messages.empty());
    EXPECT_TRUE(test::sameRecord(fresh, loaded));
}

TEST(GridData, LoaderRejectsTheFirstBadCellInColumnOrder) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Out-of-range integers, zero and negatives among them, get the range message. Text that is
    // not a whole number, including a value too large to parse and two spaces, gets the integer
    // message.
    const Case cases[] = {
        {"0", "Error: \"0\" is not in range"},
        {"10", "Error: \"10\" is not in range"},
        {"-3", "Error: \"-3\" is not in range"},
        {"x", "Error: \"x\" is not an integer number"},
        {"5a", "Error: \"5a\" is not an integer number"},
        {"99999999999", "Error: \"99999999999\" is not an integer number"},
        {"  ", "Error: \"  \" is not an integer number"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.text);
        MemoryBoard board;
        // Column 0 is read top to bottom before column 1, so (0, 8) is stored before (1, 2) fails,
        // and (1, 3) and (2, 0) are never read; (2, 0) staying 0 shows the load stopped.
        board.setText(0, 8, "7"); // column 0 comes first
        board.setText(1, 2, bad.text);
        board.setText(1, 3, "x"); // after the bad cell: never read
        board.setText(2, 0, "4");
        std::int32_t counter = 0;
        TGridData record(2, counter, 5000);
        EXPECT_FALSE(record.LoadFromView(board));
        ASSERT_EQ(board.messages.size(), 1u);
        EXPECT_FALSE(board.messages[0].error) << "a plain box";
        EXPECT_EQ(board.messages[0].text, bad.message);
        EXPECT_EQ(record.Cells[0][8], 7);
        EXPECT_EQ(record.Cells[2][0], 0);
    }
}

TEST(GridData, ClashingDigitsLoadWithoutComplaint) {
    MemoryBoard board;
    board.setText(1, 4, "5");
    board.setText(7, 4, "5");
    std::int32_t counter = 0;
    TGridData record(2, counter, 5000);
    ASSERT_TRUE(record.LoadFromView(board));
    EXPECT_TRUE(board.messages.empty());
    // The loader checks no rules: both 5s are stored, and each strikes 5 from its own peers.
    EXPECT_EQ(record.Cells[1][4], 5);
    EXPECT_EQ(record.Cells[7][4], 5);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            if (isPeer(1, 4, c, r) || isPeer(7, 4, c, r)) {
                EXPECT_FALSE(record.Candidate(c, r, 5)) << c << "," << r;
            }
        }
}

TEST(GridData, StoreWritesDigitsAndASpaceForEmptyCells) {
    std::int32_t counter = 0;
    TGridData record(2, counter, 5000);
    MemoryBoard board = boardOf(test::SolvedGrid);
    // A fresh record writes a space into every cell, which wipes the solved grid already on the
    // board.
    record.StoreToView(board);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            EXPECT_EQ(board.text(c, r), " ");

    record = test::recordOf(test::ArtoInkala, counter);
    record.StoreToView(board);
    EXPECT_EQ(board.toLine(), test::ArtoInkala);
    EXPECT_EQ(board.text(1, 0), " ");
    EXPECT_EQ(board.text(0, 0), "8");
}

TEST(GridData, CopiesShareTheCounterAndGoOneLevelDeeper) {
    std::int32_t counter = 0;
    TGridData record = test::recordOf(test::ArtoInkala, counter, 0, 77);
    const TGridData copy = TGridData::CreateCopy(record);
    // CreateCopy keeps the same counter pointer and the Limit but sets Depth one lower, from 0 to
    // -1.
    EXPECT_EQ(copy.Depth, -1);
    EXPECT_EQ(copy.Counter, &counter);
    EXPECT_EQ(copy.Limit, 77);
    EXPECT_EQ(std::memcmp(copy.Cells, record.Cells, sizeof record.Cells), 0);
    EXPECT_TRUE(test::sameFlags(copy, record));

    std::int32_t other = 0;
    TGridData target(5, other, 1);
    // CopyFrom discards the target's own depth, counter and limit: it takes the source's counter
    // and limit and the source's depth minus one, from -1 to -2.
    target.CopyFrom(copy);
    EXPECT_EQ(target.Depth, -2);
    EXPECT_EQ(target.Counter, &counter);
    EXPECT_EQ(target.Limit, 77);
    EXPECT_EQ(std::memcmp(target.Cells, record.Cells, sizeof record.Cells), 0);
}

} // namespace
} // namespace malvor
