/*
 * Runs poppler's command-line tools (pdfinfo, pdftotext, pdftoppm) as child processes and turns
 * their output into values the print tests can compare: report fields, page text, words with their
 * boxes and greyscale page pictures. pdfPuzzles maps the positioned words onto the nine grid
 * places of the A4 layout. lineOf and keepsTheRules then check the digits it finds, and
 * expectWorksheets combines all of these into the checks a worksheet file must pass. Every tool
 * goes through run, so a tool that fails, crashes or takes over a minute yields empty output,
 * never a partial one.
 */
#include "tests/print/PdfCheck.h"

#include "help/NoticeTexts.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace malvor::test {

namespace {

// Waits up to 60 seconds. A timeout, an abnormal end or a nonzero exit code each give an empty
// array, so callers treat it the same as a file the tool cannot read. Only standard output is
// kept.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

// Takes the first pdfinfo line that starts with the field name followed by a colon, drops that
// prefix and trims the padding. With field Pages, the line 'Pages:          2' gives '2'. The
// colon keeps 'Page' from matching 'Page size:'.
QString pdfInfo(const QString& file, const QString& field) {
    const QString text = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {file}));
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

// Passing the same number to -f and -l limits pdftotext to that one page. '-' sends the text to
// standard output, and -layout keeps words in their places on the line.
QString pdfText(const QString& file, int page) {
    const QString number = QString::number(page);
    return QString::fromUtf8(run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), QStringLiteral("-f"), number,
                                  QStringLiteral("-l"), number, file, QStringLiteral("-")}));
}

// pdftotext -bbox writes one <word> element per line, giving its box in points. Each '<page ' line
// raises the counter, so words of the first page get page 1, matching pdfText's numbering. Lines
// matching neither pattern are skipped, and only &amp; is unescaped.
std::vector<PdfWord> pdfWords(const QString& file) {
    const QString html = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}));
    static const QRegularExpression pageStart(QStringLiteral("<page "));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    for (const QString& line : html.split(u'\n')) {
        if (line.contains(pageStart)) {
            ++page;
            continue;
        }
        const auto m = word.match(line);
        if (m.hasMatch())
            words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble(),
                             m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))});
    }
    return words;
}

// With -singlefile pdftoppm writes exactly stem + '.png', so the path is known in advance. The
// image is loaded before dir is destroyed with its contents. If the tool fails there is no file
// and the QImage is null.
QImage pdfPicture(const QString& file, int page, int dpi) {
    QTemporaryDir dir;
    const QString number = QString::number(page);
    const QString stem = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-r"),
         QString::number(dpi), QStringLiteral("-f"), number, QStringLiteral("-l"), number,
         QStringLiteral("-singlefile"), file, stem});
    return QImage(stem + QStringLiteral(".png"));
}

std::vector<std::optional<PuzzleDigits>> pdfPuzzles(const std::vector<PdfWord>& words, int page) {
    std::vector<std::optional<PuzzleDigits>> places(9);
    // One cell in points: 150 px × 72/600 = 18, so a grid spans 162 points. Only single-character
    // words 1 to 9 count, placed by their centre. For place 4 (left 207.48, top 330.96), a centre
    // at (240, 350) gives column int(1.8) = 1 and row int(1.06) = 1. Places where no digit falls
    // stay empty.
    const double u = A4Layout::Unit * A4Layout::PointsPerPixel;
    for (const PdfWord& w : words) {
        if (w.page != page || w.text.size() != 1 || w.text[0] < u'1' || w.text[0] > u'9')
            continue;
        const double x = (w.left + w.right) / 2;
        const double y = (w.top + w.bottom) / 2;
        for (int place = 0; place < 9; ++place) {
            const double left = A4Layout::Columns[place % 3] * A4Layout::PointsPerPixel;
            const double top = A4Layout::Rows[place / 3] * A4Layout::PointsPerPixel;
            if (x < left || y < top || x >= left + 9 * u || y >= top + 9 * u)
                continue;
            if (!places[place])
                places[place] = PuzzleDigits{};
            (*places[place])[int((x - left) / u)][int((y - top) / u)] = w.text[0].unicode() - '0';
        }
    }
    return places;
}

// Index i walks row by row, taking column i % 9 and row i / 9, the [column][row] order that
// pdfPuzzles fills. A zero stays '.'.
std::string lineOf(const PuzzleDigits& digits) {
    std::string line(81, '.');
    for (int i = 0; i < 81; ++i)
        if (const int d = digits[i % 9][i / 9]; d > 0)
            line[i] = char('0' + d);
    return line;
}

bool keepsTheRules(const PuzzleDigits& digits) {
    // Units 0 to 8 are rows, 9 to 17 columns and 18 to 26 boxes. For unit 22, 4 % 3 and 4 / 3 give
    // box column 1 and box row 1, so i covers columns 3 to 5 and rows 3 to 5. std::exchange
    // returns the old flag, so a digit's second sighting in a unit fails the check. Zeros are
    // ignored, so a partly filled grid can pass.
    for (int unit = 0; unit < 27; ++unit) {
        std::array<bool, 10> seen{};
        for (int i = 0; i < 9; ++i) {
            int col, row;
            if (unit < 9) {
                col = i;
                row = unit;
            } else if (unit < 18) {
                col = unit - 9;
                row = i;
            } else {
                col = (unit - 18) % 3 * 3 + i % 3;
                row = (unit - 18) / 3 * 3 + i / 3;
            }
            const int d = digits[col][row];
            if (d > 0 && std::exchange(seen[d], true))
                return false;
        }
    }
    return true;
}

// Words are read once for all pages and filtered per page. The ASSERT on a place's presence
// returns from this function at the first mismatch, so later pages then go unchecked. Each found
// puzzle must show at least 17 digits out of 81.
void expectWorksheets(const QString& file, int pages, int places) {
    EXPECT_EQ(pdfInfo(file, QStringLiteral("Pages")), QString::number(pages));
    EXPECT_EQ(pdfInfo(file, QStringLiteral("Page size")), "595 x 842 pts (A4)");
    EXPECT_EQ(pdfInfo(file, QStringLiteral("Title")), "Malvor Sudoku");
    const auto words = pdfWords(file);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const QString text = pdfText(file, page);
        // The footer must read, for example, 'página 2 / 2' on the second of two pages.
        for (const QString& expected : {QStringLiteral("Malvor Sudoku"), NoticeText, MakerSite,
                                        QString::fromUtf8("página %1 / %2").arg(page).arg(pages)})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
        const auto puzzles = pdfPuzzles(words, page);
        for (int k = 0; k < 9; ++k) {
            ASSERT_EQ(puzzles[k].has_value(), k < places) << "place " << k;
            if (k < places) {
                const std::string line = lineOf(*puzzles[k]);
                EXPECT_GE(81 - std::count(line.begin(), line.end(), '.'), 17) << line;
                EXPECT_TRUE(keepsTheRules(*puzzles[k])) << line;
            }
        }
    }
}

} // namespace malvor::test
