/*
 * Makes a label act as a link for the mouse, the keyboard and assistive tools, and every path ends
 * in open(). open() passes the stored address to the desktop through the dialog seam and then
 * emits opened. A mouse press only arms pressed_, and the release decides whether to open; the
 * keys act at once. The accessibility factory is installed on the first construction, and it wraps
 * each LinkLabel in an interface of role Link whose press action also calls open().
 */
#include "help/windows/LinkLabel.h"

#include "ui/DialogSeam.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace malvor {

namespace {

// Shows the label to assistive tools as a link: its name is the shown text and its value is the
// address.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return link()->text();
        if (t == QAccessible::Value)
            return link()->url().toString();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    // Followed as a click follows it.
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            link()->open();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The static_cast holds because the factory below builds this interface only for a LinkLabel.
    LinkLabel* link() const { return static_cast<LinkLabel*>(widget()); }
};

} // namespace

LinkLabel::LinkLabel(const QString& address, QWidget* parent)
    : QLabel(address, parent), url_(address) {
    // A function-local static is initialised once, so only the first label installs the factory
    // and later labels reuse it.
    static const bool accessible = [] {
        QAccessible::installFactory(
            [](const QString& key, QObject* object) -> QAccessibleInterface* {
                // Qt asks the factory with each object's class name; returning null leaves any
                // other class to the other factories.
                if (key != QLatin1String(LinkLabel::staticMetaObject.className()))
                    return nullptr;
                auto* link = qobject_cast<LinkLabel*>(object);
                return link ? new LinkLabelAccessible(link) : nullptr;
            });
        return true;
    }();
    (void)accessible;
    // Plain text, so an address is never taken as markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // TabFocus: the label is reached by Tab but does not take the focus when clicked.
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
    // A press of any other button disarms the label, so a right press followed by a left release
    // opens nothing.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Like a button: the release must happen over the label.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared on every release, so each click needs a fresh press.
    pressed_ = false;
    event->accept();
    if (click)
        open();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    // Return, Enter and Space open the link, as they press a button; every other key goes to
    // QLabel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        event->accept();
        open();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::open() {
    // The address is handed on first, and opened is emitted after that with the same address.
    dialogs().openUrl(url_);
    emit opened(url_);
}

} // namespace malvor
