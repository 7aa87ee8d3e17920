#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QWidget;

namespace malvor::test {

// Drives a window the way an assistive technology does: controls are found
// through Qt's accessibility interface by their accessible name (a control's
// text, without its mnemonic marker), and worked through their actions.

// The first control below root, depth first, whose name is `name` and, when
// role is not NoRole, whose role is `role`; nullptr when there is none.
QAccessibleInterface* findAccessible(QWidget* root, const QString& name,
                                     QAccessible::Role role = QAccessible::NoRole);

// Presses a button, toggles a check box or selects a radio button by its
// name, as a screen reader's "activate" does. False when no such control is
// there, it is disabled, or it offers no action.
bool activateAccessible(QWidget* root, const QString& name,
                        QAccessible::Role role = QAccessible::NoRole);

// Waits until an animated click of the button (an accessible press, a
// mnemonic) has been delivered and what it ran has returned; no fixed delay,
// so a busy machine only makes it slower. False when it never came.
bool waitForAnimatedClick(QAbstractButton* button);

// Sets the value of a spin box or slider by its name (for a spin box, the
// text of the label that names it), as an assistive technology does. False
// when no such control is there, it is disabled, or it holds no value.
bool setAccessibleValue(QWidget* root, const QString& name, double value,
                        QAccessible::Role role = QAccessible::SpinBox);

// Every name below root with its role, one "role: name" a line, for messages.
QStringList accessibleTree(QWidget* root);

} // namespace malvor::test
