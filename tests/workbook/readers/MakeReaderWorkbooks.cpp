// Writes the export's workbooks of 1, 10 and 100 puzzles into a folder,
// each with a JSON file of what the independent readers must find in it.

#include "../SamplePuzzles.h"
#include "help/NoticeTexts.h"
#include "workbook/PuzzleWorkbookBuilder.h"
#include "workbook/XLSWorkbook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <exception>

using namespace malvor;

namespace {

// Writes, for each batch size, a workbook of sample puzzles and a JSON file of what a reader
// should find in it. Expectations walks each puzzle row by row and stores its 81 digits and given
// flags as nine arrays of nine. It pairs them with the caption ExportCaption makes from the
// 1-based puzzle number and level, then adds the puzzle count and the three title strings. main
// gives every count its own TXLSWorkbook and builder, writes lote_N.xls, then writes the
// expectations beside it as lote_N.json.
QJsonObject Expectations(const std::vector<TExportPuzzle>& puzzles) {
    QJsonArray list;
    for (size_t k = 0; k < puzzles.size(); ++k) {
        const TExportPuzzle& p = puzzles[k];
        QJsonArray digits;
        QJsonArray givens;
        for (int row = 0; row < 9; ++row) {
            QJsonArray d;
            QJsonArray g;
            for (int col = 0; col < 9; ++col) {
                d.append(p.Digit(col, row));
                g.append(p.IsGiven(col, row));
            }
            digits.append(d);
            givens.append(g);
        }
        list.append(QJsonObject{{"digits", digits},
                                {"givens", givens},
                                {"caption", ExportCaption(int(k) + 1, p.Level)}});
    }
    return QJsonObject{{"count", int(puzzles.size())},
                       {"puzzles", list},
                       {"title", QJsonArray{QStringLiteral("Malvor SuDoKu"), NoticeText,
                                            QLatin1Char(' ') + MakerSite}}};
}

} // namespace

// Returns 2 on a wrong argument count. Returns 1, after printing the exception's text, when any
// step throws, including a JSON file that cannot be opened.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const QDir dir(QString::fromLocal8Bit(argv[1]));
        QDir().mkpath(dir.path());
        for (int count : {1, 10, 100}) {
            const auto puzzles = test::SamplePuzzles(count);
            // Each pass builds from SamplePuzzles(count) with a workbook object and builder of its
            // own.
            TXLSWorkbook xls;
            TPuzzleWorkbookBuilder builder(xls);
            builder.Build(puzzles);
            // For count 10 the base is lote_10, so lote_10.xls and lote_10.json land side by side
            // in the folder.
            const QString base = QStringLiteral("lote_%1").arg(count);
            builder.Write(dir.filePath(base + QStringLiteral(".xls")));
            QFile json(dir.filePath(base + QStringLiteral(".json")));
            if (!json.open(QIODevice::WriteOnly)) {
                throw std::runtime_error(json.errorString().toStdString());
            }
            json.write(QJsonDocument(Expectations(puzzles)).toJson());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
