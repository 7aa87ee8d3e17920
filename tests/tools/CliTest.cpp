// Runs the installed-form tool as a player or a script would.
#include "../engine/EngineTestSupport.h"
#include "engine/Random.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace malvor {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
};

class Cli : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() /
            ("cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::string& content) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    Outcome run(const std::string& args, const std::string& input = "") {
        const std::string in = write("stdin.txt", input);
        const std::string err = (dir / "stderr.txt").string();
        const std::string command = "'" MALVOR_CLI "' " + args + " < '" + in + "' 2> '" + err + "'";
        FILE* pipe = popen(command.c_str(), "r");
        Outcome result{};
        std::array<char, 4096> buffer;
        for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            result.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream errIn(err);
        result.err.assign(std::istreambuf_iterator<char>(errIn), {});
        return result;
    }
};

// Under one seed the tool makes exactly what the generator makes with the
// removal attempts of the level, one puzzle after another.
TEST_F(Cli, GenerateMakesThePuzzlesOfTheChosenLevel) {
    struct Level {
        const char* option;
        int attempts;
    };
    const Level levels[] = {{"--level 0", 48},
                            {"--level 1", 55},
                            {"--level 2", 65},
                            {"--level 3", 81},
                            {"", 65}}; // "Médio" unless told
    std::set<std::string> made;
    for (const Level& level : levels) {
        SCOPED_TRACE(level.option);
        const Outcome generated =
            run(std::string("generate ") + level.option + " --count 3 --seed 77");
        ASSERT_EQ(generated.status, 0) << generated.err;

        random::seed(77);
        std::int32_t counter = 0;
        TGridData record(2, counter, 20);
        std::vector<std::string> expected;
        for (int n = 0; n < 3; ++n) {
            record.Build(level.attempts);
            expected.push_back(test::lineOf(record.Cells));
        }
        EXPECT_EQ(generated.lines(), expected);
        if (*level.option) {
            EXPECT_TRUE(made.insert(generated.out).second) << "each level makes its own puzzles";
        }
    }
}

TEST_F(Cli, GeneratedPuzzlesSolveBackToFullGrids) {
    const Outcome generated = run("generate --level 3 --count 4 --seed 78");
    ASSERT_EQ(generated.status, 0) << generated.err;
    const auto puzzles = generated.lines();
    ASSERT_EQ(puzzles.size(), 4u);
    const Outcome solved = run("solve '" + write("puzzles.txt", generated.out) + "'");
    ASSERT_EQ(solved.status, 0) << solved.err;
    const auto solutions = solved.lines();
    ASSERT_EQ(solutions.size(), puzzles.size());
    for (std::size_t i = 0; i < puzzles.size(); ++i)
        EXPECT_TRUE(test::solves(puzzles[i], solutions[i]));
}

TEST_F(Cli, SolveReportsEachBadLineAndGoesOn) {
    std::string clash = test::SolvedGrid;
    clash[0] = '9';
    std::string stuck = test::ArtoInkala;
    stuck[1] = '2';
    std::string zeros = test::ArtoInkala;
    std::replace(zeros.begin(), zeros.end(), '.', '0');
    const std::string input = "# a comment\n"
                              "\n" +
                              test::ArtoInkala + "\n" +      // line 3
                              test::ArtoInkala.substr(1) +   // line 4: 80 cells
                              "\n" + clash + "\r\n" +        // line 5
                              std::string(80, '.') + "x\n" + // line 6
                              stuck + "\n" + zeros + "\n";   // lines 7 and 8
    const Outcome result = run("solve", input);
    EXPECT_EQ(result.status, 1);
    const auto lines = result.lines();
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_EQ(lines[0], test::SolvedGrid);
    EXPECT_EQ(lines[1], "O puzzle tem erros!");
    EXPECT_EQ(lines[2], "Não consigo encontrar uma solução!");
    EXPECT_EQ(lines[3], test::SolvedGrid);
    EXPECT_NE(result.err.find("line 4:"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("line 6:"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2);
}

TEST_F(Cli, ExitStatusSaysWhatHappened) {
    EXPECT_EQ(run("solve", test::ArtoInkala + "\n").status, 0);
    EXPECT_EQ(run("solve", "").status, 0);
    struct Case {
        const char* args;
        int status;
    };
    const Case cases[] = {
        {"", 2},
        {"frobnicate", 2},
        {"generate --level 4", 2},
        {"generate --level", 2},
        {"generate --count 0", 2},
        {"generate --count x", 2},
        {"generate --seed -1", 2},
        {"generate --colour blue", 2},
        {"solve a b", 2},
        {"solve --fast", 2},
        {"solve /nonexistent/puzzles.txt", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.args).status, c.status) << c.args;
}

TEST_F(Cli, HelpDescribesBothCommands) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("generate [--level 0-3] [--count N] [--seed S]"), std::string::npos);
    EXPECT_NE(help.out.find("solve [FILE]"), std::string::npos);
    const Outcome solveHelp = run("solve --help");
    EXPECT_EQ(solveHelp.status, 0);
    EXPECT_NE(solveHelp.out.find("O puzzle tem erros!"), std::string::npos);
}

} // namespace
} // namespace malvor
