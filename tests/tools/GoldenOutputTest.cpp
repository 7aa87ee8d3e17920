// The engine's results pinned line for line: puzzles generated from fixed seeds,
// the solve routine on hard puzzles and on odd boards, the search's runs, and the
// set-based solver's passes, repaints and guesses. The random draws, the order of
// the search, its budget and the guesses all show in these lines, so a faster
// engine must give the same.
//
// MALVOR_GOLDEN_WRITE=<folder> writes what the engine gives into that folder
// instead of comparing, for reviewing a deliberate change with diff.
#include "engine/MemoryBoard.h"
#include "engine/SetSolver.h"
#include "engine/SuGrid.h"
#include "tools/CliCommand.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace malvor {
namespace {

const std::filesystem::path Data = std::filesystem::path(MALVOR_SOURCE_DIR) / "tests" / "data";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares with the golden file, or writes it when asked to.
::testing::AssertionResult matchesGolden(const std::string& name, const std::string& actual) {
    if (const char* folder = std::getenv("MALVOR_GOLDEN_WRITE")) {
        std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << actual;
        return ::testing::AssertionSuccess();
    }
    const std::vector<std::string> expected = linesOf(contentOf(Data / "golden" / name));
    const std::vector<std::string> got = linesOf(actual);
    if (expected.empty())
        return ::testing::AssertionFailure() << name << " is empty";
    std::size_t differing = 0;
    std::ostringstream first;
    for (std::size_t i = 0; i < std::max(expected.size(), got.size()); ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(no line)";
        const std::string have = i < got.size() ? got[i] : "(no line)";
        if (want == have)
            continue;
        if (differing++ == 0)
            first << "line " << i + 1 << "\n  expected " << want << "\n  got      " << have;
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << name << ": " << differing << " lines differ; first " << first.str();
}

struct CliRun {
    int status;
    std::string out;
};

CliRun runCli(const std::vector<std::string>& args) {
    for (const cli::CliCommand& command : cli::commands()) {
        if (command.name != args.front())
            continue;
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const int status = command.run(std::span(args).subspan(1), in, out, err);
        return {status, out.str()};
    }
    throw std::runtime_error("no command " + args.front());
}

struct CliCase {
    std::vector<std::string> args;
    const char* golden;
    int status = 0; // 1 when some board has no solution or breaks the rules
};

void PrintTo(const CliCase& c, std::ostream* os) {
    *os << c.golden;
}

class GoldenCli : public ::testing::TestWithParam<CliCase> {};

TEST_P(GoldenCli, OutputIsLineForLineTheSame) {
    const CliRun result = runCli(GetParam().args);
    EXPECT_TRUE(matchesGolden(GetParam().golden, result.out));
    EXPECT_EQ(result.status, GetParam().status);
}

const std::string HardPuzzles = (Data / "hard-puzzles.txt").string();
const std::string OddBoards = (Data / "odd-boards.txt").string();

// Every board of the hard corpus and of the odd boards, comments and blanks left out.
std::vector<std::string> boardLines() {
    std::vector<std::string> boards;
    for (const std::string& file : {HardPuzzles, OddBoards})
        for (std::string& line : linesOf(contentOf(file)))
            if (!line.empty() && line[0] != '#')
                boards.push_back(std::move(line));
    return boards;
}

INSTANTIATE_TEST_SUITE_P(
    Engine, GoldenCli,
    ::testing::Values(CliCase{{"generate", "--level", "0", "--count", "200", "--seed", "1"},
                              "generate-level-0-seed-1.txt"},
                      CliCase{{"generate", "--level", "0", "--count", "200", "--seed", "2"},
                              "generate-level-0-seed-2.txt"},
                      CliCase{{"generate", "--level", "1", "--count", "200", "--seed", "1"},
                              "generate-level-1-seed-1.txt"},
                      CliCase{{"generate", "--level", "1", "--count", "200", "--seed", "2"},
                              "generate-level-1-seed-2.txt"},
                      CliCase{{"generate", "--level", "2", "--count", "200", "--seed", "1"},
                              "generate-level-2-seed-1.txt"},
                      CliCase{{"generate", "--level", "2", "--count", "200", "--seed", "2"},
                              "generate-level-2-seed-2.txt"},
                      CliCase{{"generate", "--level", "3", "--count", "200", "--seed", "1"},
                              "generate-level-3-seed-1.txt"},
                      CliCase{{"generate", "--level", "3", "--count", "200", "--seed", "2"},
                              "generate-level-3-seed-2.txt"},
                      CliCase{{"solve", HardPuzzles}, "solve-hard-puzzles.txt"},
                      CliCase{{"solve", OddBoards}, "solve-odd-boards.txt", 1}),
    [](const auto& info) {
        const std::string name = info.param.golden;
        std::string id;
        for (const char ch : name.substr(0, name.find('.')))
            id += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return id;
    });

// The search alone (depth 2, budget 5000, as the solve routine runs it) on every
// board of both files: what it finds, and how many propagation runs it took.
TEST(GoldenSearch, RunsAndResultsAreTheSame) {
    std::ostringstream out;
    for (const std::string& line : boardLines()) {
        std::optional<MemoryBoard> board = MemoryBoard::fromLine(line);
        ASSERT_TRUE(board) << line;
        std::int32_t counter = 0;
        TGridData record(2, counter, 5000);
        ASSERT_TRUE(record.LoadFromView(*board)) << line;
        if (record.Solve()) {
            record.StoreToView(*board);
            out << board->toLine() << " solved";
        } else {
            out << line << " failed";
        }
        out << " runs " << counter << '\n';
    }
    EXPECT_TRUE(matchesGolden("search-runs.txt", out.str()));
}

// FNV-1a, to fold a long sequence into one number a golden line can hold.
struct Fold {
    std::uint32_t hash = 2166136261u;
    void add(std::uint32_t value) {
        hash ^= value;
        hash *= 16777619u;
    }
    std::string hex() const {
        char text[9];
        std::snprintf(text, sizeof text, "%08x", hash);
        return text;
    }
};

// Every guess: its cell, its digit and whether it resumed a frame.
class GuessLog : public TSetSolver::Trace {
public:
    void guessed(int c, int r, int d, bool resumed, const TSetSolver::Board&) override {
        for (const int part : {c, r, d, resumed ? 1 : 0})
            fold.add(static_cast<std::uint32_t>(part));
        ++count;
    }
    Fold fold;
    long count = 0;
};

// The board as the window would show it at every repaint the solver asks for.
class RepaintLog : public MemoryBoard {
public:
    explicit RepaintLog(const MemoryBoard& board) : MemoryBoard(board) {}
    void processEvents() override {
        MemoryBoard::processEvents();
        for (const char ch : toLine())
            fold.add(static_cast<unsigned char>(ch));
    }
    Fold fold;
};

// The set-based solver on its own, on every board of both files: the board it
// leaves, its passes, what it showed at each repaint, and its guesses.
TEST(GoldenSetSolver, PassesRepaintsAndGuessesAreTheSame) {
    std::ostringstream out;
    for (const std::string& line : boardLines()) {
        std::optional<MemoryBoard> board = MemoryBoard::fromLine(line);
        ASSERT_TRUE(board) << line;
        RepaintLog view(*board);
        TSetSolver solver;
        GuessLog guesses;
        solver.setTrace(&guesses);
        const TSetSolver::Result result = solver.Run(view);
        const char* outcome = result == TSetSolver::Result::Solved     ? "solved"
                              : result == TSetSolver::Result::Conflict ? "conflict"
                                                                       : "none";
        out << view.toLine() << ' ' << outcome << " passes " << solver.Iterations() << " repaints "
            << view.repaints << ' ' << view.fold.hex() << " guesses " << guesses.count << ' '
            << guesses.fold.hex() << '\n';
    }
    EXPECT_TRUE(matchesGolden("set-solver-runs.txt", out.str()));
}

} // namespace
} // namespace malvor
