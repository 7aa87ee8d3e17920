#include "files/FileError.h"
#include "files/FileNames.h"
#include "tools/CliCommand.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace malvor::cli {

CliCommand generateCommand();
CliCommand solveCommand();
CliCommand exportCommand();
CliCommand printCommand();

std::span<const CliCommand> commands() {
    static const CliCommand table[] = {
        generateCommand(),
        solveCommand(),
        exportCommand(),
        printCommand(),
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

bool parseOptions(std::span<const std::string> args, std::span<const CliOption> options,
                  std::ostream& err, std::string_view command) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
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
    const auto escapeByte = [](std::string& out, unsigned char byte) {
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 15];
    };
    // Decoded as file names are, so each byte that is not UTF-8 stands alone.
    const QString decoded = fileNameFromBytes(QByteArrayView(text.data(), qsizetype(text.size())));
    std::string out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const char16_t c = decoded.at(i).unicode();
        if (decoded.at(i).isHighSurrogate() && i + 1 < decoded.size()) {
            out += QStringView(decoded).mid(i, 2).toUtf8().toStdString();
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            escapeByte(out, static_cast<unsigned char>(c - 0xDC00));
        } else if (c == u'\\') {
            out += "\\\\";
        } else if (c == u'\n') {
            out += "\\n";
        } else if (c == u'\r') {
            out += "\\r";
        } else if (c == u'\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            escapeByte(out, static_cast<unsigned char>(c));
        } else if (c >= 0x80 && c < 0xA0) { // C1 controls, UTF-8 C2 80 to C2 9F
            escapeByte(out, 0xC2);
            escapeByte(out, static_cast<unsigned char>(c));
        } else {
            out += QStringView(decoded).mid(i, 1).toUtf8().toStdString();
        }
    }
    return out;
}

void reportError(std::ostream& err, std::string_view command, std::string_view text) {
    err << "malvor-sudoku-cli " << command << ": " << escapeForMessage(text) << '\n';
    err.flush();
}

void reportFileError(std::ostream& err, std::string_view command, std::string_view path,
                     std::string_view reason) {
    std::string text(path);
    text += ": ";
    text += reason.empty() ? std::string_view("unknown error") : reason;
    reportError(err, command, text);
}

void reportFileError(std::ostream& err, std::string_view command, const FileError& error) {
    const QByteArray path = fileNameBytes(error.fileName());
    reportFileError(err, command, std::string_view(path.constData(), std::size_t(path.size())),
                    error.systemText().toLocal8Bit().toStdString());
}

} // namespace malvor::cli
