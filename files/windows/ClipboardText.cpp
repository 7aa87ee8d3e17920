/*
 * Reads the clipboard's text with one bounded wait. In a build with XCB under the xcb platform, a
 * worker thread opens its own X connection and a hidden input-only window. It asks the CLIPBOARD
 * owner to convert the selection to UTF-8, then to STRING, into a property on that window, and
 * polls for the owner's answer until the shared deadline. Meanwhile the calling thread runs a
 * local event loop without user input, which the worker ends with a queued call. When no
 * connection could be set up, or on other platforms, Qt's own clipboard is read instead.
 */
#include "files/windows/ClipboardText.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <optional>
#include <thread>

#ifdef MALVOR_WITH_XCB
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <xcb/xcb.h>
#endif

namespace malvor {

namespace {

#ifdef MALVOR_WITH_XCB

using Clock = std::chrono::steady_clock;

// XCB replies and events are malloc'd and the caller frees them with free, so each is held in a
// unique_ptr with std::free as its deleter.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The X11 clipboard asked on a connection of our own, so that the wait is
// ours to bound; Qt's own asks wait five seconds for each of its questions.
class X11Clipboard {
public:
    X11Clipboard() {
        int screenNumber = 0;
        // With a null display name, xcb_connect uses the DISPLAY environment variable and sets
        // screenNumber to that display's screen.
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_))
            return;
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        // Walks to that screen; when there are fewer screens, rem ends at 0 and ok_ stays false.
        for (int i = 0; i < screenNumber && screen.rem > 0; ++i)
            xcb_screen_next(&screen);
        if (screen.rem == 0)
            return;
        window_ = xcb_generate_id(connection_);
        // The selection owner needs a window to write its answer on; a 1x1 input-only window on
        // the root is enough.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen.data->root, 0, 0, 1, 1,
                          0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        clipboard_ = atom("CLIPBOARD");
        utf8_ = atom("UTF8_STRING");
        incr_ = atom("INCR");
        property_ = atom("MALVOR_COLAR");
        // A failed intern gives XCB_ATOM_NONE, which is zero, so any failed name leaves ok_ false.
        ok_ = clipboard_ && utf8_ && incr_ && property_;
    }
    ~X11Clipboard() { xcb_disconnect(connection_); }
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    bool ok() const { return ok_; }

    ClipboardText read(Clock::time_point deadline, qsizetype longest) {
        // UTF-8 first; a holder that has only Latin-1 text gives it as STRING.
        for (const xcb_atom_t type : {utf8_, xcb_atom_t(XCB_ATOM_STRING)}) {
            xcb_convert_selection(connection_, window_, clipboard_, type, property_,
                                  XCB_CURRENT_TIME);
            xcb_flush(connection_);
            bool refused = false;
            std::optional<ClipboardText> got = answer(deadline, longest, type, refused);
            if (got)
                return *got;
            // A silent holder ends the read at once: STRING is not asked, because its wait would
            // come from the same deadline.
            if (!refused)
                return {ClipboardText::Outcome::NoAnswer, {}};
        }
        // Both types refused: an empty Text outcome, meaning the clipboard holds nothing as text.
        return {};
    }

private:
    xcb_atom_t atom(const char* name) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(
                connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
                nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The holder's answer; nothing, with refused set, when it has no text
    // of that type, and nothing when the time is up.
    std::optional<ClipboardText> answer(Clock::time_point deadline, qsizetype longest,
                                        xcb_atom_t type, bool& refused) {
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const Reply<xcb_generic_event_t> owned(event, &std::free);
                // The top bit only marks an event sent by another client, which is how the owner's
                // SelectionNotify arrives, so it is masked off before the type is compared.
                if ((event->response_type & ~0x80) != XCB_SELECTION_NOTIFY)
                    continue;
                const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
                // A property of None is the owner refusing to convert to that type.
                if (notify->property == XCB_ATOM_NONE) {
                    refused = true;
                    return std::nullopt;
                }
                return property(longest, type);
            }
            if (xcb_connection_has_error(connection_))
                return std::nullopt;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            // Sleeps on the connection's socket for at most the time left (1500 ms left gives a
            // 1500 ms poll), then loops to drain whatever arrived.
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&fd, 1, int(left.count()));
        }
    }

    ClipboardText property(qsizetype longest, xcb_atom_t type) {
        // Deletes the property once read. The length is in 32-bit units: with longest 100, 26
        // units fetch 104 bytes, so a longer text shows as a larger size or as bytes_after.
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 1, window_, property_,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                    uint32_t(longest / 4 + 1)),
                                   nullptr),
            &std::free);
        if (!reply)
            return {};
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const int size = xcb_get_property_value_length(reply.get());
        // Sent in pieces (INCR) only when it is large.
        if (reply->type == incr_ || reply->bytes_after > 0 || size > longest)
            return {ClipboardText::Outcome::TooLong, {}};
        if (type == XCB_ATOM_STRING)
            return {ClipboardText::Outcome::Text, QString::fromLatin1(bytes, size)};
        return {ClipboardText::Outcome::Text, QString::fromUtf8(bytes, size)};
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = 0, utf8_ = 0, incr_ = 0, property_ = 0;
    bool ok_ = false;
};

#endif

} // namespace

ClipboardText readClipboardText(std::chrono::milliseconds limit, qsizetype longest) {
#ifdef MALVOR_WITH_XCB
    // Only the xcb platform has an X server to ask.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        std::optional<ClipboardText> read;
        bool done = false;
        QEventLoop waiting;
        QPointer<QEventLoop> wake(&waiting);
        const auto deadline = Clock::now() + limit;
        // Asked from a thread of its own while this one goes on with its
        // events; the thread ends by the deadline whatever the holder does.
        std::thread asking([&] {
            X11Clipboard clipboard;
            if (clipboard.ok())
                read = clipboard.read(deadline, longest);
            // Queued, so the lambda runs on this thread inside the loop; it sets done and ends the
            // wait.
            QMetaObject::invokeMethod(
                wake.data(),
                [&] {
                    done = true;
                    waiting.quit();
                },
                Qt::QueuedConnection);
        });
        if (!done)
            waiting.exec(QEventLoop::ExcludeUserInputEvents);
        // The loop has ended only after the worker's last call, so the join returns without
        // blocking the window for long.
        asking.join();
        // read is empty only when the worker's connection or atoms failed.
        if (read)
            return *read;
        // No connection of our own: Qt's clipboard, with its own waits.
    }
#else
    Q_UNUSED(limit);
#endif
    const QString text = QGuiApplication::clipboard()->text();
    // The Qt clipboard has no bounded wait, so its text is measured only after it arrives.
    if (text.size() > longest)
        return {ClipboardText::Outcome::TooLong, {}};
    return {ClipboardText::Outcome::Text, text};
}

} // namespace malvor
