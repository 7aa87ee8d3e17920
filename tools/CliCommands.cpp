// What every subcommand shares, in plain C++: generate, solve, explain and rate start
// without Qt, so a script that runs them by the thousand waits on no toolkit.
#include "files/Utf8.h"
#include "tools/CliCommand.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace malvor::cli {

// The static table is built on the first call, and its span is reused after that.
std::span<const CliCommand> engineCommands() {
    static const CliCommand table[] = {
        generateCommand(),
        solveCommand(),
        explainCommand(),
        rateCommand(),
    };
    return table;
}

bool parseNumber(std::string_view text, long long low, long long high, long long& value) {
    long long parsed = 0;
    const char* end = text.data() + text.size();
    // from_chars takes an optional minus but no plus or spaces, so '+3' and ' 3' fail. ptr != end
    // refuses trailing text like '3x', and overflow sets ec. With low 0 and high 3, '2' stores 2,
    // while '4' returns false and leaves value unchanged.
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (ec != std::errc() || ptr != end || text.empty() || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool parseOptions(std::span<const std::string> args, std::span<const CliOption> options,
                  std::ostream& err, std::string_view command) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // The first option of a given name wins; a repeated argument runs its handler again.
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const CliOption& o) { return o.name == name; });
        if (option == options.end()) {
            reportError(err, command, "unknown argument '" + name + "'");
            return false;
        }
        if (option->flag) {
            option->flag();
            continue;
        }
        if (i + 1 == args.size()) {
            reportError(err, command, name + " needs a value");
            return false;
        }
        // The next argument is taken as the value whatever it looks like, so '--out --level' sets
        // out to '--level'.
        const std::string& value = args[++i];
        if (!option->take(value)) {
            reportError(err, command, "bad value '" + value + "' for " + name);
            return false;
        }
    }
    return true;
}

std::string escapeForMessage(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The reserve covers the unescaped case; each \xHH escape grows the string by three more
    // bytes.
    out.reserve(text.size());
    const auto escapeByte = [&out](unsigned char byte) {
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 15];
    };
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const int length = utf8SequenceLength(p + i, text.size() - i);
        const unsigned char c = p[i];
        // A length of 0 is a byte that starts no valid sequence. It is escaped alone, and the byte
        // after it starts afresh.
        if (length == 0) {
            escapeByte(c); // a byte that is not UTF-8 stands alone
        } else if (length == 1) {
            if (c == '\\')
                out += "\\\\";
            else if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\t')
                out += "\\t";
            else if (c < 0x20 || c == 0x7F)
                escapeByte(c);
            else
                out += char(c);
        } else if (length == 2 && c == 0xC2 && p[i + 1] < 0xA0) {
            // U+0080 to U+009F are encoded C2 80 to C2 9F, so both bytes are escaped: U+0085
            // prints as \xC2\x85.
            escapeByte(0xC2); // C1 controls, U+0080 to U+009F
            escapeByte(p[i + 1]);
        } else {
            out.append(text.substr(i, std::size_t(length)));
        }
        i += std::size_t(length == 0 ? 1 : length);
    }
    return out;
}

void reportError(std::ostream& err, std::string_view command, std::string_view text) {
    err << "malvor-sudoku-cli " << command << ": " << escapeForMessage(text) << '\n';
    // Flushed so each error line is out before any later output.
    err.flush();
}

void reportFileError(std::ostream& err, std::string_view command, std::string_view path,
                     std::string_view reason) {
    std::string text(path);
    text += ": ";
    // An empty reason is replaced, so path 'a.txt' with reason '' gives 'a.txt: unknown error'.
    text += reason.empty() ? std::string_view("unknown error") : reason;
    reportError(err, command, text);
}

} // namespace malvor::cli
