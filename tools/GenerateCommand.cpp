/*
 * Parses generate's options, then prints puzzles as 81-cell lines, one per line, until the count
 * is reached or output fails. A --tier or --technique builds a challenge target and hands the run
 * to printChallenges, which gives every puzzle a seed of its own. Otherwise the shared generator
 * is seeded from --seed or the clock, and each puzzle comes from Build on a TGridData record at
 * the chosen level. The exit status is usage for bad arguments, failure when output breaks, and
 * success otherwise.
 */
#include "engine/Challenge.h"
#include "engine/MemoryBoard.h"
#include "engine/PuzzleLine.h"
#include "engine/Random.h"
#include "engine/SuGrid.h"
#include "tools/CliCommand.h"

#include <chrono>
#include <limits>
#include <ostream>

namespace malvor::cli {
namespace {

// Challenges draw from a stream of their own, each puzzle from its own seed;
// --count stays below 2^20, so two runs' seeds meet only for seeds 2^44 apart.
int printChallenges(const challenge::Target& target, long long count, std::optional<long long> seed,
                    std::ostream& out) {
    // Without --seed, the start mixes both clocks with XOR. Puzzle n then gets first·2^20 + n:
    // with seed 5, the fourth puzzle (n = 3) gets 5·1048576 + 3 = 5242883.
    const std::uint64_t first =
        seed ? static_cast<std::uint64_t>(*seed)
             : static_cast<std::uint64_t>(
                   std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   static_cast<std::uint64_t>(
                       std::chrono::system_clock::now().time_since_epoch().count());
    // Declared const and false, so the flag handed to generate stays false for the whole run.
    const std::atomic<bool> never{false};
    PuzzleLine::Digits digits{};
    for (long long n = 0; n < count && out; ++n) {
        const auto made =
            challenge::generate(target, (first << 20) + static_cast<std::uint64_t>(n), never);
        for (int i = 0; i < PuzzleLine::Cells; ++i)
            digits[i] = made->puzzle[i];
        out << PuzzleLine::write(digits) << '\n';
    }
    return out ? ExitOk : ExitFailed;
}

int runGenerate(std::span<const std::string> args, std::istream&, std::ostream& out,
                std::ostream& err) {
    // Defaults are level 2 and one puzzle; seeded tells a given seed 0 apart from no seed.
    long long level = 2;
    long long count = 1;
    long long seed = 0;
    bool seeded = false;
    // A level, a tier or a technique: one kind of puzzle a run.
    int kinds = 0;
    std::optional<challenge::Target> target;
    // Every option takes its value from the next argument, so a trailing option is a usage error;
    // a bad value stops the run before the exclusion check below.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option != "--level" && option != "--count" && option != "--seed" &&
            option != "--tier" && option != "--technique") {
            reportError(err, "generate", "unknown argument '" + option + "'");
            return ExitUsage;
        }
        if (i + 1 == args.size()) {
            reportError(err, "generate", option + " needs a value");
            return ExitUsage;
        }
        const std::string& value = args[++i];
        bool ok;
        if (option == "--level") {
            ok = parseNumber(value, 0, 3, level);
            // Each occurrence counts, so repeating --level, or giving --tier twice, also exceeds
            // one kind and fails below.
            ++kinds;
        } else if (option == "--tier") {
            const auto tier = challenge::tierOfId(value);
            ok = tier.has_value();
            if (ok)
                target = challenge::targetOf(*tier);
            ++kinds;
        } else if (option == "--technique") {
            const auto technique = technique::techniqueOfId(value);
            ok = technique.has_value();
            if (ok)
                target = challenge::targetOf(*technique);
            ++kinds;
        } else if (option == "--count") {
            // The cap of 1000000 stays below 2^20 = 1048576, so n never reaches the shifted seed
            // bits in printChallenges.
            ok = parseNumber(value, 1, 1000000, count);
        } else {
            ok = parseNumber(value, 0, std::numeric_limits<long long>::max(), seed);
            seeded = true;
        }
        if (!ok) {
            reportError(err, "generate", "bad value '" + value + "' for " + option);
            return ExitUsage;
        }
    }

    if (kinds > 1) {
        reportError(err, "generate", "--level, --tier and --technique exclude each other");
        return ExitUsage;
    }
    // A challenge target takes its own path and returns here; the shared generator below is seeded
    // only for levels.
    if (target)
        return printChallenges(*target, count,
                               seeded ? std::optional<long long>(seed) : std::nullopt, out);

    if (seeded)
        random::seed(static_cast<std::uint64_t>(seed));
    else
        random::seedFromClock();

    std::int32_t counter = 0;
    TGridData record(2, counter, 20);
    PuzzleLine::Digits digits{};
    // Stops at the first output that fails: the rest could not be seen either.
    for (long long n = 0; n < count && out; ++n) {
        record.Build(RemovalAttempts(static_cast<int>(level)));
        for (int i = 0; i < PuzzleLine::Cells; ++i)
            digits[i] = static_cast<std::uint8_t>(record.Cells[i % 9][i / 9]);
        out << PuzzleLine::write(digits) << '\n';
    }
    // Reports failure when the stream broke, even if some puzzles were already printed.
    return out ? ExitOk : ExitFailed;
}

} // namespace

// Bundles the command's name, usage line, help text and handler.
CliCommand generateCommand() {
    return {"generate",
            "generate [--level 0-3] [--tier NAME] [--technique ID] [--count N] [--seed S]",
            "generate: prints N new puzzles (default 1), one a line, made as the game's\n"
            "  Generate command makes them: every one has a single solution that naked and\n"
            "  hidden singles reach. --level 0 \"Muito Fácil\", 1 \"Fácil\", 2 \"Médio\"\n"
            "  (default), 3 \"Difícil\". --seed S repeats a sequence; without it the clock\n"
            "  seeds the generator.\n"
            "  --tier NAME makes challenges instead: puzzles with one solution whose\n"
            "  easiest solution (see explain) needs a technique of the tier and none\n"
            "  harder: pairs \"Pares e intersecções\", fish-and-wings \"Peixes e asas\",\n"
            "  colours-and-rectangles \"Cores e retângulos\", chains \"Cadeias\".\n"
            "  --technique ID: challenges whose hardest step is that technique (ids as\n"
            "  explain prints them). Rare techniques may take long to find.\n",
            runGenerate};
}

} // namespace malvor::cli
