// The game program as the desktop starts it: its jobs leave no temporary file
// behind when a signal ends it, so the handlers must be in place from its start.
#include "tests/support/ChildProcess.h"
#include "ui/KeptGame.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace malvor::test {
namespace {

#ifdef Q_OS_LINUX

// A signal mask line of /proc/PID/status ("SigCgt:\t0000000000004002"), or 0.
unsigned long long signalMask(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stoull(line.substr(field.size() + 1), nullptr, 16);
    return 0;
}

constexpr unsigned long long bit(int signal) {
    return 1ULL << (signal - 1);
}

TEST(GameProgram, CatchesTheSignalsThatEndItAndTheFileSizeLimit) {
    const pid_t game = startProgram(MALVOR_GAME, {});
    ASSERT_GT(game, 0);
    constexpr unsigned long long ending = bit(SIGINT) | bit(SIGTERM) | bit(SIGHUP);
    unsigned long long caught = 0;
    unsigned long long ignored = 0;
    // The handlers come first in the program, so they are there long before its window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        caught = signalMask(game, "SigCgt");
        ignored = signalMask(game, "SigIgn");
        if ((caught & ending) == ending && (caught & bit(SIGXFSZ)))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(game, SIGTERM);
    const ChildEnd end = waitForChild(game);
    EXPECT_EQ(caught & ending, ending) << std::hex << caught;
    // Caught, not ignored: a browser it starts gets the usual handling back.
    EXPECT_TRUE(caught & bit(SIGXFSZ)) << std::hex << caught;
    EXPECT_FALSE(ignored & bit(SIGXFSZ)) << std::hex << ignored;
    // Ended as the signal would have ended it, as a shell and a session manager expect.
    EXPECT_EQ(end.signal, SIGTERM) << "exit status " << end.status;
}

// A folder of the test's own for a run: home, settings with "Retomar" on,
// data and temporary folders, so nothing reaches the user's.
class OwnHome {
public:
    OwnHome() {
        QDir().mkpath(path("config/Malvor"));
        QDir().mkpath(path("tmp"));
        QFile settings(path("config/Malvor/Malvor Sudoku.conf"));
        settings.open(QIODevice::WriteOnly);
        settings.write("[1.0]\nRetomar=1\n");
    }
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    std::string bytes(const char* name) const {
        return QFile::encodeName(path(name)).toStdString();
    }

    // Starts the program here; `closed` lists the standard descriptors it starts without.
    pid_t start(const std::string& program, const std::vector<std::string>& args,
                const std::vector<int>& closed = {}) const {
        const std::vector<std::pair<const char*, std::string>> env = {
            {"HOME", bytes("")},
            {"XDG_CONFIG_HOME", bytes("config")},
            {"XDG_DATA_HOME", bytes("data")},
            {"XDG_CACHE_HOME", bytes("cache")},
            {"TMPDIR", bytes("tmp")},
            {"QT_QPA_PLATFORM", "offscreen"}};
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const std::string folder = bytes("");
        const pid_t child = ::fork();
        if (child == 0) {
            for (const auto& [name, value] : env)
                ::setenv(name, value.c_str(), 1);
            if (::chdir(folder.c_str()) != 0)
                ::_exit(126);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::close(null);
            for (const int fd : closed)
                ::close(fd);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        return child;
    }

    // Everything in the folder, however deep, but the settings.
    QStringList files() const {
        QStringList found;
        QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QDir(dir_.path()).relativeFilePath(it.next());
            if (!name.startsWith(QStringLiteral("config/")))
                found << name;
        }
        found.sort();
        return found;
    }

private:
    QTemporaryDir dir_;
};

template <typename Done> bool waitFor(const Done& done, int seconds = 60, int stepMs = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
    return true;
}

const char* const KeptGameFile = "data/Malvor/Malvor Sudoku/jogo-em-curso.txt";

// Logout, shutdown, a kill: the game ends as a close does, its last change
// kept (well within the second the timer would wait), its temporary files
// gone, and it ends as the signal would have ended it.
TEST(GameProgram, EndsOnASignalAsAClose) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        OwnHome home;
        const pid_t game = home.start(MALVOR_ENDING_GAME, {home.bytes("ready")});
        ASSERT_GT(game, 0);
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(home.path("ready")); }));
        // The job's parked board is there until the signal.
        EXPECT_EQ(QDir(home.path("tmp")).entryList(QDir::Files).size(), 1);
        ::kill(game, signal);
        const ChildEnd end = waitForChild(game);
        EXPECT_EQ(end.signal, signal) << "exit status " << end.status;
        QFile in(home.path(KeptGameFile));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "the game was not kept";
        const std::optional<malvor::KeptGame> kept = malvor::decodeKeptGame(in.readAll(), nullptr);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->board[4 * 9 + 4].text, QStringLiteral("7"));
        EXPECT_EQ(home.files(), (QStringList{QString::fromUtf8(KeptGameFile), "ready"}));
    }
}

// The signal that ended the child; 0 when it ended otherwise, or did not end
// within a minute (it is then killed, so no test waits for ever).
int endedBy(pid_t child) {
    int status = 0;
    if (!waitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; })) {
        ::kill(child, SIGKILL);
        waitForChild(child);
        return 0;
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Whether this signal is still waiting for the process to take it.
bool pending(pid_t pid, int signal) {
    return (signalMask(pid, "ShdPnd") | signalMask(pid, "SigPnd")) & bit(signal);
}

// A game that cannot come back to its event loop still ends on the second
// signal, at once, its temporary files gone.
TEST(GameProgram, EndsAtOnceOnASecondSignal) {
    OwnHome home;
    const pid_t game = home.start(MALVOR_ENDING_GAME, {home.bytes("ready"), "stuck"});
    ASSERT_GT(game, 0);
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(home.path("ready")); }));
    ::kill(game, SIGTERM);
    // Taken by the program, which goes on: the signal asked for an orderly end.
    ASSERT_TRUE(waitFor([&] { return !pending(game, SIGTERM); }));
    int status = 0;
    EXPECT_EQ(::waitpid(game, &status, WNOHANG), 0) << "ended by the first signal";
    ::kill(game, SIGTERM);
    EXPECT_EQ(endedBy(game), SIGTERM);
    EXPECT_EQ(home.files(), QStringList{"ready"});
}

// How many files the process has open in the folder ("/folder/#12 (deleted)"
// for one that has no name yet).
int writesIn(pid_t pid, const std::string& folder) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = ::opendir(fds.c_str());
    if (!dir)
        return false;
    int found = 0;
    while (const dirent* entry = ::readdir(dir)) {
        char target[4096];
        const ssize_t n = ::readlinkat(::dirfd(dir), entry->d_name, target, sizeof target - 1);
        if (n > 0 && std::string(target, std::size_t(n)).rfind(folder + "/", 0) == 0)
            ++found;
    }
    ::closedir(dir);
    return found;
}

// Exports killed (SIGKILL, nothing of theirs runs) while they write their
// files leave nothing that stays: after the next export in that folder it
// holds workbooks and puzzle files, and no temporary file.
TEST(ToolProgram, WhatKilledExportsLeaveIsGoneAfterTheNextOne) {
    OwnHome home;
    const QString folder = home.path("lotes");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string book = QFile::encodeName(folder + QStringLiteral("/lote.xls")).toStdString();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const pid_t tool =
            home.start(MALVOR_CLI, {"export", "--out", book, "--count", "100", "--sku"});
        ASSERT_GT(tool, 0);
        // Its files are written at the end, together.
        // Killed while it writes its files, after the check at its start: a
        // file of its own in the folder, or several open there at once.
        const std::string where = QFile::encodeName(folder).toStdString();
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        ASSERT_TRUE(waitFor(
            [&] {
                return writesIn(tool, where) >= 2 ||
                       QDir(folder).entryList(QDir::Files | QDir::Hidden).size() > before.size();
            },
            300, 0));
        ::kill(tool, SIGKILL);
        EXPECT_EQ(waitForChild(tool).signal, SIGKILL);
    }
    const pid_t next = home.start(MALVOR_CLI, {"export", "--out", book, "--count", "2", "--sku"});
    EXPECT_EQ(waitForChild(next).status, 0);
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_TRUE(left.contains(QStringLiteral("lote.xls")));
    const QRegularExpression ours(QStringLiteral("^(lote\\.xls|lote_\\d{3}_[A-Za-z]+\\.sku)$"));
    for (const QString& name : left)
        EXPECT_TRUE(ours.match(name).hasMatch()) << "left: " << name.toStdString();
}

// A game whose event loop never comes back ends by itself on one signal,
// a few seconds later, as the signal would have ended it.
TEST(GameProgram, EndsOnASignalEvenWhenItsEventLoopNeverComesBack) {
    OwnHome home;
    const pid_t game = home.start(MALVOR_ENDING_GAME, {home.bytes("ready"), "busy"});
    ASSERT_GT(game, 0);
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(home.path("ready")); }));
    ::kill(game, SIGHUP);
    EXPECT_EQ(endedBy(game), SIGHUP);
    EXPECT_EQ(home.files(), QStringList{"ready"});
}

// Started with standard output or error closed, the programs open /dev/null
// there, so the files they open later never take those numbers: the tool
// writes its PDF, the game sends nothing it says into another file.
TEST(GameProgram, StartedWithClosedOutputsWritesNothingIntoOtherFiles) {
    for (const int closed : {STDOUT_FILENO, STDERR_FILENO}) {
        SCOPED_TRACE(closed);
        OwnHome home;
        const pid_t tool =
            home.start(MALVOR_CLI, {"print", "--out", home.bytes("p.pdf")}, {closed});
        const ChildEnd end = waitForChild(tool);
        EXPECT_EQ(end.status, 0) << "signal " << end.signal;
        QFile pdf(home.path("p.pdf"));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));

        const pid_t game = home.start(MALVOR_GAME, {}, {closed, STDIN_FILENO});
        char target[256] = {};
        const std::string link = "/proc/" + std::to_string(game) + "/fd/" + std::to_string(closed);
        const std::string exe = "/proc/" + std::to_string(game) + "/exe";
        char image[4096] = {};
        ASSERT_TRUE(waitFor([&] {
            // The game's own, not the test's before it starts the game.
            const ssize_t m = ::readlink(exe.c_str(), image, sizeof image - 1);
            if (m <= 0 || std::string(image, std::size_t(m)) != MALVOR_GAME)
                return false;
            const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
            if (n <= 0)
                return false;
            target[n] = '\0';
            return true;
        }));
        ::kill(game, SIGKILL);
        waitForChild(game);
        EXPECT_STREQ(target, "/dev/null");
    }
}

#endif

} // namespace
} // namespace malvor::test
