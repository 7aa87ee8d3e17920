/*
 * Lays out a whole print job on a page surface. Puzzle pages come first, and each puzzle is asked
 * of the maker while its page is drawn. When solutions are wanted, one answer page per puzzle page
 * follows. The answer key is filled during the first pass and read in the same order in the
 * second, so a puzzle keeps its index in both. A device that refuses to begin or to start a page
 * becomes a runtime_error naming the surface.
 */
#include "print/PrintDocument.h"

#include "print/AnswerKey.h"

#include <QPaintDevice>
#include <QPainter>
#include <stdexcept>

namespace malvor {

namespace {

[[noreturn]] void fail(const PageSurface& surface, const char* reason) {
    // The message is the surface's name, a colon and a blank, then the reason.
    throw std::runtime_error(
        QStringLiteral("%1: %2").arg(surface.Name(), QString::fromUtf8(reason)).toStdString());
}

void drawPage(QPainter& painter, const PageGeometry& geometry, const PageJob& job, int page,
              const PuzzleMaker& makePuzzle, AnswerKey& answers) {
    TPagePainter canvas(painter, geometry);
    canvas.DrawHeading();
    // Numbers run on across pages: with 9 per page and 2 pages the total is 18, and place 0 on
    // page 2 is puzzle 10.
    const int total = job.perPage * job.pages;
    for (int place = 0; place < job.perPage; ++place) {
        const JobPuzzle puzzle = makePuzzle(page, place);
        // The current puzzle printed alone gets no caption.
        const QString caption = job.current ? QString()
                                            : PuzzleCaption((page - 1) * job.perPage + place + 1,
                                                            total, puzzle.levelCaption);
        canvas.DrawPuzzle(place, puzzle.digits, caption);
        // Added in page and place order, which drawAnswerPage reads back as
        // (page-1)*perPage+place.
        if (job.solutions)
            answers.Add(puzzle.digits, caption);
    }
    canvas.DrawFooter(PageText(page, job.pages), !job.current);
}

// The solutions of a page's puzzles, laid out as the page itself.
void drawAnswerPage(QPainter& painter, const PageGeometry& geometry, const PageJob& job, int page,
                    const AnswerKey& answers) {
    TPagePainter canvas(painter, geometry);
    canvas.DrawHeading();
    for (int place = 0; place < job.perPage; ++place) {
        const AnswerKey::Answer answer = answers.At((page - 1) * job.perPage + place);
        canvas.DrawPuzzle(place, answer.digits, answer.caption);
    }
    canvas.DrawFooter(AnswerKey::SolutionPageText(page, job.pages), !job.current);
}

} // namespace

void PrintDocument(PageSurface& surface, const PageJob& job, const PuzzleMaker& makePuzzle) {
    QPaintDevice& device = surface.Device();
    QPainter painter;
    // Beginning the painter begins the document and its first page.
    if (!painter.begin(&device))
        fail(surface, "não foi possível começar o documento");
    // The painter ends the document when it goes, whatever ends the job.
    const PageGeometry geometry = PageGeometry::OfPage(device.width(), device.height());
    AnswerKey answers;
    for (int page = 1; page <= job.pages; ++page) {
        // The first page exists once the painter has begun, so only later pages are requested.
        if (page > 1 && !surface.NewPage())
            fail(surface, "não foi possível começar uma nova página");
        drawPage(painter, geometry, job, page, makePuzzle, answers);
    }
    // Each answer page needs a new page, since the puzzle pages come before it.
    for (int page = 1; job.solutions && page <= job.pages; ++page) {
        if (!surface.NewPage())
            fail(surface, "não foi possível começar uma nova página");
        drawAnswerPage(painter, geometry, job, page, answers);
    }
    // The painter is ended before Finish, so the surface only finishes a document that is
    // complete.
    painter.end();
    surface.Finish();
}

} // namespace malvor
