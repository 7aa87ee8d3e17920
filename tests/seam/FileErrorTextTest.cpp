/*
 * Checks how file errors turn into Portuguese sentences for the user. The first test builds a
 * FileError for each action and problem and compares fileErrorText with a fixed sentence holding
 * the file's name. The second builds errors from errno values through FileError::fromErrno and
 * checks the problem chosen, the system text kept and the name. The third throws a FileError out
 * of an event handler and expects the ScriptedDialogs seam to receive one critical message with
 * the disk-full sentence.
 */
#include "ui/FileErrorText.h"

#include "files/FileError.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cerrno>
#include <gtest/gtest.h>

using namespace malvor;

namespace {

// One fixed path for all tests, so every expected sentence can put it in with arg.
const QString Name = QStringLiteral("/home/ana/puzzles/hoje.sku");

TEST(FileErrorText, EachKnownCauseInPortugueseWithTheFilesName) {
    const struct {
        FileAction action;
        FileProblem problem;
        const char* text;
    } cases[] = {
        {FileAction::Read, FileProblem::Missing,
         "Não consigo abrir o ficheiro \"%1\": o ficheiro não existe."},
        {FileAction::Read, FileProblem::MissingFolder,
         "Não consigo abrir o ficheiro \"%1\": a pasta não existe."},
        {FileAction::Read, FileProblem::NoPermission,
         "Não consigo abrir o ficheiro \"%1\": não tem permissão."},
        {FileAction::Read, FileProblem::IsFolder,
         "Não consigo abrir o ficheiro \"%1\": é uma pasta, não um ficheiro."},
        {FileAction::Read, FileProblem::NotRegularFile,
         "Não consigo abrir o ficheiro \"%1\": não é um ficheiro normal."},
        {FileAction::Write, FileProblem::MissingFolder,
         "Não consigo gravar o ficheiro \"%1\": a pasta não existe."},
        {FileAction::Write, FileProblem::NoPermission,
         "Não consigo gravar o ficheiro \"%1\": não tem permissão."},
        {FileAction::Write, FileProblem::ReadOnly,
         "Não consigo gravar o ficheiro \"%1\": o disco só permite leitura."},
        {FileAction::Write, FileProblem::DiskFull,
         "Não consigo gravar o ficheiro \"%1\": o disco está cheio."},
        {FileAction::Write, FileProblem::IsFolder,
         "Não consigo gravar o ficheiro \"%1\": é uma pasta, não um ficheiro."},
        {FileAction::Write, FileProblem::NotRegularFile,
         "Não consigo gravar o ficheiro \"%1\": não é um ficheiro normal."},
        // A cause the program cannot name keeps the system's own words.
        {FileAction::Write, FileProblem::Other,
         "Não consigo gravar o ficheiro \"%1\": Input/output error"},
        {FileAction::Read, FileProblem::Other,
         "Não consigo abrir o ficheiro \"%1\": Input/output error"},
    };
    for (const auto& c : cases) {
        // Every error carries the same system text, which only the Other cases show, so the named
        // causes must ignore it.
        const FileError error(c.action, c.problem, Name, QStringLiteral("Input/output error"));
        // fromUtf8 is needed because the expected literals hold accented characters.
        EXPECT_EQ(fileErrorText(error), QString::fromUtf8(c.text).arg(Name));
    }
}

// Read and write map some errors differently: ENOENT on writing is a missing folder, and errors
// with no named cause, here EINVAL and EFBIG, fall to Other.
TEST(FileErrorText, SystemCausesAreRecognised) {
    const struct {
        int error;
        FileAction action;
        FileProblem problem;
    } cases[] = {
        {ENOENT, FileAction::Write, FileProblem::MissingFolder},
        {ENOTDIR, FileAction::Read, FileProblem::MissingFolder},
        {EACCES, FileAction::Read, FileProblem::NoPermission},
        {EPERM, FileAction::Write, FileProblem::NoPermission},
        {EROFS, FileAction::Write, FileProblem::ReadOnly},
        {ENOSPC, FileAction::Write, FileProblem::DiskFull},
        {EDQUOT, FileAction::Write, FileProblem::DiskFull},
        {EISDIR, FileAction::Read, FileProblem::IsFolder},
        {EINVAL, FileAction::Read, FileProblem::Other},
        {EFBIG, FileAction::Write, FileProblem::Other},
    };
    for (const auto& c : cases) {
        const FileError error = FileError::fromErrno(c.action, Name, c.error);
        EXPECT_EQ(error.problem(), c.problem) << c.error;
        // The error keeps the system's own description of the errno, the same one the static
        // systemText gives.
        EXPECT_EQ(error.systemText(), FileError::systemText(c.error));
        EXPECT_EQ(error.fileName(), Name);
    }
}

// Throws only for QEvent::User; every other event goes on to QObject as usual.
class ThrowsFileError : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw FileError::fromErrno(FileAction::Write, Name, ENOSPC);
        return QObject::event(e);
    }
};

TEST(FileErrorText, AFileErrorThatEscapesAHandlerIsShownInPortuguese) {
    test::ScriptedDialogs seam;
    ThrowsFileError target;
    QEvent event(QEvent::User);
    // The throw must not reach the test: sendEvent is expected to return false, and the error to
    // appear as exactly one message.
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].kind, MessageKind::Critical);
    EXPECT_EQ(
        seam.messages[0].text,
        QString::fromUtf8("Não consigo gravar o ficheiro \"%1\": o disco está cheio.").arg(Name));
}

} // namespace
