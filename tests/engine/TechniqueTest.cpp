// The technique engine judged from outside: every step against a solution
// found by a plain backtracking solver of the tests' own, every chain's links
// against the rules, and one board per technique where it is the easiest step.
#include "engine/Technique.h"

#include "tests/support/BruteSolver.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace malvor {
namespace {

using namespace technique;
using test::BruteSolver;
using test::lineOf;

// Any character outside '1' to '9', such as '.', becomes 0, the empty cell. The line must hold at
// least 81 characters.
Board boardOf(const std::string& line) {
    Board board{};
    for (int i = 0; i < 81; ++i)
        board[i] = line[i] >= '1' && line[i] <= '9' ? std::uint8_t(line[i] - '0') : 0;
    return board;
}

// "r4c2=7;r1c3-5" as the command-line tool writes them.
std::string codes(const std::vector<CellDigit>& list, char sign) {
    // Each entry becomes its cell code, the sign and the digit, joined by ';'. For example cell 28
    // with digit 7 and '=' gives "r4c2=7". An empty list gives an empty string, which is how an
    // example with no placements or removals is written.
    std::string text;
    for (const CellDigit& c : list) {
        if (!text.empty())
            text += ';';
        text += cellCode(c.cell);
        text += sign;
        text += std::to_string(c.digit);
    }
    return text;
}

// Reads by position the form that codes writes: item[1] is the row, item[3] the column and item[5]
// the digit. So "r4c2-7" gives cell (4-1)*9+(2-1) = 28 and digit 7. The sign at item[4] is not
// read. An empty text yields no items, so the list is empty.
std::vector<CellDigit> parseCodes(const std::string& text) {
    std::vector<CellDigit> list;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ';');)
        list.push_back(
            {std::uint8_t((item[1] - '1') * 9 + item[3] - '1'), std::uint8_t(item[5] - '0')});
    return list;
}

// Digit d is kept in bit d-1, so digit 1 is bit 0 and 0x1FF means all nine digits.
bool has(const Candidates& c, int cell, int d) {
    return (c[cell] >> (d - 1)) & 1u;
}

// How many forcing chains the tests replayed on the rules alone.
int replayedContradictions = 0;

// The sanitizers slow the engine many times over; under them the corpus
// tests take one puzzle in this many, and stay within seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t SanitizedStride = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t SanitizedStride = 3;
#else
constexpr std::size_t SanitizedStride = 1;
#endif
#else
// Without __has_feature there is no way to ask, so every puzzle is taken.
constexpr std::size_t SanitizedStride = 1;
#endif

// Keeps the first 81 characters of each line that has at least 81 and does not start with '#'.
// Shorter lines and comment lines are skipped, and anything after the puzzle on its line is
// dropped. A file that cannot be opened gives an empty list, which the callers' size checks then
// catch.
std::vector<std::string> puzzlesIn(const std::string& name) {
    std::ifstream in(std::string(MALVOR_SOURCE_DIR) + "/tests/data/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.size() >= 81 && line[0] != '#')
            lines.push_back(line.substr(0, 81));
    return lines;
}

// A row is index/9 and a column is index%9. A box is the band index/27 combined with the stack
// column/3. For example cells 0 and 20 (row 2, column 2) share box 0. A cell counts as sharing a
// unit with itself.
bool sameUnit(int a, int b) {
    return a / 9 == b / 9 || a % 9 == b % 9 || (a / 27 == b / 27 && a % 9 / 3 == b % 9 / 3);
}

// One of two candidates must be true: the only two of a cell, or the only two
// places of a digit in a row, a column or a box.
bool strongLink(const Board& board, const Candidates& c, CellDigit a, CellDigit b) {
    // Two digits of one cell are linked strongly only when that cell has exactly two candidates
    // and these are the two.
    if (a.cell == b.cell)
        return a.digit != b.digit && std::popcount(unsigned(c[a.cell])) == 2 &&
               has(c, a.cell, a.digit) && has(c, a.cell, b.digit);
    // Across two cells the link must be on one digit that is still a candidate in both.
    if (a.digit != b.digit || !has(c, a.cell, a.digit) || !has(c, b.cell, b.digit))
        return false;
    const int ra = a.cell / 9, ca = a.cell % 9, rb = b.cell / 9, cb = b.cell % 9;
    // True when no other empty cell of the unit still holds the digit. The board[i] == 0 test
    // ignores bits left on filled cells.
    const auto onlyTwo = [&](auto inUnit) {
        for (int i = 0; i < 81; ++i)
            if (i != a.cell && i != b.cell && inUnit(i) && board[i] == 0 && has(c, i, a.digit))
                return false;
        return true;
    };
    // The link holds if any unit the two cells share has them as the digit's only two places.
    return (ra == rb && onlyTwo([&](int i) { return i / 9 == ra; })) ||
           (ca == cb && onlyTwo([&](int i) { return i % 9 == ca; })) ||
           (ra / 3 == rb / 3 && ca / 3 == cb / 3 &&
            onlyTwo([&](int i) { return i / 27 == ra / 3 && i % 9 / 3 == ca / 3; }));
}

// Both cannot be true.
bool weakLink(CellDigit a, CellDigit b) {
    // Two digits of one cell cannot both be true. The same candidate compared with itself gives
    // false.
    if (a.cell == b.cell)
        return a.digit != b.digit;
    // Across cells, the digit must be the same and the cells must see each other.
    return a.digit == b.digit && sameUnit(a.cell, b.cell);
}

// The links of a chain alternate as they claim to: off to on through a strong
// link, on to off through a weak one, from an off start to an on end.
void expectChainHolds(const Board& board, const Candidates& c, const Step& step) {
    ASSERT_GE(step.chain.size(), 2u);
    EXPECT_FALSE(step.chain.front().on);
    EXPECT_TRUE(step.chain.back().on);
    for (std::size_t k = 1; k < step.chain.size(); ++k) {
        const ChainNode& from = step.chain[k - 1];
        const ChainNode& to = step.chain[k];
        ASSERT_NE(from.on, to.on);
        // The node being reached decides the rule: an on node needs a strong link, an off node a
        // weak one.
        if (to.on)
            EXPECT_TRUE(strongLink(board, c, from.candidate, to.candidate))
                << describe(step) << " at link " << k;
        else
            EXPECT_TRUE(weakLink(from.candidate, to.candidate))
                << describe(step) << " at link " << k;
    }
    // Every removal sees both ends.
    for (const CellDigit& r : step.removals)
        EXPECT_TRUE(weakLink(r, step.chain.front().candidate) &&
                    weakLink(r, step.chain.back().candidate))
            << describe(step);
}

// A forcing chain's digits replayed on the rules alone: each is the only
// candidate of its cell or the only place of its digit in a unit, and the
// last leaves the cell or the unit it names empty. A chain that also uses
// patterns between its digits is left to the check against the solution.
void expectContradictionHolds(const Board& start, const Candidates& startCandidates,
                              const Step& step) {
    Board board = start;
    Candidates c = startCandidates;
    // The candidates passed in may still hold digits already placed in a peer. Those are cleared
    // first, so forced() judges singles against the board as it stands.
    for (int i = 0; i < 81; ++i)
        for (int j = 0; j < 81; ++j)
            if (board[i] == 0 && board[j] != 0 && sameUnit(i, j))
                c[i] = std::uint16_t(c[i] & ~(1u << (board[j] - 1)));
    // Placing a digit empties its cell's candidates and clears that digit from every cell sharing
    // a unit with it.
    const auto place = [&](CellDigit p) {
        board[p.cell] = p.digit;
        c[p.cell] = 0;
        for (int j = 0; j < 81; ++j)
            if (sameUnit(j, p.cell))
                c[j] = std::uint16_t(c[j] & ~(1u << (p.digit - 1)));
    };
    // A candidate is forced when its cell is empty and still holds it, and it is either the cell's
    // only candidate or the digit's only place in the cell's row, column or box.
    const auto forced = [&](CellDigit p) {
        if (board[p.cell] != 0 || !has(c, p.cell, p.digit))
            return false;
        if (std::popcount(unsigned(c[p.cell])) == 1)
            return true;
        // The unary plus turns each captureless lambda into a plain function pointer. That gives
        // the three one type, so they fit in one initializer list.
        for (const auto inUnit :
             {+[](int a, int b) { return a / 9 == b / 9; },
              +[](int a, int b) { return a % 9 == b % 9; },
              +[](int a, int b) { return a / 27 == b / 27 && a % 9 / 3 == b % 9 / 3; }}) {
            int places = 0;
            for (int j = 0; j < 81; ++j)
                places += inUnit(j, p.cell) && board[j] == 0 && has(c, j, p.digit);
            if (places == 1)
                return true;
        }
        return false;
    };
    ASSERT_FALSE(step.chain.empty());
    // A forcing chain removes exactly its first candidate. Below, that candidate is assumed true
    // and must end in a contradiction.
    EXPECT_EQ(step.removals, std::vector<CellDigit>{step.chain.front().candidate});
    place(step.chain.front().candidate);
    for (std::size_t k = 1; k < step.chain.size(); ++k) {
        if (!forced(step.chain[k].candidate))
            return; // patterns took part
        place(step.chain[k].candidate);
    }
    // This counts only chains made wholly of singles, since a chain that needed patterns returned
    // above.
    ++replayedContradictions;
    // A dead cell must end empty with no candidate left.
    if (step.deadCell >= 0) {
        EXPECT_TRUE(board[step.deadCell] == 0 && c[step.deadCell] == 0) << describe(step);
        return;
    }
    ASSERT_GE(step.deadUnit, 0) << describe(step);
    for (int j = 0; j < 81; ++j) {
        const int u = step.deadUnit;
        // Unit numbers run 0 to 8 for rows, 9 to 17 for columns and 18 to 26 for boxes. For
        // example u = 22 is box 4, the cells with j/27*3 + j%9/3 == 4, which are rows 3 to 5 and
        // columns 3 to 5. No cell of it may hold the dead digit, either placed or as a candidate.
        const bool inUnit = u < 9    ? j / 9 == u
                            : u < 18 ? j % 9 == u - 9
                                     : j / 27 * 3 + j % 9 / 3 == u - 18;
        if (inUnit) {
            EXPECT_TRUE(board[j] != step.deadDigit && !has(c, j, step.deadDigit)) << describe(step);
        }
    }
}

// Solves a puzzle with the engine's steps alone, checking each against the
// independent solution; returns the steps taken.
std::vector<Step> solveChecked(const std::string& line) {
    BruteSolver::Grid solution{};
    // The backtracking solver must find exactly one solution. Its grid is the reference for every
    // step, and that one solution is also why uniqueness techniques are allowed below.
    EXPECT_EQ(BruteSolver::count(BruteSolver::fromLine(line), solution), 1) << line;
    Board board = boardOf(line);
    Candidates candidates = candidatesOf(board);
    std::vector<Step> steps;
    while (std::find(board.begin(), board.end(), 0) != board.end()) {
        std::optional<Step> step = nextStep(board, candidates, true);
        if (!step) {
            ADD_FAILURE() << "stuck on " << lineOf(board) << " from " << line;
            break;
        }
        // A step that changes nothing would repeat forever. Its failure ends the loop at the
        // HasFailure check.
        EXPECT_FALSE(step->placements.empty() && step->removals.empty());
        for (const CellDigit& p : step->placements)
            EXPECT_EQ(p.digit, solution[p.cell])
                << infoOf(step->technique).id << " places a wrong digit in " << line << ": "
                << describe(*step);
        for (const CellDigit& r : step->removals) {
            EXPECT_NE(r.digit, solution[r.cell])
                << infoOf(step->technique).id << " removes the solution's digit in " << line << ": "
                << describe(*step);
            // The candidate being removed must still be live: its cell is empty and its bit is
            // set.
            EXPECT_TRUE(board[r.cell] == 0 && has(candidates, r.cell, r.digit))
                << "removes a candidate that is gone: " << describe(*step);
        }
        // Chains are checked against the board and candidates the step was found on, before apply
        // changes them.
        if (step->technique == Technique::XChain || step->technique == Technique::XYChain ||
            step->technique == Technique::Aic)
            expectChainHolds(board, candidates, *step);
        if (step->technique == Technique::ForcingChain)
            expectContradictionHolds(board, candidates, *step);
        // HasFailure covers the whole test, so the first failure also stops the callers' loops
        // over their puzzles.
        if (::testing::Test::HasFailure())
            break;
        // The step is applied only after every check has read the state it was found on.
        apply(*step, board, candidates);
        steps.push_back(std::move(*step));
    }
    return steps;
}

TEST(TechniqueEngine, TableIsOrderedEasiestFirstWithStableIds) {
    const auto table = techniques();
    ASSERT_EQ(table.size(), std::size_t(TechniqueCount));
    for (std::size_t k = 0; k < table.size(); ++k) {
        // Each entry's index equals its enum value, so a Technique can index the table directly.
        EXPECT_EQ(std::size_t(table[k].technique), k);
        EXPECT_EQ(techniqueOfId(table[k].id), table[k].technique);
        EXPECT_FALSE(table[k].name.empty());
        if (k > 0) {
            // Weights never fall along the table. That is why the largest enum value is also the
            // heaviest technique.
            EXPECT_GE(table[k].weight, table[k - 1].weight) << table[k].id;
        }
        // Ids may use only lowercase letters, digits and '-', the form the examples and codes use.
        for (const char ch : table[k].id)
            EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-')
                << table[k].id;
    }
    EXPECT_EQ(table.front().id, "naked-single");
    EXPECT_EQ(table.back().id, "forcing-chain");
    EXPECT_FALSE(techniqueOfId("guess").has_value());
}

// A state met on the way through a puzzle: the board so far and the
// candidates the earlier steps removed; then the step expected of it.
struct Example {
    const char* id;
    const char* board;
    // These are candidates the earlier steps removed, written in codes form. They are taken off
    // candidatesOf(board) before the step is asked for.
    const char* removed;
    // The expected step, with '=' for placements and '-' for removals. An empty string means none.
    const char* placements;
    const char* removals;
};

// One board per technique where it is the easiest step; each was checked by
// hand against the technique's definition.
const Example Examples[] = {
    {"naked-single",
     "......6..9....1..4......7.1.2..16.37..5.2..16.61...94....3...69.3.....7...2.74.5.", "",
     "r5c7=8", ""},
    {"hidden-single",
     "......6..9....1..4......7.1.2..16.37..5.2.....61...9.....3...69.3.........2.74.5.", "",
     "r5c9=6", ""},
    {"locked-pointing",
     "......6.59....13.4......7.1.2..16537..5.2.816.61...942...3...69.3.1...78..2.74153", "", "",
     "r1c6-2;r3c6-2"},
    {"locked-claiming",
     ".....81.....9143....12..8.96594827131.8.5629442.19.685314.2.968..5631472...849531", "", "",
     "r1c4-7;r3c6-7"},
    {"naked-pair",
     "...9.8475.8.6.439....3..68....4..2.9...53.8.7...7..5431568937244..265138238147956", "", "",
     "r2c5-1;r2c5-2;r3c5-1;r3c5-2"},
    {"hidden-pair",
     "824935176913...2546574219381.....8.77.8...6..2........571893462.921..78..86..2.91", "", "",
     "r2c6-6;r6c6-4;r6c6-6;r6c6-9"},
    {"naked-triple",
     "8152.4.37629873154374.5.8.25...2....297.45..81.....2.5962587...738419526451..2789", "", "",
     "r4c7-3;r4c7-6;r4c8-1;r4c8-6;r6c8-6"},
    {"hidden-triple",
     "59.182.4.24.567...86.493...714329..5635814...982675134.7893....35.248.71.2.75....",
     "r1c7-7;r7c8-6;r9c3-1;r9c7-6;r9c7-9", "", "r5c7-9;r7c7-4;r7c7-6"},
    {"naked-quad",
     "453.7.682629.8.137871..6495167.9.348982.6.57134571892679..5.26.53....71.21...785.",
     "r7c4-4;r7c6-4;r8c3-4;r8c4-2;r8c4-4;r8c4-9;r8c6-4;r9c4-4", "", "r7c4-3;r9c4-3"},
    {"hidden-quad",
     "27.95........367..36.72.5..9....2...6.75.9....5.........34.56..41......3..6..39..", "r6c6-4",
     "",
     "r4c8-1;r4c8-3;r4c8-4;r4c8-8;r4c9-1;r4c9-4;r4c9-8;r6c8-1;r6c8-2;r6c8-3;r6c8-4;r6c8-8;r6c9-1;"
     "r6c9-2;r6c9-4;r6c9-8"},
    {"x-wing", "6..173.9434.59618.1.942863.79.684.134.693187.8137529469..267.515613497282..815.69",
     "", "", "r1c2-5"},
    {"swordfish",
     "7.431.26.....871541..2..37.329456817845172936671893542.175..6.35..7..421.....17.5", "", "",
     "r2c2-9;r7c6-9;r9c2-9"},
    {"jellyfish",
     "4537...1271..2435.26.5317.494531..278714.253.326.5714.6.21.5473134.7.2.55.7243.61", "r2c9-9",
     "", "r8c6-8"},
    {"skyscraper",
     "184.53.766.571...8.7986.5....864572.4621973855.73286..8534761927.158.463.46.31857", "", "",
     "r2c2-2;r9c1-2"},
    {"two-string-kite",
     "...136..9.6.5.8..3..59.4....1438..9..2.64..8.6.879...48..219......8539...934672.8", "", "",
     "r2c8-1"},
    {"finned-x-wing",
     "1.37...26.7.6..138....3..747912643855349..261268513749..735.892...49.61.......45.", "", "",
     "r9c2-8"},
    {"finned-swordfish",
     "1....7.9..3..2...8..96..5....53..9...1..8...26....4...3......1..41.....7..7...3..", "", "",
     "r7c4-9;r7c6-9;r9c4-9;r9c6-9"},
    {"finned-jellyfish",
     ".3.148..91.9.35648.489.6..14......5..95...8.43.25.49.69..6.1.8..6...3.958......6.",
     "r4c5-2;r4c6-2;r4c7-1", "", "r8c4-2"},
    {"xy-wing", "....65349596....214..2196.5..5...168....3.597..7..6432...9...54..9..4..625467.9.3",
     "", "", "r2c4-4;r4c5-4"},
    {"xyz-wing",
     "2654819379316752844..392.6.59614837214..23....23.69...654.178.3.19.3....3.2.5..1.", "", "",
     "r5c7-5"},
    {"w-wing", "7..2.......28.1.7.8....7.29351789462279...581468512..7.8.924713123675...947138256",
     "", "", "r1c6-3;r3c7-3"},
    {"simple-colouring",
     ".3.148..91.9.35648.489.6..14......5..95...8.43.25.49.69..6.1.8..6...3.958......6.",
     "r4c5-2;r4c6-2;r4c7-1;r8c4-2;r8c4-7;r9c2-2", "", "r7c5-2"},
    {"unique-rectangle-type-1",
     ".4.7.8...8762.5.14593614..2...98.1.....1674...1.45...8...3295.735.8762.1.2.541..3", "", "",
     "r1c7-3;r1c7-9"},
    {"unique-rectangle-type-2",
     ".3.2.765.4...3...76..1..32...4571863.1.3645923569827415..72..36..3.5........13..5",
     "r2c3-1;r2c6-9;r3c6-9;r8c9-4", "", "r2c8-8;r8c9-8"},
    {"unique-rectangle-type-4",
     "2654819379316752844..392.6.59614837214..236...23.69...654.178.3.19.3....3.2.5..1.", "", "",
     "r6c7-5;r6c9-5"},
    {"bug-plus-one",
     "651.7.3..2745.3.169836..57.5329..467796...183148367..58157246393671...4.429836751", "r1c6-2",
     "r1c9=2", ""},
    {"x-chain", "....65349596.4..214..2196.5..5...168....3.597..7..6432...9...54..9..4..625467.9.3",
     "", "", "r2c6-8"},
    {"xy-chain",
     ".4.5...89.2.4.95...951..4..534861972216397845987245631379654..8162938754458712396", "", "",
     "r2c1-6"},
    {"aic", "5..486179174......698..72.4..9671.45745.92.1..6154.927....347.....7.54..4.7.....1", "",
     "", "r9c7-6"},
    {"forcing-chain",
     "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..", "", "",
     "r9c5-7"},
};

TEST(TechniqueEngine, EachExampleIsItsTechniqueAsTheEasiestStep) {
    std::vector<std::string> seen;
    for (const Example& e : Examples) {
        SCOPED_TRACE(e.id);
        seen.push_back(e.id);
        const Board board = boardOf(e.board);
        // The state agrees with the puzzle's one solution.
        BruteSolver::Grid solution{};
        // Exactly one solution is required, both to check steps and because uniqueness techniques
        // assume it.
        ASSERT_EQ(BruteSolver::count(BruteSolver::fromLine(e.board), solution), 1);
        Candidates candidates = candidatesOf(board);
        // Each removed candidate must be wrong and still present, so the state is one a sound
        // solver could reach.
        for (const CellDigit& r : parseCodes(e.removed)) {
            ASSERT_NE(r.digit, solution[r.cell]);
            ASSERT_TRUE(has(candidates, r.cell, r.digit));
            candidates[r.cell] = std::uint16_t(candidates[r.cell] & ~(1u << (r.digit - 1)));
        }
        const std::optional<Step> step = nextStep(board, candidates, true);
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(infoOf(step->technique).id, e.id) << describe(*step);
        // The comparison is made as text, so the engine must list cells in the same order as the
        // example.
        EXPECT_EQ(codes(step->placements, '='), e.placements);
        EXPECT_EQ(codes(step->removals, '-'), e.removals);
        for (const CellDigit& r : step->removals)
            EXPECT_NE(r.digit, solution[r.cell]);
        for (const CellDigit& p : step->placements)
            EXPECT_EQ(p.digit, solution[p.cell]);
        EXPECT_FALSE(step->cells.empty());
        EXPECT_FALSE(describe(*step).empty());
        // Asked for by name, the technique finds the same step.
        const auto technique = techniqueOfId(e.id);
        // Asked for by name, the technique must give the same removals on the same state.
        const std::optional<Step> named = findStep(*technique, board, candidates);
        ASSERT_TRUE(named.has_value());
        EXPECT_EQ(codes(named->removals, '-'), e.removals);
        // Without a known single solution the uniqueness patterns are not used.
        if (infoOf(*technique).needsUniqueness) {
            const std::optional<Step> plain = nextStep(board, candidates, false);
            ASSERT_TRUE(plain.has_value());
            EXPECT_FALSE(infoOf(plain->technique).needsUniqueness);
        }
    }
    // Every technique in the table must have an example.
    for (const TechniqueInfo& info : techniques())
        EXPECT_NE(std::find(seen.begin(), seen.end(), info.id), seen.end())
            << "no example of " << info.id;
}

TEST(TechniqueEngine, ExpertPuzzlesAreSolvedToTheEndBySoundSteps) {
    const auto puzzles = puzzlesIn("expert-puzzles.txt");
    ASSERT_GE(puzzles.size(), 300u);
    // With a stride of 3 only puzzles 0, 3, 6 and so on are solved.
    for (std::size_t k = 0; k < puzzles.size(); k += SanitizedStride) {
        solveChecked(puzzles[k]);
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST(TechniqueEngine, HardPuzzlesAreSolvedToTheEndBySoundSteps) {
    const auto puzzles = puzzlesIn("hard-puzzles.txt");
    ASSERT_GE(puzzles.size(), 50u);
    // The counter is global, so it is reset here and counts only this test's chains. With a stride
    // of 3 the bar drops from above 100 to above 33.
    replayedContradictions = 0;
    for (std::size_t k = 0; k < puzzles.size(); k += SanitizedStride) {
        solveChecked(puzzles[k]);
        if (::testing::Test::HasFailure())
            break;
    }
    // Many of their forcing chains are plain singles, replayed above.
    EXPECT_GT(replayedContradictions, 100 / int(SanitizedStride));
}

TEST(TechniqueEngine, ExplainRatesByTheHardestStepAndTheSumOfWeights) {
    const std::string line = puzzlesIn("expert-puzzles.txt").front();
    // The same puzzle is also solved by solveChecked below, so explain must take exactly as many
    // steps as nextStep does one at a time.
    const Explanation explanation = explain(boardOf(line));
    ASSERT_EQ(explanation.verdict, Verdict::Solved);
    const std::vector<Step> steps = solveChecked(line);
    ASSERT_EQ(explanation.steps.size(), steps.size());
    int score = 0;
    Technique hardest = Technique::NakedSingle;
    Board board = boardOf(line);
    // Score is rebuilt as the sum of the step weights, and hardest as the largest enum value.
    for (const Step& step : explanation.steps) {
        score += infoOf(step.technique).weight;
        hardest = std::max(hardest, step.technique);
        // Replaying placements alone is enough to fill the board and compare it with the brute
        // solution.
        for (const CellDigit& p : step.placements)
            board[p.cell] = p.digit;
    }
    EXPECT_EQ(explanation.score, score);
    EXPECT_EQ(explanation.hardest, hardest);
    BruteSolver::Grid solution{};
    BruteSolver::count(BruteSolver::fromLine(line), solution);
    EXPECT_EQ(lineOf(board), lineOf(solution));
}

TEST(TechniqueEngine, ExplainRefusesPuzzlesWithoutOneSolution) {
    const std::string solved =
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
    struct Case {
        std::string line;
        Verdict verdict;
    };
    // In the third case, cell 8 sees 1 to 8 in row 0 and the 9 at cell 17 in column 8.
    const Case cases[] = {
        {std::string(81, '.'), Verdict::ManySolutions},
        // Two digits 5 in the first row.
        {"55" + std::string(79, '.'), Verdict::NoSolution},
        // The last cell of a full row can take no digit.
        {"12345678.........9" + std::string(63, '.'), Verdict::NoSolution},
        {solved, Verdict::Solved},
    };
    for (const Case& c : cases) {
        const Explanation explanation = explain(boardOf(c.line));
        EXPECT_EQ(explanation.verdict, c.verdict) << c.line;
        if (c.verdict != Verdict::Solved) {
            EXPECT_TRUE(explanation.steps.empty());
        }
    }
    // A board that is already full takes no steps, so its score is the empty sum.
    EXPECT_EQ(explain(boardOf(solved)).score, 0);
}

// Every cell starts with all nine bits set, filled cells included. nextStep must drop the
// candidates that placed digits rule out, and find the same step as from candidatesOf.
TEST(TechniqueEngine, CandidatesThatAPlacedDigitRulesOutCountAsGone) {
    const std::string line = puzzlesIn("expert-puzzles.txt").front();
    const Board board = boardOf(line);
    Candidates everything;
    everything.fill(0x1FF);
    const auto fromAll = nextStep(board, everything, true);
    const auto fromBoard = nextStep(board, candidatesOf(board), true);
    ASSERT_TRUE(fromAll && fromBoard);
    EXPECT_EQ(codes(fromAll->placements, '='), codes(fromBoard->placements, '='));
    EXPECT_EQ(codes(fromAll->removals, '-'), codes(fromBoard->removals, '-'));
}

TEST(TechniqueEngine, NoStepOnABoardThatBreaksTheRules) {
    const std::string line = puzzlesIn("expert-puzzles.txt").front();
    Board clash = boardOf(line);
    // The first empty cell is the one whose row gets a given copied into it.
    const auto open = std::find(clash.begin(), clash.end(), 0);
    // The first empty cell takes the digit of a given in its own row.
    const auto row = (open - clash.begin()) / 9;
    *open = *std::find_if(clash.begin() + row * 9, clash.begin() + row * 9 + 9,
                          [](std::uint8_t d) { return d != 0; });
    EXPECT_FALSE(nextStep(clash, candidatesOf(clash), true).has_value());
    Board outOfRange = boardOf(line);
    *std::find(outOfRange.begin(), outOfRange.end(), 0) = 12;
    // The candidates come from the valid board, so only the digit 12 makes this board invalid.
    EXPECT_FALSE(nextStep(outOfRange, candidatesOf(boardOf(line)), true).has_value());
    // An empty cell left without a candidate.
    const Board board = boardOf(line);
    Candidates dead = candidatesOf(board);
    // The index of the first empty cell.
    dead[std::size_t(std::find(board.begin(), board.end(), 0) - board.begin())] = 0;
    EXPECT_FALSE(nextStep(board, dead, true).has_value());
    // A full board.
    BruteSolver::Grid solution{};
    BruteSolver::count(BruteSolver::fromLine(line), solution);
    // A full board has nothing left to place, so it gives no step either.
    EXPECT_FALSE(nextStep(solution, candidatesOf(solution), true).has_value());
}

TEST(TechniqueEngine, ApplyPlacesAndClearsThePeers) {
    Board board{};
    Candidates candidates = candidatesOf(board);
    Step step;
    // Cell 40 is row 4, column 4, the middle of box 4.
    step.placements = {{40, 5}};
    step.removals = {{0, 3}};
    apply(step, board, candidates);
    EXPECT_EQ(board[40], 5);
    EXPECT_EQ(candidates[40], 0);
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ(has(candidates, i, 5), i != 40 && !sameUnit(i, 40)) << i;
    EXPECT_FALSE(has(candidates, 0, 3));
    // The removal touches cell 0 alone, so cell 1 keeps its 3.
    EXPECT_TRUE(has(candidates, 1, 3));

    // The notes alone: the placed digit stays the cell's one candidate.
    Candidates notes = candidatesOf(Board{});
    // The notes-only apply leaves cell 40 with just bit 4 (digit 5) instead of emptying it, while
    // its peers still lose the 5.
    technique::apply(step, notes);
    EXPECT_EQ(notes[40], 1u << 4);
    EXPECT_FALSE(has(notes, 41, 5));
    EXPECT_FALSE(has(notes, 0, 3));
}

TEST(TechniqueEngine, DescriptionsNameCellsAsTheBoardDoes) {
    // The column comes before the row: cell 28 is row 3 and column 1 counted from zero, which
    // gives "C: 2 - L: 4".
    EXPECT_EQ(cellName(0), "C: 1 - L: 1");
    EXPECT_EQ(cellName(3 * 9 + 1), "C: 2 - L: 4");
    EXPECT_EQ(cellCode(3 * 9 + 1), "r4c2");
    // Units 0, 12 and 26 are the first row, the fourth column and the ninth box, following the 0
    // to 26 numbering used above.
    EXPECT_EQ(unitName(0), "linha 1");
    EXPECT_EQ(unitName(12), "coluna 4");
    EXPECT_EQ(unitName(26), "quadrado 9");

    Step pair;
    pair.technique = Technique::NakedPair;
    // Cells 12 and 48 are rows 1 and 5 of column 3, and unit 12 is that column.
    pair.cells = {1 * 9 + 3, 5 * 9 + 3};
    pair.units = {9 + 3};
    pair.digits = {3, 7};
    pair.removals = {{0 * 9 + 3, 3}, {8 * 9 + 3, 7}};
    EXPECT_EQ(describe(pair), "Par nu 3 7 na coluna 4 (L: 2, L: 6): tira o 3 e o 7 das outras "
                              "células da coluna.");

    Step single;
    single.technique = Technique::HiddenSingle;
    single.units = {18 + 4};
    single.digits = {6};
    // Cell 41 is row 4, column 5, inside box 4, which is unit 22.
    single.placements = {{4 * 9 + 5, 6}};
    EXPECT_EQ(describe(single), "Lugar único: no quadrado 5, o 6 só cabe em C: 6 - L: 5.");

    Step rectangle;
    rectangle.technique = Technique::UniqueRectangle1;
    // Cells 4, 6, 13 and 15 are the corners of rows 0 and 1 and columns 4 and 6.
    rectangle.cells = {4, 6, 13, 15};
    rectangle.digits = {3, 9};
    rectangle.removals = {{6, 3}, {6, 9}};
    EXPECT_EQ(describe(rectangle),
              "Retângulo único (tipo 1) 3 9 (C: 5 - L: 1, C: 7 - L: 1, C: 5 - L: 2 e C: 7 - L: "
              "2): para o puzzle não ter duas soluções, tira o 3 e o 9 de C: 7 - L: 1.");
}

} // namespace
} // namespace malvor
