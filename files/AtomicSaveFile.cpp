#include "files/AtomicSaveFile.h"

#include "files/EndingSignals.h"
#include "files/FileNames.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>

#ifdef Q_OS_UNIX
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

AtomicSaveFile::AtomicSaveFile(const QString& fileName, const SaveRules& rules)
    : fileName_(fileName), rules_(rules) {}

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
// link points to when links are followed. Refuses anything else that exists
// there, and a file this user may not write.
QByteArray resolveTarget(const QString& fileName, const QByteArray& name, struct stat& info,
                         bool& exists, bool followLinks) {
    exists = false;
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT)
            return name;
        throw FileError::fromErrno(FileAction::Write, fileName, errno);
    }
    QByteArray target = name;
    if (S_ISLNK(info.st_mode) && !followLinks)
        throw notRegular(fileName);
    if (S_ISLNK(info.st_mode)) {
        if (::stat(name.constData(), &info) != 0) {
            // A link leading nowhere, or round in a circle, is no regular file.
            if (errno == ENOENT || errno == ELOOP)
                throw notRegular(fileName);
            throw FileError::fromErrno(FileAction::Write, fileName, errno);
        }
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
    // The rename would replace a file the user may not write (a folder the
    // user owns allows it); no other program does that.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        throw FileError::fromErrno(FileAction::Write, fileName, errno);
    exists = true;
    return target;
}

void checkTarget(const QString& fileName, bool followLinks) {
    struct stat info {};
    bool exists = false;
    resolveTarget(fileName, fileNameBytes(fileName), info, exists, followLinks);
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray randomSuffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(6, Qt::Uninitialized);
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return suffix;
}

// Makes a new name name(a random suffix) with make(candidate), which fails
// with EEXIST for a name that is taken; never takes one that exists. Returns
// what make returned, -1 with errno set when it failed.
template <typename Name, typename Make>
int takeUniqueName(const Name& name, const Make& make, QByteArray& chosen) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = name(randomSuffix());
        const int result = make(candidate);
        if (result >= 0) {
            chosen = candidate;
            return result;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1; // errno is still EEXIST
}

// Creates a new file named by name(a random suffix). Returns its descriptor
// and sets chosen, or -1 with errno set.
template <typename Name> int createExclusive(const Name& name, QByteArray& chosen) {
    return takeUniqueName(
        name,
        [](const QByteArray& candidate) {
            return ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        },
        chosen);
}

// The names of our own files beside a target: its name with a suffix, or a
// short one in the same folder where that would be too long.
QByteArray shortNameBeside(const QByteArray& target, const QByteArray& suffix) {
    return target.left(target.lastIndexOf('/') + 1) + "MvSudoku-" + suffix + ".tmp";
}

// Temporary files and second names carry the process's number, so that a
// later run can tell those of a run that was killed: ".mvtmp", the number,
// "-" and the random suffix, after the target's name or alone. An old file
// moved aside while its new one takes its place (where there are no second
// names) is marked ".mvold" the same way, after its own name, so that a later
// run puts it back when the run was killed before the new one was in place.
const QByteArray RunTag = ".mvtmp";
const QByteArray OldTag = ".mvold";

QByteArray runTag(const QByteArray& suffix, const QByteArray& tag = RunTag) {
    return tag + QByteArray::number(qint64(::getpid())) + '-' + suffix;
}
QByteArray runNameBeside(const QByteArray& target, const QByteArray& suffix) {
    return target + runTag(suffix);
}
QByteArray runShortNameBeside(const QByteArray& target, const QByteArray& suffix) {
    return target.left(target.lastIndexOf('/') + 1) + runTag(suffix);
}

// A name a run gave one of its files: the run's process, whether it is an old
// file moved aside, and where the tag begins (the target's name before it).
struct RunName {
    pid_t run = 0; // 0: no such name
    bool old = false;
    qsizetype at = -1;
};

RunName runNameOf(const QByteArray& name) {
    const qsizetype temporaryAt = name.lastIndexOf(RunTag);
    const qsizetype oldAt = name.lastIndexOf(OldTag);
    const bool old = oldAt > temporaryAt;
    const qsizetype at = old ? oldAt : temporaryAt;
    if (at < 0)
        return {};
    const QByteArray rest = name.mid(at + RunTag.size());
    const qsizetype dash = rest.indexOf('-');
    if (dash <= 0 || rest.size() - dash - 1 != 6)
        return {};
    for (const char c : rest.mid(dash + 1))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
    bool ok = false;
    const qint64 pid = rest.left(dash).toLongLong(&ok);
    if (!ok || pid <= 0 || QByteArray::number(pid) != rest.left(dash))
        return {};
    return {pid_t(pid), old, at};
}

// Removes, once per folder and run, the temporary files that runs killed
// before they could remove them left there: ours (this user's), of a process
// that no longer exists. An old file such a run moved aside goes back under
// its own name when nothing took its place; when its new file did (whole, as
// a rename gives it), it is no longer needed.
void removeTemporariesOfEndedRuns(const QByteArray& folder) {
    static std::mutex lock;
    static std::set<QByteArray> swept;
    {
        const std::lock_guard<std::mutex> held(lock);
        if (!swept.insert(folder).second)
            return;
    }
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const RunName made = runNameOf(name);
        const pid_t run = made.run;
        if (run == 0 || run == ::getpid() || ::kill(run, 0) == 0 || errno != ESRCH)
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (made.old) {
            if (made.at <= 0)
                continue;
            const QByteArray own = name.left(made.at);
            struct stat there {};
            if (::fstatat(::dirfd(dir), own.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT)
                    ::renameat(::dirfd(dir), entry->d_name, ::dirfd(dir), own.constData());
                continue;
            }
            if (!S_ISREG(there.st_mode))
                continue;
        }
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// A new file in the folder that has no name until it is complete, so that
// nothing is left of it whatever ends the program; -1 where the file system
// or the system cannot make one (it is then named from the start).
int openWithoutName(const QByteArray& folder) {
#ifdef O_TMPFILE
    // Named later through its /proc entry, which any user may link.
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    Q_UNUSED(folder);
    return -1;
#endif
}

// Gives the file a second name beside it; empty when the file system keeps
// no second names. Throws FileError for any other failure.
QByteArray keepUnderSecondName(const QString& fileName, const QByteArray& target) {
    QByteArray kept;
    const auto link = [&](const QByteArray& candidate) {
        return ::link(target.constData(), candidate.constData());
    };
    const auto beside = [&](const QByteArray& suffix) { return runNameBeside(target, suffix); };
    const auto shortName = [&](const QByteArray& suffix) {
        return runShortNameBeside(target, suffix);
    };
    int linked = -1;
    if (const int fault = injectedFault(AtomicSaveFile::Step::Keep))
        errno = fault;
    else if ((linked = takeUniqueName(beside, link, kept)) != 0 && errno == ENAMETOOLONG)
        linked = takeUniqueName(shortName, link, kept);
    if (linked == 0)
        return kept;
    switch (errno) {
    case EPERM: // FAT and the like
    case EOPNOTSUPP:
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
    case EMLINK:
        return {};
    default:
        throw FileError::fromErrno(FileAction::Write, fileName, errno);
    }
}

// Moves the file to a new name beside it; 0, or -1 with errno set.
int renameAside(const QByteArray& target, QByteArray& aside) {
    const auto move = [&](const QByteArray& candidate) {
        struct stat info {};
        if (::lstat(candidate.constData(), &info) == 0) {
            errno = EEXIST;
            return -1;
        }
        return ::rename(target.constData(), candidate.constData());
    };
    const int moved = takeUniqueName(
        [&](const QByteArray& suffix) { return target + runTag(suffix, OldTag); }, move, aside);
    if (moved == 0 || errno != ENAMETOOLONG)
        return moved;
    return takeUniqueName([&](const QByteArray& suffix) { return shortNameBeside(target, suffix); },
                          move, aside);
}

} // namespace

// An advisory lock on each folder, taken in one order so two groups never
// wait for each other; where a file system has no locks, there is none. A
// lock that another program keeps for longer than the wait is no save of
// ours to wait for: the save stops with that said, and nothing changed. A
// folder this thread holds already (FolderLock) is not locked twice.
class FoldersLocked {
public:
    FoldersLocked(const std::vector<QByteArray>& folders, const QString& fileName,
                  std::chrono::milliseconds wait) {
        // One lock per folder, however it is named ("." and its full name):
        // a second open of the same folder would wait for the first.
        std::vector<std::pair<FolderId, int>> opened;
        for (const QByteArray& folder : folders) {
            const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat info {};
            if (fd < 0 || ::fstat(fd, &info) != 0) {
                if (fd >= 0)
                    ::close(fd);
                continue;
            }
            opened.push_back({{info.st_dev, info.st_ino}, fd});
        }
        std::sort(opened.begin(), opened.end());
        for (std::size_t i = 0; i < opened.size(); ++i) {
            if ((i > 0 && opened[i].first == opened[i - 1].first) ||
                heldHere().count(opened[i].first)) {
                ::close(opened[i].second);
                continue;
            }
            held_.push_back(opened[i]); // closing it releases the lock
        }
        for (const auto& [id, fd] : held_) {
            const auto deadline = std::chrono::steady_clock::now() + wait;
            while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                if (const int fault = injectedFault(AtomicSaveFile::Step::Lock)) {
                    release();
                    throw FileError::fromErrno(FileAction::Write, fileName, fault);
                }
                if (std::chrono::steady_clock::now() >= deadline) {
                    release();
                    throw FileError(FileAction::Write, FileProblem::Busy, fileName,
                                    QString::fromUtf8("outro programa está a gravar na mesma "
                                                      "pasta; tente de novo."));
                }
                ::usleep(20 * 1000);
            }
            heldHere().insert(id);
            ++locked_;
        }
    }
    ~FoldersLocked() { release(); }
    FoldersLocked(const FoldersLocked&) = delete;
    FoldersLocked& operator=(const FoldersLocked&) = delete;

private:
    using FolderId = std::pair<dev_t, ino_t>;
    static std::set<FolderId>& heldHere() {
        thread_local std::set<FolderId> held;
        return held;
    }
    void release() {
        for (std::size_t i = 0; i < held_.size(); ++i) {
            if (i < locked_)
                heldHere().erase(held_[i].first);
            ::close(held_[i].second);
        }
        held_.clear();
        locked_ = 0;
    }
    std::vector<std::pair<FolderId, int>> held_;
    std::size_t locked_ = 0;
};

FolderLock::FolderLock(const QString& fileName, std::chrono::milliseconds wait)
    : locked_(std::make_unique<FoldersLocked>(
          std::vector<QByteArray>{folderOf(fileNameBytes(fileName))}, fileName, wait)) {}

FolderLock::~FolderLock() = default;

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
    const QByteArray name = fileNameBytes(fileName_);
    // An old file a killed run moved aside is back before this one is looked at.
    removeTemporariesOfEndedRuns(folderOf(name));
    target_ = resolveTarget(fileName_, name, info, targetExists_, rules_.followLinks);

    const QByteArray base = target_.mid(target_.lastIndexOf('/') + 1);
    folder_ = folderOf(target_);

    if (const int fault = injectedFault(Step::Create))
        throw FileError::fromErrno(FileAction::Write, fileName_, fault);
    long nameMax = ::pathconf(folder_.constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    const auto beside = [&](const QByteArray& suffix) { return runNameBeside(target_, suffix); };
    const auto shortName = [&](const QByteArray& suffix) {
        return runShortNameBeside(target_, suffix);
    };
    const qsizetype tagged = base.size() + runTag("XXXXXX").size();
    removeTemporariesOfEndedRuns(folder_);
    fd_ = openWithoutName(folder_);
    unnamed_ = fd_ >= 0;
    if (!unnamed_) {
        // Made and remembered at once: no signal comes between the two.
        const EndingSignalsHeld held;
        if (tagged <= nameMax)
            fd_ = createExclusive(beside, temporary_);
        if (fd_ < 0 && (tagged > nameMax || errno == ENAMETOOLONG))
            fd_ = createExclusive(shortName, temporary_);
        if (fd_ >= 0 && !rememberTemporary(temporary_)) {
            ::close(fd_);
            ::unlink(temporary_.constData());
            temporary_.clear();
            fd_ = -1;
            errno = EMFILE;
        }
    }
    if (fd_ < 0)
        throw FileError::fromErrno(FileAction::Write, fileName_, errno);
    if (targetExists_) {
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

void AtomicSaveFile::complete() {
    if (fd_ < 0 && !failure_)
        throw FileError(FileAction::Write, FileProblem::Other, fileName_,
                        QStringLiteral("Save not begun"));
    if (!flushBuffer())
        cancelAndThrow(*failure_);
    int fault = injectedFault(Step::Sync);
    if (fault || ::fsync(fd_) != 0)
        cancelAndThrow(fault ? fault : errno);
    fault = injectedFault(Step::Close);
    if (unnamed_) {
        // Closed once it has its name, in putInPlace.
        if (fault)
            cancelAndThrow(fault);
        return;
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (fault || closed != 0)
        cancelAndThrow(fault ? fault : errno);
}

void AtomicSaveFile::putInPlace(const std::vector<AtomicSaveFile*>& saves) {
    if (saves.empty())
        return;
    const auto cancelAll = [&] {
        for (AtomicSaveFile* save : saves)
            save->cancel();
    };
    // The second names of the targets, so that a rename failing halfway can
    // put back those replaced before it. The last is never needed. Where the
    // file system keeps no second names (FAT), the old file is renamed aside
    // right before its new one takes its place.
    std::vector<QByteArray> kept(saves.size());
    std::vector<bool> asideByRename(saves.size(), false);
    // Two runs putting groups of the same names in place at once would leave
    // some files of each: one waits for the other.
    std::vector<QByteArray> folders;
    for (const AtomicSaveFile* save : saves)
        folders.push_back(save->folder_);
    std::optional<FoldersLocked> locked;
    try {
        locked.emplace(folders, saves.front()->fileName_, saves.front()->rules_.lockWait);
    } catch (const FileError&) {
        for (AtomicSaveFile* save : saves)
            save->cancel();
        throw;
    }
    const auto dropKept = [&](std::size_t from) {
        for (std::size_t i = from; i < kept.size(); ++i)
            if (!kept[i].isEmpty())
                ::unlink(kept[i].constData());
    };
    {
        // No signal ends the program with some targets replaced and others not.
        const EndingSignalsHeld held;
        try {
            for (AtomicSaveFile* save : saves)
                save->giveName();
            // A folder or device that took a target's place meanwhile is not
            // replaced either, nor a file that can no longer be written.
            for (const AtomicSaveFile* save : saves)
                checkTarget(save->fileName_, save->rules_.followLinks);
            for (std::size_t i = 0; i + 1 < saves.size(); ++i) {
                if (saves[i]->targetExists_)
                    kept[i] = keepUnderSecondName(saves[i]->fileName_, saves[i]->target_);
                asideByRename[i] = saves[i]->targetExists_ && kept[i].isEmpty();
            }
        } catch (const FileError&) {
            dropKept(0);
            cancelAll();
            throw;
        }
        for (std::size_t i = 0; i < saves.size(); ++i) {
            AtomicSaveFile& save = *saves[i];
            int fault = 0;
            if (asideByRename[i] && renameAside(save.target_, kept[i]) != 0)
                fault = errno;
            if (!fault)
                fault = injectedFault(Step::Rename);
            if (!fault && ::rename(save.temporary_.constData(), save.target_.constData()) == 0) {
                forgetTemporary(save.temporary_);
                save.temporary_.clear();
                continue;
            }
            const int error = fault ? fault : errno;
            // This one's old file back under its own name, if it was moved.
            if (asideByRename[i] && !kept[i].isEmpty() &&
                ::rename(kept[i].constData(), save.target_.constData()) == 0)
                kept[i].clear();
            // Back as they were: an old file under its own name again, a new one gone.
            for (std::size_t j = 0; j < i; ++j) {
                const AtomicSaveFile& done = *saves[j];
                if (!kept[j].isEmpty() &&
                    ::rename(kept[j].constData(), done.target_.constData()) == 0)
                    kept[j].clear();
                else if (!done.targetExists_)
                    ::unlink(done.target_.constData());
            }
            // An old file that could not be put back stays under its second name.
            if (asideByRename[i])
                kept[i].clear();
            dropKept(i);
            cancelAll();
            throw FileError::fromErrno(FileAction::Write, save.fileName_, error);
        }
        dropKept(0);
        for (AtomicSaveFile* save : saves)
            save->QIODevice::close();
    }

    // The renames themselves reach the disk with their folders. A file system
    // that cannot sync a folder says so with EINVAL, and has nothing to sync.
    std::optional<FileError> unsynced;
    std::vector<QByteArray> synced;
    for (const AtomicSaveFile* save : saves) {
        if (std::find(synced.begin(), synced.end(), save->folder_) != synced.end())
            continue;
        synced.push_back(save->folder_);
        const int fault = injectedFault(Step::SyncFolder);
        int error = fault;
        if (!fault) {
            const int folder =
                ::open(save->folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder < 0 || ::fsync(folder) != 0)
                error = errno;
            if (folder >= 0)
                ::close(folder);
        }
        if (error && error != EINVAL && !unsynced)
            unsynced = FileError::fromErrno(FileAction::Write, save->fileName_, error);
    }
    if (unsynced)
        throw *unsynced;
}

void AtomicSaveFile::giveName() {
    if (!unnamed_ || fd_ < 0)
        return;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    const auto link = [&](const QByteArray& candidate) {
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, candidate.constData(),
                        AT_SYMLINK_FOLLOW);
    };
    int linked = takeUniqueName(
        [&](const QByteArray& suffix) { return runNameBeside(target_, suffix); }, link, temporary_);
    if (linked != 0 && errno == ENAMETOOLONG)
        linked = takeUniqueName(
            [&](const QByteArray& suffix) { return runShortNameBeside(target_, suffix); }, link,
            temporary_);
    if (linked != 0) {
        const int error = errno;
        temporary_.clear();
        throw FileError::fromErrno(FileAction::Write, fileName_, error);
    }
    rememberTemporary(temporary_);
    const int closed = ::close(fd_);
    fd_ = -1;
    unnamed_ = false;
    if (closed != 0)
        throw FileError::fromErrno(FileAction::Write, fileName_, errno);
}

void AtomicSaveFile::cancel() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    unnamed_ = false;
    if (!temporary_.isEmpty()) {
        ::unlink(temporary_.constData());
        forgetTemporary(temporary_);
    }
    temporary_.clear();
    buffer_.clear();
    if (isOpen())
        QIODevice::close();
}

void checkSavesCanBegin(const QStringList& fileNames, const SaveRules& rules) {
    // One new file per folder shows that the folder takes them.
    std::vector<QByteArray> tried;
    for (const QString& fileName : fileNames) {
        struct stat info {};
        bool exists = false;
        const QByteArray folder = folderOf(
            resolveTarget(fileName, fileNameBytes(fileName), info, exists, rules.followLinks));
        if (std::find(tried.begin(), tried.end(), folder) != tried.end())
            continue;
        tried.push_back(folder);
        AtomicSaveFile probe(fileName, rules);
        probe.begin(); // and cancelled as it goes
    }
}

#else // QSaveFile does the same where there is no POSIX file system.

class FoldersLocked {};

FolderLock::FolderLock(const QString&, std::chrono::milliseconds)
    : locked_(std::make_unique<FoldersLocked>()) {}

FolderLock::~FolderLock() = default;

namespace {

void checkTarget(const QString& fileName, bool) {
    const QFileInfo info(fileName);
    if (info.exists() && info.isDir())
        throw FileError(FileAction::Write, FileProblem::IsFolder, fileName,
                        FileError::systemText(EISDIR));
    if (info.exists() && !info.isFile())
        throw notRegular(fileName);
    if (info.exists() && !info.isWritable())
        throw FileError::fromErrno(FileAction::Write, fileName, EACCES);
}

} // namespace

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
    checkTarget(fileName_);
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

void AtomicSaveFile::complete() {
    if (!file_ && !failure_)
        throw FileError(FileAction::Write, FileProblem::Other, fileName_,
                        QStringLiteral("Save not begun"));
    if (failure_)
        cancelAndThrow(*failure_);
    if (!file_->flush())
        cancelAndThrow(
            FileError(FileAction::Write, FileProblem::Other, fileName_, file_->errorString()));
}

// Each file is whole before any is replaced; a failure among the
// replacements leaves those before it replaced.
void AtomicSaveFile::putInPlace(const std::vector<AtomicSaveFile*>& saves) {
    for (AtomicSaveFile* save : saves) {
        if (!save->file_->commit()) {
            const FileError error(FileAction::Write, FileProblem::Other, save->fileName_,
                                  save->file_->errorString());
            for (AtomicSaveFile* other : saves)
                other->cancel();
            throw error;
        }
        save->file_.reset();
        save->QIODevice::close();
    }
}

void AtomicSaveFile::cancel() {
    if (file_)
        file_->cancelWriting();
    file_.reset();
    if (isOpen())
        QIODevice::close();
}

void checkSavesCanBegin(const QStringList& fileNames, const SaveRules& rules) {
    for (const QString& fileName : fileNames) {
        AtomicSaveFile probe(fileName, rules);
        probe.begin(); // and cancelled as it goes
    }
}

#endif

void checkSaveCanBegin(const QString& fileName, const SaveRules& rules) {
    checkSavesCanBegin(QStringList{fileName}, rules);
}

void AtomicSaveFile::commit() {
    complete();
    putInPlace({this});
}

void saveFileAtomically(const QString& fileName, const QByteArray& content,
                        const SaveRules& rules) {
    saveFilesAtomically({{fileName, content}}, rules);
}

void saveFilesAtomically(const std::vector<FileContent>& files, const SaveRules& rules) {
    // A target that cannot be replaced stops the group before anything is written.
    for (const FileContent& file : files)
        checkTarget(file.fileName, rules.followLinks);
    std::vector<std::unique_ptr<AtomicSaveFile>> saves; // cancelled when they go unfinished
    std::vector<AtomicSaveFile*> completed;
    for (const FileContent& file : files) {
        saves.push_back(std::make_unique<AtomicSaveFile>(file.fileName, rules));
        AtomicSaveFile& save = *saves.back();
        save.begin();
        save.write(file.content);
        save.complete();
        completed.push_back(&save);
    }
    AtomicSaveFile::putInPlace(completed);
}

} // namespace malvor
