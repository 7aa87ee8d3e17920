#include "tools/CliCommand.h"

#include <charconv>

namespace malvor::cli {

CliCommand generateCommand();
CliCommand solveCommand();
CliCommand exportCommand();

std::span<const CliCommand> commands() {
    static const CliCommand table[] = {
        generateCommand(),
        solveCommand(),
        exportCommand(),
    };
    return table;
}

bool parseNumber(std::string_view text, long long low, long long high, long long& value) {
    long long parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (ec != std::errc() || ptr != end || text.empty() || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

} // namespace malvor::cli
