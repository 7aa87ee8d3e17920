#include "files/AtomicSaveFile.h"

#include "files/FileError.h"
#include "files/FileNames.h"
#include "files/RegularFile.h"
#include "tests/support/SystemFaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
        EXPECT_EQ(namesIn(dir.path()).size(), 2u); // the new file beside the old one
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
