#include "files/EndingSignals.h"

#ifdef Q_OS_UNIX

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace malvor {

namespace {

// A batch writes at most 101 files at once; a few more for parked boards.
constexpr int Places = 128;

enum PlaceState : int { Free, Filling, Taken };

// Fixed places, filled before they are marked taken: the handler reads only
// what is complete, and never allocates.
struct Place {
    std::atomic<int> state{Free};
    char name[PATH_MAX];
};

Place places[Places];

// Sections holding the signals back, or Ending once a handler ends the program.
constexpr int Ending = -1;
std::atomic<int> holders{0};
std::atomic<int> pendingSignal{0};

static_assert(std::atomic<int>::is_always_lock_free);

const int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Where the first ending signal is passed on to the event loop; -1: nowhere.
std::atomic<int> endingPipe{-1};
std::atomic<bool> endingPassedOn{false};
std::atomic<int> passedOnSignal{0};
// How long the event loop has to end the program before it ends at once.
constexpr unsigned EndingGraceSeconds = 3;

// Another thread has begun to end the program: nothing may change now.
[[noreturn]] void waitForTheEnd() {
    for (;;)
        ::pause();
}

extern "C" void onEndingSignal(int signal) {
    const int savedErrno = errno;
    if (const int pipe = endingPipe.load(); pipe >= 0 && !endingPassedOn.exchange(true)) {
        const auto byte = static_cast<unsigned char>(signal);
        if (::write(pipe, &byte, 1) == 1) {
            // A thread that never comes back to its event loop must not keep
            // the program from ending.
            passedOnSignal.store(signal);
            ::alarm(EndingGraceSeconds);
            errno = savedErrno;
            return;
        }
    }
    // Noted first, so a section that ends meanwhile still sees it.
    pendingSignal.store(signal);
    int state = holders.load();
    while (state == 0 && !holders.compare_exchange_weak(state, Ending)) {
    }
    if (state != 0) { // held back, or already ending elsewhere
        errno = savedErrno;
        return;
    }
    for (Place& place : places)
        if (place.state.load(std::memory_order_acquire) == Taken)
            ::unlink(place.name);
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    ::sigaction(signal, &usual, nullptr);
    // Blocked while this handler runs; delivered, with its usual effect, as it returns.
    ::raise(signal);
    errno = savedErrno;
}

extern "C" void onFileTooLarge(int) {}

extern "C" void onEndingTimeout(int) {
    if (const int signal = passedOnSignal.load())
        onEndingSignal(signal);
}

} // namespace

void installEndingSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : EndingSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : EndingSignals)
        ::sigaction(signal, &action, nullptr);
    // Caught, not ignored: an ignored signal stays ignored in the programs we start.
    struct sigaction tooLarge {};
    tooLarge.sa_handler = onFileTooLarge;
    sigemptyset(&tooLarge.sa_mask);
    ::sigaction(SIGXFSZ, &tooLarge, nullptr);
}

void endThroughEventLoop(std::function<void(int)> ending) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals end the program at once, as before
    struct sigaction timeout {};
    timeout.sa_handler = onEndingTimeout;
    sigemptyset(&timeout.sa_mask);
    ::sigaction(SIGALRM, &timeout, nullptr);
    // Lives as long as the program.
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier, ending = std::move(ending), fd = ends[0]] {
                         unsigned char byte = 0;
                         if (::read(fd, &byte, 1) != 1)
                             return;
                         notifier->setEnabled(false);
                         ending(byte);
                         // Ends here, as the signal would have, temporaries removed.
                         endingPipe.store(-1);
                         onEndingSignal(byte);
                     });
    endingPipe.store(ends[1]);
}

bool rememberTemporary(const QByteArray& name) {
    if (name.size() >= PATH_MAX || name.contains('\0'))
        return false;
    if (holders.load() == Ending)
        waitForTheEnd();
    for (Place& place : places) {
        int expected = Free;
        if (!place.state.compare_exchange_strong(expected, Filling))
            continue;
        std::memcpy(place.name, name.constData(), size_t(name.size()));
        place.name[name.size()] = '\0';
        place.state.store(Taken, std::memory_order_release);
        return true;
    }
    return false;
}

void forgetTemporary(const QByteArray& name) {
    if (holders.load() == Ending)
        waitForTheEnd();
    for (Place& place : places) {
        if (place.state.load(std::memory_order_acquire) == Taken &&
            std::strcmp(place.name, name.constData()) == 0) {
            place.state.store(Free, std::memory_order_release);
            return;
        }
    }
}

EndingSignalsHeld::EndingSignalsHeld() {
    int state = holders.load();
    do {
        if (state == Ending)
            waitForTheEnd();
    } while (!holders.compare_exchange_weak(state, state + 1));
}

EndingSignalsHeld::~EndingSignalsHeld() {
    if (holders.fetch_sub(1) != 1)
        return;
    // A signal that waited ends the program now, through its handler.
    if (const int signal = pendingSignal.exchange(0))
        ::raise(signal);
}

} // namespace malvor

#else // No POSIX signals to end the program by: nothing to remove on the way out.

namespace malvor {

void installEndingSignalHandlers() {}
void endThroughEventLoop(std::function<void(int)>) {}
bool rememberTemporary(const QByteArray&) {
    return true;
}
void forgetTemporary(const QByteArray&) {}
EndingSignalsHeld::EndingSignalsHeld() = default;
EndingSignalsHeld::~EndingSignalsHeld() = default;

} // namespace malvor

#endif
