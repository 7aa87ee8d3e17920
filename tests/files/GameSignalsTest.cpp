// The game program as the desktop starts it: its jobs leave no temporary file
// behind when a signal ends it, so the handlers must be in place from its start.
#include "tests/support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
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

TEST(GameProgram, CatchesTheSignalsThatEndItAndIgnoresTheFileSizeLimit) {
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
        if ((caught & ending) == ending && (ignored & bit(SIGXFSZ)))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(game, SIGTERM);
    const ChildEnd end = waitForChild(game);
    EXPECT_EQ(caught & ending, ending) << std::hex << caught;
    EXPECT_TRUE(ignored & bit(SIGXFSZ)) << std::hex << ignored;
    // Ended as the signal would have ended it, as a shell and a session manager expect.
    EXPECT_EQ(end.signal, SIGTERM) << "exit status " << end.status;
}

#endif

} // namespace
} // namespace malvor::test
