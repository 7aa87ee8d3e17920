// The last rung: take a candidate as true and follow what it forces until
// the board contradicts itself. Each trial works on its own copy of the board.
#include "engine/TechniqueSteps.h"

#include <algorithm>

namespace malvor::technique {

namespace {

using namespace shape;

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

    // A cell with no candidate or a unit with no place for a missing digit.
    bool contradicted() {
        for (int i = 0; i < 81; ++i)
            if (board[i] == 0 && cand[i] == 0) {
                deadCell = i;
                return true;
            }
        for (int u = 0; u < 27; ++u) {
            unsigned placed = 0, open = 0;
            for (const int i : UnitCells[u]) {
                placed |= board[i] != 0 ? bit(board[i]) : 0u;
                open |= cand[i];
            }
            if (const unsigned missing = 0x1FF & ~placed & ~open; missing != 0) {
                deadUnit = u;
                deadDigit = firstDigit(missing);
                return true;
            }
        }
        return false;
    }

    // One single, placed; false when none is left.
    bool single() {
        for (int i = 0; i < 81; ++i)
            if (board[i] == 0 && count(cand[i]) == 1) {
                place(i, firstDigit(cand[i]));
                return true;
            }
        for (int u = 0; u < 27; ++u) {
            unsigned once = 0, twice = 0;
            for (const int i : UnitCells[u]) {
                twice |= once & cand[i];
                once |= cand[i];
            }
            if (const unsigned alone = once & ~twice; alone != 0) {
                const int d = firstDigit(alone);
                for (const int i : UnitCells[u])
                    if (cand[i] & bit(d)) {
                        place(i, d);
                        return true;
                    }
            }
        }
        return false;
    }

    // Follows the assumption until a contradiction (true), a stall or
    // `longest` placements (false). Past the singles, a deeper trial also
    // uses the patterns and, deeper still, forcing chains of its own.
    bool run(std::size_t longest, int level, bool unique) {
        while (true) {
            if (contradicted())
                return true;
            if (chain.size() > longest)
                return false;
            if (single())
                continue;
            if (level == 0)
                return false;
            std::optional<Step> step = patternStep(board, cand, unique, Technique::Aic);
            if (!step && level > 1)
                step = deeperChain(level - 1, unique);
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

std::optional<Step> contradiction(const Board& board, const Candidates& cand, int level,
                                  bool unique) {
    // At the first level, the shortest chain of all; deeper, the first found.
    std::optional<Trial> best;
    CellDigit assumed{};
    for (const CellDigit& c : trialOrder(board, cand)) {
        Trial trial;
        trial.board = board;
        trial.cand = cand;
        trial.place(c.cell, c.digit);
        const std::size_t longest = best ? best->chain.size() - 1 : SIZE_MAX;
        if (!trial.run(longest, level, unique))
            continue;
        best = std::move(trial);
        assumed = c;
        if (level > 0)
            break;
    }
    if (!best)
        return std::nullopt;
    Step step;
    step.technique = Technique::ForcingChain;
    step.removals = {assumed};
    step.chain = std::move(best->chain);
    for (const ChainNode& n : step.chain)
        if (std::find(step.cells.begin(), step.cells.end(), n.candidate.cell) == step.cells.end())
            step.cells.push_back(n.candidate.cell);
    step.pattern = {assumed};
    step.digits = {assumed.digit};
    step.deadCell = best->deadCell;
    step.deadUnit = best->deadUnit;
    step.deadDigit = best->deadDigit;
    if (step.deadCell >= 0 &&
        std::find(step.cells.begin(), step.cells.end(), step.deadCell) == step.cells.end())
        step.cells.push_back(static_cast<std::uint8_t>(step.deadCell));
    if (step.deadUnit >= 0)
        step.units = {static_cast<std::uint8_t>(step.deadUnit)};
    return step;
}

std::optional<Step> Trial::deeperChain(int level, bool unique) const {
    return contradiction(board, cand, level, unique);
}

} // namespace

// A deeper level is tried only when the one before finds nothing: singles
// alone, then the patterns as well, then chains within chains.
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
    for (int level = 0; level <= 2; ++level)
        if (auto step = contradiction(board, cand, level, knownUniqueSolution))
            return step;
    return std::nullopt;
}

} // namespace malvor::technique
