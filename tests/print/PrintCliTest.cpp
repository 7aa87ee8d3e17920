// malvor-sudoku-cli print, run as a teacher would, its worksheets read back
// with poppler's tools.
#include "help/NoticeTexts.h"
#include "tests/print/PdfCheck.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemFaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace malvor {
namespace {

using test::A4Layout;

// Status stays -1 when the run timed out or ended abnormally; otherwise it is the exit code. out
// and err hold the whole standard output and standard error.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Level names in --level order 0 to 3, as the captions spell them. levelOf and the seeded test
// index into this array by level number.
const char* const Levels[] = {"muito fácil", "fácil", "médio", "difícil"};

// Each test gets a fresh temporary folder, which is also the program's working directory. Relative
// --out names such as w.pdf land there, so tests can check that nothing else appears.
class PrintCli : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Waits up to two minutes for the run. Both output streams are decoded from the local 8-bit
    // encoding.
    Outcome run(const QStringList& arguments) const {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(MALVOR_CLI), arguments);
        Outcome o;
        if (!process.waitForFinished(120000))
            return o;
        o.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        o.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        o.err = QString::fromLocal8Bit(process.readAllStandardError());
        return o;
    }

    // Puts 'print --out FILE' before the options, so print("w.pdf", {"--pages", "2"}) runs 'print
    // --out w.pdf --pages 2'.
    Outcome print(const QString& out, const QStringList& options) const {
        return run(QStringList{QStringLiteral("print"), QStringLiteral("--out"), out} + options);
    }

    // Hidden entries are listed too, so a leftover dot-file would make the before and after
    // comparisons differ.
    QStringList entries(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

// The captions of a page in the order they stand: (number, total, level).
std::vector<std::tuple<int, int, QString>> captionsOf(const QString& text) {
    // Captions read 'number.total (level)', for example '4.18 (médio)'. Sorting the tuples orders
    // them by caption number, whatever order the text gives them in.
    static const QRegularExpression caption(
        QString::fromUtf8("(\\d+)\\.(\\d+) \\((muito fácil|fácil|médio|difícil)\\)"));
    std::vector<std::tuple<int, int, QString>> found;
    for (auto it = caption.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        found.emplace_back(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3));
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Maps a caption's level name back to 0 to 3, and any other text to -1.
int levelOf(const QString& name) {
    for (int level = 0; level < 4; ++level)
        if (name == QString::fromUtf8(Levels[level]))
            return level;
    return -1;
}

// How much of a straight, level or upright run of pixels is dark, allowing
// the line a pixel either way.
double darkShare(const QImage& picture, QPoint from, QPoint to) {
    // A horizontal run gets vertical tolerance; any other run gets horizontal tolerance. Each of
    // the steps + 1 samples counts as dark when it, or a neighbour across the line, has grey below
    // 128. max(steps, 1) keeps a one-point run from dividing by zero. From (19, 277) to (356, 277)
    // there are 338 samples, so a share above 0.95 allows at most 16 light ones.
    const QPoint across = from.y() == to.y() ? QPoint(0, 1) : QPoint(1, 0);
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    int dark = 0;
    for (int i = 0; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / std::max(steps, 1);
        bool found = false;
        for (int d = -1; d <= 1; ++d)
            found = found || qGray(picture.pixel(p + across * d)) < 128;
        dark += found;
    }
    return double(dark) / (steps + 1);
}

// Prints two pages of nine puzzles at random levels and applies the common worksheet checks. It
// then measures where the captions and the grid outlines actually land on each page.
TEST_F(PrintCli, TwoPagesOfNineAtRandomLevelsStandWhereTheLayoutPutsThem) {
    const Outcome o =
        print(QStringLiteral("w.pdf"), {"--pages", "2", "--per-page", "9", "--random"});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "w.pdf: 2 pages\n");
    EXPECT_EQ(o.err, "");
    const QString file = path("w.pdf");
    test::expectWorksheets(file, 2, 9);
    const auto words = test::pdfWords(file);

    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const QString text = test::pdfText(file, page);
        const auto captions = captionsOf(text);
        ASSERT_EQ(captions.size(), 9u);
        for (int k = 0; k < 9; ++k) {
            // Numbering runs on across pages: page 2 starts at caption 10, and every total is 18.
            EXPECT_EQ(std::get<0>(captions[k]), (page - 1) * 9 + k + 1);
            EXPECT_EQ(std::get<1>(captions[k]), 18);
        }

        // Each caption sits on its grid's top line, at its left edge.
        for (int k = 0; k < 9; ++k) {
            const QString number = QStringLiteral("%1.18").arg((page - 1) * 9 + k + 1);
            const auto word = std::find_if(words.begin(), words.end(), [&](const auto& w) {
                return w.page == page && w.text == number;
            });
            ASSERT_NE(word, words.end()) << number.toStdString();
            // The caption's left edge must be within 1 point of the grid's left edge, and its
            // bottom within 2 points of the grid's top line. For place 4 these are 207.48 and
            // 330.96 points.
            EXPECT_NEAR(word->left, A4Layout::Columns[k % 3] * A4Layout::PointsPerPixel, 1.0);
            EXPECT_NEAR(word->bottom, A4Layout::Rows[k / 3] * A4Layout::PointsPerPixel, 2.0);
        }

        // The picture: each grid's thick outline where the layout puts it, and
        // blank paper between the grids.
        const QImage picture = test::pdfPicture(file, page, 150);
        // At 150 dpi an A4 page is 1240 × 1755 pixels, a quarter of the 600 dpi layout each way,
        // which is why layout pixels are divided by 4 below.
        ASSERT_EQ(picture.size(), QSize(1240, 1755));
        for (int k = 0; k < 9; ++k) {
            // Integer division: place 0's top-left corner is (19, 277), and side is 1350 / 4 = 337
            // pixels.
            const int x0 = A4Layout::Columns[k % 3] / 4;
            const int y0 = A4Layout::Rows[k / 3] / 4;
            const int side = 9 * A4Layout::Unit / 4;
            SCOPED_TRACE(testing::Message() << "place " << k);
            EXPECT_GT(darkShare(picture, {x0, y0}, {x0 + side, y0}), 0.95);
            EXPECT_GT(darkShare(picture, {x0, y0 + side}, {x0 + side, y0 + side}), 0.95);
            EXPECT_GT(darkShare(picture, {x0, y0}, {x0, y0 + side}), 0.95);
            EXPECT_GT(darkShare(picture, {x0 + side, y0}, {x0 + side, y0 + side}), 0.95);
            // Runs 10 pixels right of and below each outline must have no dark sample and no dark
            // neighbour, meaning the paper between grids is blank.
            EXPECT_EQ(darkShare(picture, {x0 + side + 10, y0}, {x0 + side + 10, y0 + side}), 0.0);
            EXPECT_EQ(darkShare(picture, {x0, y0 + side + 10}, {x0 + side, y0 + side + 10}), 0.0);
        }
    }
}

TEST_F(PrintCli, ASeededWorksheetHoldsThePuzzlesGenerateMakes) {
    // For levels 0 and 3, a print with seed 7 and three puzzles per page must show, in order, the
    // same three puzzles that generate prints for the same seed, level and count, compared in line
    // form.
    for (const char* level : {"0", "3"}) {
        SCOPED_TRACE(level);
        const Outcome printed =
            print(QStringLiteral("w.pdf"), {"--seed", "7", "--level", level, "--per-page", "3"});
        ASSERT_EQ(printed.status, 0) << printed.err.toStdString();
        const Outcome generated =
            run({"generate", "--seed", "7", "--level", level, "--count", "3"});
        ASSERT_EQ(generated.status, 0);
        const QStringList lines = generated.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3);

        // Only places 0 to 2 of the single page may hold digits.
        const auto puzzles = test::pdfPuzzles(test::pdfWords(path("w.pdf")), 1);
        for (int k = 0; k < 9; ++k) {
            ASSERT_EQ(puzzles[k].has_value(), k < 3) << "place " << k;
            if (k < 3) {
                EXPECT_EQ(test::lineOf(*puzzles[k]), lines[k].toStdString());
            }
        }
        const auto captions = captionsOf(test::pdfText(path("w.pdf"), 1));
        ASSERT_EQ(captions.size(), 3u);
        // *level - '0' turns "3" into index 3, difícil. Each caption must read k + 1 of 3 at that
        // level.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(captions[k],
                      std::make_tuple(k + 1, 3, QString::fromUtf8(Levels[*level - '0'])));
    }
}

TEST_F(PrintCli, SeededRandomLevelsRunOnFromPlaceToPlace) {
    // Both files get the same options, so their page text must match. Levels follow (5 + k) % 4:
    // place 0 is fácil, place 3 muito fácil, and page 2 uses the same formula as page 1.
    const QStringList options{"--seed", "5", "--random", "--pages", "2"};
    ASSERT_EQ(print(QStringLiteral("a.pdf"), options).status, 0);
    ASSERT_EQ(print(QStringLiteral("b.pdf"), options).status, 0);
    for (int page = 1; page <= 2; ++page) {
        const QString text = test::pdfText(path("a.pdf"), page);
        EXPECT_EQ(text, test::pdfText(path("b.pdf"), page)) << "a seed repeats the worksheets";
        const auto captions = captionsOf(text);
        ASSERT_EQ(captions.size(), 9u);
        // The seed's last three digits stand in for the clock's milliseconds.
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(levelOf(std::get<2>(captions[k])), (5 + k) % 4) << k;
    }
}

// --solutions: the same worksheets, then as many pages with their solutions
// in the same places, each solving its puzzle by the rules.
TEST_F(PrintCli, SolutionsFollowTheSameWorksheetsPlaceByPlace) {
    // The plain print is the reference. Adding --solutions must leave the two worksheet pages
    // unchanged and append two solution pages, so page p + 2 holds the answers to page p.
    const QStringList options{"--seed", "11", "--per-page", "5", "--pages", "2"};
    ASSERT_EQ(print(QStringLiteral("plain.pdf"), options).status, 0);
    const Outcome o = print(QStringLiteral("w.pdf"), options + QStringList{"--solutions"});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "w.pdf: 4 pages\n");
    const QString file = path("w.pdf");
    ASSERT_EQ(test::pdfInfo(file, QStringLiteral("Pages")), QStringLiteral("4"));
    const auto words = test::pdfWords(file);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        EXPECT_EQ(test::pdfText(file, page), test::pdfText(path("plain.pdf"), page));
        const QString answerText = test::pdfText(file, page + 2);
        EXPECT_TRUE(answerText.contains(QString::fromUtf8("Soluções - página %1 / 2").arg(page)));
        const auto puzzles = test::pdfPuzzles(words, page);
        const auto answers = test::pdfPuzzles(words, page + 2);
        for (int k = 0; k < 9; ++k) {
            SCOPED_TRACE(testing::Message() << "place " << k);
            ASSERT_EQ(answers[k].has_value(), k < 5);
            if (k >= 5)
                continue;
            const PuzzleDigits& puzzle = *puzzles[k];
            const PuzzleDigits& answer = *answers[k];
            // Every solution cell must hold a digit, each given of the puzzle must reappear in the
            // same cell, and the filled grid must keep the rules.
            for (int i = 0; i < 81; ++i) {
                EXPECT_NE(answer[i % 9][i / 9], 0) << i;
                if (puzzle[i % 9][i / 9] != 0) {
                    EXPECT_EQ(answer[i % 9][i / 9], puzzle[i % 9][i / 9]) << i;
                }
            }
            EXPECT_TRUE(test::keepsTheRules(answer)) << test::lineOf(answer);
        }
        const auto captions = captionsOf(answerText);
        ASSERT_EQ(captions.size(), 5u);
        // Each solution page needs five captions and five ' - solução' marks, one per place used
        // with --per-page 5.
        EXPECT_EQ(answerText.count(QString::fromUtf8(" - solução")), 5);
    }
}

// Each malformed command line must exit 2, print nothing to standard output and exactly the
// prefixed message plus a newline to standard error, and leave the working folder empty.
TEST_F(PrintCli, BadArgumentsExitTwoWithOneLineAndWriteNothing) {
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"print"}, "--out FILE is required"},
        {{"print", "--pages", "2"}, "--out FILE is required"},
        {{"print", "--out"}, "--out needs a value"},
        {{"print", "--out", ""}, "bad value '' for --out"},
        {{"print", "--out", "w.pdf", "--pages", "0"}, "bad value '0' for --pages"},
        {{"print", "--out", "w.pdf", "--pages", "100"}, "bad value '100' for --pages"},
        {{"print", "--out", "w.pdf", "--pages", "x"}, "bad value 'x' for --pages"},
        {{"print", "--out", "w.pdf", "--per-page", "0"}, "bad value '0' for --per-page"},
        {{"print", "--out", "w.pdf", "--per-page", "10"}, "bad value '10' for --per-page"},
        {{"print", "--out", "w.pdf", "--level", "4"}, "bad value '4' for --level"},
        {{"print", "--out", "w.pdf", "--seed", "-1"}, "bad value '-1' for --seed"},
        {{"print", "--out", "w.pdf", "--level", "1", "--random"},
         "--level and --random exclude each other"},
        {{"print", "--out", "w.pdf", "--copies", "2"}, "unknown argument '--copies'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, QStringLiteral("malvor-sudoku-cli print: ") + c.message + u'\n');
        EXPECT_TRUE(entries(dir.path()).isEmpty());
    }
}

// Each case makes the output unwritable in a different way. Each expects exit status 1, a single
// error line naming the path and a reason, and no new entry in the folder concerned.
TEST_F(PrintCli, AnOutputThatCannotBeWrittenLeavesNoFileAndExitsOne) {
    const QString earlier = QStringLiteral("an earlier worksheet");
    struct Case {
        const char* name;
        QString out;
        QString folder;     // what must hold nothing new afterwards
        int tmpfsKilobytes; // 0: no file system of its own
        bool readOnly;
        bool keepsEarlierFile; // an earlier file of that name stays as it was
    };
    const Case cases[] = {
        {"missing folder", path("missing/w.pdf"), dir.path(), 0, false, false},
        {"a folder in its place", path("folder"), path("folder"), 0, false, false},
        {"a named pipe in its place", path("pipe"), dir.path(), 0, false, false},
        {"read-only folder", path("ro/w.pdf"), path("ro"), 64, true, false},
        {"full disk", path("full/w.pdf"), path("full"), 16, false, true},
    };
    QDir(dir.path()).mkpath(QStringLiteral("folder"));
    // The named pipe, mode 0600, sits at the output path of the pipe case for the whole loop.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<test::SmallDisk> disk;
        if (c.tmpfsKilobytes > 0) {
            // Cases with a size give the folder a small file system of its own, 64 or 16 KB and
            // read-only if asked. Where that cannot be set up, the case is reported as skipped and
            // the others still run.
            disk.emplace(c.folder, c.tmpfsKilobytes * 1024, c.readOnly);
            if (!disk->ok()) {
                std::printf("[  SKIPPED ] %s: %s\n", c.name, disk->why().c_str());
                continue;
            }
        }
        // The full-disk case first writes a small file at the output path. That file must survive
        // the failed print byte for byte.
        if (c.keepsEarlierFile) {
            QFile file(c.out);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(earlier.toUtf8());
        }
        const QStringList before = entries(c.folder);
        const Outcome o = print(c.out, {"--pages", "3"});
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.startsWith(QStringLiteral("malvor-sudoku-cli print: ") +
                                     QDir::toNativeSeparators(c.out) + QStringLiteral(": ")))
            << o.err.toStdString();
        EXPECT_EQ(o.err.count(u'\n'), 1) << o.err.toStdString();
        // The message is prefix, path, ': ', reason and newline, so its length exceeds prefix +
        // path + 3 only when the reason has at least one character.
        EXPECT_GT(o.err.size(),
                  QStringLiteral("malvor-sudoku-cli print: ").size() + c.out.size() + 3);
        // The same entries before and after mean no partial PDF or temporary file is left behind.
        EXPECT_EQ(entries(c.folder), before);
        if (c.keepsEarlierFile) {
            QFile file(c.out);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), earlier.toUtf8());
        }
    }
}

#ifdef Q_OS_UNIX
// The PDF exists only once its pages are made: a process killed outright
// while it makes them, with no chance to tidy up, leaves nothing. A real
// signal at a moment picked at random leaves the earlier file as it was, or
// the whole new one, and nothing beside it.
TEST_F(PrintCli, ASignalDuringA99PagePrintLeavesTheEarlierFileOrTheWholeNewOne) {
    const QByteArray earlier("an earlier worksheet");
    const QString out = path("w.pdf");
    // readOut reports an absent file as '<missing>'. That differs from the earlier contents, so a
    // run that removed the file without writing a new one fails the page check below.
    const auto putEarlier = [&] {
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(earlier);
    };
    const auto readOut = [&] {
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    const std::vector<std::string> args{"print",   "--out", out.toStdString(),
                                        "--pages", "99",    "--random"};
    putEarlier();
    const auto started = std::chrono::steady_clock::now();
    // One undisturbed run proves a 99-page print succeeds and measures its length, so each signal
    // time can be picked as a share of it.
    ASSERT_EQ(test::waitForChild(test::startProgram(MALVOR_CLI, args)).status, 0);
    const auto whole = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(test::pdfInfo(out, QStringLiteral("Pages")), QStringLiteral("99"));

    std::random_device device;
    const unsigned seed = device();
    std::mt19937 pick(seed);
    // SIGKILL comes between 5% and 40% of a run, while pages are still being made. The others may
    // come up to 20% past a typical run, when the process may already have finished normally.
    const struct {
        int signal;
        double from, to; // the share of a whole run within which it comes
    } cases[] = {
        {SIGKILL, 0.05, 0.4}, {SIGKILL, 0.05, 0.4}, {SIGTERM, 0.0, 1.2}, {SIGTERM, 0.5, 1.2},
        {SIGTERM, 0.8, 1.2},  {SIGINT, 0.0, 1.2},   {SIGHUP, 0.0, 1.2},
    };
    for (const auto& c : cases) {
        // The seed is put in the trace so that a failing pick can be repeated.
        const double at = std::uniform_real_distribution<double>(c.from, c.to)(pick);
        SCOPED_TRACE(testing::Message()
                     << "signal " << c.signal << " at " << at << " of a run, seed " << seed);
        putEarlier();
        const pid_t child = test::startProgram(MALVOR_CLI, args);
        std::this_thread::sleep_for(
            std::chrono::duration_cast<std::chrono::microseconds>(whole * at));
        ::kill(child, c.signal);
        const test::ChildEnd end = test::waitForChild(child);
        // The child was either ended by the signal itself or had already exited with status 0.
        EXPECT_TRUE(end.signal == c.signal || (end.signal == 0 && end.status == 0));
        // The folder must hold exactly w.pdf: nothing written beside it, and the output not
        // removed.
        EXPECT_EQ(entries(dir.path()), QStringList{"w.pdf"})
            << entries(dir.path()).join(u' ').toStdString();
        const QByteArray after = readOut();
        // Output that is not exactly the earlier file must be a complete 99-page PDF.
        if (after != earlier) {
            EXPECT_EQ(test::pdfInfo(out, QStringLiteral("Pages")), QStringLiteral("99"));
        }
    }
}

TEST_F(PrintCli, AFileSizeLimitIsAnErrorThatLeavesNothing) {
    const QString out = path("w.pdf");
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // The shell sets a file size limit, then exec makes the program take over the shell's process,
    // so its exit status and standard error are the ones read. The program must exit 1 with the
    // system's message for the limit and leave no file, not even a partial w.pdf.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("ulimit -f 100; exec '" MALVOR_CLI
                                                      "' print --pages 99 --out w.pdf")});
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_EQ(QString::fromLocal8Bit(shell.readAllStandardError()),
              QStringLiteral("malvor-sudoku-cli print: w.pdf: File too large\n"));
    EXPECT_TRUE(entries(dir.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(out));
}
#endif

// The general help must contain the print usage line. 'print --help' must exit 0 and mention A4,
// 600 dpi and each print option, and neither call may write a file.
TEST_F(PrintCli, HelpDescribesPrint) {
    const Outcome all = run({"--help"});
    EXPECT_EQ(all.status, 0);
    EXPECT_TRUE(
        all.out.contains("malvor-sudoku-cli print --out FILE.pdf [--pages 1-99] [--per-page 1-9] "
                         "[--level 0-3|--random] [--seed S]"))
        << all.out.toStdString();
    const Outcome one = run({"print", "--help"});
    EXPECT_EQ(one.status, 0);
    EXPECT_TRUE(all.out.contains("[--seed S] [--solutions]")) << all.out.toStdString();
    for (const char* word :
         {"A4", "600 dpi", "--pages", "--per-page", "--random", "--seed", "--solutions"})
        EXPECT_TRUE(one.out.contains(QLatin1String(word))) << word;
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

} // namespace
} // namespace malvor
