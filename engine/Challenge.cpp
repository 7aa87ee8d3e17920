#include "engine/Challenge.h"

#include "engine/SuGrid.h"
#include "engine/TechniqueSteps.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace malvor::challenge {

namespace {

using technique::Candidates;
using technique::Step;

constexpr std::array<TierInfo, TierCount> Tiers{{
    {Tier::Pairs, "pairs", "Pares e intersecções", Technique::LockedPointing,
     Technique::HiddenQuad},
    {Tier::FishAndWings, "fish-and-wings", "Peixes e asas", Technique::XWing, Technique::WWing},
    {Tier::ColoursAndRectangles, "colours-and-rectangles", "Cores e retângulos",
     Technique::SimpleColouring, Technique::BugPlusOne},
    {Tier::Chains, "chains", "Cadeias", Technique::XChain, Technique::ForcingChain},
}};

// As the explanation's own count: enough for any puzzle that has solutions.
constexpr int CountingBudget = 200000;

// xoshiro256** through splitmix64, a stream of the challenges' own.
class Stream {
public:
    explicit Stream(std::uint64_t seed) {
        for (std::uint64_t& word : s_) {
            std::uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    template <typename T, std::size_t N> void shuffle(std::array<T, N>& items, std::size_t size) {
        for (std::size_t k = size; k > 1; --k)
            std::swap(items[k - 1], items[static_cast<std::size_t>(below(static_cast<int>(k)))]);
    }

private:
    std::uint64_t next() {
        const std::uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = std::rotl(s_[3], 45);
        return result;
    }
    std::uint64_t s_[4];
};

int boxOf(int i) {
    return i / 27 * 3 + i % 9 / 3;
}

// A full grid by a search that tries the digits in random order, the most
// constrained cell first; from an empty board it seldom has to go back.
bool fill(Board& grid, std::array<unsigned, 27>& used, Stream& stream) {
    int best = -1;
    unsigned bestFree = 0;
    int bestCount = 10;
    for (int i = 0; i < 81; ++i) {
        if (grid[i] != 0)
            continue;
        const unsigned free = ~(used[i / 9] | used[9 + i % 9] | used[18 + boxOf(i)]) & 0x3FEu;
        const int n = std::popcount(free);
        if (n < bestCount) {
            best = i;
            bestFree = free;
            bestCount = n;
            if (n <= 1)
                break;
        }
    }
    if (best < 0)
        return true;
    std::array<int, 9> digits{};
    std::size_t n = 0;
    for (int d = 1; d <= 9; ++d)
        if (bestFree & (1u << d))
            digits[n++] = d;
    stream.shuffle(digits, n);
    for (std::size_t k = 0; k < n; ++k) {
        const unsigned bit = 1u << digits[k];
        grid[best] = static_cast<std::uint8_t>(digits[k]);
        used[best / 9] |= bit;
        used[9 + best % 9] |= bit;
        used[18 + boxOf(best)] |= bit;
        if (fill(grid, used, stream))
            return true;
        used[best / 9] &= ~bit;
        used[9 + best % 9] &= ~bit;
        used[18 + boxOf(best)] &= ~bit;
    }
    grid[best] = 0;
    return false;
}

bool unique(const Board& board) {
    TGridData::CellArray cells{};
    for (int i = 0; i < 81; ++i)
        cells[i % 9][i / 9] = board[i];
    std::uint8_t first[81] = {};
    return TGridData::CountSolutions(cells, first, CountingBudget) == 1;
}

enum class Rating { TooHard, TooEasy, Meets };

// The explanation's own walk, with no technique past the target's hardest:
// the easiest step found is the one the full explanation would take.
Rating rate(const Board& puzzle, const Target& target) {
    Board board = puzzle;
    Candidates candidates = technique::candidatesOf(board);
    bool used = false;
    while (std::find(board.begin(), board.end(), 0) != board.end()) {
        std::optional<Step> step =
            target.hardest == Technique::ForcingChain
                ? technique::nextStep(board, candidates, true)
                : technique::patternStep(board, candidates, true, target.hardest);
        if (!step)
            return Rating::TooHard;
        used = used || step->technique >= target.easiest;
        technique::apply(*step, board, candidates);
    }
    return used ? Rating::Meets : Rating::TooEasy;
}

bool meets(const technique::Explanation& explanation, const Target& target) {
    return explanation.verdict == technique::Verdict::Solved &&
           explanation.hardest >= target.easiest && explanation.hardest <= target.hardest;
}

// Empties the grid's cells in symmetric pairs, in random order, keeping one
// solution and nothing past the target. The last board that met the target
// on the way stands in when the end misses it.
std::optional<Board> dig(const Board& full, const Target& target, Stream& stream,
                         const std::atomic<bool>& cancel) {
    std::array<int, 41> pairs{};
    for (int i = 0; i < 41; ++i)
        pairs[static_cast<std::size_t>(i)] = i;
    stream.shuffle(pairs, pairs.size());
    // Chains stand past every other technique: only the finished board is
    // worth the full walk.
    const bool rateEach = target.hardest != Technique::ForcingChain;
    Board board = full;
    std::optional<Board> met;
    for (const int i : pairs) {
        if (cancel.load(std::memory_order_relaxed))
            return std::nullopt;
        const int j = 80 - i;
        board[i] = 0;
        board[j] = 0;
        bool keep = unique(board);
        if (keep && rateEach) {
            const Rating rating = rate(board, target);
            keep = rating != Rating::TooHard;
            if (rating == Rating::Meets)
                met = board;
        }
        if (!keep) {
            board[i] = full[i];
            board[j] = full[j];
        }
    }
    if (!rateEach)
        return board;
    return met;
}

} // namespace

std::span<const TierInfo> tiers() {
    return Tiers;
}

const TierInfo& infoOf(Tier tier) {
    return Tiers[static_cast<std::size_t>(tier)];
}

std::optional<Tier> tierOfId(std::string_view id) {
    for (const TierInfo& info : Tiers)
        if (info.id == id)
            return info.tier;
    return std::nullopt;
}

std::optional<Tier> tierOf(Technique technique) {
    for (const TierInfo& info : Tiers)
        if (technique >= info.easiest && technique <= info.hardest)
            return info.tier;
    return std::nullopt;
}

Target targetOf(Tier tier) {
    const TierInfo& info = infoOf(tier);
    return {info.easiest, info.hardest};
}

Target targetOf(Technique technique) {
    return {technique, technique};
}

std::optional<Challenge> generate(const Target& target, std::uint64_t seed,
                                  const std::atomic<bool>& cancel, std::atomic<int>* tries) {
    // Each target its own sequence, so one seed does not start every tier alike.
    Stream stream(seed ^ (std::uint64_t(target.easiest) << 56) ^
                  (std::uint64_t(target.hardest) << 48));
    while (!cancel.load(std::memory_order_relaxed)) {
        if (tries)
            tries->fetch_add(1, std::memory_order_relaxed);
        Challenge made;
        std::array<unsigned, 27> used{};
        fill(made.solution, used, stream);
        const std::optional<Board> puzzle = dig(made.solution, target, stream, cancel);
        if (!puzzle)
            continue;
        made.puzzle = *puzzle;
        made.explanation = technique::explain(made.puzzle);
        if (meets(made.explanation, target))
            return made;
    }
    return std::nullopt;
}

} // namespace malvor::challenge
