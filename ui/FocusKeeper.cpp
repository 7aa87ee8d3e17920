#include "ui/FocusKeeper.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMenuBar>

namespace malvor {

FocusKeeper::FocusKeeper(QWidget& window, QMenuBar& menuBar, QWidget& fallback)
    : QObject(&window), window_(window), menuBar_(menuBar), fallback_(fallback) {
    menuBar_.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusKeeper::focusChanged);
}

QWidget* FocusKeeper::target() const {
    if (last_ && last_->isVisible() && last_->isEnabled() && last_->focusPolicy() != Qt::NoFocus)
        return last_;
    return &fallback_;
}

void FocusKeeper::focusChanged(QWidget*, QWidget* now) {
    if (now && now != &menuBar_ && now->window() == &window_)
        last_ = now;
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &menuBar_ && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MenuBarFocusReason) {
        // A menu closed, or the window is active again: once the menu bar has
        // settled (it may be opening the next menu), the keyboard goes back.
        QMetaObject::invokeMethod(this, &FocusKeeper::giveBack, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FocusKeeper::giveBack() {
    if (!menuBar_.hasFocus() || QApplication::activePopupWidget())
        return;
    QWidget* widget = target();
    widget->setFocus(Qt::OtherFocusReason);
    emit focusReturned(widget);
}

} // namespace malvor
