#pragma once

#ifdef __unix__
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace malvor {

// Which of descriptors 0, 1 and 2 were closed when the program started.
inline bool (&standardStreamsClosedAtStart())[3] {
    static bool closed[3] = {};
    return closed;
}

// Started with standard input, output or error closed, a program would hand
// the first files it opens those numbers, and a later message or "-" output
// would go into them (a workbook, the display's connection). Each one that
// is closed is opened on /dev/null instead, lowest first, so each open takes
// its own number. Plain system calls: the first thing a main does.
inline void openClosedStandardStreams() {
#ifdef __unix__
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        standardStreamsClosedAtStart()[fd] = true;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) { // only when a lower one was taken meanwhile
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
#endif
}

// Whether the descriptor (0, 1 or 2) was closed at start: what a program
// writes there reaches no one, and a write to it is failed as a closed one.
inline bool closedAtStart(int fd) {
    return fd >= 0 && fd <= 2 && standardStreamsClosedAtStart()[fd];
}

} // namespace malvor
