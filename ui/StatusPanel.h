#pragma once

#include <QLabel>

namespace malvor {

// A panel of the status bar. What it shows is news the player waits for (a
// hint, "Resolvido", an error), so assistive technologies see it as a
// notification, and announce() has a screen reader speak the text at once,
// wherever the focus is.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    void announce();
};

} // namespace malvor
