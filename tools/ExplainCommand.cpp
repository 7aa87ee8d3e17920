// explain and rate: the hint's technique engine run over a whole puzzle, for
// one puzzle a line.
#include "engine/PuzzleLine.h"
#include "engine/Technique.h"
#include "tools/CliCommand.h"
#include "tools/CliIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>
#include <system_error>
#include <unistd.h>

namespace malvor::cli {
namespace {

namespace tq = technique;

// Past this many puzzles a person at a terminal is told how far the run is.
constexpr long long QuietPuzzles = 20;

// Joins pairs as cell code, sign, digit, separated by ';', as in the help's r4c2=7. An empty list
// gives an empty column.
std::string codes(const std::vector<tq::CellDigit>& list, char sign) {
    std::string text;
    for (const tq::CellDigit& c : list) {
        if (!text.empty())
            text += ';';
        text += tq::cellCode(c.cell) + sign + std::to_string(c.digit);
    }
    return text;
}

std::string cellCodes(const std::vector<std::uint8_t>& cells) {
    std::string text;
    for (const int cell : cells) {
        if (!text.empty())
            text += ';';
        text += tq::cellCode(cell);
    }
    return text;
}

enum class Mode { Explain, ExplainTsv, Rate };

// number counts puzzles, not input lines. Rate writes one line per puzzle, ExplainTsv one line per
// step, and Explain a block closed by a blank line.
void printPuzzle(Mode mode, long long number, const tq::Explanation& explanation,
                 std::ostream& out) {
    const tq::TechniqueInfo& hardest = tq::infoOf(explanation.hardest);
    switch (mode) {
    case Mode::Rate:
        out << number << '\t' << hardest.id << '\t' << explanation.score << '\t' << hardest.name
            << '\n';
        break;
    case Mode::ExplainTsv:
        for (std::size_t k = 0; k < explanation.steps.size(); ++k) {
            const tq::Step& step = explanation.steps[k];
            out << number << '\t' << k + 1 << '\t' << tq::infoOf(step.technique).id << '\t'
                << codes(step.placements, '=') << '\t' << codes(step.removals, '-') << '\t'
                << cellCodes(step.cells) << '\n';
        }
        break;
    case Mode::Explain:
        out << "Puzzle " << number << '\n';
        for (std::size_t k = 0; k < explanation.steps.size(); ++k)
            out << k + 1 << ". " << tq::describe(explanation.steps[k]) << '\n';
        out << "Técnica mais difícil: " << hardest.name << " (" << hardest.id
            << "); pontuação: " << explanation.score << "\n\n";
        break;
    }
}

int runPuzzles(Mode mode, std::string_view command, std::span<const std::string> args,
               std::istream& in, std::ostream& out, std::ostream& err) {
    std::optional<std::string> fileArg;
    for (const std::string& arg : args) {
        // --tsv only switches explain; for rate it falls to the error below. Any other dash
        // argument, or a second file, gives status 2, while a lone '-' is taken as the file.
        if (arg == "--tsv" && mode != Mode::Rate) {
            mode = Mode::ExplainTsv;
        } else if ((arg.starts_with("-") && arg != "-") || fileArg) {
            reportError(err, command, "unknown argument '" + arg + "'");
            return ExitUsage;
        } else {
            fileArg = arg;
        }
    }
    std::string_view name = StandardInput;
    CommandInput source(*in.rdbuf());
    // With '-' or no file, name stays StandardInput and the given stream is read.
    if (fileArg && *fileArg != "-") {
        name = *fileArg;
        if (const int error = source.open(*fileArg)) {
            reportFileError(err, command, name, std::strerror(error));
            return ExitFailed;
        }
    }

    // Progress is shown only when writing to the process's own standard error and that is a
    // terminal, so a caller passing another stream, or a script redirecting errors, sees none.
    const bool progress = &err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    bool progressShown = false;
    // Ends the carriage-return progress line before any other error text, so messages do not
    // overwrite it.
    const auto endProgress = [&] {
        if (progressShown)
            err << '\n';
        progressShown = false;
    };

    bool allExplained = true;
    // Lines are kept to PuzzleLine::LongestText bytes; a longer one is refused by its measured
    // length without being parsed.
    InputLines lines(source.input(), PuzzleLine::LongestText);
    InputLines::Line line;
    long long lineNumber = 0;
    long long puzzles = 0;
    const auto lineError = [&](const std::string& problem) {
        endProgress();
        reportFileError(err, command, name, "line " + std::to_string(lineNumber) + ": " + problem);
        allExplained = false;
    };
    try {
        // Once out has gone bad after a failed write, no further puzzles are read.
        while (out && lines.next(line)) {
            ++lineNumber;
            if (line.blank || line.head.front() == '#')
                continue;
            ++puzzles;
            PuzzleLine::Problem problem;
            const std::optional<PuzzleLine::Digits> digits =
                line.length > PuzzleLine::LongestText ? std::nullopt
                                                      : PuzzleLine::readGrid(line.head, &problem);
            if (!digits) {
                lineError(line.length > PuzzleLine::LongestText
                              ? "expected 81 cells, found a line of " +
                                    std::to_string(line.length) + " characters"
                              : problem.text());
                continue;
            }
            const tq::Explanation explanation = tq::explain(*digits);
            // Each verdict other than Solved is reported and marks the run as failed, but the loop
            // goes on to the next line.
            switch (explanation.verdict) {
            case tq::Verdict::Solved:
                printPuzzle(mode, puzzles, explanation, out);
                break;
            case tq::Verdict::NoSolution:
                lineError("puzzle " + std::to_string(puzzles) + " has no solution");
                break;
            case tq::Verdict::ManySolutions:
                lineError("puzzle " + std::to_string(puzzles) + " has more than one solution");
                break;
            case tq::Verdict::Stuck:
                lineError("puzzle " + std::to_string(puzzles) + " could not be explained");
                break;
            }
            // Updates begin at the 21st puzzle. Output is flushed first so the terminal shows
            // results and progress in step.
            if (progress && puzzles > QuietPuzzles) {
                out.flush();
                err << "\rmalvor-sudoku-cli " << command << ": " << puzzles << " puzzles"
                    << std::flush;
                progressShown = true;
            }
        }
    } catch (const std::system_error& e) {
        // A read error thrown by FdInputBuffer ends the run with status 1 and the system's reason.
        endProgress();
        reportFileError(err, command, name, std::strerror(e.code().value()));
        return ExitFailed;
    }
    endProgress();
    // Status 1 if any line failed or out went bad, else 0.
    return allExplained && out ? ExitOk : ExitFailed;
}

int runExplain(std::span<const std::string> args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    return runPuzzles(Mode::Explain, "explain", args, in, out, err);
}

int runRate(std::span<const std::string> args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    return runPuzzles(Mode::Rate, "rate", args, in, out, err);
}

} // namespace

CliCommand explainCommand() {
    return {"explain", "explain [--tsv] [FILE]",
            "explain: reads puzzles from FILE or standard input ('-'), one a line, as the\n"
            "  game's \"Colar puzzle\" reads them (blank lines and lines starting with '#'\n"
            "  are skipped), and prints every logical step that solves each, one a line,\n"
            "  in Portuguese, easiest technique first; never a guess. --tsv prints one step\n"
            "  a line in tab-separated columns: puzzle number, step number, technique id,\n"
            "  placements (r4c2=7;...), removed candidates (r1c3-5;...), pattern cells\n"
            "  (r1c3;...). A puzzle without exactly one solution is reported on standard\n"
            "  error, and the next one follows.\n",
            runExplain};
}

CliCommand rateCommand() {
    return {"rate", "rate [FILE]",
            "rate: reads puzzles as explain does and prints, for each, a line of\n"
            "  tab-separated columns: puzzle number, the hardest technique it needs (its\n"
            "  id), its score and the technique's Portuguese name. The score is the sum\n"
            "  of the weights of all the steps that solve it.\n",
            runRate};
}

} // namespace malvor::cli
