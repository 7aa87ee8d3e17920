/*
 * Centres a window over its owner's top-level window, or in the middle of a screen's available
 * area, and then pulls the frame back inside that area. The screen is the owner's screen if it has
 * one, otherwise the window's own, otherwise the primary screen.
 */
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace malvor {

namespace {

QScreen* screenOf(QWidget* window, QWidget* owner) {
    if (owner && owner->screen())
        return owner->screen();
    if (window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

void centreAt(QWidget* window, QPoint centre, QScreen* screen) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(centre);
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The max is applied last, so a frame wider or taller than the area is pinned to the
        // area's left or top edge instead of being pushed off it.
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width())));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height())));
    }
    window->move(frame.topLeft());
}

} // namespace

void centreOver(QWidget* window, QWidget* owner) {
    if (!owner || !owner->isVisible()) {
        centreOnScreen(window, owner);
        return;
    }
    QWidget* top = owner->window();
    centreAt(window, top->frameGeometry().center(), screenOf(window, top));
}

void centreOnScreen(QWidget* window, QWidget* owner) {
    QScreen* screen = screenOf(window, owner ? owner->window() : nullptr);
    if (!screen)
        return;
    centreAt(window, screen->availableGeometry().center(), screen);
}

} // namespace malvor
