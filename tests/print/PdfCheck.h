#pragma once

#include "print/PagePainter.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace malvor::test {

// Reads a PDF file back with poppler's tools, which share nothing with the
// program: its information, its text, its words with their places, and its
// pages as pictures.

// "Pages", "Page size", "Title"... as pdfinfo reports them; empty when it fails.
QString pdfInfo(const QString& file, const QString& field);

// The text of page `page` (from 1), laid out as on the page.
QString pdfText(const QString& file, int page);

struct PdfWord {
    int page;
    double left, top, right, bottom; // in points from the page's top-left corner
    QString text;
};
std::vector<PdfWord> pdfWords(const QString& file);

// The page rendered in grey at the resolution given; a null image when it fails.
QImage pdfPicture(const QString& file, int page, int dpi);

// Where the layout puts things on an A4 page written at 600 dpi: the page is
// 4958 x 7017 pixels there (595 x 842 points), so u = 150.
struct A4Layout {
    static constexpr double PointsPerPixel = 72.0 / 600.0;
    static constexpr int Unit = 150;
    static constexpr int Columns[3] = {79, 1729, 3379};
    static constexpr int Rows[3] = {1108, 2758, 4408};
    static constexpr int Footer = 6717;
};

// The digits the words of a page show in each of the nine places of an A4
// page; a place without a digit is missing.
std::vector<std::optional<PuzzleDigits>> pdfPuzzles(const std::vector<PdfWord>& words, int page);

// A puzzle in the line form: row by row from the top-left cell, '.' for empty.
std::string lineOf(const PuzzleDigits& digits);

// True when no digit repeats in a row, a column or a box.
bool keepsTheRules(const PuzzleDigits& digits);

// Expects a worksheet file of that many A4 pages, each with the title, the
// notice, the maker's site, its page text and a puzzle that keeps the rules
// in each of the first `places` places (and none in the others).
void expectWorksheets(const QString& file, int pages, int places);

} // namespace malvor::test
