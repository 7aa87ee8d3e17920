#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace malvor::cli {

// One subcommand of malvor-sudoku-cli. Each lives in its own file and is
// listed once in CliCommands.cpp.
struct CliCommand {
    std::string_view name;
    std::string_view synopsis; // the usage line after the program name
    std::string_view help;     // what it does and its options, several lines
    // Exit status: 0 success, 1 some input failed, 2 bad arguments.
    int (*run)(std::span<const std::string> args, std::istream& in, std::ostream& out,
               std::ostream& err);
};

std::span<const CliCommand> commands();

// Shared by the subcommands for their argument errors.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

// Parses a whole decimal number in [low, high]; false on anything else.
bool parseNumber(std::string_view text, long long low, long long high, long long& value);

} // namespace malvor::cli
