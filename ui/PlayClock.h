#pragma once

#include <QObject>
#include <QTimer>
#include <vector>

class QAction;
class QLabel;

namespace malvor {

class TForm1;

// The game's clock on the main window: its time in the status bar while
// "Mostrar relógio" is on, "Pausa" with the board hidden, and the clock held
// still while the window is minimised or hidden.
class PlayClock : public QObject {
    Q_OBJECT
public:
    explicit PlayClock(TForm1& form);

    // The time shown at the right of the status bar; nullptr while the option is off.
    QLabel* panel() const { return shown_ ? label_ : nullptr; }
    bool paused() const;

    // What "Dizer o tempo" says: the time, and why it stands still.
    QString spokenTime() const;

public slots:
    void setShown(bool on);
    void setPaused(bool on);
    // Has a screen reader say the time, from the status bar.
    void sayTime();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // resumedOnBoard: a key or click on the board took the game back, and the
    // player hears where the cursor is.
    void pause(bool on, bool resumedOnBoard);
    void followWindow();
    void followSession();
    void followTicking();
    void refresh();
    void tell(const QString& text);

    TForm1& form_;
    QLabel* label_ = nullptr;
    QTimer tick_;
    bool shown_ = false;
    // The board commands that wait while paused, and whether each was enabled.
    std::vector<std::pair<QAction*, bool>> waiting_;
};

} // namespace malvor
