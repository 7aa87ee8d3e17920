#pragma once

#include "engine/Technique.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Challenges: puzzles made to need the techniques beyond the singles. Apart
// from the four levels' generator, with a random stream of their own, so the
// levels' puzzles for a given seed stay what they were.
namespace malvor::challenge {

using technique::Board;
using technique::Technique;

enum class Tier : std::uint8_t { Pairs, FishAndWings, ColoursAndRectangles, Chains };
inline constexpr int TierCount = 4;

struct TierInfo {
    Tier tier;
    std::string_view id;   // lower-case English with hyphens, for scripts
    std::string_view name; // the player's name for it
    Technique easiest;     // the tier's techniques, a run of the engine's order
    Technique hardest;
};

std::span<const TierInfo> tiers();
const TierInfo& infoOf(Tier tier);
std::optional<Tier> tierOfId(std::string_view id);
// The tier a technique belongs to; none for the singles.
std::optional<Tier> tierOf(Technique technique);

// What the puzzle's easiest full solution must ask: at least one step from
// easiest..hardest, and none harder than hardest.
struct Target {
    Technique easiest = Technique::LockedPointing;
    Technique hardest = Technique::HiddenQuad;
};
Target targetOf(Tier tier);
Target targetOf(Technique technique);

struct Challenge {
    Board puzzle{};
    Board solution{};
    technique::Explanation explanation;
};

// A puzzle with one solution, givens symmetric about the centre, whose
// explanation meets the target. The same seed gives the same puzzle. None
// once `cancel` is set; `tries`, when given, counts the full grids tried.
std::optional<Challenge> generate(const Target& target, std::uint64_t seed,
                                  const std::atomic<bool>& cancel,
                                  std::atomic<int>* tries = nullptr);

} // namespace malvor::challenge
