// The Debian package made from this build, read back with dpkg-deb as apt and
// the desktop would see it, and judged by Debian's checker and AppStream's.
#include "../support/RunTool.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace malvor {
namespace {

const QStringList IconSizes = {"16", "22", "24", "32", "48", "64", "128", "256"};
// The desktop entry's name and the software centres' id of the game.
const QString AppId = QStringLiteral("example.malvor.Sudoku");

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
    QByteArray contents(const QString& path) const {
        QFile file(tree + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The set-up's test run installs the checkers; there a missing one is a broken
// machine, elsewhere a check passed over with its reason.
bool haveChecker(const char* tool) {
    if (!QStandardPaths::findExecutable(tool).isEmpty())
        return true;
    if (qEnvironmentVariableIntValue("MALVOR_REQUIRE_READERS") == 1)
        ADD_FAILURE() << tool << " is not installed";
    else
        std::cout << "[   NOTE   ] " << tool << " is not installed: not checked\n";
    return false;
}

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
        "./usr/games/malvor-sudoku",
        "./usr/games/malvor-sudoku-cli",
        "./usr/lib/games/malvor-sudoku/malvor-sudoku-cli-all",
        "./usr/share/applications/" + AppId + ".desktop",
        "./usr/share/metainfo/" + AppId + ".metainfo.xml",
        "./usr/share/mime/packages/malvor-sudoku.xml",
        "./usr/share/icons/hicolor/scalable/apps/malvor-sudoku.svg",
        "./usr/share/man/man6/malvor-sudoku.6.gz",
        "./usr/share/man/man6/malvor-sudoku-cli.6.gz",
        "./usr/share/doc/malvor-sudoku/copyright",
        "./usr/share/doc/malvor-sudoku/changelog.gz",
        "./usr/share/lintian/overrides/malvor-sudoku",
    };
    for (const QString& size : IconSizes)
        expected
            << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/malvor-sudoku.png").arg(size);
    QSet<QString> files;
    // Lines read "-rwxr-xr-x root/root 12345 2026-01-01 00:00 ./usr/games/malvor-sudoku".
    for (const QString& line : listing->output.split('\n', Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6) << line.toStdString();
        const QString& mode = columns[0];
        const QString& path = columns[5];
        EXPECT_EQ(columns[1], "root/root") << path.toStdString();
        if (mode.startsWith('d'))
            continue;
        files << path;
        const bool program = path.startsWith("./usr/games/") || path.startsWith("./usr/lib/games/");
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
    for (const char* name : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                             "libqt6svg6", "qt6-qpa-plugins", "qt6-translations-l10n",
                             "fonts-dejavu-core", "fonts-comic-neue", "fonts-liberation2"})
        EXPECT_TRUE(depends.contains(name)) << name << " missing from " << field.toStdString();
    // A Wayland session runs the game natively with Qt's plug-in, through XWayland without it.
    EXPECT_EQ(package.field("Recommends"), "qt6-wayland");
}

void desktopEntryIsValidAndFindsItsProgramAndIcons(const Package& package) {
    const QString entry = package.tree + "/usr/share/applications/" + AppId + ".desktop";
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
    const QFileInfo program(package.tree + "/usr/games/" + key("Exec").section(' ', 0, 0));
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
        test::runTool(package.tree + "/usr/games/malvor-sudoku-cli", {"generate", "--seed", "5"});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->exitCode, 0) << run->errors.toStdString();
    EXPECT_TRUE(QRegularExpression("^[0-9.]{81}\n$").match(run->output).hasMatch())
        << run->output.toStdString();
    // Export is handed to the whole tool in its private folder of the package.
    const QString workbook = package.tree + "/p.xls";
    const auto exported = test::runTool(package.tree + "/usr/games/malvor-sudoku-cli",
                                        {"export", "--out", workbook, "--count", "1"});
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->exitCode, 0) << exported->errors.toStdString();
    EXPECT_GT(QFileInfo(workbook).size(), 0);
}

// Lintian as a packager runs it: no error or warning, and none of the notes
// about how the package was made, which every build of ours can avoid.
void passesDebiansChecker(const Package& package) {
    if (!haveChecker("lintian"))
        return;
    const auto lint =
        test::runTool("lintian", {"--display-info", "--fail-on", "error,warning", package.deb});
    ASSERT_TRUE(lint);
    EXPECT_EQ(lint->exitCode, 0) << (lint->output + lint->errors).toStdString();
    QStringList making = {"binary-has-unneeded-section", "unstripped-binary-or-object"};
    // Debian's hardening flags are the packaging build's; the test builds go without.
    if (MALVOR_HARDENED)
        making << "hardening-no-bindnow"
               << "hardening-no-fortify-functions"
               << "hardening-no-relro"
               << "hardening-no-pie";
    // Lines read "W: malvor-sudoku: tag-name more [usr/games/malvor-sudoku]".
    const QRegularExpression tagLine("^([EWI]): malvor-sudoku[^:]*: (\\S+)");
    for (const QString& line : lint->output.split('\n', Qt::SkipEmptyParts)) {
        const auto tag = tagLine.match(line);
        if (tag.hasMatch() && (tag.captured(1) != "I" || making.contains(tag.captured(2))))
            ADD_FAILURE() << line.toStdString();
    }
}

// What a software centre reads of the metainfo file.
struct Listing {
    QString id, launchable, contentRating;
    QSet<QString> elements;
    QStringList binaries, mediaTypes;
    QStringList releases; // "version date", newest first
    // The shown texts outside the releases, as "element language", in order.
    QStringList texts;
};

Listing readListing(const QByteArray& xml) {
    Listing listing;
    QXmlStreamReader reader(xml);
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            path.removeLast();
        if (!reader.isStartElement())
            continue;
        const QString name = reader.name().toString();
        const QString parent = path.isEmpty() ? QString() : path.last();
        const bool inReleases = path.contains("releases");
        path << name;
        listing.elements << name;
        const auto attribute = [&](const char* key) {
            return reader.attributes().value(QLatin1String(key)).toString();
        };
        if (name == "release") {
            listing.releases << attribute("version") + " " + attribute("date");
        } else if (name == "content_rating") {
            listing.contentRating = attribute("type");
        } else if (!inReleases && (name == "summary" || name == "p" || name == "li")) {
            const QString language = attribute("xml:lang");
            const QString text = reader.readElementText().simplified();
            path.removeLast();
            listing.texts << name + " " + (text.isEmpty() ? "empty" : language);
        } else if (name == "id" && parent == "component") {
            listing.id = reader.readElementText();
            path.removeLast();
        } else if (name == "launchable") {
            listing.launchable = reader.readElementText();
            path.removeLast();
        } else if (name == "binary") {
            listing.binaries << reader.readElementText();
            path.removeLast();
        } else if (name == "mediatype") {
            listing.mediaTypes << reader.readElementText();
            path.removeLast();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return listing;
}

// The releases in the packaged changelog, as "version date", newest first.
QStringList changelogReleases(const Package& package) {
    const QString changelog = package.folder->filePath("changelog");
    const auto unpacked =
        test::runTool("gzip", {"-dc", package.tree + "/usr/share/doc/malvor-sudoku/changelog.gz"});
    QFile file(changelog);
    if (!unpacked || unpacked->exitCode != 0 || !file.open(QIODevice::WriteOnly))
        return {};
    file.write(unpacked->output.toUtf8());
    file.close();
    const auto parsed =
        test::runTool("dpkg-parsechangelog", {"-l", changelog, "--format", "rfc822", "--all"});
    if (!parsed || parsed->exitCode != 0)
        return {};
    QStringList releases;
    QString version;
    for (const QString& line : parsed->output.split('\n')) {
        if (line.startsWith("Version: "))
            version = line.mid(9).trimmed();
        if (line.startsWith("Timestamp: "))
            releases << version + " " +
                            QDateTime::fromSecsSinceEpoch(line.mid(11).trimmed().toLongLong(),
                                                          Qt::UTC)
                                .date()
                                .toString(Qt::ISODate);
    }
    return releases;
}

// A software centre lists the game from its metainfo: valid for AppStream,
// tied to the desktop entry and the programs, in Portuguese with English
// beside it, and with the releases of the changelog.
void listedForTheSoftwareCentres(const Package& package) {
    const QString path = "/usr/share/metainfo/" + AppId + ".metainfo.xml";
    if (haveChecker("appstreamcli")) {
        // The file alone, then the whole tree, where the desktop entry must be found.
        for (const QStringList& args : {QStringList{"validate", "--no-net", package.tree + path},
                                        QStringList{"validate-tree", "--no-net", package.tree}}) {
            const auto valid = test::runTool("appstreamcli", args);
            ASSERT_TRUE(valid);
            const QString said = valid->output + valid->errors;
            EXPECT_EQ(valid->exitCode, 0) << said.toStdString();
            EXPECT_FALSE(QRegularExpression("^\\s*[EW]: ", QRegularExpression::MultilineOption)
                             .match(said)
                             .hasMatch())
                << said.toStdString();
        }
    }

    const Listing listing = readListing(package.contents(path));
    EXPECT_EQ(listing.id, AppId);
    // What the centres show beside the texts; the validator only notes a
    // missing age rating, and a centre then shows the game without one.
    for (const char* element : {"name", "developer_name", "url", "category"})
        EXPECT_TRUE(listing.elements.contains(element)) << element;
    EXPECT_TRUE(listing.contentRating.startsWith("oars-")) << listing.contentRating.toStdString();
    EXPECT_EQ(listing.launchable, AppId + ".desktop");
    for (const QString& binary : listing.binaries)
        EXPECT_TRUE(QFileInfo(package.tree + "/usr/games/" + binary).isExecutable())
            << binary.toStdString();
    EXPECT_EQ(listing.binaries.size(), 2);
    const QString entry =
        QString::fromUtf8(package.contents("/usr/share/applications/" + AppId + ".desktop"));
    for (const QString& type : listing.mediaTypes)
        EXPECT_TRUE(entry.contains(
            QRegularExpression("^MimeType=(.*;)?" + QRegularExpression::escape(type) + ";",
                               QRegularExpression::MultilineOption)))
            << type.toStdString();
    EXPECT_FALSE(listing.mediaTypes.isEmpty());

    // Every text in English, then the same text in European Portuguese.
    ASSERT_FALSE(listing.texts.isEmpty());
    ASSERT_EQ(listing.texts.size() % 2, 0) << listing.texts.join(", ").toStdString();
    for (qsizetype i = 0; i < listing.texts.size(); i += 2) {
        const QString element = listing.texts[i].section(' ', 0, 0);
        EXPECT_EQ(listing.texts[i], element + " ") << i;
        EXPECT_EQ(listing.texts[i + 1], element + " pt_PT") << i;
    }

    const QStringList releases = changelogReleases(package);
    ASSERT_FALSE(releases.isEmpty()) << "the changelog cannot be read";
    EXPECT_EQ(releases.first().section(' ', 0, 0), MALVOR_VERSION);
    EXPECT_EQ(listing.releases, releases);
}

// Nothing in the package tells where or when it was built: compressed files
// name no file and carry no time, and no file holds this build's folders.
void holdsNoTraceOfItsBuild(const Package& package) {
    for (const char* path :
         {"/usr/share/doc/malvor-sudoku/changelog.gz", "/usr/share/man/man6/malvor-sudoku.6.gz",
          "/usr/share/man/man6/malvor-sudoku-cli.6.gz"}) {
        const QByteArray gzip = package.contents(path);
        ASSERT_GE(gzip.size(), 10) << path;
        EXPECT_EQ(gzip.left(2), QByteArray("\x1f\x8b")) << path;
        EXPECT_EQ(gzip[3] & 0x08, 0) << path << ": holds a file name";
        EXPECT_EQ(gzip.mid(4, 4), QByteArray(4, '\0')) << path << ": holds a time";
    }
    // The sanitizers keep the places of the sources in the programs, for their reports.
    if (MALVOR_SANITIZED)
        return;
    QDirIterator files(package.tree + "/usr", QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QByteArray bytes = package.contents(path.mid(package.tree.size()));
        for (const char* folder : {MALVOR_SOURCE_DIR, MALVOR_BINARY_DIR})
            EXPECT_FALSE(bytes.contains(folder)) << path.toStdString() << " holds " << folder;
    }
}

// One test, as making the package is the slow part and every check reads it.
TEST(DebianPackage, ShipsTheGameReadyForTheDesktop) {
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "dpkg-parsechangelog", "file", "gzip"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    // The package's own times are under test, not a caller's.
    qunsetenv("SOURCE_DATE_EPOCH");
    QElapsedTimer sincePacked;
    sincePacked.start();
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
    {
        SCOPED_TRACE("lintian");
        passesDebiansChecker(package);
    }
    {
        SCOPED_TRACE("software centres");
        listedForTheSoftwareCentres(package);
    }
    {
        SCOPED_TRACE("packed again");
        holdsNoTraceOfItsBuild(package);
        // Packed in another second, so a time of packing would show.
        QThread::msleep(std::max<qint64>(0, 1100 - sincePacked.elapsed()));
        const Package again = makePackage();
        ASSERT_TRUE(again.failure.isEmpty()) << again.failure.toStdString();
        QFile first(package.deb), second(again.deb);
        ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        EXPECT_TRUE(first.readAll() == second.readAll()) << "two packings of one build differ";
    }
}

} // namespace
} // namespace malvor
