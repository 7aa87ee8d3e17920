// Renders the program's SVG picture as the square PNG sizes of the desktop's
// icon theme, so the raster icons always follow the one drawing.
//   malvor-icon-render PICTURE.svg OUTDIR SIZE...
// writes OUTDIR/SIZExSIZE/apps/malvor-sudoku.png for each SIZE.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: malvor-icon-render PICTURE.svg OUTDIR SIZE...\n");
        return 2;
    }
    // The digits in the picture are text, and fonts need a GUI application;
    // a build has no display, so it never asks for one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QSvgRenderer picture(args.at(1));
    if (!picture.isValid()) {
        std::fprintf(stderr, "malvor-icon-render: %s: not a readable SVG picture\n", argv[1]);
        return 1;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "malvor-icon-render: %s: not an icon size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(size);
        const QString file = folder + QStringLiteral("/malvor-sudoku.png");
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "malvor-icon-render: %s: cannot write\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
