#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QMenuBar;

namespace malvor {

// Keeps the keyboard where the player had it in a window. Qt leaves the focus
// on the menu bar when a menu is closed with Escape, and gives it back to the
// menu bar when a window opened from there closes: arrows and digits then do
// nothing and nothing shows where they went. Whenever the menu bar holds the
// focus without the player having asked for it (Alt alone does) and no menu
// is open, the focus goes back to the widget that had it last, or to the
// fallback.
class FocusKeeper : public QObject {
    Q_OBJECT
public:
    FocusKeeper(QWidget& window, QMenuBar& menuBar, QWidget& fallback);

    // The widget the keyboard goes back to.
    QWidget* target() const;

signals:
    // The focus was handed back, after a menu or a window had it.
    void focusReturned(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);
    void giveBack();

    QWidget& window_;
    QMenuBar& menuBar_;
    QWidget& fallback_;
    QPointer<QWidget> last_;
};

} // namespace malvor
