/*
 * Turns a FileError into one sentence. The action decides whether the sentence says the file could
 * not be opened or could not be written, and the problem supplies a fixed Portuguese reason. The
 * system's own text is used where no fixed reason applies.
 */
#include "ui/FileErrorText.h"

#include "files/FileError.h"

#include <QDir>

namespace malvor {

namespace {

// Busy and Other fall through to the system's text, as does any value that no case names.
QString reason(const FileError& error) {
    switch (error.problem()) {
    case FileProblem::Missing:
        return QString::fromUtf8("o ficheiro não existe.");
    case FileProblem::MissingFolder:
        return QString::fromUtf8("a pasta não existe.");
    case FileProblem::NoPermission:
        return QString::fromUtf8("não tem permissão.");
    case FileProblem::ReadOnly:
        return QString::fromUtf8("o disco só permite leitura.");
    case FileProblem::DiskFull:
        return QString::fromUtf8("o disco está cheio.");
    case FileProblem::IsFolder:
        return QString::fromUtf8("é uma pasta, não um ficheiro.");
    case FileProblem::NotRegularFile:
        return QString::fromUtf8("não é um ficheiro normal.");
    case FileProblem::Busy:
    case FileProblem::Other:
        break;
    }
    return error.systemText();
}

} // namespace

QString fileErrorText(const FileError& error) {
    // Any action other than Read is worded as a write.
    const QString what = error.action() == FileAction::Read
                             ? QString::fromUtf8("Não consigo abrir o ficheiro \"%1\": %2")
                             : QString::fromUtf8("Não consigo gravar o ficheiro \"%1\": %2");
    // Native separators, so a path on Windows shows backslashes.
    return what.arg(QDir::toNativeSeparators(error.fileName()), reason(error));
}

} // namespace malvor
