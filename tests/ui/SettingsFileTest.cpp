// The settings file and the lock beside it, as a hostile machine leaves them:
// the game never hangs, never loses a value the player stored, and never
// calls a write done that the next start cannot read.
#include "tests/support/PlayerFixture.h"
#include "tests/support/StandardError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace malvor {
namespace {

#ifdef Q_OS_LINUX

const QString ErrorText = QString::fromUtf8("Erro: Valor não criado");

class SettingsFile : public test::PlayerTest {
protected:
    QString folder() const { return ProgramTest::store.path() + QStringLiteral("/Malvor"); }
    QString file() const { return folder() + QStringLiteral("/Malvor Sudoku.conf"); }
    QString lock() const { return file() + QStringLiteral(".lock"); }

    static QByteArray readAll(const QString& name) {
        QFile in(name);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    static bool writeFile(const QString& name, const QByteArray& content) {
        QFile out(name);
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
    }
    // Every value but those left out, the level 1 and a width of 640, then
    // padding to exactly `bytes`.
    static QByteArray settingsOf(qint64 bytes, const QByteArray& leftOut = {}) {
        QByteArray content = "[1.0]\n";
        for (const QByteArray& line :
             {QByteArray("Nivel=1"), QByteArray("Ajuda=0"), QByteArray("BarraN=1"),
              QByteArray("Altura=600"), QByteArray("Largura=640"), QByteArray("Realce=0"),
              QByteArray("Erros=0"), QByteArray("LimparNotas=1"), QByteArray("Retomar=0"),
              QByteArray("Relogio=0"), QByteArray("RealceLinhas=0"), QByteArray("Maximizada=0")})
            if (leftOut.isEmpty() || !line.startsWith(leftOut))
                content += line + '\n';
        content += "\n[pad]\nx=";
        content += QByteArray(bytes - content.size() - 1, 'a') + '\n';
        return content;
    }

    // A start and a close, guarded: one that hangs ends the test here.
    QStringList startAndClose() {
        test::StandardError captured;
        ::alarm(60);
        restart();
        form().close();
        ::alarm(0);
        return captured.lines().filter(QRegularExpression(QStringLiteral("^malvor-sudoku: ")));
    }
};

// A lock that is no regular file (a named pipe would block the write for
// good, a folder make it retry for ever, /dev/zero never end) is checked as
// the file is: the game starts with the defaults, says so in one line, tells
// the player once that the values cannot be kept, and takes no lock.
TEST_F(SettingsFile, ALockThatIsNoFileIsNeitherTakenNorWaitedFor) {
    const struct {
        const char* what;
        std::function<bool()> make;
        const char* reason;
    } locks[] = {
        {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(lock()).constData(), 0644) == 0; },
         "não é um ficheiro normal."},
        {"a folder", [&] { return QDir().mkpath(lock()); }, "é uma pasta, não um ficheiro."},
        {"a link to /dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), lock()); },
         "não é um ficheiro normal."},
    };
    for (const auto& l : locks) {
        // With every value there a start writes none, and the close does;
        // with none there, the start writes them.
        for (const bool complete : {true, false}) {
            SCOPED_TRACE(testing::Message() << l.what << (complete ? ", complete" : ", empty"));
            program.reset();
            QDir(folder()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder()));
            const QByteArray content = complete ? settingsOf(400) : QByteArray();
            if (complete) {
                ASSERT_TRUE(writeFile(file(), content));
            }
            ASSERT_TRUE(l.make());
            struct stat made {};
            ASSERT_EQ(::lstat(QFile::encodeName(lock()).constData(), &made), 0);
            seam.messages.clear();

            const QStringList said = startAndClose();
            ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
            EXPECT_EQ(said[0],
                      QString::fromUtf8("malvor-sudoku: Não consigo abrir o ficheiro \"%1\": %2 "
                                        "Uso os valores predefinidos.")
                          .arg(lock(), QString::fromUtf8(l.reason)));
            EXPECT_EQ(form().DifficultyLevel, 2);
            ASSERT_EQ(seam.messages.size(), 1u) << seam.messageTexts().join(u'|').toStdString();
            EXPECT_EQ(seam.messages[0].text,
                      ErrorText + QString::fromUtf8("\nNão consigo gravar o ficheiro \"%1\": %2")
                                      .arg(lock(), QString::fromUtf8(l.reason)));
            // Nothing taken, nothing written.
            struct stat after {};
            ASSERT_EQ(::lstat(QFile::encodeName(lock()).constData(), &after), 0);
            EXPECT_EQ(after.st_mode & S_IFMT, made.st_mode & S_IFMT);
            EXPECT_TRUE(readAll(file()) == content);
            EXPECT_EQ(QFileInfo::exists(file()), complete);
        }
    }
    program.reset();
}

// The program's own write never leaves the file larger than the store reads:
// a file one byte under the cap, a value missing, stays as it was, the write
// said to have failed and why, and every value the player stored is read at
// this start and the next.
TEST_F(SettingsFile, OurOwnWriteNeverPushesTheFilePastWhatIsRead) {
    program.reset();
    QDir(folder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QByteArray content = settingsOf(TEasyReg::MaxFileBytes - 1, "Retomar");
    ASSERT_TRUE(writeFile(file(), content));
    seam.messages.clear();
    EXPECT_TRUE(startAndClose().isEmpty());
    EXPECT_EQ(form().DifficultyLevel, 1);
    ASSERT_EQ(seam.messages.size(), 1u) << seam.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(seam.messages[0].text,
              ErrorText + QString::fromUtf8("\nNão consigo gravar o ficheiro \"%1\": o ficheiro "
                                            "ficaria com mais de 64 KiB.")
                              .arg(file()));
    // The same values but for the sizes the close wrote, which take as many
    // digits; the store keeps its own order of them.
    EXPECT_LE(QFileInfo(file()).size(), TEasyReg::MaxFileBytes);
    const auto values = [](const QByteArray& text) {
        QList<QByteArray> lines = text.split('\n');
        lines.removeIf([](const QByteArray& line) {
            return line.startsWith("Altura=") || line.startsWith("Largura=");
        });
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    EXPECT_EQ(values(readAll(file())), values(content));

    // The next start reads what the player stored, and a value that fits is written.
    ASSERT_TRUE(writeFile(file(), settingsOf(TEasyReg::MaxFileBytes - 100, "Retomar")));
    seam.messages.clear();
    EXPECT_TRUE(startAndClose().isEmpty());
    EXPECT_EQ(form().DifficultyLevel, 1);
    EXPECT_EQ(form().frameGeometry().width(), 640);
    EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(readAll(file()).contains("Retomar=0"));
    EXPECT_LE(QFileInfo(file()).size(), TEasyReg::MaxFileBytes);
    program.reset();
}

#endif

} // namespace
} // namespace malvor
