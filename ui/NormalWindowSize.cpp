/*
 * Tracks a window's outer size in its normal state, so it can be stored even while the window is
 * maximised or full screen. An event filter on the window calls look() on show, move, state change
 * and resize. look() records the frame margins while the window is normal. The first time a window
 * started maximised is resized while normal, look() shrinks it so the stored outer size includes
 * the frame.
 */
#include "ui/NormalWindowSize.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace malvor {

NormalWindowSize::NormalWindowSize(QWidget& window, const QSize& storedOuter)
    : QObject(&window), window_(window), stored_(storedOuter), startedLarge_(large()) {
    window_.installEventFilter(this);
}

bool NormalWindowSize::large() const {
    return window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

QSize NormalWindowSize::outerSize() const {
    if (!large())
        return window_.frameGeometry().size();
    if (!seenNormal_)
        return stored_;
    // The normal inside size plus the last non-empty frame seen; frame_ stays zero if no frame was
    // ever reported.
    return window_.normalGeometry().size() +
           QSize(frame_.left() + frame_.right(), frame_.top() + frame_.bottom());
}

bool NormalWindowSize::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::Resize:
            look(true);
            break;
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::WindowStateChange:
            look(false);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void NormalWindowSize::look(bool resized) {
    if (!window_.isVisible() || large() || window_.isMinimized() || !window_.windowHandle())
        return;
    const QMargins frame = window_.windowHandle()->frameMargins();
    if (!frame.isNull())
        frame_ = frame;
    // Back from a start maximised, the window first takes the stored size
    // as its inside; the stored size is the outer one.
    if (startedLarge_ && !seenNormal_ && !resized)
        return;
    // std::exchange marks the normal state as seen and returns the old flag. Only a window that
    // started large, on its first normal resize, goes further.
    if (std::exchange(seenNormal_, true) || !startedLarge_)
        return;
    // A stored 500 x 600 with frames of 8 + 8 across and 30 + 8 down gives an inside of 484 x 562,
    // never below the minimum size.
    if (window_.size() == stored_ && !frame.isNull()) {
        const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        window_.resize((stored_ - frameSize).expandedTo(window_.minimumSize()));
    }
}

} // namespace malvor
