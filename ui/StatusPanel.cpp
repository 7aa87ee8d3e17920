#include "ui/StatusPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace malvor {

namespace {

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

QAccessibleInterface* statusPanelFactory(const QString& key, QObject* object) {
    if (key != QLatin1String(StatusPanel::staticMetaObject.className()))
        return nullptr;
    if (auto* panel = qobject_cast<StatusPanel*>(object))
        return new StatusPanelAccessible(panel);
    return nullptr;
}

} // namespace

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(statusPanelFactory);
        return true;
    }();
    (void)installed;
}

void StatusPanel::announce() {
    if (!QAccessible::isActive())
        return;
    // Screen readers speak a notification when it shows; the text is its news.
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

} // namespace malvor
