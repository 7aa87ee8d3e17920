// The Debian package made from this build, read back with dpkg-deb as apt and
// the desktop would see it.
#include "../support/RunTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace malvor {
namespace {

const QStringList IconSizes = {"16", "22", "24", "32", "48", "64", "128", "256"};

// The package file and its files unpacked, or why it could not be made.
struct Package {
    std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    QString deb;
    QString tree;
    QString failure;

    QString field(const QString& name) const {
        const auto run = test::runTool("dpkg-deb", {"-f", deb, name});
        return run ? run->output.trimmed() : QString();
    }
};

Package makePackage() {
    Package made;
    const auto cpack = test::runTool(
        MALVOR_CPACK, {"--config", MALVOR_CPACK_CONFIG, "-G", "DEB", "-B", made.folder->path()});
    const QStringList debs = QDir(made.folder->path()).entryList({"*.deb"}, QDir::Files);
    if (!cpack || cpack->exitCode != 0 || debs.size() != 1) {
        made.failure = cpack ? cpack->output + cpack->errors : QStringLiteral("cpack is missing");
        return made;
    }
    made.deb = made.folder->filePath(debs.first());
    made.tree = made.folder->filePath("unpacked");
    const auto unpacked = test::runTool("dpkg-deb", {"-x", made.deb, made.tree});
    if (!unpacked || unpacked->exitCode != 0)
        made.failure = QStringLiteral("dpkg-deb -x failed");
    return made;
}

void holdsTheProgramsAndTheirDesktopFilesOnly(const Package& package) {
    const auto listing = test::runTool("dpkg-deb", {"-c", package.deb});
    ASSERT_TRUE(listing && listing->exitCode == 0);
    QSet<QString> expected = {
        "./usr/bin/malvor-sudoku",
        "./usr/bin/malvor-sudoku-cli",
        "./usr/libexec/malvor-sudoku/malvor-sudoku-cli-all",
        "./usr/share/applications/malvor-sudoku.desktop",
        "./usr/share/mime/packages/malvor-sudoku.xml",
        "./usr/share/icons/hicolor/scalable/apps/malvor-sudoku.svg",
        "./usr/share/man/man6/malvor-sudoku.6.gz",
        "./usr/share/man/man6/malvor-sudoku-cli.6.gz",
        "./usr/share/doc/malvor-sudoku/copyright",
    };
    for (const QString& size : IconSizes)
        expected
            << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/malvor-sudoku.png").arg(size);
    QSet<QString> files;
    // Lines read "-rwxr-xr-x root/root 12345 2026-01-01 00:00 ./usr/bin/malvor-sudoku".
    for (const QString& line : listing->output.split('\n', Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6) << line.toStdString();
        const QString& mode = columns[0];
        const QString& path = columns[5];
        EXPECT_EQ(columns[1], "root/root") << path.toStdString();
        if (mode.startsWith('d'))
            continue;
        files << path;
        const bool program = path.startsWith("./usr/bin/") || path.startsWith("./usr/libexec/");
        EXPECT_EQ(mode, program ? "-rwxr-xr-x" : "-rw-r--r--") << path.toStdString();
    }
    for (const QString& path : expected - files)
        ADD_FAILURE() << "missing: " << path.toStdString();
    for (const QString& path : files - expected)
        ADD_FAILURE() << "not ours to ship: " << path.toStdString();
}

void namesItsVersionAndWhatTheGameNeedsToRun(const Package& package) {
    EXPECT_EQ(package.field("Package"), "malvor-sudoku");
    EXPECT_EQ(package.field("Version"), MALVOR_VERSION);
    EXPECT_EQ(package.field("Section"), "games");
    const QString field = package.field("Depends");
    QSet<QString> depends;
    for (const QString& entry : field.split(',', Qt::SkipEmptyParts))
        depends << entry.section('(', 0, 0).trimmed();
    // The linked libraries come from dpkg-shlibdeps, the rest are loaded at run time.
    for (const char* name :
         {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6svg6",
          "qt6-translations-l10n", "fonts-comic-neue", "fonts-liberation2"})
        EXPECT_TRUE(depends.contains(name)) << name << " missing from " << field.toStdString();
}

void desktopEntryIsValidAndFindsItsProgramAndIcons(const Package& package) {
    const QString entry = package.tree + "/usr/share/applications/malvor-sudoku.desktop";
    const auto valid = test::runTool("desktop-file-validate", {entry});
    ASSERT_TRUE(valid) << "desktop-file-validate is not installed";
    EXPECT_EQ(valid->exitCode, 0);
    EXPECT_TRUE((valid->output + valid->errors).trimmed().isEmpty())
        << (valid->output + valid->errors).toStdString();

    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const auto key = [&](const char* name) {
        return QRegularExpression(QStringLiteral("^%1=(.*)$").arg(name),
                                  QRegularExpression::MultilineOption)
            .match(text)
            .captured(1);
    };
    const QFileInfo program(package.tree + "/usr/bin/" + key("Exec").section(' ', 0, 0));
    EXPECT_TRUE(program.isFile() && program.isExecutable()) << program.filePath().toStdString();

    const QString icons = package.tree + "/usr/share/icons/hicolor/";
    const QString icon = key("Icon");
    EXPECT_TRUE(QFileInfo(icons + "scalable/apps/" + icon + ".svg").isFile());
    for (const QString& size : IconSizes) {
        const QImage image(QStringLiteral("%1%2x%2/apps/%3.png").arg(icons, size, icon));
        ASSERT_FALSE(image.isNull()) << size.toStdString();
        EXPECT_EQ(image.size(), QSize(size.toInt(), size.toInt()));
        // Drawn, not blank: the frame and the board's lines show in every size.
        EXPECT_NE(image.pixelColor(0, 0), image.pixelColor(size.toInt() / 2, size.toInt() / 2))
            << size.toStdString();
    }

    QFile mime(package.tree + "/usr/share/mime/packages/malvor-sudoku.xml");
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QString type = key("MimeType").section(';', 0, 0);
    EXPECT_TRUE(mime.readAll().contains(QStringLiteral("type=\"%1\"").arg(type).toUtf8()))
        << type.toStdString();
}

void packagedToolRuns(const Package& package) {
    const auto run =
        test::runTool(package.tree + "/usr/bin/malvor-sudoku-cli", {"generate", "--seed", "5"});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->exitCode, 0) << run->errors.toStdString();
    EXPECT_TRUE(QRegularExpression("^[0-9.]{81}\n$").match(run->output).hasMatch())
        << run->output.toStdString();
    // Export is handed to the whole tool in its private folder of the package.
    const QString workbook = package.tree + "/p.xls";
    const auto exported = test::runTool(package.tree + "/usr/bin/malvor-sudoku-cli",
                                        {"export", "--out", workbook, "--count", "1"});
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->exitCode, 0) << exported->errors.toStdString();
    EXPECT_GT(QFileInfo(workbook).size(), 0);
}

// One test, as making the package is the slow part and every check reads it.
TEST(DebianPackage, ShipsTheGameReadyForTheDesktop) {
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "file"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const Package package = makePackage();
    ASSERT_TRUE(package.failure.isEmpty()) << package.failure.toStdString();
    {
        SCOPED_TRACE("file list");
        holdsTheProgramsAndTheirDesktopFilesOnly(package);
    }
    {
        SCOPED_TRACE("control fields");
        namesItsVersionAndWhatTheGameNeedsToRun(package);
    }
    {
        SCOPED_TRACE("desktop entry");
        desktopEntryIsValidAndFindsItsProgramAndIcons(package);
    }
    {
        SCOPED_TRACE("packaged tool");
        packagedToolRuns(package);
    }
}

} // namespace
} // namespace malvor
