#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The techniques a player learns, from the singles to a forcing chain: each
// finds the easiest next step of its kind on a board and its candidates, and
// returns it as data that a window can show and a tool can print.
//
// Unlike the rest of the engine, cells here are numbered row by row, as the
// line form of a puzzle writes them: cell = row * 9 + column, both from 0.
// Units: rows 0..8, columns 9..17, boxes 18..26 (box = row / 3 * 3 + column / 3).
namespace malvor::technique {

// Row by row; 0 for an empty cell.
using Board = std::array<std::uint8_t, 81>;
// Bit d - 1 for digit d; only the empty cells' masks are read.
using Candidates = std::array<std::uint16_t, 81>;

enum class Technique : std::uint8_t {
    NakedSingle,
    HiddenSingle,
    LockedPointing,
    LockedClaiming,
    NakedPair,
    HiddenPair,
    NakedTriple,
    HiddenTriple,
    NakedQuad,
    HiddenQuad,
    XWing,
    Swordfish,
    Jellyfish,
    Skyscraper,
    TwoStringKite,
    FinnedXWing,
    FinnedSwordfish,
    FinnedJellyfish,
    XYWing,
    XYZWing,
    WWing,
    SimpleColouring,
    UniqueRectangle1,
    UniqueRectangle2,
    UniqueRectangle4,
    BugPlusOne,
    XChain,
    XYChain,
    Aic,
    ForcingChain,
};
inline constexpr int TechniqueCount = 30;

struct TechniqueInfo {
    Technique technique;
    std::string_view id;   // lower-case English with hyphens, stable for scripts
    std::string_view name; // the player's name for it, in Portuguese
    int weight;            // its share of a puzzle's score
    bool needsUniqueness;  // sound only on a puzzle with one solution
};

// Every technique, easiest first: the order nextStep tries them in.
std::span<const TechniqueInfo> techniques();
const TechniqueInfo& infoOf(Technique technique);
std::optional<Technique> techniqueOfId(std::string_view id);

struct CellDigit {
    std::uint8_t cell = 0;
    std::uint8_t digit = 0;
    friend bool operator==(const CellDigit&, const CellDigit&) = default;
};

// One link of a chain: the candidate and whether the chain makes it true.
struct ChainNode {
    CellDigit candidate;
    bool on = false;
};

struct Step {
    Technique technique = Technique::NakedSingle;
    std::vector<std::uint8_t> cells;   // the pattern's cells
    std::vector<CellDigit> pattern;    // the pattern's candidates
    std::vector<CellDigit> placements; // digits the step places
    std::vector<CellDigit> removals;   // candidates the step removes
    std::vector<std::uint8_t> units;   // units the pattern lives in
    std::vector<std::uint8_t> digits;  // the digits the pattern is about
    std::vector<ChainNode> chain;      // chains and the forcing chain, in order
    // The forcing chain's contradiction: a cell left with no candidate, or a
    // unit left with no place for a digit; -1 when there is none.
    int deadCell = -1;
    int deadUnit = -1;
    int deadDigit = 0;
};

// The candidates every empty cell keeps from the digits placed around it.
Candidates candidatesOf(const Board& board);

// The easiest step on the board, or none when no technique applies: a board
// already full, one that breaks the rules (a digit twice in a unit, an empty
// cell without a candidate), or one without a single solution where the
// forcing chain finds no contradiction. Candidates that a placed digit in
// the same unit rules out count as gone. Uniqueness techniques are used only
// when the caller knows the puzzle has one solution; then a forcing chain
// may also count the board's solutions, to choose which candidate to disprove.
std::optional<Step> nextStep(const Board& board, const Candidates& candidates,
                             bool knownUniqueSolution);

// Only the technique asked for, as nextStep would find it; for tests and
// examples.
std::optional<Step> findStep(Technique technique, const Board& board, const Candidates& candidates);

// Places the step's digits (each taken out of its peers' candidates) and
// removes its candidates. Without the board, a placed digit stays as its
// cell's one candidate.
void apply(const Step& step, Board& board, Candidates& candidates);
void apply(const Step& step, Candidates& candidates);

// The game's own name for a cell on screen: "C: 4 - L: 2" (column, row, from 1).
std::string cellName(int cell);
// "linha 3", "coluna 4", "quadrado 5".
std::string unitName(int unit);
// The Sudoku world's short form, used by the command-line tool: "r4c2".
std::string cellCode(int cell);
// One sentence for the status bar, in Portuguese.
std::string describe(const Step& step);

enum class Verdict { Solved, NoSolution, ManySolutions, Stuck };

struct Explanation {
    Verdict verdict = Verdict::Stuck;
    std::vector<Step> steps;
    Technique hardest = Technique::NakedSingle;
    // The sum of the steps' weights (see techniques()): every step counts
    // once, so a puzzle scores by how much it asks and how hard that is.
    int score = 0;
};

// Counts the puzzle's solutions, then applies the easiest step until the
// board is full. A puzzle without one solution is not explained.
Explanation explain(const Board& puzzle);

} // namespace malvor::technique
