// The printed page, from the drawing calls it is made of: where every grid,
// line, caption, digit and footer stands, on the pages of a job.
#include "help/NoticeTexts.h"
#include "print/PrintDocument.h"
#include "tests/print/RecordingSurface.h"

#include <QFontMetrics>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace malvor {
namespace {

using test::DrawnLine;
using test::DrawnText;
using test::RecordingSurface;

// Captions are indexed by (page + place) % 4, the rule samplePuzzle and the caption checks share,
// so a test can recompute any expected caption.
const char* const Levels[] = {"(muito fácil)", "(fácil)", "(médio)", "(difícil)"};

// The puzzle the recorder is given for a place: a pattern with holes that
// differs from page to page and place to place.
JobPuzzle samplePuzzle(int page, int place) {
    JobPuzzle puzzle;
    // Digits are stored as digits[col][row]; a cell is blank when (col + 2·row + place) % 3 == 0,
    // else (col·3 + col/3 + row + page + place) % 9 + 1. For page 1, place 0, col 1, row 0: 1 % 3
    // is not 0, so (3 + 0 + 0 + 1) % 9 + 1 = 5.
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            puzzle.digits[col][row] = (col + 2 * row + place) % 3 == 0
                                          ? 0
                                          : (col * 3 + col / 3 + row + page + place) % 9 + 1;
    puzzle.levelCaption = QString::fromUtf8(Levels[(page + place) % 4]);
    return puzzle;
}

// A page as the layout puts it, in numbers worked out by hand.
struct PageSize {
    const char* name;
    int width, height, dpi;
    // Side of one cell in device dots; a grid is 9 units square.
    int unit;
    int columns[3]; // left edges of the grids of a row
    int rows[3];    // top edges of the grids of a column
    // Top edge, in dots, of the footer line with the page number and the site.
    int footer;
    // Grid lines: 3 and 1 dots at 150 dpi, as wide on paper at any resolution.
    int thickLine;
    int thinLine;
};

// Unit 150: grids step 1650 = 11 units (9 of grid, 2 of gap) across, 80 to 1730 to 3380, and down,
// 1108 to 2758 to 4408.
const PageSize A4At600{"A4 at 600 dpi",    4960, 7016, 600, 150, {80, 1730, 3380},
                       {1108, 2758, 4408}, 6716, 12,   4};
const PageSize LetterAt300{"Letter at 300 dpi", 2550, 3300, 300, 77, {43, 890, 1737},
                           {418, 1265, 2112},   3000, 6,    2};

// Tests fill PageJob in order as perPage, pages, current and, in AnswerPages, a fourth flag that
// adds solution pages.
struct Job {
    const char* name;
    PageSize size;
    PageJob job;
};

// Lets gtest show the case by its name in failure messages.
void PrintTo(const Job& job, std::ostream* out) {
    *out << job.name;
}

// Places run row by row: place % 3 picks the column and place / 3 the row, so place 4 is the
// middle grid and place 3 starts the second row.
QPoint origin(const PageSize& size, int place) {
    return {size.columns[place % 3], size.rows[place / 3]};
}

struct Recorded {
    std::unique_ptr<RecordingSurface> surface;
    std::vector<std::pair<int, int>> asked; // (page, place) in the order the maker was asked
};

Recorded record(const PageSize& size, const PageJob& job) {
    Recorded r{std::make_unique<RecordingSurface>(size.width, size.height, size.dpi), {}};
    // The maker logs every (page, place) it is asked for before answering, so the test can check
    // the order and that each place is asked once.
    PrintDocument(*r.surface, job, [&](int page, int place) {
        r.asked.emplace_back(page, place);
        return samplePuzzle(page, place);
    });
    return r;
}

// Keeps one page's texts in the order they were drawn.
std::vector<DrawnText> textsOf(const RecordingSurface& s, int page) {
    std::vector<DrawnText> result;
    std::copy_if(s.texts.begin(), s.texts.end(), std::back_inserter(result),
                 [&](const DrawnText& t) { return t.page == page; });
    return result;
}

const DrawnText* findText(const std::vector<DrawnText>& texts, const QString& text) {
    const auto it = std::find_if(texts.begin(), texts.end(),
                                 [&](const DrawnText& t) { return t.text == text; });
    // Returns the first text equal to the given one, or nullptr; callers assert non-null before
    // using it.
    return it == texts.end() ? nullptr : &*it;
}

// Only one character from 1 to 9 counts, so captions and page numbers, which are longer, never
// match.
bool isDigit(const QString& text) {
    return text.size() == 1 && text[0] >= u'1' && text[0] <= u'9';
}

// Every printed text is checked as black, whatever its size or weight.
void expectFont(const DrawnText& text, int points, bool bold) {
    EXPECT_EQ(text.font.pointSize(), points) << text.text.toStdString();
    EXPECT_EQ(text.font.bold(), bold) << text.text.toStdString();
    EXPECT_EQ(text.colour, QColor(Qt::black)) << text.text.toStdString();
}

// Every line of the page, sorted, against the grid lines of the given places.
void expectGridLines(const RecordingSurface& s, int page, const PageSize& size, int places) {
    using Line = std::tuple<qreal, qreal, qreal, qreal, qreal>;
    // All lines of the page are gathered, not only the expected ones, so any extra line makes the
    // sorted lists differ.
    std::vector<Line> drawn;
    for (const DrawnLine& l : s.lines) {
        if (l.page != page)
            continue;
        EXPECT_EQ(l.colour, QColor(Qt::black));
        drawn.emplace_back(l.line.x1(), l.line.y1(), l.line.x2(), l.line.y2(), l.width);
    }
    std::vector<Line> expected;
    const int u = size.unit;
    for (int place = 0; place < places; ++place) {
        const QPoint o = origin(size, place);
        for (int i = 0; i <= 9; ++i) {
            const qreal width = i % 3 == 0 ? size.thickLine : size.thinLine;
            // Each i yields one line across and one down, both 9 units long: 20 lines per grid.
            expected.emplace_back(o.x(), o.y() + i * u, o.x() + 9 * u, o.y() + i * u, width);
            expected.emplace_back(o.x() + i * u, o.y(), o.x() + i * u, o.y() + 9 * u, width);
        }
    }
    // Sorting makes the comparison ignore drawing order; width is part of each tuple, so a line of
    // the wrong thickness still fails.
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
}

// Each digit of each place's puzzle once, centred in its cell, and no other digit.
void expectDigits(const RecordingSurface& s, const std::vector<DrawnText>& texts, int page,
                  const PageSize& size, int places, bool current) {
    const int u = size.unit;
    std::vector<std::pair<QPointF, const DrawnText*>> digits;
    for (const DrawnText& t : texts)
        if (isDigit(t.text))
            digits.emplace_back(s.box(t).center(), &t);
    int expectedCount = 0;
    for (int place = 0; place < places; ++place) {
        // A current-puzzle job expects the maker to have been asked for page 1, whatever page is
        // being checked.
        const JobPuzzle puzzle = samplePuzzle(current ? 1 : page, place);
        const QPoint o = origin(size, place);
        for (int col = 0; col < 9; ++col) {
            for (int row = 0; row < 9; ++row) {
                const int digit = puzzle.digits[col][row];
                if (digit == 0)
                    continue;
                ++expectedCount;
                // Cell centre is origin plus half a unit; for A4 place 0, cell 0,0 this is (80 +
                // 75, 1108 + 75) = (155, 1183).
                const QPointF centre(o.x() + col * u + u / 2.0, o.y() + row * u + u / 2.0);
                // A digit within 1.5 dots of the centre on both axes counts as centred.
                const auto it = std::find_if(digits.begin(), digits.end(), [&](const auto& d) {
                    return std::abs(d.first.x() - centre.x()) <= 1.5 &&
                           std::abs(d.first.y() - centre.y()) <= 1.5;
                });
                ASSERT_NE(it, digits.end()) << "place " << place << " cell " << col << "," << row;
                EXPECT_EQ(it->second->text, QString::number(digit));
                expectFont(*it->second, 12, false);
            }
        }
    }
    // Matching the count means no digit stands in a blank cell or outside the grids.
    EXPECT_EQ(int(digits.size()), expectedCount);
}

class PageLayout : public ::testing::TestWithParam<Job> {};

TEST_P(PageLayout, EveryPageStandsWhereTheLayoutPutsIt) {
    const Job& c = GetParam();
    const PageSize& size = c.size;
    const Recorded r = record(size, c.job);
    const RecordingSurface& s = *r.surface;

    // The document is begun, ended and finished exactly once, and the recorder's otherDrawings
    // counter stays at zero.
    EXPECT_EQ(s.pages, c.job.pages);
    EXPECT_EQ(s.begun, 1);
    EXPECT_EQ(s.ended, 1);
    EXPECT_EQ(s.finished, 1);
    EXPECT_EQ(s.otherDrawings, 0);
    std::vector<std::pair<int, int>> order;
    // Expected order: all places of page 1 before any of page 2, each page from place 0 up to
    // perPage - 1.
    for (int page = 1; page <= c.job.pages; ++page)
        for (int place = 0; place < c.job.perPage; ++place)
            order.emplace_back(page, place);
    EXPECT_EQ(r.asked, order);

    // Puzzle count of the whole job, shown after the dot in each caption: 9 × 2 = 18 for
    // TwoPagesOfNine.
    const int total = c.job.perPage * c.job.pages;
    for (int page = 1; page <= c.job.pages; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const auto texts = textsOf(s, page);

        const DrawnText* title = findText(texts, QStringLiteral("Malvor Sudoku"));
        ASSERT_NE(title, nullptr);
        expectFont(*title, 14, true);
        // The title sits one unit in from the left edge and one unit down from the top.
        EXPECT_DOUBLE_EQ(s.box(*title).left(), size.unit);
        EXPECT_NEAR(s.box(*title).top(), size.unit, 1);

        // Notice and page footer end in five spaces, and both right edges stand 150 dots from the
        // right side of the page at either resolution.
        const DrawnText* notice = findText(texts, NoticeText + QStringLiteral("     "));
        ASSERT_NE(notice, nullptr);
        expectFont(*notice, 10, false);
        EXPECT_NEAR(s.box(*notice).right(), size.width - 150, 1);
        EXPECT_NEAR(s.box(*notice).top(), size.unit, 1);

        const QString pageText =
            QString::fromUtf8("página %1 / %2     ").arg(page).arg(c.job.pages);
        const DrawnText* footer = findText(texts, pageText);
        ASSERT_NE(footer, nullptr) << pageText.toStdString();
        expectFont(*footer, 8, false);
        EXPECT_NEAR(s.box(*footer).right(), size.width - 150, 1);
        EXPECT_NEAR(s.box(*footer).top(), size.footer, 1);

        // The site line is present exactly when the job is not the current puzzle alone.
        const DrawnText* site = findText(texts, MakerSite);
        EXPECT_EQ(site != nullptr, !c.job.current);
        if (site) {
            expectFont(*site, 8, false);
            EXPECT_DOUBLE_EQ(s.box(*site).left(), size.unit);
            EXPECT_NEAR(s.box(*site).top(), size.footer, 1);
        }

        // Captions: each grid's, above its top line, and nothing else.
        int captions = 0;
        // Only captions contain '(', through their level text, so this counts them.
        for (const DrawnText& t : texts)
            captions += t.text.contains(u'(');
        EXPECT_EQ(captions, c.job.current ? 0 : c.job.perPage);
        for (int place = 0; place < c.job.perPage && !c.job.current; ++place) {
            // For TwoPagesOfNine, page 2, place 0: number (2 - 1) · 9 + 0 + 1 = 10, total 18,
            // level Levels[(2 + 0) % 4], giving "10.18 (médio)".
            const QString caption = QString::fromUtf8("%1.%2 %3")
                                        .arg((page - 1) * c.job.perPage + place + 1)
                                        .arg(total)
                                        .arg(QString::fromUtf8(Levels[(page + place) % 4]));
            const DrawnText* drawn = findText(texts, caption);
            ASSERT_NE(drawn, nullptr) << caption.toStdString();
            expectFont(*drawn, 8, false);
            const QPoint o = origin(size, place);
            EXPECT_DOUBLE_EQ(s.box(*drawn).left(), o.x()) << caption.toStdString();
            // The caption starts at the grid's left edge and its bottom rests on the grid's top
            // line.
            EXPECT_NEAR(s.box(*drawn).bottom(), o.y(), 1) << caption.toStdString();
        }

        expectGridLines(s, page, size, c.job.perPage);
        expectDigits(s, texts, page, size, c.job.perPage, c.job.current);
        // Title, notice and footer always, plus the site and one caption per grid unless current,
        // plus every digit: nine grids give 4 + 9 texts besides the digits.
        EXPECT_EQ(int(texts.size()),
                  (c.job.current ? 3 : 4 + c.job.perPage) +
                      int(std::count_if(texts.begin(), texts.end(),
                                        [](const DrawnText& t) { return isDigit(t.text); })));
    }
}

// The last argument names each instance after Job::name.
INSTANTIATE_TEST_SUITE_P(Jobs, PageLayout,
                         ::testing::Values(Job{"NineOnOnePage", A4At600, {9, 1, false}},
                                           Job{"TwoPagesOfNine", A4At600, {9, 2, false}},
                                           Job{"FourOnEachOfTwoPages", A4At600, {4, 2, false}},
                                           Job{"TheCurrentPuzzleAlone", A4At600, {1, 1, true}},
                                           Job{"OneOnEachOfThreePages", A4At600, {1, 3, false}},
                                           Job{"NineOnASmallerPage", LetterAt300, {9, 1, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same sides in either orientation give the same unit, 150 for 4960 by 7016; sides of 32 and
// 33 dots give units 0 and 1.
TEST(PageLayout, TheUnitComesFromTheShorterSideOfThePage) {
    const struct {
        int width, height, unit;
    } cases[] = {
        {4960, 7016, 150}, {7016, 4960, 150}, {2550, 3300, 77}, {32, 32, 0}, {33, 4000, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PageGeometry::OfPage(c.width, c.height).unit, c.unit)
            << c.width << "x" << c.height;
}

// The grid's lines are 0.5 mm and 0.17 mm wide whatever the device's dots;
// a device too coarse for the thin line still draws it one dot wide.
TEST(PageLayout, GridLinesAreAsWideOnPaperAtEveryResolution) {
    // Widths scale from 3 and 1 dots at 150 dpi: 300 gives 6 and 2, 1200 gives 24 and 8; at 72 dpi
    // both come to one dot.
    const struct {
        int dpi, thick, thin;
    } cases[] = {{150, 3, 1}, {200, 4, 1}, {300, 6, 2}, {600, 12, 4}, {1200, 24, 8}, {72, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi");
        // An A4 page at that resolution.
        RecordingSurface s(c.dpi * 827 / 100, c.dpi * 1169 / 100, c.dpi);
        PrintDocument(s, {9, 1, false}, samplePuzzle);
        // Each grid draws its ten lines one by one, across and down.
        ASSERT_EQ(s.lines.size(), 9u * 20u);
        for (std::size_t i = 0; i < s.lines.size(); ++i)
            EXPECT_EQ(s.lines[i].width, (i % 20) / 2 % 3 == 0 ? c.thick : c.thin) << i;
    }
}

// Levels 0 to 3 map to the four captions; for -1 the earlier caption is kept, and for 4 with none
// earlier the result is empty.
TEST(PageLayout, LevelCaptionsKeepTheLastOneForALevelOutsideTheFour) {
    const struct {
        int level;
        const char* earlier;
        const char* caption;
    } cases[] = {{0, "", "(muito fácil)"}, {1, "", "(fácil)"},         {2, "", "(médio)"},
                 {3, "", "(difícil)"},     {-1, "(fácil)", "(fácil)"}, {4, "", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelCaptionOf(c.level, QString::fromUtf8(c.earlier)),
                  QString::fromUtf8(c.caption))
            << c.level;
}

// Answer pages ---------------------------------------------------------------

// A full grid that keeps the rules, its digits renamed by the place, and the
// puzzle made of its rows 5 to 8 and two of every three cells above them,
// which has that grid as its one solution.
const char SolvedGrid[] =
    "812753649943682175675491283154237896369845721287169534521974368438526917796318452";

// The string is read row by row: i % 9 is the column, i / 9 the row. Each digit is rotated by
// shift within 1 to 9; a 9 with shift 1 becomes (8 + 1) % 9 + 1 = 1.
PuzzleDigits solvedGrid(int shift) {
    PuzzleDigits grid{};
    for (int i = 0; i < 81; ++i)
        grid[i % 9][i / 9] = (SolvedGrid[i] - '1' + shift) % 9 + 1;
    return grid;
}

PuzzleDigits puzzleOf(const PuzzleDigits& grid) {
    PuzzleDigits puzzle = grid;
    // In rows 0 to 4 every cell whose index is a multiple of 3 is blanked: columns 0, 3 and 6, so
    // 15 blanks and 66 givens.
    for (int i = 0; i < 81; ++i)
        if (i % 3 == 0 && i / 9 < 5)
            puzzle[i % 9][i / 9] = 0;
    return puzzle;
}

// The digits drawn in a place of a page, read back from where they stand.
PuzzleDigits digitsIn(const RecordingSurface& s, int page, const PageSize& size, int place) {
    PuzzleDigits read{};
    const QPoint o = origin(size, place);
    const int u = size.unit;
    for (const DrawnText& t : textsOf(s, page)) {
        if (!isDigit(t.text))
            continue;
        // The centre relative to the grid origin, divided by the unit, gives the cell; int()
        // truncates toward zero, so the >= 0 checks keep texts just left of or above the grid out
        // of cell 0.
        const QPointF c = s.box(t).center() - QPointF(o);
        const int col = int(c.x()) / u;
        const int row = int(c.y()) / u;
        if (c.x() >= 0 && c.y() >= 0 && col < 9 && row < 9)
            read[col][row] = t.text.toInt();
    }
    return read;
}

// With solutions, the puzzle pages are drawn exactly as without them; as
// many pages follow, each with the solutions of its puzzle page's puzzles in
// their places, captioned as they are with a word more.
TEST(AnswerPages, FollowThePuzzlePagesWhichStayAsTheyWere) {
    const PageSize& size = A4At600;
    // Page 2, place 1: an empty board, which has many solutions.
    const auto emptyPlace = [](int page, int place) { return page == 2 && place == 1; };
    const PuzzleMaker maker = [&](int page, int place) {
        JobPuzzle puzzle;
        if (!emptyPlace(page, place))
            puzzle.digits = puzzleOf(solvedGrid(page * 3 + place));
        puzzle.levelCaption = QString::fromUtf8(Levels[(page + place) % 4]);
        return puzzle;
    };
    RecordingSurface without(size.width, size.height, size.dpi);
    // The same maker and job, differing only in the fourth flag: the puzzle pages must match, and
    // two answer pages follow, 2 + 2 = 4.
    PrintDocument(without, {3, 2, false, false}, maker);
    RecordingSurface with(size.width, size.height, size.dpi);
    PrintDocument(with, {3, 2, false, true}, maker);
    EXPECT_EQ(without.pages, 2);
    ASSERT_EQ(with.pages, 4);
    EXPECT_EQ(with.finished, 1);

    // Writes each text with its baseline, size and weight, and each line with its ends and width,
    // in drawing order, so equal lists mean identical pages.
    const auto drawnOn = [](const RecordingSurface& s, int page) {
        QStringList drawn;
        for (const DrawnText& t : s.texts)
            if (t.page == page)
                drawn << QStringLiteral("%1 @%2,%3 %4pt%5")
                             .arg(t.text)
                             .arg(t.baseline.x())
                             .arg(t.baseline.y())
                             .arg(t.font.pointSize())
                             .arg(t.font.bold() ? QStringLiteral(" bold") : QString());
        for (const DrawnLine& l : s.lines)
            if (l.page == page)
                drawn << QStringLiteral("line %1,%2 %3,%4 w%5")
                             .arg(l.line.x1())
                             .arg(l.line.y1())
                             .arg(l.line.x2())
                             .arg(l.line.y2())
                             .arg(l.width);
        return drawn;
    };
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(testing::Message() << "puzzle page " << page);
        EXPECT_EQ(drawnOn(with, page), drawnOn(without, page));
    }

    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(testing::Message() << "answer page " << page);
        // Answer page n follows both puzzle pages, so it is page n + 2.
        const int answers = page + 2;
        const auto texts = textsOf(with, answers);
        EXPECT_NE(findText(texts, QStringLiteral("Malvor Sudoku")), nullptr);
        EXPECT_NE(findText(texts, MakerSite), nullptr);
        const DrawnText* footer =
            findText(texts, QString::fromUtf8("Soluções - página %1 / 2     ").arg(page));
        ASSERT_NE(footer, nullptr);
        EXPECT_NEAR(with.box(*footer).right(), size.width - 150, 1);
        EXPECT_NEAR(with.box(*footer).top(), size.footer, 1);
        expectGridLines(with, answers, size, 3);

        for (int place = 0; place < 3; ++place) {
            SCOPED_TRACE(testing::Message() << "place " << place);
            const bool empty = emptyPlace(page, place);
            // Number out of 6 puzzles, level, then "solução", or "sem solução única" for the empty
            // board.
            const QString caption =
                QString::fromUtf8("%1.6 %2 - %3")
                    .arg((page - 1) * 3 + place + 1)
                    .arg(QString::fromUtf8(Levels[(page + place) % 4]))
                    .arg(QString::fromUtf8(empty ? "sem solução única" : "solução"));
            const DrawnText* drawn = findText(texts, caption);
            ASSERT_NE(drawn, nullptr) << caption.toStdString();
            EXPECT_DOUBLE_EQ(with.box(*drawn).left(), origin(size, place).x());
            EXPECT_NEAR(with.box(*drawn).bottom(), origin(size, place).y(), 1);
            const PuzzleDigits shown = digitsIn(with, answers, size, place);
            // The empty board shows no digits at all; every other place shows its whole solved
            // grid, its blanks filled in.
            EXPECT_EQ(shown, empty ? PuzzleDigits{} : solvedGrid(page * 3 + place));
        }
    }
}

// A document that fails is ended, is not finished, and says why.
TEST(PrintDocumentFailure, EndsTheDocumentAndNamesTheDevice) {
    const struct {
        const char* name;
        bool refuseBegin;
        bool refuseNewPage;
        int throwAtPlace; // -1: the maker never throws
        const char* error;
        int pagesBegun;
        int asked;
        int ended;
    } cases[] = {
        {"begin refused", true, false, -1, "gravador: não foi possível começar o documento", 1, 0,
         0},
        {"second page refused", false, true, -1,
         "gravador: não foi possível começar uma nova página", 1, 9, 1},
        {"maker fails", false, false, 4, "no puzzle", 1, 5, 1},
    };
    // Each case runs 9 per page over 2 pages. A refused begin stops before any place is asked, and
    // the document is not ended; a refused new page comes after page 1's nine places; a maker
    // throwing at place 4 has been asked 5 times. No case finishes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSurface s(4960, 7016, 600);
        s.refuseBegin = c.refuseBegin;
        s.refuseNewPage = c.refuseNewPage;
        int asked = 0;
        try {
            PrintDocument(s, {9, 2, false}, [&](int page, int place) {
                ++asked;
                if (place == c.throwAtPlace)
                    throw std::runtime_error("no puzzle");
                return samplePuzzle(page, place);
            });
            // Reached only if PrintDocument returns normally, which no case expects.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // The maker's exception passes through unchanged; the surface's refusals come out as
            // runtime_errors that begin with the device name.
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.error));
        }
        EXPECT_EQ(s.pages, c.pagesBegun);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(s.ended, c.ended);
        EXPECT_EQ(s.finished, 0);
    }
}

} // namespace
} // namespace malvor
