#pragma once

#include "tools/CliCommand.h"

#include <QString>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace malvor::cli {

// What export and print are both told: the file to write, one level or
// random levels, and a seed that repeats a batch.
struct BatchOptions {
    std::string outBytes; // as given, the name of the very file to write
    QString out;
    long long level = 2;
    bool levelGiven = false;
    bool randomLevels = false;
    bool seeded = false;
    long long seed = 0;

    // --out, --level, --random and --seed, to stand beside a command's own
    // options; they fill this object, which must outlive them.
    std::vector<CliOption> options();
    // False once it has reported a missing --out or both --level and --random.
    bool check(std::ostream& err, std::string_view command) const;
    // From the seed when one was given, else from the clock.
    void seedGenerator() const;
};

} // namespace malvor::cli
