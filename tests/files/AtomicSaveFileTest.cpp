#include "files/AtomicSaveFile.h"

#include "files/EndingSignals.h"
#include "files/FileError.h"
#include "files/FileNames.h"
#include "files/RegularFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LinkSwapper.h"
#include "tests/support/SystemFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace malvor;
using Step = AtomicSaveFile::Step;

namespace {

// The names in a folder exactly as the system holds them.
std::set<QByteArray> namesIn(const QString& folder) {
    std::set<QByteArray> names;
    DIR* dir = ::opendir(fileNameBytes(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.insert(name);
    }
    ::closedir(dir);
    return names;
}

QByteArray contentOf(const QString& name) {
    const int fd = ::open(fileNameBytes(name).constData(), O_RDONLY);
    if (fd < 0)
        return "<missing>";
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

void put(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray patterned(qsizetype size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// Expects the call to throw a FileError and hands it back.
template <typename Call> std::optional<FileError> errorOf(Call call) {
    try {
        call();
    } catch (const FileError& error) {
        return error;
    }
    ADD_FAILURE() << "no FileError";
    return std::nullopt;
}

class AtomicSave : public ::testing::Test {
protected:
    void TearDown() override { AtomicSaveFile::setFaultHook({}); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(AtomicSave, WritesANewFileAndReplacesAnOldOneWhole) {
    const struct {
        const char* what;
        QByteArray before; // empty: no file yet
        QByteArray after;
    } cases[] = {
        {"new file", {}, "puzzle"},
        {"shorter over longer", patterned(100000, 'a'), "short"},
        {"longer over shorter", "short", patterned(300000, 'b')},
        {"empty content", "old", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = path(QStringLiteral("a.sku"));
        QFile::remove(name);
        if (!c.before.isEmpty())
            put(name, c.before);
        saveFileAtomically(name, c.after);
        EXPECT_EQ(contentOf(name), c.after);
        EXPECT_EQ(namesIn(dir.path()), std::set<QByteArray>{"a.sku"});
    }
}

TEST_F(AtomicSave, TheReplacedFileKeepsItsPermissions) {
    const QString name = path(QStringLiteral("a.sku"));
    put(name, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0604), 0);
    saveFileAtomically(name, "new");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);

    // A new file gets what the user's mask allows, not a private temporary mode.
    const mode_t mask = ::umask(022);
    saveFileAtomically(path(QStringLiteral("new.sku")), "new");
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("new.sku"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// Every step of a save failing in turn, over an old file and where there was none.
TEST_F(AtomicSave, AFailureAtAnyStepLeavesTheOldFileAndNoTemporaryFile) {
    const QByteArray old = patterned(70000, 'o');
    const QByteArray fresh = patterned(200000, 'n'); // more than one buffer's worth
    const struct {
        Step step;
        int error;
        FileProblem problem;
    } cases[] = {
        {Step::Create, EACCES, FileProblem::NoPermission},
        {Step::Write, ENOSPC, FileProblem::DiskFull},
        {Step::Write, EIO, FileProblem::Other},
        {Step::Sync, EIO, FileProblem::Other},
        {Step::Sync, ENOSPC, FileProblem::DiskFull},
        {Step::Close, EDQUOT, FileProblem::DiskFull},
        {Step::Rename, EROFS, FileProblem::ReadOnly},
    };
    for (const bool oldFile : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "step " << int(c.step) << " errno " << c.error
                                            << (oldFile ? " over a file" : " new file"));
            const QString name = path(QStringLiteral("book.xls"));
            QFile::remove(name);
            if (oldFile)
                put(name, old);
            AtomicSaveFile::setFaultHook([&](Step step) { return step == c.step ? c.error : 0; });
            const auto error = errorOf([&] { saveFileAtomically(name, fresh); });
            AtomicSaveFile::setFaultHook({});
            ASSERT_TRUE(error);
            EXPECT_EQ(error->problem(), c.problem);
            EXPECT_EQ(error->action(), FileAction::Write);
            EXPECT_EQ(error->fileName(), name);
            EXPECT_EQ(error->systemText(), FileError::systemText(c.error));
            EXPECT_EQ(QString::fromUtf8(error->what()), name + ": " + error->systemText());
            EXPECT_EQ(contentOf(name), oldFile ? old : QByteArray("<missing>"));
            EXPECT_EQ(namesIn(dir.path()),
                      oldFile ? std::set<QByteArray>{"book.xls"} : std::set<QByteArray>{});
        }
    }
}

// Once renamed, the new content is the file; a folder that cannot be synced
// is still reported, since the rename may not survive a crash.
TEST_F(AtomicSave, AFolderThatCannotBeSyncedIsReported) {
    const QString name = path(QStringLiteral("a.sku"));
    put(name, "old");
    for (const int error : {EIO, EINVAL}) {
        AtomicSaveFile::setFaultHook(
            [&](Step step) { return step == Step::SyncFolder ? error : 0; });
        bool threw = false;
        try {
            saveFileAtomically(name, "new");
        } catch (const FileError&) {
            threw = true;
        }
        EXPECT_EQ(threw, error != EINVAL) << "EINVAL: the file system keeps no folder to sync";
        EXPECT_EQ(contentOf(name), "new");
        EXPECT_EQ(namesIn(dir.path()), std::set<QByteArray>{"a.sku"});
    }
}

TEST_F(AtomicSave, AnAbandonedSaveLeavesNothing) {
    const QString name = path(QStringLiteral("a.sku"));
    put(name, "old");
    {
        AtomicSaveFile file(name);
        file.begin();
        file.write(patterned(100000, 'x'));
        // The new file has no name until it is complete, where the file
        // system allows; elsewhere it lies beside the old one.
        EXPECT_LE(namesIn(dir.path()).size(), 2u);
    }
    AtomicSaveFile file(name);
    file.begin();
    file.write("partial");
    file.cancel();
    EXPECT_EQ(contentOf(name), "old");
    EXPECT_EQ(namesIn(dir.path()), std::set<QByteArray>{"a.sku"});
}

TEST_F(AtomicSave, AFailedWriteIsReportedByCommit) {
    const QString name = path(QStringLiteral("a.sku"));
    put(name, "old");
    AtomicSaveFile::setFaultHook([](Step step) { return step == Step::Write ? ENOSPC : 0; });
    AtomicSaveFile file(name);
    file.begin();
    EXPECT_EQ(file.write(patterned(100000, 'x')), -1);
    ASSERT_TRUE(file.failure());
    EXPECT_EQ(file.failure()->problem(), FileProblem::DiskFull);
    const auto error = errorOf([&] { file.commit(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem(), FileProblem::DiskFull);
    EXPECT_EQ(contentOf(name), "old");
    EXPECT_EQ(namesIn(dir.path()), std::set<QByteArray>{"a.sku"});
}

// Only a regular file, or a link to one, is replaced; anything else stays what it was.
TEST_F(AtomicSave, TargetsThatAreNotRegularFilesAreRefusedUntouched) {
    const QByteArray fifo = QFile::encodeName(path(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QByteArray socketName = QFile::encodeName(path(QStringLiteral("socket")));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::symlink("folder", QFile::encodeName(path(QStringLiteral("to-folder"))).constData()),
              0);
    ASSERT_EQ(::symlink("pipe", QFile::encodeName(path(QStringLiteral("to-pipe"))).constData()), 0);
    ASSERT_EQ(
        ::symlink("nowhere", QFile::encodeName(path(QStringLiteral("to-nowhere"))).constData()), 0);

    const struct {
        const char* name;
        FileProblem problem;
        mode_t type;
    } cases[] = {
        {"pipe", FileProblem::NotRegularFile, S_IFIFO},
        {"folder", FileProblem::IsFolder, S_IFDIR},
        {"socket", FileProblem::NotRegularFile, S_IFSOCK},
        {"to-folder", FileProblem::IsFolder, S_IFLNK},
        {"to-pipe", FileProblem::NotRegularFile, S_IFLNK},
        {"to-nowhere", FileProblem::NotRegularFile, S_IFLNK},
    };
    const auto before = namesIn(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = path(QString::fromLatin1(c.name));
        const auto error = errorOf([&] { saveFileAtomically(name, "puzzle"); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->problem(), c.problem);
        EXPECT_EQ(error->fileName(), name);
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
    }
    EXPECT_EQ(namesIn(dir.path()), before);
    EXPECT_TRUE(namesIn(path(QStringLiteral("folder"))).empty());
    ::close(sock);
}

TEST_F(AtomicSave, ALinkToARegularFileHasThatFileReplaced) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    put(path(QStringLiteral("real/a.sku")), "old");
    ASSERT_EQ(
        ::symlink("real/a.sku", QFile::encodeName(path(QStringLiteral("link.sku"))).constData()),
        0);
    saveFileAtomically(path(QStringLiteral("link.sku")), "new");
    EXPECT_EQ(contentOf(path(QStringLiteral("real/a.sku"))), "new");
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(path(QStringLiteral("link.sku"))).constData(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(namesIn(path(QStringLiteral("real"))), std::set<QByteArray>{"a.sku"});
}

// A save told not to follow links refuses one at the name, and one that
// another program swaps in while the save runs is replaced by name: the file
// it leads to is never written.
TEST_F(AtomicSave, ASaveThatFollowsNoLinksNeverWritesThroughOne) {
    SaveRules plain;
    plain.followLinks = false;
    const QString letter = path(QStringLiteral("carta.txt"));
    const QString name = path(QStringLiteral("jogo-em-curso.txt"));
    put(letter, "Querida avó");
    ASSERT_TRUE(QFile::link(letter, name));
    const auto refused = errorOf([&] { saveFileAtomically(name, "game", plain); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->problem(), FileProblem::NotRegularFile);
    EXPECT_TRUE(QFileInfo(name).isSymLink());

    struct stat before {};
    ASSERT_EQ(::stat(fileNameBytes(letter).constData(), &before), 0);
    int saved = 0;
    {
        const test::LinkSwapper swapper(name, letter);
        // Until some saves went through between swaps, as most are refused.
        for (int i = 0; i < 5000 && (i < 400 || saved < 5); ++i) {
            try {
                saveFileAtomically(name, "game " + QByteArray::number(i), plain);
                ++saved;
            } catch (const FileError& error) {
                EXPECT_EQ(error.problem(), FileProblem::NotRegularFile);
            }
        }
    }
    EXPECT_EQ(contentOf(letter), "Querida avó");
    struct stat after {};
    ASSERT_EQ(::stat(fileNameBytes(letter).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// Another program holding the folder's lock: a save waits no longer than it
// was told, then says so with nothing changed; once the lock is let go, it
// saves. A thread holding the lock itself saves under it without waiting.
TEST_F(AtomicSave, AFolderLockedByAnotherProgramIsWaitedForOnlyAsLongAsAsked) {
    const QString name = path(QStringLiteral("jogo-em-curso.txt"));
    put(name, "old");
    const int held = ::open(fileNameBytes(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    SaveRules brief;
    brief.lockWait = std::chrono::milliseconds(0);
    const auto error = errorOf([&] { saveFileAtomically(name, "new", brief); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem(), FileProblem::Busy);
    EXPECT_EQ(contentOf(name), "old");
    EXPECT_EQ(namesIn(dir.path()), std::set<QByteArray>{"jogo-em-curso.txt"});
    EXPECT_TRUE(errorOf([&] { FolderLock lock(name, std::chrono::milliseconds(0)); }));
    ::close(held);

    const FolderLock lock(name, std::chrono::milliseconds(0));
    saveFileAtomically(name, "new", brief);
    EXPECT_EQ(contentOf(name), "new");
}

// A batch's files written together: a workbook and three puzzle files, the
// first, second and fourth over earlier files, the third new.
class SaveGroup : public AtomicSave {
protected:
    const QStringList names{"book.xls", "book_001_M.sku", "book_002_M.sku", "book_003_M.sku"};

    std::map<QByteArray, QByteArray> earlier() const {
        return {{"book.xls", patterned(70000, 'a')},
                {"book_001_M.sku", "one"},
                {"book_003_M.sku", "three"}};
    }
    std::map<QByteArray, QByteArray> fresh() const {
        std::map<QByteArray, QByteArray> files;
        for (int i = 0; i < names.size(); ++i)
            files[names[i].toUtf8()] = patterned(i == 0 ? 90000 : 300 + i, char('n' + i));
        return files;
    }
    std::vector<FileContent> group() const {
        std::vector<FileContent> files;
        for (const auto& [name, content] : fresh())
            files.push_back({path(QString::fromUtf8(name)), content});
        return files;
    }
    void putEarlierFiles() {
        for (const QByteArray& name : namesIn(dir.path()))
            QFile::remove(path(QString::fromUtf8(name)));
        for (const auto& [name, content] : earlier())
            put(path(QString::fromUtf8(name)), content);
    }
    // Every name in the folder with its content.
    std::map<QByteArray, QByteArray> files() const {
        std::map<QByteArray, QByteArray> found;
        for (const QByteArray& name : namesIn(dir.path()))
            found[name] = contentOf(path(QString::fromUtf8(name)));
        return found;
    }
};

// A failure at any step of any file, the renames halfway through included,
// leaves every file as it was and nothing else; without one, all are new.
TEST_F(SaveGroup, IsWrittenWholeOrNotAtAll) {
    putEarlierFiles();
    saveFilesAtomically(group());
    EXPECT_EQ(files(), fresh());

    for (const Step failing :
         {Step::Create, Step::Write, Step::Sync, Step::Close, Step::Keep, Step::Rename}) {
        for (int at = 0; at < 4; ++at) {
            SCOPED_TRACE(testing::Message() << "step " << int(failing) << ", call " << at);
            putEarlierFiles();
            int calls = 0;
            bool failed = false;
            AtomicSaveFile::setFaultHook([&](Step step) {
                if (step != failing || calls++ != at)
                    return 0;
                failed = true;
                return EIO;
            });
            bool threw = false;
            try {
                saveFilesAtomically(group());
            } catch (const FileError& error) {
                threw = true;
                EXPECT_EQ(error.systemText(), FileError::systemText(EIO));
            }
            AtomicSaveFile::setFaultHook({});
            EXPECT_EQ(threw, failed);
            EXPECT_EQ(files(), failed ? earlier() : fresh());
        }
    }
}

// A file system that keeps no second names (FAT) still takes the group, all
// or nothing: a rename failing halfway puts back every file replaced before
// it, and the one it failed on.
TEST_F(SaveGroup, IsWrittenWholeOrNotAtAllWhereFilesCannotHaveASecondName) {
    for (const int error : {EPERM, EOPNOTSUPP, EMLINK}) {
        for (int failingRename = -1; failingRename < 4; ++failingRename) {
            SCOPED_TRACE(testing::Message()
                         << "link fails with " << error << ", rename " << failingRename);
            putEarlierFiles();
            int renames = 0;
            AtomicSaveFile::setFaultHook([&](Step step) {
                if (step == Step::Keep)
                    return error;
                if (step == Step::Rename && renames++ == failingRename)
                    return ENOSPC;
                return 0;
            });
            bool threw = false;
            try {
                saveFilesAtomically(group());
            } catch (const FileError& failure) {
                threw = true;
                EXPECT_EQ(failure.systemText(), FileError::systemText(ENOSPC));
            }
            AtomicSaveFile::setFaultHook({});
            EXPECT_EQ(threw, failingRename >= 0);
            EXPECT_EQ(files(), failingRename >= 0 ? earlier() : fresh());
        }
    }
}

// A name too long for a second name beside it gets a short one in its
// folder, so that it is still put back when a later rename fails.
TEST_F(SaveGroup, ALongNameIsWrittenAndPutBackToo) {
    const QString longName = path(QString(251, u'x') + QStringLiteral(".sku")); // 255 bytes
    const std::vector<FileContent> group{{longName, "new"}, {path(QStringLiteral("b.sku")), "new"}};
    put(longName, "earlier");
    saveFilesAtomically(group);
    EXPECT_EQ(contentOf(longName), "new");

    put(longName, "earlier");
    QFile::remove(path(QStringLiteral("b.sku")));
    int renames = 0;
    AtomicSaveFile::setFaultHook(
        [&](Step step) { return step == Step::Rename && ++renames == 2 ? EIO : 0; });
    const auto error = errorOf([&] { saveFilesAtomically(group); });
    AtomicSaveFile::setFaultHook({});
    ASSERT_TRUE(error);
    EXPECT_EQ(contentOf(longName), "earlier");
    EXPECT_EQ(namesIn(dir.path()),
              std::set<QByteArray>{fileNameBytes(longName).mid(dir.path().size() + 1)});
}

TEST_F(SaveGroup, OneTargetThatCannotBeReplacedStopsAllBeforeAnythingIsWritten) {
    putEarlierFiles();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("book_002_M.sku")));
    auto before = files();
    int created = 0;
    AtomicSaveFile::setFaultHook([&](Step step) {
        created += step == Step::Create;
        return 0;
    });
    const auto error = errorOf([&] { saveFilesAtomically(group()); });
    AtomicSaveFile::setFaultHook({});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem(), FileProblem::IsFolder);
    EXPECT_EQ(error->fileName(), path(QStringLiteral("book_002_M.sku")));
    EXPECT_EQ(created, 0);
    EXPECT_EQ(files(), before);

    const auto checked = errorOf([&] {
        checkSavesCanBegin(
            {path(QStringLiteral("book.xls")), path(QStringLiteral("book_002_M.sku"))});
    });
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->fileName(), path(QStringLiteral("book_002_M.sku")));
    EXPECT_EQ(files(), before);
}

#ifdef Q_OS_UNIX

// The body run in a process of its own; how that process ended.
template <typename Body> test::ChildEnd inChild(const Body& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    return test::waitForChild(child);
}

// A real signal, sent to a real process with the program's handlers while
// its group is written or put in place: the process ends by that signal, and
// its files are all as they were or all new, with nothing else beside them.
TEST_F(SaveGroup, AnEndingSignalLeavesEveryFileAsItWasOrEveryFileNew) {
    const struct {
        int signal;
        Step step;
        int at;
        bool replaced;
    } cases[] = {
        {SIGTERM, Step::Create, 2, false}, {SIGINT, Step::Write, 1, false},
        {SIGHUP, Step::Sync, 3, false},    {SIGTERM, Step::Close, 0, false},
        {SIGTERM, Step::Keep, 1, true},    {SIGINT, Step::Rename, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << " at step " << int(c.step));
        putEarlierFiles();
        const test::ChildEnd ending = inChild([&] {
            installEndingSignalHandlers();
            int calls = 0;
            AtomicSaveFile::setFaultHook([&](Step step) {
                if (step == c.step && calls++ == c.at)
                    ::kill(::getpid(), c.signal);
                return 0;
            });
            try {
                saveFilesAtomically(group());
            } catch (const std::exception&) {
                ::_exit(3);
            }
        });
        EXPECT_EQ(ending.signal, c.signal);
        EXPECT_EQ(files(), c.replaced ? fresh() : earlier());
    }
}

// Past the file size limit a write fails and says so, where the signal that
// comes with it would otherwise end the program with its temporaries left.
TEST_F(SaveGroup, AFileSizeLimitIsAnErrorThatLeavesEverythingAsItWas) {
    putEarlierFiles();
    const test::ChildEnd ending = inChild([&] {
        installEndingSignalHandlers();
        const rlimit small{20000, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            saveFilesAtomically(group());
        } catch (const FileError& error) {
            ::_exit(error.systemText() == FileError::systemText(EFBIG) ? 7 : 8);
        }
    });
    EXPECT_EQ(ending.signal, 0);
    EXPECT_EQ(ending.status, 7);
    EXPECT_EQ(files(), earlier());
}

TEST(EndingSignals, RemoveTheRememberedFilesThenEndTheProgramAsTheSignalWould) {
    QTemporaryDir dir;
    const QByteArray kept = QFile::encodeName(dir.filePath(QStringLiteral("kept")));
    const QByteArray dropped = QFile::encodeName(dir.filePath(QStringLiteral("dropped")));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const test::ChildEnd ending = inChild([&] {
            installEndingSignalHandlers();
            for (const QByteArray& name : {kept, dropped}) {
                ::close(::open(name.constData(), O_WRONLY | O_CREAT, 0644));
                rememberTemporary(name);
            }
            forgetTemporary(kept);
            ::raise(signal);
        });
        EXPECT_EQ(ending.signal, signal);
        EXPECT_EQ(namesIn(dir.path()), std::set<QByteArray>{"kept"});
        QFile::remove(QString::fromUtf8(kept));
    }

    // Held back, a signal waits for the files to be put in place, then ends the program.
    const test::ChildEnd held = inChild([&] {
        installEndingSignalHandlers();
        {
            const EndingSignalsHeld outer;
            const EndingSignalsHeld inner;
            ::raise(SIGTERM);
            ::close(::open(kept.constData(), O_WRONLY | O_CREAT, 0644));
        }
        ::_exit(0);
    });
    EXPECT_EQ(held.signal, SIGTERM);
    EXPECT_EQ(namesIn(dir.path()), std::set<QByteArray>{"kept"});
}

// A save killed where no handler runs (SIGKILL) leaves nothing while its
// file is written; killed while its group is put in place, it leaves names
// that the next save in that folder removes, with those of any run that no
// longer exists, and nothing of a run that still does, nor anything else.
TEST_F(SaveGroup, WhatAKilledRunLeavesIsGoneWithTheNextSave) {
    for (const Step killedAt : {Step::Write, Step::Sync, Step::Close}) {
        SCOPED_TRACE(int(killedAt));
        putEarlierFiles();
        const test::ChildEnd ending = inChild([&] {
            AtomicSaveFile::setFaultHook([&](Step step) {
                if (step == killedAt)
                    ::kill(::getpid(), SIGKILL);
                return 0;
            });
            saveFilesAtomically(group());
        });
        EXPECT_EQ(ending.signal, SIGKILL);
        EXPECT_EQ(files(), earlier()) << "a temporary file was left";
    }

    // Killed halfway through the renames: every file old or new, and the
    // killed run's names beside them until the next save.
    putEarlierFiles();
    const test::ChildEnd ending = inChild([&] {
        int renames = 0;
        AtomicSaveFile::setFaultHook([&](Step step) {
            if (step == Step::Rename && renames++ == 2)
                ::kill(::getpid(), SIGKILL);
            return 0;
        });
        saveFilesAtomically(group());
    });
    EXPECT_EQ(ending.signal, SIGKILL);
    const pid_t killed = ::fork();
    if (killed == 0)
        ::_exit(0);
    test::waitForChild(killed); // a process number no run has now
    const QByteArray dead = QByteArray::number(qint64(killed));
    const std::map<QByteArray, QByteArray> others = {
        {"book_001_M.sku.mvtmp1-Ab3dE9", "a run that still exists"},
        {"book_001_M.sku.Ab3dE9", "not a name a run gives its files"},
        {"notas.mvtmp", "the player's"},
        {"book.xls.mvtmp" + dead + "-x", "not a run's name either"}};
    for (const auto& [name, content] : others)
        put(path(QString::fromUtf8(name)), content);
    put(path(QString::fromUtf8("book.xls.mvtmp" + dead + "-Zz9Yy8")), "left by a dead run");
    put(path(QString::fromUtf8(".mvtmp" + dead + "-Zz9Yy8")), "left by a dead run");
    saveFileAtomically(path(QStringLiteral("outro.sku")), "new");
    const auto found = files();
    for (const auto& [name, content] : found)
        EXPECT_TRUE(others.count(name) || fresh().count(name) || name == "outro.sku")
            << "left: " << name.toStdString();
    for (const auto& [name, content] : others)
        EXPECT_EQ(found.count(name), 1u) << "removed: " << name.toStdString();
    // Each target whole, old or new.
    const std::map<QByteArray, QByteArray> before = earlier();
    for (const auto& [name, content] : fresh()) {
        const auto old = before.find(name);
        if (found.count(name)) {
            EXPECT_TRUE(found.at(name) == content ||
                        (old != before.end() && found.at(name) == old->second))
                << name.toStdString();
        } else {
            EXPECT_TRUE(old == before.end()) << name.toStdString();
        }
    }
}

// Where files have no second names (FAT), each old file is moved aside right
// before its new one takes its place. A run killed between the two renames
// leaves one target missing and its old file aside: the next save in that
// folder puts it back, and drops the old files whose new ones are in place.
TEST_F(SaveGroup, AnOldFileAKilledRunMovedAsideComesBackWithTheNextSave) {
    putEarlierFiles();
    const test::ChildEnd ending = inChild([&] {
        int renames = 0;
        AtomicSaveFile::setFaultHook([&](Step step) {
            if (step == Step::Keep)
                return EPERM;
            // book.xls is new; book_001_M.sku has just been moved aside.
            if (step == Step::Rename && renames++ == 1)
                ::kill(::getpid(), SIGKILL);
            return 0;
        });
        saveFilesAtomically(group());
    });
    ASSERT_EQ(ending.signal, SIGKILL);
    ASSERT_EQ(files().count("book_001_M.sku"), 0u) << "not killed between the renames";

    saveFileAtomically(path(QStringLiteral("outro.sku")), "new");
    std::map<QByteArray, QByteArray> expected = earlier();
    expected["book.xls"] = fresh().at("book.xls");
    expected["outro.sku"] = "new";
    EXPECT_EQ(files(), expected);
}

// A FAT file system on a folder, through fusefat, while the object lives;
// says why when the machine has no way to make one.
class FatDisk {
public:
    explicit FatDisk(const QString& folder) : folder_(folder) {
        const QString image = store_.filePath(QStringLiteral("fat.img"));
        QFile file(image);
        if (!store_.isValid() || !file.open(QIODevice::WriteOnly) || !file.resize(8 << 20)) {
            why_ = "no image file";
            return;
        }
        file.close();
        if (QProcess::execute(QStringLiteral("mkfs.fat"), {image}) != 0) {
            why_ = "no mkfs.fat";
            return;
        }
        if (QProcess::execute(QStringLiteral("fusefat"),
                              {QStringLiteral("-o"), QStringLiteral("rw+"), image, folder}) != 0) {
            why_ = "fusefat cannot mount";
            return;
        }
        struct statfs info {};
        mounted_ = ::statfs(QFile::encodeName(folder).constData(), &info) == 0 &&
                   info.f_type == 0x65735546; // FUSE
        if (!mounted_)
            why_ = "fusefat mounted nothing";
    }
    ~FatDisk() {
        if (mounted_)
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), folder_});
    }
    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }

private:
    QTemporaryDir store_;
    QString folder_;
    bool mounted_ = false;
    std::string why_;
};

// The same on a real FAT file system, which refuses a second name itself.
TEST_F(SaveGroup, AnOldFileAKilledRunMovedAsideComesBackOnFat) {
    const FatDisk fat(dir.path());
    if (!fat.ok())
        GTEST_SKIP() << fat.why();
    putEarlierFiles();
    const test::ChildEnd ending = inChild([&] {
        int renames = 0;
        AtomicSaveFile::setFaultHook([&](Step step) {
            if (step == Step::Rename && renames++ == 1)
                ::kill(::getpid(), SIGKILL);
            return 0;
        });
        saveFilesAtomically(group());
    });
    ASSERT_EQ(ending.signal, SIGKILL);
    ASSERT_EQ(files().count("book_001_M.sku"), 0u) << "not killed between the renames";

    saveFileAtomically(path(QStringLiteral("outro.sku")), "new");
    std::map<QByteArray, QByteArray> expected = earlier();
    expected["book.xls"] = fresh().at("book.xls");
    expected["outro.sku"] = "new";
    EXPECT_EQ(files(), expected);
}

template <typename Done> bool waitFor(const Done& done) {
    for (int i = 0; i < 6000 && !done(); ++i)
        ::usleep(10 * 1000);
    return done();
}

// Two runs putting the same names in place at once: the second waits until
// the first has put its whole group in place, so the folder ends with one
// run's whole group, never files of both. The first is held halfway through
// its renames until the second waits for it, or has put its own in place.
TEST_F(SaveGroup, TwoRunsAtOnceLeaveOneRunsWholeGroup) {
    putEarlierFiles();
    const QString marks = dir.path() + QStringLiteral("-marks");
    ASSERT_TRUE(QDir().mkpath(marks));
    const auto mark = [&](const char* name) {
        QFile(marks + u'/' + QLatin1String(name)).open(QIODevice::WriteOnly);
    };
    const auto marked = [&](const char* name) {
        return QFileInfo::exists(marks + u'/' + QLatin1String(name));
    };
    std::vector<FileContent> second = group();
    for (FileContent& file : second)
        file.content = "second " + file.content;
    const pid_t first = ::fork();
    if (first == 0) {
        int renames = 0;
        AtomicSaveFile::setFaultHook([&](Step step) {
            if (step == Step::Rename && renames++ == 2) {
                mark("first-halfway");
                waitFor([&] { return marked("second-waits") || marked("second-done"); });
            }
            return 0;
        });
        saveFilesAtomically(group());
        ::_exit(0);
    }
    const pid_t secondRun = ::fork();
    if (secondRun == 0) {
        AtomicSaveFile::setFaultHook([&](Step step) {
            if (step == Step::Lock)
                mark("second-waits");
            return 0;
        });
        waitFor([&] { return marked("first-halfway"); });
        saveFilesAtomically(second);
        mark("second-done");
        ::_exit(0);
    }
    EXPECT_EQ(test::waitForChild(first).status, 0);
    EXPECT_EQ(test::waitForChild(secondRun).status, 0);
    QDir(marks).removeRecursively();
    std::map<QByteArray, QByteArray> secondFiles;
    for (const FileContent& file : second)
        secondFiles[QFileInfo(file.fileName).fileName().toUtf8()] = file.content;
    EXPECT_EQ(files(), secondFiles);
}

// A write past the file size limit fails in the program, yet a program it
// starts meets the limit as any program does: killed by SIGXFSZ, the signal
// it inherits with its default handling, not ignored.
TEST(EndingSignals, LeaveTheFileSizeSignalToTheProgramsStartedLater) {
    QTemporaryDir dir;
    const QByteArray out = QFile::encodeName(dir.filePath(QStringLiteral("out")));
    const test::ChildEnd ending = inChild([&] {
        installEndingSignalHandlers();
        const rlimit small{1024, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const int fd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Here the write fails and the program goes on.
        const QByteArray block(4096, 'x');
        if (::write(fd, block.constData(), size_t(block.size())) != 1024)
            ::_exit(3);
        if (::write(fd, block.constData(), 1) != -1 || errno != EFBIG)
            ::_exit(4);
        ::close(fd);
        ::execl("/bin/sh", "sh", "-c", ("exec head -c 4096 /dev/zero > " + out).constData(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    });
    EXPECT_EQ(ending.signal, SIGXFSZ) << "exit status " << ending.status;
}

#endif

// Names that are not UTF-8, and names too long for a temporary name beside
// them, are written and written again to the very file named.
TEST_F(AtomicSave, OddNamesReachTheVeryFileNamed) {
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const QByteArray names[] = {
        "\xff\xfe.xls",
        "caf\xe9.sku",                 // Latin-1, not UTF-8
        "a\xed\xa0\x80z.sku",          // an encoded surrogate
        "\xc3\xa9t\xc3\xa9.sku",       // valid UTF-8 stays as it is
        QByteArray(246, 'n') + ".xls", // 250 bytes
        QByteArray(251, 'x') + ".sku", // 255 bytes, the longest a name can be
        QByteArray(244, 'p') + "_007_M.sku",
    };
    for (const QByteArray& bytes : names) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString name = fileNameFromBytes(folder + bytes);
        EXPECT_EQ(fileNameBytes(name), folder + bytes);
        saveFileAtomically(name, "first");
        saveFileAtomically(name, "second");
        EXPECT_EQ(namesIn(dir.path()), std::set<QByteArray>{bytes});
        EXPECT_EQ(contentOf(name), "second");
        ASSERT_TRUE(removeFile(name));
    }
}

TEST(FileNames, AgreeWithQtOnUtf8AndKeepEveryOtherByte) {
    for (const QString& name :
         {QStringLiteral("/tmp/a.sku"), QString::fromUtf8("/tmp/Solução é 😀.xls"), QString()}) {
        EXPECT_EQ(fileNameBytes(name), QFile::encodeName(name));
        EXPECT_EQ(fileNameFromBytes(QFile::encodeName(name)), name);
    }
    // Every byte pair, so each invalid lead, continuation and end is met.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; b += 3) {
            const QByteArray bytes = QByteArray("x") + char(a) + char(b) + "\xe2\x82";
            ASSERT_EQ(fileNameBytes(fileNameFromBytes(bytes)), bytes) << a << " " << b;
        }
    }
}

TEST_F(AtomicSave, UniqueFilesNeverReuseAName) {
    std::set<QString> made;
    for (int i = 0; i < 50; ++i) {
        const QString name = createUniqueFile(path(QStringLiteral("MvSudoku-XXXXXX.tmp")));
        EXPECT_TRUE(made.insert(name).second);
        EXPECT_EQ(contentOf(name), QByteArray());
    }
    EXPECT_EQ(namesIn(dir.path()).size(), 50u);
    const auto error =
        errorOf([&] { createUniqueFile(path(QStringLiteral("missing/MvSudoku-XXXXXX.tmp"))); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem(), FileProblem::MissingFolder);
}

// Causes the system gives, as the reader and the saver report them.
TEST_F(AtomicSave, ErrorsSayWhatWentWrong) {
    put(path(QStringLiteral("plain")), "a file");
    const QByteArray fifo = QFile::encodeName(path(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    const struct {
        const char* name;
        bool write;
        FileProblem problem;
    } cases[] = {
        {"missing.sku", false, FileProblem::Missing},
        {"nofolder/a.sku", false, FileProblem::MissingFolder},
        {"nofolder/a.sku", true, FileProblem::MissingFolder},
        {"plain/a.sku", false, FileProblem::MissingFolder},
        {"plain/a.sku", true, FileProblem::MissingFolder},
        {".", false, FileProblem::IsFolder},
        {".", true, FileProblem::IsFolder},
        {"pipe", false, FileProblem::NotRegularFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.write ? " write" : " read"));
        const QString name = path(QString::fromLatin1(c.name));
        const auto error = errorOf([&] {
            if (c.write)
                saveFileAtomically(name, "x");
            else
                openRegularFile(name);
        });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->problem(), c.problem);
        EXPECT_EQ(error->action(), c.write ? FileAction::Write : FileAction::Read);
        EXPECT_FALSE(error->systemText().isEmpty());
    }
}

#ifdef Q_OS_LINUX

// The one who may not write a file may not replace it either; root may, as
// with any program.
TEST_F(AtomicSave, AFileTheUserMayNotWriteIsRefusedAndKept) {
    const QString own = path(QStringLiteral("ro.xls"));
    put(own, "read only");
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0444), 0);
    QStringList protectedFiles{own};
    if (::geteuid() == 0) {
        const QString theirs = path(QStringLiteral("theirs.sku"));
        put(theirs, "someone else's");
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 4242, 4242), 0);
        protectedFiles << theirs;
    }
    const auto before = namesIn(dir.path());
    {
        test::WithoutPermissionOverride asUser;
        if (!asUser.ok())
            GTEST_SKIP() << asUser.why();
        for (const QString& name : protectedFiles) {
            SCOPED_TRACE(name.toStdString());
            const QByteArray content = contentOf(name);
            for (const auto& save : std::vector<std::function<void()>>{
                     [&] { saveFileAtomically(name, "new"); },
                     [&] {
                         saveFilesAtomically(
                             {{path(QStringLiteral("free.sku")), "new"}, {name, "new"}});
                     },
                     [&] {
                         checkSavesCanBegin({path(QStringLiteral("free.sku")), name});
                     }}) {
                const auto error = errorOf(save);
                ASSERT_TRUE(error);
                EXPECT_EQ(error->problem(), FileProblem::NoPermission);
                EXPECT_EQ(error->systemText(), QStringLiteral("Permission denied"));
                EXPECT_EQ(error->fileName(), name);
                EXPECT_EQ(contentOf(name), content);
                EXPECT_EQ(namesIn(dir.path()), before);
            }
        }
    }
    if (::geteuid() == 0) {
        saveFileAtomically(own, "root's");
        EXPECT_EQ(contentOf(own), "root's");
    }
}

// A folder that is there but takes no new file is not called missing.
TEST(FileErrors, ComeFromTheSystemsOwnCause) {
    if (!QFileInfo(QStringLiteral("/proc/self")).isDir())
        GTEST_SKIP() << "no /proc";
    const auto written = errorOf([] { saveFileAtomically(QStringLiteral("/proc/a.sku"), "x"); });
    ASSERT_TRUE(written);
    EXPECT_EQ(written->problem(), FileProblem::Other);
    EXPECT_EQ(written->systemText(), FileError::systemText(ENOENT));
    const auto read = errorOf([] { openRegularFile(QStringLiteral("/proc/no-such-file")); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->problem(), FileProblem::Missing);
    EXPECT_EQ(
        FileError::fromErrno(FileAction::Write, QStringLiteral("/nowhere/a.sku"), ENOENT).problem(),
        FileProblem::MissingFolder);
}

// A real full disk: a 64 KiB tmpfs with 0, 4 and 8 KiB left.
TEST_F(AtomicSave, AFullDiskKeepsTheOldFile) {
    test::SmallDisk disk(path(QStringLiteral("disk")), 64 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    const QString name = disk.path(QStringLiteral("book.xls"));
    const QByteArray old = patterned(9000, 'o');
    for (const qint64 free : {0, 4096, 8192}) {
        for (const qsizetype size : {qsizetype(300), qsizetype(6000), qsizetype(12000)}) {
            SCOPED_TRACE(testing::Message() << free << " bytes free, " << size << " to write");
            QFile::remove(disk.path(QStringLiteral("fill/filler")));
            put(name, old);
            ASSERT_TRUE(disk.leaveFree(free));
            const QByteArray fresh = patterned(size, 'n');
            const bool fits = (size + 4095) / 4096 * 4096 <= free;
            if (fits) {
                saveFileAtomically(name, fresh);
                EXPECT_EQ(contentOf(name), fresh);
            } else {
                const auto error = errorOf([&] { saveFileAtomically(name, fresh); });
                ASSERT_TRUE(error);
                EXPECT_EQ(error->problem(), FileProblem::DiskFull);
                EXPECT_EQ(contentOf(name), old);
            }
            EXPECT_EQ(namesIn(disk.path(QString())), (std::set<QByteArray>{"book.xls", "fill"}));
        }
    }
}

TEST_F(AtomicSave, AReadOnlyOrForbiddenFolderKeepsTheOldFile) {
    test::SmallDisk readOnly(path(QStringLiteral("ro")), 64 * 1024, true);
    if (!readOnly.ok())
        GTEST_SKIP() << readOnly.why();
    const auto error = errorOf([&] { saveFileAtomically(readOnly.path("a.sku"), "x"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem(), FileProblem::ReadOnly);

    const QString folder = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    put(folder + "/a.sku", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        test::WithoutPermissionOverride asUser;
        if (!asUser.ok())
            GTEST_SKIP() << asUser.why();
        const auto denied = errorOf([&] { saveFileAtomically(folder + "/a.sku", "new"); });
        ASSERT_TRUE(denied);
        EXPECT_EQ(denied->problem(), FileProblem::NoPermission);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(contentOf(folder + "/a.sku"), "old");
    EXPECT_EQ(namesIn(folder), std::set<QByteArray>{"a.sku"});
}

#endif

} // namespace
