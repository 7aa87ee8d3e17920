#include "engine/MemoryBoard.h"
#include "engine/PuzzleLine.h"
#include "engine/Random.h"
#include "engine/SuGrid.h"
#include "tools/CliCommand.h"

#include <limits>
#include <ostream>

namespace malvor::cli {
namespace {

int runGenerate(std::span<const std::string> args, std::istream&, std::ostream& out,
                std::ostream& err) {
    long long level = 2;
    long long count = 1;
    long long seed = 0;
    bool seeded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option != "--level" && option != "--count" && option != "--seed") {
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
        } else if (option == "--count") {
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
    return out ? ExitOk : ExitFailed;
}

} // namespace

CliCommand generateCommand() {
    return {"generate", "generate [--level 0-3] [--count N] [--seed S]",
            "generate: prints N new puzzles (default 1), one a line, made as the game's\n"
            "  Generate command makes them: every one has a single solution that naked and\n"
            "  hidden singles reach. --level 0 \"Muito Fácil\", 1 \"Fácil\", 2 \"Médio\"\n"
            "  (default), 3 \"Difícil\". --seed S repeats a sequence; without it the clock\n"
            "  seeds the generator.\n",
            runGenerate};
}

} // namespace malvor::cli
