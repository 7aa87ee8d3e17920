/*
 * Checks the files that register the game with a Linux desktop: the desktop entry and the shared
 * MIME type XML, both read from the source tree. The entry must pass desktop-file-validate and
 * carry the expected Exec, MimeType, Name and Comment keys. The MIME XML must parse, declare
 * exactly one type with one glob, and, once built into a database in a temporary data folder, be
 * found by Qt by extension and by content. A test that needs an external tool skips when runTool
 * gives no result for it.
 */
#include "../support/RunTool.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// MALVOR_SOURCE_DIR is pasted in as a string literal at build time, so these paths point at the
// files in the source tree, not at an installed copy.
const QString Desktop =
    QStringLiteral(MALVOR_SOURCE_DIR "/files/desktop/example.malvor.Sudoku.desktop");
const QString MimeXml = QStringLiteral(MALVOR_SOURCE_DIR "/files/desktop/malvor-sudoku.xml");
const QString MimeType = QStringLiteral("application/x-malvor-sudoku");

// Builds a key-to-value map from the entry's key=value lines. Group headers and blank lines have
// no '=' and drop out. A localized key such as Name[pt] keeps its brackets and stays a key of its
// own. If one key appears twice, QMap::insert keeps the later value.
QMap<QString, QString> desktopEntry() {
    QFile f(Desktop);
    // A failed open only records a failure here; readAll on the unopened file then gives nothing,
    // so the map comes back empty and every key check below fails as well.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> keys;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        // The split is at the first '=', so a value may itself contain '='. A line that starts
        // with '=' has an empty key (eq == 0) and is skipped along with lines that have no '=' (eq
        // == -1).
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

} // namespace

TEST(DesktopEntry, PassesTheDesktopEntryValidator) {
    const auto run = malvor::test::runTool("desktop-file-validate", {Desktop});
    if (!run)
        GTEST_SKIP() << "desktop-file-validate is not installed";
    // Both streams are joined so that one check covers them. The test needs exit code 0 and no
    // output at all, so a run that succeeds but prints anything still fails.
    const QString said = run->output + run->errors;
    EXPECT_EQ(run->exitCode, 0) << said.toStdString();
    EXPECT_TRUE(said.trimmed().isEmpty()) << said.toStdString();
}

TEST(DesktopEntry, OpensOnePuzzleFileAsTheOneArgument) {
    const auto keys = desktopEntry();
    // %f makes the desktop pass at most one file per launch, which fits the command line: there a
    // single argument is opened and two arguments do nothing.
    EXPECT_EQ(keys.value("Exec"), "malvor-sudoku %f");
    EXPECT_EQ(keys.value("MimeType"), MimeType + ";");
    EXPECT_EQ(keys.value("Name"), "Malvor Sudoku");
    EXPECT_FALSE(keys.value("Comment").isEmpty());
}

TEST(MimeTypeFile, IsWellFormedAndDeclaresTheType) {
    QFile f(MimeXml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QStringList types, globs;
    // Every start element is examined, however deeply it is nested. A second mime-type or glob
    // element anywhere in the file makes a list longer than one, and the exact comparisons below
    // then fail.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"mime-type")
            types << xml.attributes().value("type").toString();
        if (xml.isStartElement() && xml.name() == u"glob")
            globs << xml.attributes().value("pattern").toString();
    }
    // atEnd() is also true after a parse error, so the error is checked only once the loop has
    // stopped.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(types, QStringList{MimeType});
    EXPECT_EQ(globs, QStringList{"*.sku"});
}

// The shared MIME database tools build a database from the file; Qt then finds
// the type by extension, and by content for a puzzle saved under another name.
TEST(MimeTypeFile, IsRecognisedOnceInstalled) {
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath("mime/packages"));
    // update-mime-database reads source XML from <dir>/packages and writes its generated files,
    // such as globs2, into <dir> itself.
    ASSERT_TRUE(QFile::copy(MimeXml, data.filePath("mime/packages/malvor-sudoku.xml")));
    const auto run = malvor::test::runTool("update-mime-database", {data.filePath("mime")});
    if (!run)
        GTEST_SKIP() << "update-mime-database is not installed";
    const QString said = run->output + run->errors;
    ASSERT_EQ(run->exitCode, 0) << said.toStdString();
    EXPECT_FALSE(said.contains("error", Qt::CaseInsensitive)) << said.toStdString();
    QFile globs(data.filePath("mime/globs2"));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    // globs2 holds one weight:type:pattern line for each glob, so this substring shows the type
    // and its pattern reached the built database.
    EXPECT_TRUE(globs.readAll().contains("application/x-malvor-sudoku:*.sku"));

    // The variable is set before the QMimeDatabase is made, so Qt's lookup includes the temporary
    // database. It stays set for the rest of the test process.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QMimeDatabase db;
    EXPECT_EQ(db.mimeTypeForFile("a.sku", QMimeDatabase::MatchExtension).name(), MimeType);
    // .dok is not the type's glob, so MatchContent can only find the type through content rules in
    // the XML, matched against the saved puzzle's first bytes.
    QFile saved(data.filePath("puzzle.dok"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write("MvSudoku\r\n5V\r\n");
    saved.close();
    EXPECT_EQ(db.mimeTypeForFile(saved.fileName(), QMimeDatabase::MatchContent).name(), MimeType);
}
