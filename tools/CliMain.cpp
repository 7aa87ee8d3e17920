// malvor-sudoku-cli: the game's engine from the command line.
//
// generate, solve, explain and rate run here, in a program that loads no toolkit, so that a
// script calling it for every puzzle pays no start-up it does not use. Every
// other request (export, print, help) goes to the whole tool, which links Qt:
// the program beside this one, found from where this program really is and
// never through PATH or the environment.
#include "files/StandardStreams.h"
#include "tools/CliCommand.h"
#include "tools/CliTool.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/auxv.h>
#include <unistd.h>

namespace {

// This program's own file, symbolic links resolved; empty when unknown.
std::string ownFile() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0)
        return std::string(path, std::size_t(length));
    // Without /proc (a bare chroot): the name the program was started by.
    const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    if (started && ::realpath(started, path))
        return path;
    return {};
}

int runWholeTool(char** argv) {
    const std::string self = ownFile();
    const std::string whole =
        (std::filesystem::path(self).parent_path() / MALVOR_CLI_WHOLE_TOOL).lexically_normal();
    if (!self.empty())
        ::execv(whole.c_str(), argv);
    const char* reason =
        self.empty() ? "cannot find this program's own folder" : std::strerror(errno);
    std::cerr << "malvor-sudoku-cli: " << malvor::cli::escapeForMessage(whole + ": " + reason)
              << '\n';
    return malvor::cli::ExitFailed;
}

extern "C" void onFileTooLarge(int) {}

} // namespace

int main(int argc, char** argv) {
    // Output past a file size limit is an error the command reports, as the
    // whole tool does, not a silent death. Caught rather than ignored, so the
    // whole tool started below does not inherit it ignored.
    struct sigaction tooLarge {};
    tooLarge.sa_handler = onFileTooLarge;
    sigemptyset(&tooLarge.sa_mask);
    ::sigaction(SIGXFSZ, &tooLarge, nullptr);
    const auto engineCommands = malvor::cli::engineCommands();
    for (const auto& command : engineCommands) {
        if (argc > 1 && command.name == argv[1]) {
            malvor::openClosedStandardStreams();
            return malvor::cli::runTool(engineCommands, argc, argv);
        }
    }
    // The whole tool opens what is closed itself, and so knows it was.
    return runWholeTool(argv);
}
