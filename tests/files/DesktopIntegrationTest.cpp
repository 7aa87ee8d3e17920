#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString Desktop = QStringLiteral(MALVOR_SOURCE_DIR "/files/desktop/malvor-sudoku.desktop");
const QString MimeXml = QStringLiteral(MALVOR_SOURCE_DIR "/files/desktop/malvor-sudoku.xml");
const QString MimeType = QStringLiteral("application/x-malvor-sudoku");

struct Run {
    int exitCode = -1;
    QString output;
};

// Runs a checking tool; an absent tool skips the check rather than fail it.
std::optional<Run> runTool(const QString& tool, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        return std::nullopt;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(path, args);
    if (!p.waitForFinished(60000))
        return Run{-1, "timed out"};
    return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
               QString::fromLocal8Bit(p.readAll())};
}

QMap<QString, QString> desktopEntry() {
    QFile f(Desktop);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> keys;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

} // namespace

TEST(DesktopEntry, PassesTheDesktopEntryValidator) {
    const auto run = runTool("desktop-file-validate", {Desktop});
    if (!run)
        GTEST_SKIP() << "desktop-file-validate is not installed";
    EXPECT_EQ(run->exitCode, 0) << run->output.toStdString();
    EXPECT_TRUE(run->output.trimmed().isEmpty()) << run->output.toStdString();
}

TEST(DesktopEntry, OpensOnePuzzleFileAsTheOneArgument) {
    const auto keys = desktopEntry();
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
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"mime-type")
            types << xml.attributes().value("type").toString();
        if (xml.isStartElement() && xml.name() == u"glob")
            globs << xml.attributes().value("pattern").toString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(types, QStringList{MimeType});
    EXPECT_EQ(globs, QStringList{"*.sku"});
}

// The shared MIME database tools build a database from the file; Qt then finds
// the type by extension, and by content for a puzzle saved under another name.
TEST(MimeTypeFile, IsRecognisedOnceInstalled) {
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath("mime/packages"));
    ASSERT_TRUE(QFile::copy(MimeXml, data.filePath("mime/packages/malvor-sudoku.xml")));
    const auto run = runTool("update-mime-database", {data.filePath("mime")});
    if (!run)
        GTEST_SKIP() << "update-mime-database is not installed";
    ASSERT_EQ(run->exitCode, 0) << run->output.toStdString();
    EXPECT_FALSE(run->output.contains("error", Qt::CaseInsensitive)) << run->output.toStdString();
    QFile globs(data.filePath("mime/globs2"));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(globs.readAll().contains("application/x-malvor-sudoku:*.sku"));

    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QMimeDatabase db;
    EXPECT_EQ(db.mimeTypeForFile("a.sku", QMimeDatabase::MatchExtension).name(), MimeType);
    QFile saved(data.filePath("puzzle.dok"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write("MvSudoku\r\n5V\r\n");
    saved.close();
    EXPECT_EQ(db.mimeTypeForFile(saved.fileName(), QMimeDatabase::MatchContent).name(), MimeType);
}
