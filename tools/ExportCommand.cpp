// malvor-sudoku-cli export: the export's batch without its window.
#include "engine/MemoryBoard.h"
#include "engine/Random.h"
#include "engine/SolvePuzzle.h"
#include "engine/SuGrid.h"
#include "files/AtomicSaveFile.h"
#include "files/FileError.h"
#include "files/PuzzleFile.h"
#include "files/StandardStreams.h"
#include "tools/BatchOptions.h"
#include "tools/CliCommand.h"
#include "workbook/PuzzleWorkbookBuilder.h"
#include "workbook/XLSWorkbook.h"

#include <QString>
#include <QTime>
#include <exception>
#include <ostream>
#include <stdexcept>

namespace malvor::cli {
namespace {

struct ExportOptions : BatchOptions {
    long long count = 10;
    bool sku = false;
};

// Generate as the game's Generate command does, then Solve as its Solve
// command does, on a board of its own.
TExportPuzzle MakePuzzle(int level) {
    std::int32_t counter = 0;
    TGridData record(2, counter, 20);
    record.Build(RemovalAttempts(level));
    MemoryBoard board;
    record.StoreToView(board);

    TExportPuzzle puzzle;
    puzzle.Level = level;
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            puzzle.Set(col, row, record.Cells[col][row], record.Cells[col][row] != 0);
        }
    }
    bool solveSucceeded = false;
    if (SolvePuzzle(board, solveSucceeded) != SolveOutcome::Solved) {
        throw std::runtime_error("a generated puzzle could not be solved");
    }
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            const std::string text = board.text(col, row);
            const int digit =
                text.size() == 1 && text[0] >= '1' && text[0] <= '9' ? text[0] - '0' : 0;
            puzzle.Set(col, row, digit, puzzle.IsGiven(col, row));
        }
    }
    return puzzle;
}

// The puzzle file holds the puzzle unsolved: the givens, locked.
PuzzleCells GivensOf(const TExportPuzzle& puzzle) {
    PuzzleCells cells;
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            if (puzzle.IsGiven(col, row)) {
                cells.at(col, row) = {puzzle.Digit(col, row), true};
            }
        }
    }
    return cells;
}

// One line, whatever the error text holds.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

int runExport(std::span<const std::string> args, std::istream&, std::ostream& out,
              std::ostream& err) {
    ExportOptions o;
    std::vector<CliOption> options = o.options();
    options.push_back({"--sku", [&] { o.sku = true; }, {}});
    options.push_back({"--count", {}, [&](const std::string& v) {
                           return parseNumber(v, 1, TPuzzleWorkbookBuilder::MaxPuzzles, o.count);
                       }});
    if (!parseOptions(args, options, err, "export") || !o.check(err, "export"))
        return ExitUsage;
    o.seedGenerator();

    // A workbook or puzzle file that cannot be written stops the export
    // before any work: each folder must take a new file, and an existing
    // target must be a regular file the user may write.
    try {
        checkSavesCanBegin(
            QStringList{o.out} +
            (o.sku ? ExportPuzzleFileNames(o.out, int(o.count), o.randomLevels ? -1 : int(o.level))
                   : QStringList()));
    } catch (const FileError& e) {
        reportFileError(err, "export", e);
        return ExitFailed;
    }

    // Everything is made in memory first; the files are written together at
    // the end, all or none.
    std::vector<FileContent> files;
    TXLSWorkbook xls;
    TPuzzleWorkbookBuilder builder(xls);
    try {
        builder.Begin();
        for (int n = 1; n <= o.count; ++n) {
            int level = int(o.level);
            if (o.randomLevels) {
                // The game takes the clock's milliseconds; a seeded run takes
                // the seeded source, so the same seed repeats the same batch.
                level = o.seeded ? random::below(4) : QTime::currentTime().msec() & 3;
            }
            const TExportPuzzle puzzle = MakePuzzle(level);
            if (o.sku) {
                files.push_back(
                    {ExportPuzzleFileName(o.out, n, level), encodePuzzle(GivensOf(puzzle))});
            }
            builder.AddPuzzle(n, puzzle);
        }
        builder.Finish(int(o.count));
    } catch (const std::exception& e) {
        reportError(err, "export", OneLine(e.what()));
        return ExitFailed;
    }
    try {
        files.push_back({o.out, xls.Document()});
    } catch (const std::exception& e) {
        reportFileError(err, "export", o.outBytes, OneLine(e.what()));
        return ExitFailed;
    }
    try {
        saveFilesAtomically(files);
    } catch (const FileError& e) {
        reportFileError(err, "export", e);
        return ExitFailed;
    }
    // A line for whoever reads standard output; there is no one when it was closed.
    if (!closedAtStart(STDOUT_FILENO))
        out << escapeForMessage(o.outBytes) << ": " << o.count
            << (o.count == 1 ? " puzzle" : " puzzles") << "\n";
    return ExitOk;
}

} // namespace

CliCommand exportCommand() {
    return {"export", "export --out FILE [--count 1-100] [--level 0-3|--random] [--seed S] [--sku]",
            "export: writes COUNT new puzzles (default 10) and their solutions to the Excel 97\n"
            "  workbook FILE, made, solved and laid out as the game's \"Gerar em Excel\" does:\n"
            "  the sheets \"Malvor\", \"Puzzle\" and \"Solução\". --level as for generate\n"
            "  (default 2); --random gives each puzzle a level of its own. --sku also writes\n"
            "  each puzzle, unsolved, as a puzzle file beside the workbook (lote_001_M.sku for\n"
            "  lote.xls). --seed S repeats a batch. An existing FILE is replaced, and so are\n"
            "  existing puzzle files of the batch, all together once every one is complete;\n"
            "  a file you may not write is refused before any puzzle is made.\n",
            runExport};
}

} // namespace malvor::cli
