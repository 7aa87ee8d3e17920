/*
 * Drives widgets through Qt's accessibility interfaces rather than synthetic mouse events.
 * findAccessible searches depth-first from the root widget's interface for the first node with the
 * given name and, unless the role is NoRole, the given role. activateAccessible and
 * setAccessibleValue both start from that search and return false for a missing or disabled
 * control or one without the interface they need. accessibleTree flattens the same tree into
 * indented lines of role number and name.
 */
#include "tests/support/AccessibleDriver.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace malvor::test {

namespace {

QAccessibleInterface* search(QAccessibleInterface* node, const QString& name,
                             QAccessible::Role role) {
    // A widget or child with no accessible interface ends this branch of the search.
    if (!node)
        return nullptr;
    // A node is checked before its children, so an ancestor with the same name wins over anything
    // below it.
    if (node->text(QAccessible::Name) == name &&
        (role == QAccessible::NoRole || node->role() == role))
        return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* found = search(node->child(i), name, role))
            return found;
    return nullptr;
}

void walk(QAccessibleInterface* node, int depth, QStringList& lines) {
    if (!node)
        return;
    // Two spaces per level: a node at depth 2 gives four spaces, its role's number, a colon and
    // its name.
    lines << QString(depth * 2, QLatin1Char(' ')) + QString::number(int(node->role())) +
                 QStringLiteral(": ") + node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), depth + 1, lines);
}

} // namespace

QAccessibleInterface* findAccessible(QWidget* root, const QString& name, QAccessible::Role role) {
    return search(QAccessible::queryAccessibleInterface(root), name, role);
}

bool activateAccessible(QWidget* root, const QString& name, QAccessible::Role role) {
    QAccessibleInterface* control = findAccessible(root, name, role);
    // A disabled control is reported as not activated, and nothing is done to it.
    if (!control || control->state().disabled)
        return false;
    QAccessibleActionInterface* actions = control->actionInterface();
    if (!actions)
        return false;
    const QStringList offered = actions->actionNames();
    // A check box toggles; buttons, radio buttons and menu items press.
    for (const QString& action :
         {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction(),
          QAccessibleActionInterface::showMenuAction()}) {
        if (offered.contains(action)) {
            // Taken before the action, so a button deleted by its own click reads as null instead
            // of dangling.
            QPointer<QAbstractButton> button = qobject_cast<QAbstractButton*>(control->object());
            actions->doAction(action);
            // Qt presses a button as an animated click, released a moment later; the click
            // and what it runs are over once the button is up again.
            if (action == QAccessibleActionInterface::pressAction() && button)
                return waitForAnimatedClick(button);
            return true;
        }
    }
    // None of the three actions is offered, so the control is left untouched.
    return false;
}

bool waitForAnimatedClick(QAbstractButton* button) {
    const QPointer<QAbstractButton> watched(button);
    // True once the button is up again or has been destroyed; false if it is still down after
    // thirty seconds.
    return QTest::qWaitFor([&watched] { return !watched || !watched->isDown(); }, 30000);
}

bool setAccessibleValue(QWidget* root, const QString& name, double value, QAccessible::Role role) {
    QAccessibleInterface* control = findAccessible(root, name, role);
    if (!control || control->state().disabled)
        return false;
    QAccessibleValueInterface* values = control->valueInterface();
    if (!values)
        return false;
    // Success here means only that the value was handed to the control's value interface.
    values->setCurrentValue(value);
    return true;
}

QStringList accessibleTree(QWidget* root) {
    QStringList lines;
    walk(QAccessible::queryAccessibleInterface(root), 0, lines);
    return lines;
}

} // namespace malvor::test
