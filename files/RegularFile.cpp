/*
 * Opens a file for reading only when it is a regular file, turning each failure into a FileError
 * with its cause. On Unix the descriptor is opened without blocking and checked with fstat, so the
 * check applies to the very file opened. It is then handed to a QFile that closes it. Elsewhere
 * QFileInfo checks the name before QFile opens it.
 */
#include "files/RegularFile.h"

#include "files/FileError.h"
#include "files/FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace malvor {

namespace {

FileError isFolder(const QString& fileName) {
    return FileError(FileAction::Read, FileProblem::IsFolder, fileName,
                     FileError::systemText(EISDIR));
}

FileError notRegular(const QString& fileName) {
    return FileError(FileAction::Read, FileProblem::NotRegularFile, fileName,
                     QStringLiteral("Not a regular file"));
}

} // namespace

std::unique_ptr<QFile> openRegularFile(const QString& fileName) {
    auto file = std::make_unique<QFile>();
#ifdef Q_OS_UNIX
    const QByteArray name = fileNameBytes(fileName);
    // O_NONBLOCK makes opening a named pipe return at once instead of waiting for a writer.
    // O_CLOEXEC keeps the descriptor out of any program started later.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all; it is still no regular file.
        const int error = errno;
        struct stat info {};
        // When the open fails but the name is there and is not regular, the error names that kind.
        // A socket, for example, is reported as not a regular file rather than with the open's
        // errno text.
        if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode))
            throw S_ISDIR(info.st_mode) ? isFolder(fileName) : notRegular(fileName);
        throw FileError::fromErrno(FileAction::Read, fileName, error);
    }
    struct stat info {};
    // fstat looks at the descriptor, not the name, so a name replaced after the open cannot pass
    // the check.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw FileError::fromErrno(FileAction::Read, fileName, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw S_ISDIR(info.st_mode) ? isFolder(fileName) : notRegular(fileName);
    }
    // With AutoCloseHandle the QFile closes the descriptor once it is open. Until then each
    // failure path must close it here.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileError(FileAction::Read, FileProblem::Other, fileName, file->errorString());
    }
#else
    const QFileInfo info(fileName);
    if (info.isDir())
        throw isFolder(fileName);
    // Something that exists but is neither a folder nor a file, such as a device, is refused
    // before any open is tried.
    if (info.exists() && !info.isFile())
        throw notRegular(fileName);
    file->setFileName(fileName);
    if (!file->open(QIODevice::ReadOnly))
        throw FileError(FileAction::Read, info.exists() ? FileProblem::Other : FileProblem::Missing,
                        fileName, file->errorString());
#endif
    return file;
}

} // namespace malvor
