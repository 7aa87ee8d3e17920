// Challenges judged from outside: one solution by the tests' own solver, every
// step of the engine's explanation true to that solution, and the tier's
// techniques asked for with nothing harder.
#include "engine/Challenge.h"

#include "engine/Random.h"
#include "tests/support/BruteSolver.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>

namespace malvor {
namespace {

using namespace challenge;
using technique::Explanation;
using test::BruteSolver;
using test::lineOf;

// The sanitizers slow the engine many times over; under them fewer puzzles.
#if defined(__SANITIZE_ADDRESS__)
constexpr int Slowdown = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int Slowdown = 4;
#else
constexpr int Slowdown = 1;
#endif
#else
constexpr int Slowdown = 1;
#endif

// MALVOR_CHALLENGE_COUNT asks for a longer run by hand.
int countOr(int usual) {
    if (const char* asked = std::getenv("MALVOR_CHALLENGE_COUNT"))
        return std::atoi(asked);
    return std::max(1, usual / Slowdown);
}

// Every placement is the solution's digit and no removal takes it away.
void expectStepsTrue(const Explanation& explanation, const BruteSolver::Grid& solution) {
    for (const technique::Step& step : explanation.steps) {
        for (const technique::CellDigit& p : step.placements)
            EXPECT_EQ(p.digit, solution[p.cell]) << technique::describe(step);
        for (const technique::CellDigit& r : step.removals)
            EXPECT_NE(r.digit, solution[r.cell]) << technique::describe(step);
    }
}

// One solution, the made solution, givens taken from it and symmetric about
// the centre; the explanation reaches the target and goes no further.
void expectChallenge(const Challenge& made, const Target& target) {
    const std::string line = lineOf(made.puzzle);
    BruteSolver::Grid solution{};
    ASSERT_EQ(BruteSolver::count(made.puzzle, solution), 1) << line;
    EXPECT_EQ(solution, made.solution) << line;
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(made.puzzle[i] == 0, made.puzzle[80 - i] == 0) << line << " cell " << i;
        if (made.puzzle[i] != 0) {
            EXPECT_EQ(made.puzzle[i], solution[i]) << line;
        }
    }
    const Explanation explanation = technique::explain(made.puzzle);
    ASSERT_EQ(explanation.verdict, technique::Verdict::Solved) << line;
    bool reached = false;
    for (const technique::Step& step : explanation.steps) {
        EXPECT_LE(int(step.technique), int(target.hardest))
            << line << ": " << technique::infoOf(step.technique).id;
        reached = reached || step.technique >= target.easiest;
    }
    EXPECT_TRUE(reached) << line << " never needs " << technique::infoOf(target.easiest).id;
    expectStepsTrue(explanation, solution);
    // A full board by the steps: the explanation ends solved for real.
    Board board = made.puzzle;
    for (const technique::Step& step : explanation.steps)
        for (const technique::CellDigit& p : step.placements)
            board[p.cell] = p.digit;
    EXPECT_EQ(board, made.solution) << line;
}

struct TierCase {
    Tier tier;
    int count;
};

class ChallengeTierTest : public ::testing::TestWithParam<TierCase> {};

TEST_P(ChallengeTierTest, EveryChallengeHasOneSolutionAndNeedsTheTierAndNoMore) {
    const TierCase& c = GetParam();
    const Target target = targetOf(c.tier);
    const std::atomic<bool> cancel{false};
    std::set<Board> seen;
    std::set<std::string> patterns;
    const int count = countOr(c.count);
    for (int n = 0; n < count; ++n) {
        const std::optional<Challenge> made =
            generate(target, 1000 + static_cast<std::uint64_t>(n), cancel);
        ASSERT_TRUE(made.has_value());
        expectChallenge(*made, target);
        seen.insert(made->puzzle);
        std::string pattern = lineOf(made->puzzle);
        for (char& ch : pattern)
            ch = ch == '.' ? '.' : 'x';
        patterns.insert(pattern);
    }
    EXPECT_EQ(int(seen.size()), count) << "each seed its own puzzle";
    EXPECT_GT(int(patterns.size()), count / 2) << "givens in varied patterns";
}

INSTANTIATE_TEST_SUITE_P(Tiers, ChallengeTierTest,
                         ::testing::Values(TierCase{Tier::Pairs, 40},
                                           TierCase{Tier::FishAndWings, 40},
                                           TierCase{Tier::ColoursAndRectangles, 16},
                                           TierCase{Tier::Chains, 40}),
                         [](const auto& info) {
                             std::string name(infoOf(info.param.tier).id);
                             std::erase(name, '-');
                             return name;
                         });

TEST(ChallengeTest, OneTechniqueIsTheHardestStep) {
    const std::atomic<bool> cancel{false};
    for (const char* id :
         {"hidden-pair", "x-wing", "skyscraper", "xy-wing", "unique-rectangle-type-1"}) {
        const technique::Technique t = *technique::techniqueOfId(id);
        for (std::uint64_t seed = 1; seed <= (Slowdown > 1 ? 1u : 2u); ++seed) {
            const std::optional<Challenge> made = generate(targetOf(t), seed, cancel);
            ASSERT_TRUE(made.has_value()) << id;
            expectChallenge(*made, targetOf(t));
            EXPECT_EQ(int(made->explanation.hardest), int(t)) << id;
        }
    }
}

TEST(ChallengeTest, TheSameSeedGivesTheSamePuzzle) {
    const std::atomic<bool> cancel{false};
    const Target target = targetOf(Tier::FishAndWings);
    EXPECT_EQ(generate(target, 5, cancel)->puzzle, generate(target, 5, cancel)->puzzle);
    EXPECT_NE(generate(target, 5, cancel)->puzzle, generate(target, 6, cancel)->puzzle);
    EXPECT_NE(generate(targetOf(Tier::Pairs), 5, cancel)->puzzle,
              generate(target, 5, cancel)->puzzle);
}

// The four levels draw from the program's stream: a challenge between two
// draws leaves the sequence as it was.
TEST(ChallengeTest, LeavesTheLevelsStreamAlone) {
    random::seed(42);
    const int first = random::below(1000000);
    const int expected = random::below(1000000);
    random::seed(42);
    EXPECT_EQ(random::below(1000000), first);
    const std::atomic<bool> cancel{false};
    ASSERT_TRUE(generate(targetOf(Tier::Pairs), 9, cancel).has_value());
    EXPECT_EQ(random::below(1000000), expected);
}

TEST(ChallengeTest, ClassifiesTechniquesAndIds) {
    EXPECT_FALSE(tierOf(technique::Technique::HiddenSingle).has_value());
    EXPECT_EQ(tierOf(technique::Technique::LockedClaiming), Tier::Pairs);
    EXPECT_EQ(tierOf(technique::Technique::FinnedJellyfish), Tier::FishAndWings);
    EXPECT_EQ(tierOf(technique::Technique::BugPlusOne), Tier::ColoursAndRectangles);
    EXPECT_EQ(tierOf(technique::Technique::ForcingChain), Tier::Chains);
    for (const TierInfo& info : tiers())
        EXPECT_EQ(tierOfId(info.id), info.tier);
    EXPECT_FALSE(tierOfId("Pairs").has_value());
}

TEST(ChallengeTest, ASetFlagStopsIt) {
    const std::atomic<bool> stopped{true};
    EXPECT_FALSE(generate(targetOf(Tier::Chains), 1, stopped).has_value());

    // A hidden quad as the hardest step is rare: the search is still going
    // when the flag is set from another thread.
    std::atomic<bool> cancel{false};
    std::atomic<int> tries{0};
    std::thread stopper([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (tries.load() < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        cancel = true;
    });
    const auto made = generate(targetOf(technique::Technique::HiddenQuad), 1, cancel, &tries);
    stopper.join();
    EXPECT_FALSE(made.has_value());
    EXPECT_GE(tries.load(), 3);
}

} // namespace
} // namespace malvor
