#pragma once

// A program run as a process of its own, so a test can send it real signals
// at moments of its choosing and see how it ended.

#include <QtGlobal>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace malvor::test {

#ifdef Q_OS_UNIX

// Starts the program with the arguments, its output dropped.
inline pid_t startProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

// How a child ended: by a signal, or with an exit status.
struct ChildEnd {
    int signal = 0;
    int status = -1;
};

inline ChildEnd waitForChild(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return {};
    return WIFSIGNALED(status) ? ChildEnd{WTERMSIG(status), -1} : ChildEnd{0, WEXITSTATUS(status)};
}

#endif

} // namespace malvor::test
