#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

namespace malvor {

// Has assistive technologies see every Widget through an Interface made for
// it (constructed from the widget), in place of Qt's own; once per run.
template <class Widget, class Interface> void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& key, QObject* object) -> QAccessibleInterface* {
                // Qt asks for each class of the object's line in turn: answer for Widget's own.
                if (key != QLatin1String(Widget::staticMetaObject.className()))
                    return nullptr;
                auto* widget = qobject_cast<Widget*>(object);
                return widget ? new Interface(widget) : nullptr;
            });
        return true;
    }();
    (void)installed;
}

} // namespace malvor
