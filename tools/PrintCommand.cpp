// malvor-sudoku-cli print: worksheets as the Print command lays them out,
// straight to a PDF file.
#include "engine/Random.h"
#include "engine/SuGrid.h"
#include "files/FileError.h"
#include "files/StandardStreams.h"
#include "print/PdfPages.h"
#include "tools/BatchOptions.h"
#include "tools/CliCommand.h"

#include <QGuiApplication>
#include <QTime>
#include <exception>
#include <memory>
#include <ostream>

namespace malvor::cli {
namespace {

struct PrintOptions : BatchOptions {
    long long pages = 1;
    long long perPage = 9;
    bool solutions = false;
};

// Fonts need a GUI application. The tool shows no window, so it never needs
// a display: the offscreen platform serves everywhere. Qt's own chatter
// would break the one-line error contract.
std::unique_ptr<QGuiApplication> startGuiApplication() {
    if (QCoreApplication::instance())
        return nullptr;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    static int argc = 1;
    static char name[] = "malvor-sudoku-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

int runPrint(std::span<const std::string> args, std::istream&, std::ostream& out,
             std::ostream& err) {
    PrintOptions o;
    std::vector<CliOption> options = o.options();
    options.push_back(
        {"--pages", {}, [&](const std::string& v) { return parseNumber(v, 1, 99, o.pages); }});
    options.push_back({"--per-page", {}, [&](const std::string& v) {
                           return parseNumber(v, 1, PageGeometry::Places, o.perPage);
                       }});
    options.push_back({"--solutions", [&] { o.solutions = true; }, {}});
    if (!parseOptions(args, options, err, "print") || !o.check(err, "print"))
        return ExitUsage;

    const auto application = startGuiApplication();
    o.seedGenerator();

    // The Print command takes the clock's milliseconds once a page and seeds
    // anew from the clock for every random-level puzzle; a seeded run keeps its one
    // sequence, and its seed stands in for the clock.
    const int seedMilliseconds = int(o.seed % 1000);
    QString levelCaption;
    // Read once a page, so that the page's levels follow each other.
    int pageMilliseconds = seedMilliseconds;
    const PuzzleMaker makePuzzle = [&](int, int place) {
        int level = int(o.level);
        if (o.randomLevels) {
            if (!o.seeded) {
                if (place == 0)
                    pageMilliseconds = QTime::currentTime().msec();
                random::seedFromClock();
            }
            level = RandomLevel(pageMilliseconds, place);
        }
        levelCaption = LevelCaptionOf(level, levelCaption);
        // As the Generate command makes it.
        std::int32_t counter = 0;
        TGridData record(2, counter, 20);
        record.Build(RemovalAttempts(level));
        JobPuzzle puzzle;
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row)
                puzzle.digits[col][row] = record.Cells[col][row];
        puzzle.levelCaption = levelCaption;
        return puzzle;
    };

    try {
        TPdfPages pdf(o.out, TPdfPages::A4Page(), TPdfPages::Resolution);
        PrintDocument(pdf, {int(o.perPage), int(o.pages), false, o.solutions}, makePuzzle);
    } catch (const FileError& e) {
        reportFileError(err, "print", e);
        return ExitFailed;
    } catch (const std::exception& e) {
        reportError(err, "print", e.what());
        return ExitFailed;
    }
    // A line for whoever reads standard output; there is no one when it was closed.
    if (!closedAtStart(STDOUT_FILENO)) {
        const long long pages = o.solutions ? 2 * o.pages : o.pages;
        out << escapeForMessage(o.outBytes) << ": " << pages << (pages == 1 ? " page" : " pages")
            << "\n";
    }
    return ExitOk;
}

} // namespace

CliCommand printCommand() {
    return {
        "print",
        "print --out FILE.pdf [--pages 1-99] [--per-page 1-9] [--level 0-3|--random] [--seed S] "
        "[--solutions]",
        "print: writes worksheets to the PDF file FILE.pdf, on A4 at 600 dpi, laid out as the\n"
        "  game's \"Imprimir\" command prints them: PAGES pages (default 1) of PER-PAGE new\n"
        "  puzzles (default 9), each captioned with its number, the number of puzzles and\n"
        "  its level, made as generate makes them. --level as for generate (default 2);\n"
        "  --random gives the puzzles of a page levels one after another, from a start the\n"
        "  clock picks (the seed, when given). --seed S repeats a set of worksheets.\n"
        "  --solutions adds, after the puzzle pages, as many pages with the solutions of\n"
        "  the same puzzles in the same places, each captioned as its puzzle with\n"
        "  \"solução\" added. An existing FILE.pdf is replaced only once the new one is\n"
        "  complete.\n",
        runPrint};
}

} // namespace malvor::cli
