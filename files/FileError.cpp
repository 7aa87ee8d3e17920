/*
 * Turns a failed system call into a FileError that carries its cause. problemOf maps an errno
 * value to a FileProblem and, for ENOENT, asks the file system whether the folder is there, to
 * tell a missing file from a missing folder. The constructor keeps the action, the cause, the name
 * and the system's text, and passes the "NAME: text" form to std::runtime_error for what().
 */
#include "files/FileError.h"

#include "files/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace malvor {

namespace {

std::string plainText(const QString& fileName, const QString& systemText) {
    // Native separators, so the name in what() has the form the user's system shows.
    return QStringLiteral("%1: %2")
        .arg(QDir::toNativeSeparators(fileName), systemText)
        .toUtf8()
        .toStdString();
}

bool folderExists(const QString& fileName) {
#ifdef Q_OS_UNIX
    // On Unix the folder part is cut from the name's system bytes and looked at with stat, so a
    // folder whose name is not UTF-8 is still found. "a/b/c" gives "a/b", "/x" gives "/" (a slash
    // at 0 keeps the root), and "x" has no slash and is taken to be in the current folder.
    QByteArray folder = fileNameBytes(fileName);
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash < 0)
        return true; // the current folder
    folder.truncate(slash == 0 ? 1 : slash);
    struct stat info {};
    // Any failure of stat counts as a missing folder, as does a folder path that names something
    // other than a folder.
    return ::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode);
#else
    return QFileInfo(fileName).absoluteDir().exists();
#endif
}

FileProblem problemOf(FileAction action, const QString& fileName, int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        // Reading "d/f" gives MissingFolder when d is absent, and Missing when d is there. Writing
        // with d there gives Other.
        if (!folderExists(fileName))
            return FileProblem::MissingFolder;
        // Writing creates a missing file: with its folder there, the cause is
        // the file system's own (a folder such as /proc takes no new file).
        return action == FileAction::Read ? FileProblem::Missing : FileProblem::Other;
    case ENOTDIR: // a file stands where a folder of the path should be
        return FileProblem::MissingFolder;
    case EACCES:
    case EPERM:
        return FileProblem::NoPermission;
    case EROFS:
        return FileProblem::ReadOnly;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileProblem::DiskFull;
    case EISDIR:
        return FileProblem::IsFolder;
    default:
        return FileProblem::Other;
    }
}

} // namespace

FileError::FileError(FileAction action, FileProblem problem, const QString& fileName,
                     const QString& systemText)
    : std::runtime_error(plainText(fileName, systemText)), action_(action), problem_(problem),
      fileName_(fileName), systemText_(systemText) {}

FileError FileError::fromErrno(FileAction action, const QString& fileName, int errorNumber) {
    return FileError(action, problemOf(action, fileName, errorNumber), fileName,
                     systemText(errorNumber));
}

QString FileError::systemText(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace malvor
