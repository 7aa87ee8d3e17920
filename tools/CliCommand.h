#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace malvor {
class FileError;
}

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

// The commands that need no toolkit, and all of them. The first set is what
// malvor-sudoku-cli runs itself; the whole set runs in the program beside it.
std::span<const CliCommand> engineCommands();
std::span<const CliCommand> commands();

CliCommand generateCommand();
CliCommand solveCommand();
CliCommand explainCommand();
CliCommand rateCommand();
CliCommand exportCommand();
CliCommand printCommand();

// Shared by the subcommands for their argument errors.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

// Parses a whole decimal number in [low, high]; false on anything else.
bool parseNumber(std::string_view text, long long low, long long high, long long& value);

// One option of a subcommand: a flag, or an option that takes the argument
// after it as its value.
struct CliOption {
    std::string_view name;
    std::function<void()> flag;                         // set for a flag
    std::function<bool(const std::string& value)> take; // set for a value; false when bad
};

// Reads every argument as one of the options. The first that is unknown,
// lacks its value or has a bad one is reported, and the result is false.
bool parseOptions(std::span<const std::string> args, std::span<const CliOption> options,
                  std::ostream& err, std::string_view command);

// What a message names in place of a file for the standard streams.
inline constexpr std::string_view StandardInput = "<stdin>";
inline constexpr std::string_view StandardOutput = "<stdout>";

// The text fit for one line of a message: line ends, other control
// characters, backslashes and bytes that are not UTF-8 become escapes
// (\n, \t, \\, \xHH); everything else stays as it is.
std::string escapeForMessage(std::string_view text);

// Every error of the tool is one line "malvor-sudoku-cli COMMAND: TEXT", TEXT
// escaped; an error about a file has TEXT "PATH: reason", the reason always given.
void reportError(std::ostream& err, std::string_view command, std::string_view text);
void reportFileError(std::ostream& err, std::string_view command, std::string_view path,
                     std::string_view reason);
// With the commands that need Qt.
void reportFileError(std::ostream& err, std::string_view command, const FileError& error);

} // namespace malvor::cli
