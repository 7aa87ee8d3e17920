// Runs the installed-form tool as a player or a script would.
#include "../engine/EngineTestSupport.h"
#include "engine/Random.h"
#include "engine/Technique.h"
#include "tests/support/BruteSolver.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemFaults.h"

#include <QFile>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace malvor {
namespace {

// What one run of the tool gave: its exit status (-1 when it did not exit normally), its standard
// output and its standard error.
struct Outcome {
    int status;
    std::string out;
    std::string err;
    // Splits the output at line feeds. A last line without one is still returned, and a CR stays
    // inside its line.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
};

// Each test gets a folder of its own, named from the test and the process and removed with all it
// holds after the test. The tool runs through sh, with stdin and stderr in files of that folder.
class Cli : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        // The process's number too: two copies of the suite may share the temporary folder.
        dir =
            std::filesystem::temp_directory_path() /
            ("cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the content byte for byte to a file in the test's folder, replacing any file there,
    // and returns its path.
    std::string write(const std::string& name, const std::string& content) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // Only the tool's path is quoted here; the arguments reach sh as they are, so callers quote
    // file names themselves with quoted().
    Outcome run(const std::string& args, const std::string& input = "") {
        return shell("'" MALVOR_CLI "' " + args, input);
    }

    // A shell command line that runs the tool (or more); stdout is read here.
    Outcome shell(const std::string& line, const std::string& input = "") {
        // Input and errors go through files, so only stdout is a pipe, and this method reads that
        // pipe to its end.
        const std::string in = write("stdin.txt", input);
        const std::string err = (dir / "stderr.txt").string();
        // The braces group the whole line, so the redirections reach every command in it, a ulimit
        // or cd before the tool included.
        const std::string command = "{ " + line + "; } < '" + in + "' 2> '" + err + "'";
        FILE* pipe = popen(command.c_str(), "r");
        Outcome result{};
        std::array<char, 4096> buffer;
        // Reads until end of file before pclose, so a tool that writes more than a pipe holds is
        // never left waiting on a full pipe.
        for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            result.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        // A child ended by a signal has no exit status and gives -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream errIn(err);
        result.err.assign(std::istreambuf_iterator<char>(errIn), {});
        // Both files are removed, so a later listing of the folder sees only what the test and the
        // tool made.
        std::filesystem::remove(in);
        std::filesystem::remove(err);
        return result;
    }
};

// An argument for sh, whatever bytes it holds (but NUL).
std::string quoted(const std::string& arg) {
    // Each single quote closes the quoted text, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'.
    std::string out = "'";
    for (const char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The names in a folder exactly as the system holds them.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // readdir gives the names as raw bytes, with no conversion; a folder that cannot be opened
    // gives an empty set.
    DIR* d = ::opendir(folder.c_str());
    while (const dirent* entry = d ? ::readdir(d) : nullptr) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.insert(name);
    }
    if (d)
        ::closedir(d);
    return names;
}

std::string contentOf(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // A file that cannot be opened reads as "<missing>".
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
}

// The one-line shape of every error the tool reports: program name, command, then the text.
std::string errorLine(const std::string& command, const std::string& text) {
    return "malvor-sudoku-cli " + command + ": " + text + "\n";
}

// Every name in a folder with its content ("<folder>" for a folder).
std::map<std::string, std::string> filesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : namesIn(folder)) {
        const auto path = folder / name;
        files[name] = std::filesystem::is_directory(path) ? "<folder>" : contentOf(path.string());
    }
    return files;
}

// Writes each file with its content, replacing what is there; names in the folder but not in the
// map are left alone.
void putFiles(const std::filesystem::path& folder,
              const std::map<std::string, std::string>& files) {
    for (const auto& [name, content] : files)
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << content;
}

// Under one seed the tool makes exactly what the generator makes with the
// removal attempts of the level, one puzzle after another.
TEST_F(Cli, GenerateMakesThePuzzlesOfTheChosenLevel) {
    struct Level {
        const char* option;
        int attempts;
    };
    // Removal attempts for levels 0 to 3; without --level the tool takes level 2's 65.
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

        // The generator is seeded as the tool seeds it, so three builds in a row must give the
        // tool's three lines.
        random::seed(77);
        std::int32_t counter = 0;
        TGridData record(2, counter, 20);
        std::vector<std::string> expected;
        for (int n = 0; n < 3; ++n) {
            record.Build(level.attempts);
            expected.push_back(test::lineOf(record.Cells));
        }
        EXPECT_EQ(generated.lines(), expected);
        // The last case repeats level 2, so only the four explicit levels must differ from each
        // other.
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
    // The generated lines go back in as a file; each solution is matched to its puzzle by
    // position.
    const Outcome solved = run("solve '" + write("puzzles.txt", generated.out) + "'");
    ASSERT_EQ(solved.status, 0) << solved.err;
    const auto solutions = solved.lines();
    ASSERT_EQ(solutions.size(), puzzles.size());
    for (std::size_t i = 0; i < puzzles.size(); ++i)
        EXPECT_TRUE(test::solves(puzzles[i], solutions[i]));
}

// Challenges through the program: one solution by the tests' own solver, and
// an explanation that needs the tier asked for and nothing past it.
TEST_F(Cli, ChallengesNeedTheirTierAndNoMore) {
    const struct {
        const char* option;
        technique::Technique easiest;
        technique::Technique hardest;
    } cases[] = {
        {"--tier pairs", technique::Technique::LockedPointing, technique::Technique::HiddenQuad},
        {"--tier fish-and-wings", technique::Technique::XWing, technique::Technique::WWing},
        {"--tier colours-and-rectangles", technique::Technique::SimpleColouring,
         technique::Technique::BugPlusOne},
        {"--tier chains", technique::Technique::XChain, technique::Technique::ForcingChain},
        {"--technique skyscraper", technique::Technique::Skyscraper,
         technique::Technique::Skyscraper},
    };
    // For each tier or technique: two puzzles, the same two again under the same seed, each with
    // exactly one solution. Each must also have an explanation whose hardest step lies between the
    // tier's first and last technique.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const std::string args = std::string("generate ") + c.option + " --count 2 --seed 21";
        const Outcome generated = run(args);
        ASSERT_EQ(generated.status, 0) << generated.err;
        const auto lines = generated.lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(run(args).out, generated.out) << "a seed repeats its puzzles";
        for (const std::string& line : lines) {
            const test::BruteSolver::Grid puzzle = test::BruteSolver::fromLine(line);
            test::BruteSolver::Grid solution{};
            ASSERT_EQ(test::BruteSolver::count(puzzle, solution), 1) << line;
            const auto explanation = technique::explain(puzzle);
            ASSERT_EQ(explanation.verdict, technique::Verdict::Solved) << line;
            EXPECT_GE(int(explanation.hardest), int(c.easiest)) << line;
            EXPECT_LE(int(explanation.hardest), int(c.hardest)) << line;
        }
    }
}

TEST_F(Cli, SolveReportsEachBadLineAndGoesOn) {
    // A 9 put at cell 0 of the solved grid repeats a digit in its row, so the board has errors.
    std::string clash = test::SolvedGrid;
    clash[0] = '9';
    std::string stuck = test::ArtoInkala;
    // Cell 1 of the puzzle set to 2: no rule is broken, yet there is no solution.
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
    // One bad line makes the status 1, though the good lines are still solved.
    EXPECT_EQ(result.status, 1);
    const auto lines = result.lines();
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_EQ(lines[0], test::SolvedGrid);
    EXPECT_EQ(lines[1], "O puzzle tem erros!");
    EXPECT_EQ(lines[2], "Não consigo encontrar uma solução!");
    EXPECT_EQ(lines[3], test::SolvedGrid);
    EXPECT_NE(result.err.find("line 4:"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("line 6:"), std::string::npos) << result.err;
    // Exactly two error lines: the board with errors and the board without a solution are answered
    // on stdout, not reported.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2);
}

// Status 0 is success, even on empty input; 1 is a puzzle or file that fails; 2 is a bad command
// line.
TEST_F(Cli, ExitStatusSaysWhatHappened) {
    std::string clash = test::SolvedGrid;
    clash[0] = '9';
    std::string stuck = test::ArtoInkala; // no digit twice, and no solution
    stuck[1] = '2';
    const struct {
        std::string input;
        int status;
    } inputs[] = {
        {test::ArtoInkala + "\n", 0},     {"", 0}, {stuck + "\n", 1}, {clash + "\n", 1},
        {std::string(80, '.') + "\n", 1},
    };
    for (const auto& i : inputs)
        EXPECT_EQ(run("solve", i.input).status, i.status) << i.input;
    struct Case {
        const char* args;
        int status;
    };
    // Each of these gives 2: an unknown command or option, a value out of range or missing, a tier
    // name in the wrong case or unknown, or a tier combined with --level, --technique or a zero
    // count.
    const Case cases[] = {
        {"", 2},
        {"frobnicate", 2},
        {"generate --level 4", 2},
        {"generate --level", 2},
        {"generate --count 0", 2},
        {"generate --count x", 2},
        {"generate --seed -1", 2},
        {"generate --colour blue", 2},
        {"generate --tier", 2},
        {"generate --tier Pairs", 2},
        {"generate --tier fish", 2},
        {"generate --technique swordfish-3", 2},
        {"generate --tier pairs --level 1", 2},
        {"generate --tier chains --technique x-wing", 2},
        {"generate --tier pairs --count 0", 2},
        {"solve a b", 2},
        {"solve --fast", 2},
        {"solve /nonexistent/puzzles.txt", 1}, // a file that fails, not a bad argument
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.args).status, c.status) << c.args;
}

// The usage names both commands with their options, and solve --help also shows the message a
// board with errors gets.
TEST_F(Cli, HelpDescribesBothCommands) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("generate [--level 0-3] [--tier NAME] [--technique ID] [--count N] "
                            "[--seed S]"),
              std::string::npos);
    EXPECT_NE(help.out.find("solve [FILE]"), std::string::npos);
    const Outcome solveHelp = run("solve --help");
    EXPECT_EQ(solveHelp.status, 0);
    EXPECT_NE(solveHelp.out.find("O puzzle tem erros!"), std::string::npos);
}

#ifdef MALVOR_CLI_ALL // the tool in two programs, on Linux
TEST_F(Cli, GenerateAndSolveStartWithoutTheToolkit) {
    // The dynamic loader lists what the program loads, and stops there.
    const Outcome loaded = shell("LD_TRACE_LOADED_OBJECTS=1 '" MALVOR_CLI "'");
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    // libstdc++ in the list shows this is a real listing; no libQt shows the program starts
    // without Qt.
    EXPECT_NE(loaded.out.find("libstdc++"), std::string::npos) << loaded.out;
    EXPECT_EQ(loaded.out.find("libQt"), std::string::npos) << loaded.out;
}

// Every request but generate and solve goes, untouched, to the whole tool at
// its place relative to the tool's real file: not through PATH, not beside a
// symbolic link.
TEST_F(Cli, EveryOtherRequestGoesToTheWholeToolBesideIt) {
    namespace fs = std::filesystem;
    // Where the whole tool sits relative to the small one in the build; the copy in bin must find
    // it at that same relative place.
    const fs::path relative =
        fs::path(MALVOR_CLI_ALL).lexically_relative(fs::path(MALVOR_CLI).parent_path());
    const fs::path tool = dir / "bin" / "malvor-sudoku-cli";
    const fs::path whole = (tool.parent_path() / relative).lexically_normal();
    fs::create_directories(tool.parent_path());
    // A copy, not a link, so the tool's real file lies in bin; the link elsewhere must still lead
    // the tool back to bin.
    fs::copy_file(MALVOR_CLI, tool);
    const fs::path link = dir / "elsewhere" / "deeper" / "malvor-sudoku-cli";
    fs::create_directories(link.parent_path());
    fs::create_symlink(tool, link);
    // A stranger of the same name on PATH must never run.
    fs::create_directories(dir / "path");
    write("path/" + relative.filename().string(), "#!/bin/sh\necho stranger\n");
    fs::permissions(dir / "path" / relative.filename(), fs::perms::owner_all);
    // PATH starts with the folder holding the stranger, so any lookup by name would find it first.
    const std::string env = "PATH=" + quoted((dir / "path").string() + ":/usr/bin:/bin") + " ";

    // Before the whole tool exists, a forwarded request fails, names the path it tried and prints
    // nothing from the stranger.
    const Outcome lost = shell(env + quoted(tool.string()) + " export --out x.xls");
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.out, "");
    EXPECT_EQ(lost.err, "malvor-sudoku-cli: " + whole.string() + ": No such file or directory\n");
    // generate is handled by the copy itself, so it works without the whole tool.
    const Outcome generated = shell(env + quoted(tool.string()) + " generate --seed 4");
    EXPECT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(generated.out, run("generate --seed 4").out);

    fs::create_directories(whole.parent_path());
    // The whole tool is now a script that prints each argument in angle brackets and exits 3. This
    // shows that the arguments and the status are passed on unchanged.
    write(whole.lexically_relative(dir).string(), "#!/bin/sh\nprintf '<%s>' \"$@\"\nexit 3\n");
    fs::permissions(whole, fs::perms::owner_all);
    const struct {
        fs::path tool;
        std::string args, out;
        int status;
    } cases[] = {
        {tool, "export --out 'a b.xls' --sku", "<export><--out><a b.xls><--sku>", 3},
        {tool, "print --out \xff.pdf", "<print><--out><\xff.pdf>", 3},
        {tool, "--help", "<--help>", 3},
        {tool, "", "<>", 3},
        {tool, "nonsense", "<nonsense>", 3},
        {link, "export", "<export>", 3},
        {tool, "generate --help", "Usage: malvor-sudoku-cli generate", 0},
    };
    // The last case, generate --help, is answered by the small tool itself with status 0, not
    // forwarded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool.string() + " " + c.args);
        const Outcome result = shell(env + quoted(c.tool.string()) + " " + c.args);
        EXPECT_EQ(result.status, c.status) << result.err;
        // Only the start is compared, since the usage text goes on past the words checked.
        EXPECT_EQ(result.out.substr(0, c.out.size()), c.out);
    }
}
#endif

// Output that does not reach its place is an error, named and reported
// on one line, whatever the command and however the output fails.
TEST_F(Cli, OutputThatCannotBeWrittenIsAnError) {
    // Twenty puzzles from a fixed seed, saved as the input for solve.
    const std::string puzzles = write("puzzles.txt", run("generate --count 20 --seed 4").out);
    const struct {
        std::string args, command;
    } commands[] = {
        {"generate --count 20 --seed 1", "generate"},
        {"generate --count 3 --seed 1", "generate"},
        {"solve " + quoted(puzzles), "solve"},
        {"--help", "help"},
        {"solve --help", "solve"},
    };
    const std::string out = (dir / "out.txt").string();
    const struct {
        const char* way;
        std::string before, redirect;
        int error;
        std::size_t room; // bytes that still reach the output
    } ways[] = {
        {"closed", "", " >&-", EBADF, 0},
        // Past the file size limit (512-byte blocks) a write fails; the tool
        // ignores the signal that would end it.
        {"size limit", "ulimit -f 1; ", " > " + quoted(out), EFBIG, 512},
    };
    // Each command is first run normally to learn how many bytes it writes; only that size decides
    // whether a way may succeed.
    for (const auto& c : commands) {
        const std::size_t size = run(c.args).out.size();
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.way) + ": " + c.args);
            // >&- closes stdout for the tool, so its first write fails with EBADF; under ulimit -f
            // 1 a write past 512 bytes fails with EFBIG.
            const Outcome result = shell(way.before + "'" MALVOR_CLI "' " + c.args + way.redirect);
            // Three puzzles, 246 bytes, fit under the 512-byte limit and succeed; with stdout
            // closed nothing fits, so every command must fail.
            if (size <= way.room) {
                EXPECT_EQ(result.status, 0) << result.err;
                continue;
            }
            EXPECT_EQ(result.status, 1);
            // The message names <stdout> and gives the system's text for the error, on one line.
            EXPECT_EQ(result.err,
                      errorLine(c.command, "<stdout>: " + std::string(std::strerror(way.error))));
        }
    }
}

#ifdef Q_OS_LINUX
TEST_F(Cli, OutputOnAFullDiskIsAnError) {
    // A 64 KiB tmpfs in the test's folder, or a skip with the reason a mount is not possible.
    test::SmallDisk disk(QString::fromStdString((dir / "disk").string()), 64 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    const std::string out = disk.path("out.txt").toStdString();
    // With 0 bytes free the first write fails; with 4096 free, sixty puzzles of 82 bytes each
    // (4920 bytes) still do not fit.
    for (const qint64 free : {0, 4096}) {
        SCOPED_TRACE(free);
        // The output and the filler of the previous round are removed first, so leaveFree starts
        // from an emptied disk.
        std::filesystem::remove(out);
        std::filesystem::remove(disk.path("fill/filler").toStdString());
        ASSERT_TRUE(disk.leaveFree(free));
        const Outcome result = run("generate --count 60 --seed 2 > " + quoted(out));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, errorLine("generate", "<stdout>: No space left on device"));
    }
}

// On a full disk an export keeps the workbook and puzzle files that were
// there, byte for byte, and leaves nothing half written.
TEST_F(Cli, AnExportOnAFullDiskKeepsTheOldFiles) {
    test::SmallDisk disk(QString::fromStdString((dir / "disk").string()), 64 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    const std::string book = disk.path("keep.xls").toStdString();
    const std::string sku = disk.path("keep_001_M.sku").toStdString();
    // A first export makes the workbook and puzzle files to keep; the second and third puzzle
    // files are then removed to leave room.
    ASSERT_EQ(run("export --out " + quoted(book) + " --count 3 --seed 5 --level 2 --sku").status,
              0);
    std::filesystem::remove(disk.path("keep_002_M.sku").toStdString());
    std::filesystem::remove(disk.path("keep_003_M.sku").toStdString());
    const std::string oldBook = contentOf(book);
    const std::string oldSku = contentOf(sku);
    ASSERT_GT(oldBook.size(), 8192u); // so not even the smallest workbook fits in what is left

    for (const int count : {1, 5, 100}) {
        const std::string args = " --count " + std::to_string(count) + " --seed 9 --level 2";
        // The same batch written where there is room: what a success must leave.
        const std::string reference = (dir / "reference.xls").string();
        ASSERT_EQ(run("export --out " + quoted(reference) + args).status, 0);
        const std::string wanted = contentOf(reference);
        for (const qint64 free : {0, 4096, 8192}) {
            // The workbook fits when its size, rounded up to whole 4096-byte blocks, is within
            // what is free: 5000 bytes need 8192.
            const bool fits = qint64(wanted.size() + 4095) / 4096 * 4096 <= free;
            SCOPED_TRACE(testing::Message() << free << " bytes free, " << count << " puzzles, "
                                            << wanted.size() << " bytes to write");
            std::filesystem::remove(disk.path("fill/filler").toStdString());
            // The old workbook is put back before the disk is filled, so every round starts from
            // the same files.
            std::ofstream(book, std::ios::binary | std::ios::trunc) << oldBook;
            ASSERT_TRUE(disk.leaveFree(free));
            Outcome result = run("export --out " + quoted(book) + args);
            if (fits) {
                EXPECT_EQ(result.status, 0) << result.err;
                EXPECT_TRUE(contentOf(book) == wanted);
                continue;
            }
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, errorLine("export", book + ": No space left on device"));
            EXPECT_TRUE(contentOf(book) == oldBook);

            // With puzzle files: the first that does not fit stops the export.
            if (free == 0) {
                result = run("export --out " + quoted(book) + args + " --sku");
                EXPECT_EQ(result.status, 1);
                EXPECT_EQ(result.err, errorLine("export", sku + ": No space left on device"));
                EXPECT_EQ(contentOf(sku), oldSku);
                EXPECT_TRUE(contentOf(book) == oldBook);
            }
            // Only the filler folder, the workbook and the one kept puzzle file are there: no
            // temporary file and no new puzzle file.
            EXPECT_EQ(namesIn(disk.path(QString()).toStdString()),
                      (std::set<std::string>{"fill", "keep.xls", "keep_001_M.sku"}));
        }
    }
}
#endif

// A batch with its puzzle files on a nearly full disk, over an earlier batch:
// it is written whole, or not at all and every earlier file stays as it was,
// with no puzzle file of the new batch and no temporary file beside them.
TEST_F(Cli, AnExportWithPuzzleFilesOnAFullDiskIsAllOrNothing) {
    test::SmallDisk disk(QString::fromStdString((dir / "disk").string()), 64 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    const std::filesystem::path folder = disk.path(QString()).toStdString();
    const std::string batch = " --count 5 --level 2 --sku --seed ";
    std::filesystem::create_directory(dir / "room");
    // The same batch with seed 9, written into a folder with room: the files a success must leave.
    ASSERT_EQ(run("export --out " + quoted((dir / "room/lote.xls").string()) + batch + "9").status,
              0);
    const auto wanted = filesIn(dir / "room");
    qint64 room = 0; // what the new batch takes on the disk, its files side by side
    // Each file is counted in whole 4096-byte blocks, so a 5000-byte file counts as 8192.
    for (const auto& [name, content] : wanted)
        room += qint64(content.size() + 4095) / 4096 * 4096;
    ASSERT_EQ(
        run("export --out " + quoted(disk.path("lote.xls").toStdString()) + batch + "5").status, 0);
    // The earlier batch on the disk, a workbook and five puzzle files, is what a failure must
    // leave.
    auto earlier = filesIn(folder);
    ASSERT_EQ(earlier.size(), 6u);

    // Free space from none to 20480 bytes; a round must succeed exactly where room fits in it.
    for (const qint64 free : {0, 4096, 8192, 20480}) {
        SCOPED_TRACE(testing::Message() << free << " bytes free, " << room << " needed");
        // The filler is removed and the earlier files are rewritten, so each round starts from the
        // same batch.
        std::filesystem::remove_all(folder / "fill");
        putFiles(folder, earlier);
        ASSERT_TRUE(disk.leaveFree(free));
        const Outcome result =
            run("export --out " + quoted(disk.path("lote.xls").toStdString()) + batch + "9");
        auto after = filesIn(folder);
        after.erase("fill");
        if (room <= free) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_TRUE(after == wanted);
            continue;
        }
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        // Which file fails first is not fixed, so only the start of its name and the reason are
        // checked.
        EXPECT_TRUE(
            result.err.starts_with("malvor-sudoku-cli export: " + disk.path("lote").toStdString()))
            << result.err;
        EXPECT_TRUE(result.err.ends_with(": No space left on device\n")) << result.err;
        EXPECT_TRUE(after == earlier) << "some file changed, or another is there";
    }
}

// A real signal at a moment picked at random, again and again, while a batch
// of 100 puzzles with their puzzle files runs over an earlier batch: the tool
// ends by that signal, and every file is as it was or every file is the new
// batch's, complete, with nothing beside them.
TEST_F(Cli, ASignalDuringAnExportLeavesEveryFileAsItWasOrAllNew) {
    const std::filesystem::path folder = dir / "batch";
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(dir / "room");
    const std::vector<std::string> batch{"--count", "100", "--level", "1", "--sku", "--seed"};
    const auto args = [&](const std::filesystem::path& where, const char* seed) {
        std::vector<std::string> all{"export", "--out", (where / "lote.xls").string()};
        all.insert(all.end(), batch.begin(), batch.end());
        all.push_back(seed);
        return all;
    };
    const auto finish = [](pid_t child) { return test::waitForChild(child).status; };
    const auto startTool = [](const std::vector<std::string>& args) {
        return test::startProgram(MALVOR_CLI, args);
    };
    // A reference batch with seed 9 in a folder of its own: what a finished run must leave.
    ASSERT_EQ(finish(startTool(args(dir / "room", "9"))), 0);
    const auto wanted = filesIn(dir / "room");
    ASSERT_EQ(wanted.size(), 101u);
    // The time of one whole export, with seed 5, measured so that each signal can be placed within
    // a run.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(finish(startTool(args(folder, "5"))), 0);
    const auto whole = std::chrono::steady_clock::now() - started;
    const auto earlier = filesIn(folder);
    ASSERT_EQ(earlier.size(), 101u);

    std::random_device device;
    // A fresh seed for each run of the suite, shown in every trace so that a failing pick can be
    // replayed.
    const unsigned seed = device();
    std::mt19937 pick(seed);
    std::uniform_real_distribution<double> share(0.0, 1.2); // past the end now and then
    // Eight runs: six end by SIGTERM, one by SIGINT and one by SIGHUP.
    const int endings[] = {SIGTERM, SIGTERM, SIGTERM, SIGTERM, SIGTERM, SIGINT, SIGHUP, SIGTERM};
    int keptOld = 0, tookNew = 0;
    for (const int signal : endings) {
        const double at = share(pick);
        SCOPED_TRACE(testing::Message()
                     << "signal " << signal << " at " << at << " of a run, seed " << seed);
        putFiles(folder, earlier);
        const pid_t child = startTool(args(folder, "9"));
        std::this_thread::sleep_for(
            std::chrono::duration_cast<std::chrono::microseconds>(whole * at));
        ::kill(child, signal);
        const test::ChildEnd end = test::waitForChild(child);
        const auto after = filesIn(folder);
        // A signal that comes after the tool has ended leaves its exit, which must then be 0.
        if (end.signal == 0) {
            EXPECT_EQ(end.status, 0); // done before the signal came
        } else {
            EXPECT_EQ(end.signal, signal);
        }
        // Either outcome is accepted; a mix of old and new files, or any extra file, is not.
        EXPECT_TRUE(after == earlier || after == wanted) << "a mixed or unfinished batch";
        (after == earlier ? keptOld : tookNew) += 1;
    }
    // The count of each outcome is printed, since which one a run gets depends on timing.
    std::printf("[          ] %d runs kept the earlier batch, %d took the new one\n", keptOld,
                tookNew);
}

// Beyond the file size limit a write fails: an error like any other, the
// earlier workbook kept, and nothing left behind.
TEST_F(Cli, AFileSizeLimitIsAnErrorNotADeath) {
    const std::string book = (dir / "lote.xls").string();
    write("lote.xls", "earlier");
    for (const char* sku : {"", " --sku"}) {
        SCOPED_TRACE(sku);
        // ulimit -f 100 allows 51200 bytes per file, which this batch of 100 puzzles is expected
        // to exceed.
        const Outcome result =
            shell("ulimit -f 100; '" MALVOR_CLI "' export --count 100 --out " + quoted(book) + sku);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, errorLine("export", book + ": File too large"));
        EXPECT_EQ(contentOf(book), "earlier");
        // Only the earlier workbook remains: no temporary file and no puzzle file.
        EXPECT_EQ(namesIn(dir), std::set<std::string>{"lote.xls"});
    }
}

// A file the user may not write is refused, as cp refuses it, before any
// work, even in a folder the user may write; it stays as it was and nothing
// new is left. Root may write anything, so the tool runs as another user there.
TEST_F(Cli, AFileTheUserMayNotWriteIsRefusedAndKept) {
    const bool root = ::geteuid() == 0;
    // As root, setpriv runs the tool as user and group 65534 with no extra groups.
    std::string asUser =
        root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : std::string();
    if (root && std::system("setpriv --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "setpriv is not installed";
    // The other user must reach the tool and the folder; a build under /root (mode 700) is out of
    // its reach, so root runs a copy of the tool, in its installed layout, from a folder of its own
    // in the system's temporary folder.
    std::string tool = MALVOR_CLI;
    std::filesystem::path folder = dir / "own";
    std::filesystem::path reachable;
    if (root) {
#ifdef MALVOR_CLI_ALL
        // mkdtemp replaces the six X's with a unique name and makes the folder.
        char name[] = "/tmp/malvor-cli-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        reachable = name;
        ::chmod(name, 0755);
        const std::filesystem::path cli = MALVOR_CLI, whole = MALVOR_CLI_ALL;
        // The path from the small tool's folder to the whole tool. Each .. in it gets a folder
        // named d, so the copies keep the same relative layout inside the temporary folder.
        const std::filesystem::path up = std::filesystem::relative(whole, cli.parent_path());
        std::filesystem::path at = reachable;
        for (const auto& part : up)
            if (part == "..")
                at /= "d";
        std::filesystem::create_directories(at);
        std::filesystem::create_directories((at / up).lexically_normal().parent_path());
        std::filesystem::copy_file(cli, at / cli.filename());
        std::filesystem::copy_file(whole, (at / up).lexically_normal());
        std::error_code ignored;
        // Each folder from the copies up to the temporary folder gets mode 0755, errors ignored,
        // so the other user can reach both programs.
        for (std::filesystem::path p = at; p != reachable.parent_path(); p = p.parent_path())
            std::filesystem::permissions(p, std::filesystem::perms(0755), ignored);
        for (std::filesystem::path p = (at / up).lexically_normal().parent_path();
             p != reachable.parent_path(); p = p.parent_path())
            std::filesystem::permissions(p, std::filesystem::perms(0755), ignored);
        tool = (at / cli.filename()).string();
        folder = reachable / "own";
        // A temporary folder of its own, for what Qt makes there.
        const std::filesystem::path temp = reachable / "tmp";
        std::filesystem::create_directory(temp);
        ASSERT_EQ(::chown(temp.c_str(), 65534, 65534), 0);
        asUser += "env TMPDIR=" + quoted(temp.string()) + " ";
#endif
    }
    // Removes the temporary folder when the test leaves, even through a failed assertion; the path
    // is empty when not root.
    struct Removed {
        std::filesystem::path path;
        ~Removed() {
            if (!path.empty())
                std::filesystem::remove_all(path);
        }
    } removed{reachable};
    std::filesystem::create_directory(folder);
    // The folder belongs to the other user, so it may write there and only the files' own rights
    // decide.
    if (root) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    }
    // Makes a file with the given mode. When root runs the test and theirs is false, the file goes
    // to the other user, so mode 0444 refuses its own owner.
    const auto file = [&](const std::string& name, const std::string& content, mode_t mode,
                          bool theirs) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << content;
        ::chmod(path.c_str(), mode);
        if (root && !theirs)
            (void)!::chown(path.c_str(), 65534, 65534);
        return path;
    };
    // A read-only puzzle file under the name the third case's batch of three gives its second
    // puzzle.
    file("lote_002_M.sku", "own, read-only", 0444, false);
    struct Case {
        std::string args, refused;
    };
    std::vector<Case> cases = {
        {"export --count 1 --out " + quoted(file("ro.xls", "own, read-only", 0444, false)),
         "ro.xls"},
        {"print --out " + quoted(file("ro.pdf", "own, read-only", 0444, false)), "ro.pdf"},
        {"export --count 3 --level 2 --sku --out " + quoted((folder / "lote.xls").string()),
         "lote_002_M.sku"},
    };
    // Files of root's with mode 0644: the other user may read them but not write them.
    if (root) {
        cases.push_back({"export --count 1 --out " + quoted(file("root.xls", "root's", 0644, true)),
                         "root.xls"});
        cases.push_back(
            {"print --out " + quoted(file("root.pdf", "root's", 0644, true)), "root.pdf"});
    }
    const auto before = filesIn(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome result = shell(asUser + "'" + tool + "' " + c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        const std::string command = c.args.substr(0, c.args.find(' '));
        EXPECT_EQ(result.err,
                  errorLine(command, (folder / c.refused).string() + ": Permission denied"));
        // The folder is unchanged after every refusal: nothing partial or temporary is left.
        EXPECT_TRUE(filesIn(folder) == before);
    }
    // Root writes over them, as cp does.
    if (root) {
        EXPECT_EQ(run("export --count 1 --out " + quoted((folder / "root.xls").string())).status,
                  0);
    }
}

// A workbook or puzzle file is only ever a regular file: anything else of
// that name is refused before any work, and left as it was.
TEST_F(Cli, AnExportRefusesWhatIsNoRegularFile) {
    const std::string fifo = (dir / "pipe.xls").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder.xls");
    // A symbolic link to the fifo through a relative target.
    std::filesystem::create_symlink("pipe.xls", dir / "link.xls");
    // A fifo under the name that lote.xls's first puzzle file would take.
    ASSERT_EQ(::mkfifo((dir / "lote_001_M.sku").c_str(), 0644), 0);
    const auto before = namesIn(dir);
    const struct {
        std::string args, err;
    } cases[] = {
        {"--out " + quoted(fifo), fifo + ": Not a regular file"},
        {"--out " + quoted(fifo) + " --sku", fifo + ": Not a regular file"}, // no puzzle file made
        {"--out " + quoted((dir / "link.xls").string()),
         (dir / "link.xls").string() + ": Not a regular file"},
        {"--out " + quoted((dir / "folder.xls").string()),
         (dir / "folder.xls").string() + ": Is a directory"},
        {"--out " + quoted((dir / "lote.xls").string()) + " --sku",
         (dir / "lote_001_M.sku").string() + ": Not a regular file"},
    };
    // Opening a fifo to write blocks until a reader comes, so each case must be refused before the
    // tool opens anything.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome result = run("export --count 1 --level 2 " + c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, errorLine("export", c.err));
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(namesIn(dir), before);
    }
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    // The fifo is still a fifo, and the folder named folder.xls stays empty.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(namesIn(dir / "folder.xls").empty());
}

// Names as the bytes given: not UTF-8, or too long for the usual temporary
// name beside them, written and written again to the very files named; also
// a name relative to a current folder whose own name is not UTF-8.
TEST_F(Cli, OddNamesAreWrittenAndRewrittenToTheVeryFiles) {
    const struct {
        std::string folder;
        std::string book;
        bool relative; // given from inside the folder
        bool sku;
        std::set<std::string> files;
        std::string shown; // the name as stdout shows it
    } cases[] = {
        {"names",
         "\xff\xfe.xls",
         false,
         true,
         {"\xff\xfe.xls", "\xff\xfe_001_M.sku"},
         "\\xFF\\xFE.xls"},
        {"names",
         std::string(246, 'w') + ".xls",
         false,
         false,
         {std::string(246, 'w') + ".xls"},
         ""},
        {"names",
         std::string(240, 'p') + ".xls",
         false,
         true,
         {std::string(240, 'p') + ".xls", std::string(240, 'p') + "_001_M.sku"},
         ""}, // a puzzle file name of 250 bytes
        {"caf\xe9", "lote.xls", true, true, {"lote.xls", "lote_001_M.sku"}, "lote.xls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book.substr(0, 20));
        const std::filesystem::path folder = dir / c.folder;
        // Each case starts from an emptied folder, then exports twice with different seeds, so the
        // second run writes over the first's files.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        // A relative name is used from inside the folder through cd; in the last case the folder's
        // name ends in byte 0xE9, which is not UTF-8.
        const std::string book = c.relative ? c.book : folder.string() + "/" + c.book;
        for (const int seed : {1, 2}) {
            const std::string args = " export --out " + quoted(book) +
                                     " --count 1 --level 2 --seed " + std::to_string(seed) +
                                     (c.sku ? " --sku" : "");
            const Outcome result =
                c.relative ? shell("cd " + quoted(folder.string()) + " && '" MALVOR_CLI "'" + args)
                           : run(args);
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(namesIn(folder), c.files);
            // Where a shown form is given, stdout must name the file with its non-UTF-8 bytes as
            // escapes.
            if (!c.shown.empty()) {
                EXPECT_EQ(result.out,
                          (c.relative ? "" : folder.string() + "/") + c.shown + ": 1 puzzle\n");
            }
        }
        // The workbook must begin with the expected eight-byte signature.
        EXPECT_EQ(contentOf(folder.string() + "/" + c.book).substr(0, 8),
                  "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    }
}

TEST_F(Cli, MessagesAreOneLineWithControlsAndBrokenBytesEscaped) {
    // A file name holding a line feed, an escape sequence and a byte that is not UTF-8; the error
    // shows each of them as an escape.
    const std::string odd = (dir / "a\nb\x1b[7m\xff.txt").string();
    Outcome result = run("solve " + quoted(odd));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, errorLine("solve", (dir / "a\\nb\\x1B[7m\\xFF.txt").string() +
                                                 ": No such file or directory"));

    const std::string dots(80, '.');
    // Cells are counted from 1: ESC is the fifth byte, NUL the first, and the half character the
    // 81st, after eighty dots.
    const std::string input = "....\x1b" + dots.substr(4) + "\n" + // ESC in cell 5
                              std::string(1, '\0') + dots + "\n" + // NUL in cell 1
                              dots + "\xc3" + "\n";                // half a character
    result = run("solve", input);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              errorLine("solve", "<stdin>: line 1: unexpected character '\\x1B' in cell 5") +
                  errorLine("solve", "<stdin>: line 2: unexpected character '\\x00' in cell 1") +
                  errorLine("solve", "<stdin>: line 3: unexpected character '\\xC3' in cell 81"));
}

// A missing file, a missing folder on the way to one, and a folder given as a file, each reported
// with the system's reason.
TEST_F(Cli, SolveGivesTheReasonAFileCannotBeRead) {
    const struct {
        std::string name;
        int status;
        const char* reason;
    } cases[] = {
        {(dir / "missing.txt").string(), 1, "No such file or directory"},
        {(dir / "nofolder/p.txt").string(), 1, "No such file or directory"},
        {dir.string(), 1, "Is a directory"},
    };
    for (const auto& c : cases) {
        const Outcome result = run("solve " + quoted(c.name));
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.err, errorLine("solve", c.name + ": " + c.reason));
    }
}

// A byte order mark at the start and a CRLF ending around one puzzle still solve it.
TEST_F(Cli, AByteOrderMarkStartsTheInputAndLongLinesAreReported) {
    Outcome result = run("solve", "\xEF\xBB\xBF" + test::ArtoInkala + "\r\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, test::SolvedGrid + "\n");

    const std::string huge(5'000'000, '1');
    result = run("solve", "#" + huge + "\n" + huge + "\n" + std::string(100000, ' ') + "\n" +
                              "\xEF\xBB\xBF" + test::ArtoInkala + "\n" + test::ArtoInkala + "\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, test::SolvedGrid + "\n");
    EXPECT_EQ(result.err, errorLine("solve", "<stdin>: line 2: expected 81 cells, found 5000000") +
                              errorLine("solve", "<stdin>: line 4: expected 81 cells, found 84"));
}

// The expert puzzles of the test data, the first `n` of them.
std::vector<std::string> expertPuzzles(std::size_t n) {
    // Empty lines and lines starting with # are skipped; fewer than n come back when the file runs
    // out.
    std::ifstream in(std::string(MALVOR_SOURCE_DIR) + "/tests/data/expert-puzzles.txt");
    std::vector<std::string> lines;
    for (std::string line; lines.size() < n && std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// Tab-separated fields, the empty ones kept.
std::vector<std::string> fields(const std::string& line) {
    // Starts with one empty field, so a line with k tabs gives k+1 fields.
    std::vector<std::string> result(1);
    for (const char ch : line) {
        if (ch == '\t')
            result.emplace_back();
        else
            result.back() += ch;
    }
    return result;
}

// "r4c2=7;r1c3-5" as cell (row by row from 0) and digit.
std::vector<std::pair<int, int>> cellDigits(const std::string& text) {
    std::vector<std::pair<int, int>> list;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ';');) {
        // Each item is six bytes: r, row, c, column, a separator, digit. The cell is (row-1)*9 +
        // column-1, so r4c2=7 gives cell 28 and digit 7.
        EXPECT_EQ(item.size(), 6u) << item;
        if (item.size() == 6)
            list.emplace_back((item[1] - '1') * 9 + item[3] - '1', item[5] - '0');
    }
    return list;
}

TEST_F(Cli, ExplainTsvSolvesEachPuzzleBySoundSteps) {
    const auto puzzles = expertPuzzles(8);
    std::string input;
    for (const std::string& p : puzzles)
        input += p + "\n";
    const Outcome result = run("explain --tsv " + quoted(write("experts.txt", input)));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::vector<test::BruteSolver::Grid> boards, solutions;
    for (const std::string& p : puzzles) {
        boards.push_back(test::BruteSolver::fromLine(p));
        solutions.emplace_back();
        ASSERT_EQ(test::BruteSolver::count(boards.back(), solutions.back()), 1);
    }
    // Fields: the puzzle number from 1, the step number counting up from 1 without gaps, the
    // technique id, placements, eliminations and a text. A step has placements or eliminations or
    // both.
    std::vector<int> lastStep(puzzles.size(), 0);
    for (const std::string& line : result.lines()) {
        const auto f = fields(line);
        ASSERT_EQ(f.size(), 6u) << line;
        const int puzzle = std::stoi(f[0]) - 1;
        ASSERT_TRUE(puzzle >= 0 && puzzle < int(puzzles.size())) << line;
        EXPECT_EQ(std::stoi(f[1]), ++lastStep[std::size_t(puzzle)]) << line;
        EXPECT_TRUE(technique::techniqueOfId(f[2]).has_value()) << line;
        EXPECT_FALSE(f[3].empty() && f[4].empty()) << line;
        EXPECT_FALSE(f[5].empty()) << line;
        // Each placement must match the unique solution and is applied to the board, so after the
        // last step each board must equal its solution.
        for (const auto& [cell, digit] : cellDigits(f[3])) {
            EXPECT_EQ(digit, solutions[std::size_t(puzzle)][std::size_t(cell)]) << line;
            boards[std::size_t(puzzle)][std::size_t(cell)] = std::uint8_t(digit);
        }
        // An eliminated candidate must never be the solution's digit for that cell.
        for (const auto& [cell, digit] : cellDigits(f[4]))
            EXPECT_NE(digit, solutions[std::size_t(puzzle)][std::size_t(cell)]) << line;
    }
    for (std::size_t k = 0; k < puzzles.size(); ++k)
        EXPECT_EQ(boards[k], solutions[k]) << "puzzle " << k + 1 << " is not solved to the end";
}

TEST_F(Cli, ExplainInPortugueseAndRateAgreeWithTheTsvSteps) {
    const auto puzzles = expertPuzzles(3);
    const std::string file =
        write("experts.txt", puzzles[0] + "\n" + puzzles[1] + "\n" + puzzles[2] + "\n");
    const Outcome tsv = run("explain --tsv " + quoted(file));
    const Outcome text = run("explain - ", contentOf(file));
    const Outcome rate = run("rate " + quoted(file));
    ASSERT_EQ(tsv.status, 0);
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(rate.status, 0) << rate.err;
    // Per puzzle: the steps' weights and the hardest of them.
    std::vector<int> score(3, 0), steps(3, 0);
    std::vector<technique::Technique> hardest(3, technique::Technique::NakedSingle);
    for (const std::string& line : tsv.lines()) {
        const auto f = fields(line);
        const auto k = std::size_t(std::stoi(f[0]) - 1);
        const auto t = technique::techniqueOfId(f[2]);
        ASSERT_TRUE(t.has_value());
        // The score is the sum of the steps' weights; the hardest technique is the greatest by
        // enum order, as the rate line must show.
        score[k] += technique::infoOf(*t).weight;
        hardest[k] = std::max(hardest[k], *t);
        ++steps[k];
    }
    const auto rated = rate.lines();
    ASSERT_EQ(rated.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        // rate gives four fields per puzzle: number, technique id, score and technique name.
        const auto f = fields(rated[k]);
        ASSERT_EQ(f.size(), 4u) << rated[k];
        EXPECT_EQ(f[0], std::to_string(k + 1));
        EXPECT_EQ(f[1], technique::infoOf(hardest[k]).id);
        EXPECT_EQ(f[2], std::to_string(score[k]));
        EXPECT_EQ(f[3], technique::infoOf(hardest[k]).name);
    }
    // The Portuguese text: a heading, one numbered sentence a step, the rating.
    const auto lines = text.lines();
    std::size_t numbered = 0;
    // Each step is counted as one line that starts with a digit.
    for (const std::string& line : lines)
        numbered += !line.empty() && line[0] >= '1' && line[0] <= '9';
    EXPECT_EQ(numbered, std::size_t(steps[0] + steps[1] + steps[2]));
    EXPECT_EQ(lines.front(), "Puzzle 1");
    // The third puzzle's heading is directly followed by its first numbered step.
    EXPECT_NE(text.out.find("Puzzle 3\n1. "), std::string::npos);
    EXPECT_NE(
        text.out.find("Técnica mais difícil: " + std::string(technique::infoOf(hardest[0]).name) +
                      " (" + std::string(technique::infoOf(hardest[0]).id) +
                      "); pontuação: " + std::to_string(score[0]) + "\n"),
        std::string::npos)
        << text.out;
}

TEST_F(Cli, ExplainAndRateReportPuzzlesWithoutOneSolutionAndGoOn) {
    const auto puzzles = expertPuzzles(2);
    std::string clash = puzzles[0];
    clash[0] = clash[1] = '5';
    // Puzzles are numbered by the lines that are neither comments nor blank, so the two good ones
    // become 1 and 5. The bad ones are reported with their line and, where they are 81 cells,
    // their puzzle number.
    const std::string input = "# a comment\n" + puzzles[0] + "\n" + // line 2, puzzle 1
                              std::string(81, '.') + "\n" +         // many solutions
                              clash + "\n" +                        // none
                              "123\n" +                             // not a puzzle
                              "\n" + puzzles[1] + "\n";             // line 7, puzzle 5
    for (const std::string command : {"explain --tsv", "rate"}) {
        SCOPED_TRACE(command);
        const Outcome result = run(command, input);
        EXPECT_EQ(result.status, 1);
        std::set<std::string> numbers;
        // Only the rows of puzzles 1 and 5 appear in the output; the others go to stderr.
        for (const std::string& line : result.lines())
            numbers.insert(fields(line)[0]);
        EXPECT_EQ(numbers, (std::set<std::string>{"1", "5"}));
        const std::string name = command.substr(0, command.find(' '));
        EXPECT_EQ(result.err,
                  errorLine(name, "<stdin>: line 3: puzzle 2 has more than one solution") +
                      errorLine(name, "<stdin>: line 4: puzzle 3 has no solution") +
                      errorLine(name, "<stdin>: line 5: expected 81 cells, found 3"));
    }
}

// explain refuses --fast, rate refuses even --tsv, and two files are one too many; each of these
// gives 2.
TEST_F(Cli, ExplainAndRateRefuseBadArgumentsAndNameAMissingFile) {
    EXPECT_EQ(run("explain --fast").status, 2);
    EXPECT_EQ(run("rate --tsv").status, 2);
    EXPECT_EQ(run("explain a.txt b.txt").status, 2);
    const std::string missing = (dir / "missing.txt").string();
    const Outcome result = run("rate " + quoted(missing));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, errorLine("rate", missing + ": No such file or directory"));
}

TEST_F(Cli, ExplainShowsItsProgressOnATerminalPastTwentyPuzzles) {
    if (std::system("command -v script > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "script(1) is needed for a terminal";
    const auto puzzles = expertPuzzles(21);
    std::string twenty, twentyOne;
    for (std::size_t k = 0; k < puzzles.size(); ++k) {
        twentyOne += puzzles[k] + "\n";
        if (k < 20)
            twenty += puzzles[k] + "\n";
    }
    const std::string many = write("many.txt", twentyOne);
    const std::string few = write("few.txt", twenty);
    // script(1) gives the tool a terminal for its output and its errors alike.
    const auto onTerminal = [&](const std::string& file) {
        // script -qec runs the command on a pseudo-terminal and copies what it writes to this
        // stdout, so progress written to stderr shows in the output.
        return shell("script -qec " + quoted("'" MALVOR_CLI "' rate " + quoted(file)) +
                     " /dev/null");
    };
    const Outcome shown = onTerminal(many);
    EXPECT_EQ(shown.status, 0);
    // Past twenty puzzles a progress line starting with a carriage return appears; at exactly
    // twenty there is none.
    EXPECT_NE(shown.out.find("\rmalvor-sudoku-cli rate: 21 puzzles"), std::string::npos)
        << shown.out;
    const Outcome quiet = onTerminal(few);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out.find("puzzles"), std::string::npos) << quiet.out;
    // Not on a terminal: nothing but the ratings.
    const Outcome piped = run("rate " + quoted(many));
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.lines().size(), 21u);
}

} // namespace
} // namespace malvor
