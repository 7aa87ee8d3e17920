/*
 * Gives Qt's accessibility layer its own interfaces for popup menus and for actions shown in a
 * menu or menu bar, installed through a factory once per run. A menu's interface lists its actions
 * as its children, in order. Each item's interface reads its role, name, state and commands from
 * the QAction at the moment it is asked, and finds the menu holding it through ownerOf on every
 * call. So an action that is moved, hidden or disabled between two queries answers as it stands
 * now. An item that opens a submenu has that menu as its one child, and the menu names that item
 * as its parent.
 */
#include "ui/MenuCheckAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace malvor {

namespace {

// The menu or menu bar an action shows in: the open menu, else the first
// menu or menu bar that holds it.
QWidget* ownerOf(QAction* action) {
    // With no action there is no owner, so isValid and state report the item gone.
    if (!action)
        return nullptr;
    QWidget* first = nullptr;
    for (QObject* object : action->associatedObjects()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!qobject_cast<QMenu*>(widget) && !qobject_cast<QMenuBar*>(widget))
            continue;
        // An action can sit in several menus. The one open now wins, so rect and focus follow what
        // the player sees; a menu bar can only come back as the first one found.
        if (qobject_cast<QMenu*>(widget) && widget->isVisible())
            return widget;
        if (!first)
            first = widget;
    }
    // nullptr when the action sits in no menu or menu bar, for instance only on a tool button.
    return first;
}

// Used by state() to mark the highlighted item as focused; any other kind of owner has no active
// action.
QAction* activeActionOf(QWidget* owner) {
    if (auto* menu = qobject_cast<QMenu*>(owner))
        return menu->activeAction();
    if (auto* bar = qobject_cast<QMenuBar*>(owner))
        return bar->activeAction();
    return nullptr;
}

// Screen coordinates, as an accessible rect must be: an item at (4, 20) in a menu whose top left
// is at (300, 100) on screen gives (304, 120). An action the owner does not lay out, or a null
// owner, gives an empty rect.
QRect actionRectOf(QWidget* owner, QAction* action) {
    QRect r;
    if (auto* menu = qobject_cast<QMenu*>(owner))
        r = menu->actionGeometry(action);
    else if (auto* bar = qobject_cast<QMenuBar*>(owner))
        r = bar->actionGeometry(action);
    return r.isValid() ? QRect(owner->mapToGlobal(r.topLeft()), r.size()) : QRect();
}

// One item of a menu or the menu bar, read from its action when asked: a
// check box when the action is checkable, a separator, or a menu item.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The action is held through QPointer, so once it is deleted every query sees null and answers
    // empty or invalid.
    explicit MenuItemAccessible(QAction* action) : action_(action) {}

    // False once the action is gone or has left every menu and menu bar.
    bool isValid() const override { return action_ && ownerOf(action_); }
    QObject* object() const override { return action_; }
    QWindow* window() const override {
        QWidget* owner = ownerOf(action_);
        return owner ? owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(ownerOf(action_));
    }
    // The submenu is the only child, at index 0; its interface comes through the factory below.
    QAccessibleInterface* child(int index) const override {
        return index == 0 && submenu() ? QAccessible::queryAccessibleInterface(submenu()) : nullptr;
    }
    int childCount() const override { return submenu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && submenu() && child->object() == submenu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!action_)
            return QString();
        switch (t) {
        case QAccessible::Name: {
            // The caption without its mnemonic marker; "&&" stands for "&".
            QString name = action_->text();
            // Each '&' is dropped and the loop then steps past the character that slid into its
            // place. So "Gravar &Como" becomes "Gravar Como", and "A && B" becomes "A & B".
            for (int i = 0; i < name.size(); ++i)
                if (name.at(i) == u'&')
                    name.remove(i, 1);
            return name;
        }
        case QAccessible::Accelerator:
            // The action's first shortcut in the platform's own spelling; empty when it has none.
            return action_->shortcut().toString(QKeySequence::NativeText);
        default:
            return QString();
        }
    }
    // The name always comes from the action, so a screen reader cannot rename an item.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        return action_ ? actionRectOf(ownerOf(action_), action_) : QRect();
    }
    QAccessible::Role role() const override {
        if (!action_ || action_->isSeparator())
            return QAccessible::Separator;
        // A checkable item that opens a submenu stays a menu item, so that showMenu is the command
        // it offers.
        return action_->isCheckable() && !submenu() ? QAccessible::CheckBox : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        QWidget* owner = ownerOf(action_);
        if (!action_ || !owner) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        if (action_->isCheckable()) {
            s.checkable = true;
            s.checked = action_->isChecked();
        }
        if (submenu())
            s.hasPopup = true;
        // Separators are reported disabled as well as given their role, so nothing offers to
        // activate them.
        if (action_->isSeparator() || !action_->isEnabled())
            s.disabled = true;
        // Focus goes only to an item the player can see that is its owner's highlighted action.
        if (!owner->isVisible() || !action_->isVisible())
            s.invisible = true;
        else if (activeActionOf(owner) == action_)
            s.focused = true;
        return s;
    }

    // Only the action interface is offered; every other interface type gets nullptr.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // The list decides what doAction accepts. A submenu opener offers only showMenu, a checkable
    // item offers toggle then press, and a plain item offers press.
    QStringList actionNames() const override {
        if (!action_ || !action_->isEnabled() || action_->isSeparator())
            return {};
        if (submenu())
            return {showMenuAction()};
        if (action_->isCheckable())
            return {toggleAction(), pressAction()};
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        // A name not offered now, such as press on a disabled item, does nothing.
        if (!actionNames().contains(name))
            return;
        if (name != showMenuAction()) {
            // Toggle and press both trigger the action; for a checkable action, trigger flips its
            // check as a click would.
            action_->trigger();
            return;
        }
        QWidget* owner = ownerOf(action_);
        // showMenu opens or closes. An open submenu is hidden; a closed one is asked for by making
        // its opener the owner's active action.
        if (submenu()->isVisible())
            submenu()->hide();
        else if (auto* bar = qobject_cast<QMenuBar*>(owner))
            bar->setActiveAction(action_);
        else if (auto* menu = qobject_cast<QMenu*>(owner))
            menu->setActiveAction(action_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* submenu() const { return action_ ? action_->menu() : nullptr; }

    QPointer<QAction> action_;
};

// A popup menu: its actions are its children.
class MenuAccessible : public QAccessibleWidget {
public:
    // The popup role is set here; every answer not overridden below comes from QAccessibleWidget.
    explicit MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    // Every action counts, separators and hidden ones included, so indexes match
    // menu()->actions().
    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = menu()->actions();
        return index >= 0 && index < actions.size()
                   ? QAccessible::queryAccessibleInterface(actions.at(index))
                   : nullptr;
    }
    // -1 for a child that is not an action, or an action not in this menu.
    int indexOfChild(const QAccessibleInterface* child) const override {
        auto* action = child ? qobject_cast<QAction*>(child->object()) : nullptr;
        return action ? int(menu()->actions().indexOf(action)) : -1;
    }
    // x and y are global, while actionAt wants the menu's own coordinates.
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }
    // The highlighted item, or nullptr while nothing is highlighted.
    QAccessibleInterface* focusChild() const override {
        QAction* action = menu()->activeAction();
        return action ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }
    // Below the item that opens it, as the menu bar or the outer menu shows it.
    QAccessibleInterface* parent() const override {
        QAction* opener = menu()->menuAction();
        for (QObject* object : opener->associatedObjects()) {
            auto* widget = qobject_cast<QWidget*>(object);
            // The menu itself is skipped. Only another menu or a menu bar showing the opener makes
            // it an item to hang below; a menu opened from nowhere else, such as a context popup,
            // falls back to the widget parent.
            if (widget != menu() &&
                (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)))
                return QAccessible::queryAccessibleInterface(opener);
        }
        return QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // The title is stripped of mnemonic markers the same way item names are.
            QString name = menu()->title();
            for (int i = 0; i < name.size(); ++i)
                if (name.at(i) == u'&')
                    name.remove(i, 1);
            return name;
        }
        return QAccessibleWidget::text(t);
    }

private:
    QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

} // namespace

void installMenuCheckAccessible() {
    // The static's initialiser runs only on the first call, so later calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& key, QObject* object) -> QAccessibleInterface* {
                // Qt asks for each class of the object's line in turn: answer for its own.
                if (key == QLatin1String("QMenu"))
                    if (auto* menu = qobject_cast<QMenu*>(object))
                        return new MenuAccessible(menu);
                // An action in no menu or menu bar gets no interface from this factory.
                if (key == QLatin1String("QAction"))
                    if (auto* action = qobject_cast<QAction*>(object); action && ownerOf(action))
                        return new MenuItemAccessible(action);
                // Any other key or object: nullptr leaves the answer to other factories or to Qt's
                // own classes.
                return nullptr;
            });
        return true;
    }();
    (void)installed;
}

} // namespace malvor
