/*
 * Fills and applies the batch options: options() returns parsers that write into this object, and
 * check() then refuses a missing --out or both --level and --random. After that, seedGenerator()
 * seeds the shared random source from --seed or from the clock.
 */
#include "tools/BatchOptions.h"

#include "engine/Random.h"
#include "files/FileNames.h"

#include <cstdint>
#include <limits>

namespace malvor::cli {

std::vector<CliOption> BatchOptions::options() {
    return {
        {"--out",
         {},
         [this](const std::string& v) {
             outBytes = v;
             out = fileNameFromBytes(QByteArrayView(v.data(), qsizetype(v.size())));
             // An empty --out is refused, though both out fields are already set by then.
             return !v.empty();
         }},
        {"--level",
         {},
         [this](const std::string& v) {
             // Marked before parsing, so a bad --level still counts as given; parseOptions stops
             // at the bad value anyway.
             levelGiven = true;
             return parseNumber(v, 0, 3, level);
         }},
        {"--random", [this] { randomLevels = true; }, {}},
        {"--seed",
         {},
         [this](const std::string& v) {
             seeded = true;
             return parseNumber(v, 0, std::numeric_limits<long long>::max(), seed);
         }},
    };
}

bool BatchOptions::check(std::ostream& err, std::string_view command) const {
    if (out.isEmpty()) {
        reportError(err, command, "--out FILE is required");
        return false;
    }
    if (levelGiven && randomLevels) {
        reportError(err, command, "--level and --random exclude each other");
        return false;
    }
    return true;
}

void BatchOptions::seedGenerator() const {
    if (seeded)
        random::seed(static_cast<std::uint64_t>(seed));
    else
        random::seedFromClock();
}

} // namespace malvor::cli
