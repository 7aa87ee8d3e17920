#pragma once

// What Qt tells assistive technologies, heard as a screen reader hears it:
// each event's kind with the role and name of what it is about, read at the
// moment it is sent. Qt sends nothing while no assistive technology listens,
// so a recorder switches the platform's accessibility on for its lifetime.
// Link Qt6::GuiPrivate.

#include <QAccessible>
#include <QGuiApplication>
#include <QString>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

namespace malvor::test {

class AccessibleEvents {
public:
    struct Heard {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        // What the event was about: the object, and its child's index (-1: itself).
        QObject* object = nullptr;
        int child = -1;
    };

    AccessibleEvents() {
        current() = this;
        if (QPlatformAccessibility* platform = accessibility())
            platform->setActive(true);
        QAccessible::installUpdateHandler(&AccessibleEvents::record);
    }
    ~AccessibleEvents() {
        QAccessible::installUpdateHandler(nullptr);
        if (QPlatformAccessibility* platform = accessibility())
            platform->setActive(false);
        current() = nullptr;
    }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // False where the platform has no accessibility to switch on.
    static bool available() { return accessibility() != nullptr; }

    // The names of what events of this kind were about, in order, optionally
    // only those of one role.
    QStringList names(QAccessible::Event type, QAccessible::Role role = QAccessible::NoRole) const {
        QStringList found;
        for (const Heard& h : heard)
            if (h.type == type && (role == QAccessible::NoRole || h.role == role))
                found << h.name;
        return found;
    }

    std::vector<Heard> heard;

private:
    static QPlatformAccessibility* accessibility() {
        QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
        return integration ? integration->accessibility() : nullptr;
    }
    static AccessibleEvents*& current() {
        static AccessibleEvents* recorder = nullptr;
        return recorder;
    }
    static void record(QAccessibleEvent* event) {
        AccessibleEvents* self = current();
        QAccessibleInterface* about = event->accessibleInterface();
        if (!self || !about)
            return;
        self->heard.push_back({event->type(), about->role(), about->text(QAccessible::Name),
                               event->object(), event->child()});
    }
};

} // namespace malvor::test
