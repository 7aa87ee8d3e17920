#pragma once

class QWidget;

namespace malvor {

// Centres window over owner, or on owner's screen (the primary screen when
// there is no owner) when owner is null or hidden; keeps it on that screen.
void centreOver(QWidget* window, QWidget* owner);
void centreOnScreen(QWidget* window, QWidget* owner);

} // namespace malvor
