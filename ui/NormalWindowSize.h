#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>

class QWidget;

namespace malvor {

// The size a main window is kept at between runs: its outer size, frame
// included, in its normal state, also while it is maximised or full screen.
// Window systems take the frame away from a maximised window, so the frame
// last seen round the normal window is the one added. A window started
// maximised that has not yet been normal keeps the stored size, and takes
// it, frame included, when it first goes back.
class NormalWindowSize : public QObject {
public:
    // Made once the window has its stored size, and its maximised state if it starts so.
    NormalWindowSize(QWidget& window, const QSize& storedOuter);

    QSize outerSize() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool large() const;
    // resized: the window has just taken a new size.
    void look(bool resized);

    QWidget& window_;
    QSize stored_;
    QMargins frame_;
    bool startedLarge_;
    bool seenNormal_ = false;
};

} // namespace malvor
