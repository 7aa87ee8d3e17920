#include "files/AtomicSaveFile.h"

#include "files/FileNames.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace malvor {

namespace {

AtomicSaveFile::FaultHook& faultHook() {
    static AtomicSaveFile::FaultHook hook;
    return hook;
}

// The errno value a test asked this step to fail with, or 0.
int injectedFault(AtomicSaveFile::Step step) {
    return faultHook() ? faultHook()(step) : 0;
}

const QString NotRegularText = QStringLiteral("Not a regular file");

FileError notRegular(const QString& fileName) {
    return FileError(FileAction::Write, FileProblem::NotRegularFile, fileName, NotRegularText);
}

} // namespace

void AtomicSaveFile::setFaultHook(FaultHook hook) {
    faultHook() = std::move(hook);
}

AtomicSaveFile::AtomicSaveFile(const QString& fileName) : fileName_(fileName) {}

AtomicSaveFile::~AtomicSaveFile() {
    cancel();
}

void AtomicSaveFile::cancelAndThrow(const FileError& error) {
    cancel();
    throw error;
}

void AtomicSaveFile::cancelAndThrow(int errorNumber) {
    cancelAndThrow(FileError::fromErrno(FileAction::Write, fileName_, errorNumber));
}

void AtomicSaveFile::fail(int errorNumber) {
    if (!failure_)
        failure_ = FileError::fromErrno(FileAction::Write, fileName_, errorNumber);
    setErrorString(failure_->systemText());
}

#ifdef Q_OS_UNIX

namespace {

constexpr qsizetype BufferSize = 64 * 1024;

// The file a save replaces: the target itself, or the regular file a symbolic
// link points to. Refuses anything else that exists there.
QByteArray resolveTarget(const QString& fileName, const QByteArray& name, struct stat& info,
                         bool& exists) {
    exists = false;
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT)
            return name;
        throw FileError::fromErrno(FileAction::Write, fileName, errno);
    }
    QByteArray target = name;
    if (S_ISLNK(info.st_mode)) {
        // A link leading nowhere, or round in a circle, is no regular file.
        if (::stat(name.constData(), &info) != 0)
            throw notRegular(fileName);
        if (S_ISREG(info.st_mode)) {
            char* real = ::realpath(name.constData(), nullptr);
            if (!real)
                throw FileError::fromErrno(FileAction::Write, fileName, errno);
            target = QByteArray(real);
            std::free(real);
        }
    }
    if (S_ISDIR(info.st_mode))
        throw FileError(FileAction::Write, FileProblem::IsFolder, fileName,
                        FileError::systemText(EISDIR));
    if (!S_ISREG(info.st_mode))
        throw notRegular(fileName);
    exists = true;
    return target;
}

QByteArray randomSuffix();

// Creates a new file named by name(a random suffix), never one that exists.
// Returns its descriptor and sets chosen, or -1 with errno set.
template <typename Name> int createExclusive(const Name& name, QByteArray& chosen) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = name(randomSuffix());
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            chosen = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1; // errno is still EEXIST
}

QByteArray randomSuffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(6, Qt::Uninitialized);
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return suffix;
}

} // namespace

QString createUniqueFile(const QString& pattern) {
    const QByteArray bytes = fileNameBytes(pattern);
    const qsizetype at = bytes.lastIndexOf("XXXXXX");
    if (at < 0)
        throw FileError(FileAction::Write, FileProblem::Other, pattern,
                        QStringLiteral("No XXXXXX in the name pattern"));
    QByteArray chosen;
    const int fd = createExclusive(
        [&](const QByteArray& suffix) { return bytes.left(at) + suffix + bytes.mid(at + 6); },
        chosen);
    if (fd < 0)
        throw FileError::fromErrno(FileAction::Write, pattern, errno);
    ::close(fd);
    return fileNameFromBytes(chosen);
}

void AtomicSaveFile::begin() {
    cancel();
    failure_.reset();
    struct stat info {};
    bool exists = false;
    target_ = resolveTarget(fileName_, fileNameBytes(fileName_), info, exists);

    const qsizetype slash = target_.lastIndexOf('/');
    const QByteArray prefix = slash < 0 ? QByteArray() : target_.left(slash + 1);
    const QByteArray base = target_.mid(slash + 1);
    folder_ = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target_.left(slash);

    if (const int fault = injectedFault(Step::Create))
        throw FileError::fromErrno(FileAction::Write, fileName_, fault);
    long nameMax = ::pathconf(folder_.constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    const auto beside = [&](const QByteArray& suffix) { return prefix + base + '.' + suffix; };
    const auto shortName = [&](const QByteArray& suffix) {
        return prefix + "MvSudoku-" + suffix + ".tmp";
    };
    fd_ = -1;
    if (base.size() + 7 <= nameMax)
        fd_ = createExclusive(beside, temporary_);
    if (fd_ < 0 && (base.size() + 7 > nameMax || errno == ENAMETOOLONG))
        fd_ = createExclusive(shortName, temporary_);
    if (fd_ < 0)
        throw FileError::fromErrno(FileAction::Write, fileName_, errno);
    if (exists) {
        // The new file takes the old one's place, so it keeps its permissions;
        // an owner only root can give is kept when root saves.
        ::fchmod(fd_, info.st_mode & 07777);
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid())
            (void)!::fchown(fd_, info.st_uid, info.st_gid);
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool AtomicSaveFile::flushBuffer() {
    if (failure_)
        return false;
    if (buffer_.isEmpty())
        return true;
    if (const int fault = injectedFault(Step::Write)) {
        fail(fault);
        return false;
    }
    const char* data = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            return false;
        }
        data += n;
        left -= n;
    }
    buffer_.clear();
    return true;
}

qint64 AtomicSaveFile::writeData(const char* data, qint64 size) {
    if (fd_ < 0 || failure_)
        return -1;
    buffer_.append(data, qsizetype(size));
    if (buffer_.size() >= BufferSize && !flushBuffer())
        return -1;
    return size;
}

void AtomicSaveFile::commit() {
    if (fd_ < 0 && !failure_)
        throw FileError(FileAction::Write, FileProblem::Other, fileName_,
                        QStringLiteral("Save not begun"));
    if (!flushBuffer())
        cancelAndThrow(*failure_);
    int fault = injectedFault(Step::Sync);
    if (fault || ::fsync(fd_) != 0)
        cancelAndThrow(fault ? fault : errno);
    fault = injectedFault(Step::Close);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (fault || closed != 0)
        cancelAndThrow(fault ? fault : errno);

    // A folder or device that took the target's place meanwhile is not replaced either.
    try {
        struct stat info {};
        bool exists = false;
        resolveTarget(fileName_, fileNameBytes(fileName_), info, exists);
    } catch (const FileError& error) {
        cancelAndThrow(error);
    }

    fault = injectedFault(Step::Rename);
    if (fault || ::rename(temporary_.constData(), target_.constData()) != 0)
        cancelAndThrow(fault ? fault : errno);
    temporary_.clear();
    QIODevice::close();

    // The rename itself reaches the disk with the folder. A file system that
    // cannot sync a folder says so with EINVAL, and has nothing to sync.
    fault = injectedFault(Step::SyncFolder);
    int error = fault;
    if (!fault) {
        const int folder = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 || ::fsync(folder) != 0)
            error = errno;
        if (folder >= 0)
            ::close(folder);
    }
    if (error && error != EINVAL)
        throw FileError::fromErrno(FileAction::Write, fileName_, error);
}

void AtomicSaveFile::cancel() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
    buffer_.clear();
    if (isOpen())
        QIODevice::close();
}

#else // QSaveFile does the same where there is no POSIX file system.

QString createUniqueFile(const QString& pattern) {
    QTemporaryFile file(pattern);
    file.setAutoRemove(false);
    if (!file.open())
        throw FileError(FileAction::Write, FileProblem::Other, pattern, file.errorString());
    return file.fileName();
}

void AtomicSaveFile::begin() {
    cancel();
    failure_.reset();
    if (const int fault = injectedFault(Step::Create))
        throw FileError::fromErrno(FileAction::Write, fileName_, fault);
    const QFileInfo info(fileName_);
    if (info.exists() && info.isDir())
        throw FileError(FileAction::Write, FileProblem::IsFolder, fileName_,
                        FileError::systemText(EISDIR));
    if (info.exists() && !info.isFile())
        throw notRegular(fileName_);
    file_ = std::make_unique<QSaveFile>(fileName_);
    if (!file_->open(QIODevice::WriteOnly)) {
        const QString text = file_->errorString();
        file_.reset();
        throw FileError(FileAction::Write, FileProblem::Other, fileName_, text);
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool AtomicSaveFile::flushBuffer() {
    return !failure_;
}

qint64 AtomicSaveFile::writeData(const char* data, qint64 size) {
    if (!file_ || failure_)
        return -1;
    if (const int fault = injectedFault(Step::Write)) {
        fail(fault);
        return -1;
    }
    if (file_->write(data, size) != size) {
        failure_ =
            FileError(FileAction::Write, FileProblem::Other, fileName_, file_->errorString());
        return -1;
    }
    return size;
}

void AtomicSaveFile::commit() {
    if (!file_ && !failure_)
        throw FileError(FileAction::Write, FileProblem::Other, fileName_,
                        QStringLiteral("Save not begun"));
    if (failure_)
        cancelAndThrow(*failure_);
    if (!file_->flush() || !file_->commit())
        cancelAndThrow(
            FileError(FileAction::Write, FileProblem::Other, fileName_, file_->errorString()));
    file_.reset();
    QIODevice::close();
}

void AtomicSaveFile::cancel() {
    if (file_)
        file_->cancelWriting();
    file_.reset();
    if (isOpen())
        QIODevice::close();
}

#endif

void checkSaveCanBegin(const QString& fileName) {
    AtomicSaveFile probe(fileName);
    probe.begin(); // and cancelled as it goes
}

void saveFileAtomically(const QString& fileName, const QByteArray& content) {
    AtomicSaveFile file(fileName);
    file.begin();
    file.write(content);
    file.commit();
}

} // namespace malvor
