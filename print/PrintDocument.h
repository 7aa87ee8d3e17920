#pragma once

#include "print/PagePainter.h"

#include <QString>
#include <functional>

class QPaintDevice;

namespace malvor {

// Where a document's pages go: a printer, a PDF file, a recorder.
class PageSurface {
public:
    virtual ~PageSurface() = default;
    virtual QPaintDevice& Device() = 0;
    // Starts the next page; false when the device refuses.
    virtual bool NewPage() = 0;
    // Called once the document has ended: makes it final (a file takes its
    // place, a printer has taken it). Throws (FileError for a file) when it cannot.
    virtual void Finish() = 0;
    // The printer's or the file's name, for error messages.
    virtual QString Name() const = 0;
};

// What a job prints: perPage puzzles on each of `pages` pages, or the current
// puzzle alone (one page, no captions, no maker's site). With solutions, as
// many pages again follow, with the solutions of the same puzzles in the same
// places.
struct PageJob {
    int perPage = 9;
    int pages = 1;
    bool current = false;
    bool solutions = false;
};

// A puzzle made for its place, with the caption of the level it was made at.
struct JobPuzzle {
    PuzzleDigits digits{};
    QString levelCaption;
};

// Asked for each puzzle in turn, as the page that shows it is drawn.
using PuzzleMaker = std::function<JobPuzzle(int page, int place)>;

// Begins the document on the surface, lays out every page, ends the document
// and finishes the surface. The layout unit comes from the device's page.
// Throws std::runtime_error ("name: reason") when the document cannot be
// begun or a page cannot be started; the document is ended before an error,
// from here or from makePuzzle, leaves.
void PrintDocument(PageSurface& surface, const PageJob& job, const PuzzleMaker& makePuzzle);

} // namespace malvor
