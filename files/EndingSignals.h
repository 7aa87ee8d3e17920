#pragma once

#include <QByteArray>
#include <functional>

namespace malvor {

// The signals that end a program, and the files it must not leave behind.
//
// Once installed, SIGINT, SIGTERM and SIGHUP first remove every temporary file
// remembered here, then end the program as the signal would have (a shell
// sees 130, 143 and 129). SIGXFSZ is caught by a handler that does nothing:
// a write past the file size limit then fails with "File too large" like any
// other failed write, and is reported, instead of killing the program with a
// half-written file left; a program started from here gets the usual
// handling back, as exec gives every caught signal.
// Everything here may run while a signal handler runs in another thread.
void installEndingSignalHandlers();

// From now on the first ending signal does not end the program at once: the
// event loop of this thread calls `ending` with it, which keeps what must be
// kept, and the program then ends as the signal would have, its temporary
// files removed. A second signal ends it at once, wherever it is, and so
// does the first when the event loop has not ended it within a few seconds
// (SIGALRM is taken for that).
void endThroughEventLoop(std::function<void(int)> ending);

// Remembers a file being written (its name as the system's bytes, as it was
// opened from the current folder), so that an ending signal removes it. False
// when the name is too long or too many are remembered already.
bool rememberTemporary(const QByteArray& name);
// Forgets it again; a name not remembered is ignored.
void forgetTemporary(const QByteArray& name);

// While one lives, an ending signal waits: files that are put in place
// together are all put in place, and the program ends when the last of these
// goes. Nests.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
};

} // namespace malvor
