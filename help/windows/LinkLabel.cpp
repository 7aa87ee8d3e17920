#include "help/windows/LinkLabel.h"

#include "ui/DialogSeam.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace malvor {

LinkLabel::LinkLabel(const QString& address, QWidget* parent)
    : QLabel(address, parent), url_(address) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(address);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 0xFF));
    setPalette(p);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Like a button: the release must happen over the label.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        open();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        event->accept();
        open();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::open() {
    dialogs().openUrl(url_);
    emit opened(url_);
}

} // namespace malvor
