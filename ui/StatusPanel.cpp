/*
 * A status-bar label that assistive technologies see as a notification named by its text. say()
 * speaks at once, while announce() queues at most one announcement per turn of the event loop.
 */
#include "ui/StatusPanel.h"

#include "ui/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace malvor {

namespace {

// The name is the label's text, read when asked, so the notification carries whatever the panel
// shows at that moment.
class StatusPanelAccessible : public QAccessibleWidget {
public:
    explicit StatusPanelAccessible(StatusPanel* panel)
        : QAccessibleWidget(panel, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<StatusPanel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

} // namespace

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    installAccessibleFactory<StatusPanel, StatusPanelAccessible>();
}

void StatusPanel::announce() {
    // While a queued announcement waits, further calls add nothing, and the queued call speaks the
    // text the panel holds when it runs.
    if (!QAccessible::isActive() || announcing_)
        return;
    announcing_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            announcing_ = false;
            tell();
        },
        Qt::QueuedConnection);
}

void StatusPanel::say(const QString& text) {
    setText(text);
    if (QAccessible::isActive())
        tell();
}

void StatusPanel::tell() {
    // Screen readers speak a notification when it shows; the text is its news.
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

} // namespace malvor
