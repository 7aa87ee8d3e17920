#pragma once

#include <QLabel>

namespace malvor {

// A panel of the status bar. What it shows is news the player waits for (a
// hint, "Resolvido", an error), so assistive technologies see it as a
// notification, and announce() has a screen reader speak the text wherever
// the focus is: the text the panel holds when the program next waits for
// the player, so that a long command that runs through many texts (a print
// job generating its puzzles) gives its last one, not a flood.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    void announce();
    // Shows the text and has it spoken now.
    void say(const QString& text);

private:
    void tell();

    bool announcing_ = false;
};

} // namespace malvor
