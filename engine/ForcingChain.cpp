// The last rung: take a candidate as true and follow what it forces until
// the board contradicts itself. Each trial works on its own copy of the board.
#include "engine/SuGrid.h"
#include "engine/TechniqueSteps.h"

#include <algorithm>

namespace malvor::technique {

namespace {

using namespace shape;

// As the hint's own count: enough for any board that has a solution.
constexpr int CountingBudget = 200000;

// What a trial may use past the singles, level by level: the hardest
// pattern, and the level of the forcing chains within it (-1 for none).
struct Level {
    Technique patterns;
    int nested;
};
constexpr Level Levels[] = {
    {Technique::NakedSingle, -1},
    {Technique::Aic, -1},
    {Technique::Aic, 0},
};
constexpr int Deepest = int(std::size(Levels)) - 1;

struct Trial {
    Board board{};
    Candidates cand{};
    std::vector<ChainNode> chain;
    int deadCell = -1;
    int deadUnit = -1;
    int deadDigit = 0;

    void place(int cell, int d) {
        board[cell] = static_cast<std::uint8_t>(d);
        cand[cell] = 0;
        forEach(Peers[cell],
                [&](int j) { cand[j] = static_cast<std::uint16_t>(cand[j] & ~bit(d)); });
        chain.push_back({{static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(d)}, true});
    }

    enum class Scan { Contradiction, Placed, Stalled };

    // One pass over the board: a cell with no candidate or a unit with no
    // place for a missing digit ends the trial; else the first naked single,
    // or the first hidden one, is placed.
    Scan next() {
        int naked = -1;
        for (int i = 0; i < 81; ++i)
            if (board[i] == 0) {
                if (cand[i] == 0) {
                    deadCell = i;
                    return Scan::Contradiction;
                }
                if (naked < 0 && count(cand[i]) == 1)
                    naked = i;
            }
        int hiddenCell = -1, hiddenDigit = 0;
        for (int u = 0; u < 27; ++u) {
            unsigned placed = 0, once = 0, twice = 0;
            for (const int i : UnitCells[u]) {
                placed |= board[i] != 0 ? bit(board[i]) : 0u;
                twice |= once & cand[i];
                once |= cand[i];
            }
            if (const unsigned missing = 0x1FF & ~placed & ~once; missing != 0) {
                deadUnit = u;
                deadDigit = firstDigit(missing);
                return Scan::Contradiction;
            }
            if (const unsigned alone = once & ~twice; alone != 0 && hiddenCell < 0) {
                hiddenDigit = firstDigit(alone);
                for (const int i : UnitCells[u])
                    if (hiddenCell < 0 && (cand[i] & bit(hiddenDigit)))
                        hiddenCell = i;
            }
        }
        if (naked >= 0)
            place(naked, firstDigit(cand[naked]));
        else if (hiddenCell >= 0)
            place(hiddenCell, hiddenDigit);
        else
            return Scan::Stalled;
        return Scan::Placed;
    }

    // Follows the assumption until a contradiction (true), a stall or
    // `longest` placements (false). Past the singles, a deeper trial also
    // uses the patterns of its level.
    bool run(std::size_t longest, int level, bool unique) {
        while (true) {
            const Scan scan = next();
            if (scan == Scan::Contradiction)
                return true;
            if (chain.size() > longest)
                return false;
            if (scan == Scan::Placed)
                continue;
            if (level == 0)
                return false;
            std::optional<Step> step =
                patternStep(board, cand, unique, Levels[std::size_t(level)].patterns, true);
            if (!step && Levels[std::size_t(level)].nested >= 0)
                step = deeperChain(Levels[std::size_t(level)].nested, unique);
            if (!step)
                return false;
            apply(*step, board, cand);
            for (const CellDigit& p : step->placements)
                chain.push_back({p, true});
        }
    }

    std::optional<Step> deeperChain(int level, bool unique) const;
};

// Bivalue cells first: their trials are the shortest to tell.
std::vector<CellDigit> trialOrder(const Board& board, const Candidates& cand) {
    std::vector<CellDigit> order;
    for (int n = 2; n <= 9; ++n)
        for (int i = 0; i < 81; ++i)
            if (board[i] == 0 && count(cand[i]) == n)
                for (unsigned m = cand[i]; m != 0; m &= m - 1)
                    order.push_back(
                        {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(firstDigit(m))});
    return order;
}

Trial trialOf(const Board& board, const Candidates& cand, CellDigit assumed) {
    Trial trial;
    trial.board = board;
    trial.cand = cand;
    trial.place(assumed.cell, assumed.digit);
    return trial;
}

Step contradictionStep(const Trial& trial, CellDigit assumed) {
    Step step;
    step.technique = Technique::ForcingChain;
    step.removals = {assumed};
    step.chain = trial.chain;
    for (const ChainNode& n : step.chain)
        if (std::find(step.cells.begin(), step.cells.end(), n.candidate.cell) == step.cells.end())
            step.cells.push_back(n.candidate.cell);
    step.pattern = {assumed};
    step.digits = {assumed.digit};
    step.deadCell = trial.deadCell;
    step.deadUnit = trial.deadUnit;
    step.deadDigit = trial.deadDigit;
    if (step.deadCell >= 0 &&
        std::find(step.cells.begin(), step.cells.end(), step.deadCell) == step.cells.end())
        step.cells.push_back(static_cast<std::uint8_t>(step.deadCell));
    if (step.deadUnit >= 0)
        step.units = {static_cast<std::uint8_t>(step.deadUnit)};
    return step;
}

// Singles only: the shortest contradiction of all.
std::optional<Step> singlesForcing(const Board& board, const Candidates& cand) {
    std::optional<Trial> best;
    CellDigit assumed{};
    for (const CellDigit& c : trialOrder(board, cand)) {
        Trial trial = trialOf(board, cand, c);
        // Once a contradiction is known, a longer one need not be followed.
        if (trial.run(best ? best->chain.size() - 1 : SIZE_MAX, 0, false)) {
            best = std::move(trial);
            assumed = c;
        }
    }
    if (best)
        return contradictionStep(*best, assumed);
    return std::nullopt;
}

// Deeper: the first contradiction found. When the board's solution is
// known, only candidates it lacks are tried, since a true one would be
// followed through the whole puzzle for nothing. The solution chooses what
// to disprove; the proof stands on its own.
std::optional<Step> contradiction(const Board& board, const Candidates& cand, int level,
                                  bool unique, const Board* solution = nullptr) {
    if (level == 0)
        return singlesForcing(board, cand);
    for (const CellDigit& c : trialOrder(board, cand)) {
        if (solution && (*solution)[c.cell] == c.digit)
            continue;
        Trial trial = trialOf(board, cand, c);
        if (trial.run(SIZE_MAX, level, unique))
            return contradictionStep(trial, c);
    }
    return std::nullopt;
}

std::optional<Step> Trial::deeperChain(int level, bool unique) const {
    return contradiction(board, cand, level, unique);
}

} // namespace

// A deeper level is tried only when the one before finds nothing: singles
// alone, then every pattern, then forcing chains within the trial too.
std::optional<Step> forcingChain(const Board& board, const Candidates& candidates,
                                 bool knownUniqueSolution) {
    Candidates cand = candidates;
    for (int i = 0; i < 81; ++i) {
        if (board[i] != 0) {
            cand[i] = 0;
            continue;
        }
        forEach(Peers[i], [&](int j) {
            if (board[j] != 0)
                cand[i] = static_cast<std::uint16_t>(cand[i] & ~bit(board[j]));
        });
        if (cand[i] == 0)
            return std::nullopt;
    }
    if (auto step = singlesForcing(board, cand))
        return step;
    std::optional<Board> solution;
    if (knownUniqueSolution) {
        TGridData::CellArray cells{};
        for (int i = 0; i < 81; ++i)
            cells[colOf(i)][rowOf(i)] = board[i];
        std::uint8_t first[81] = {};
        if (TGridData::CountSolutions(cells, first, CountingBudget) == 1) {
            solution.emplace();
            for (int i = 0; i < 81; ++i)
                (*solution)[i] = first[colOf(i) * 9 + rowOf(i)];
        }
    }
    for (int level = 1; level <= Deepest; ++level)
        if (auto step = contradiction(board, cand, level, knownUniqueSolution,
                                      solution ? &*solution : nullptr))
            return step;
    return std::nullopt;
}

} // namespace malvor::technique
