#include "ui/PlayClock.h"

#include "ui/BoardAccessible.h"
#include "ui/BoardView.h"
#include "ui/GameSession.h"
#include "ui/StatusPanel.h"
#include "ui/SuMain.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>

namespace malvor {

namespace {
// Often enough that a second never shows late by more than a blink.
constexpr int TickMs = 250;
} // namespace

PlayClock::PlayClock(TForm1& form) : QObject(&form), form_(form) {
    label_ = new QLabel(form_.StatusBarData);
    label_->setObjectName(QStringLiteral("Relogio"));
    label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label_->setAlignment(Qt::AlignCenter);
    label_->hide();
    // Found by its name where the window's timers are looked at.
    tick_.setParent(this);
    tick_.setObjectName(QStringLiteral("RelogioTique"));
    tick_.setInterval(TickMs);
    connect(&tick_, &QTimer::timeout, this, &PlayClock::refresh);

    GameSession& session = form_.gameSession();
    connect(&session, &GameSession::changed, this, &PlayClock::followSession);
    connect(form_.Pausa1, &QAction::triggered, this, &PlayClock::setPaused);
    connect(form_.StringGridData(), &BoardView::resumeRequested, this,
            [this] { pause(false, true); });
    connect(form_.DizerTempo1, &QAction::triggered, this, &PlayClock::sayTime);
    for (QAction* action : {form_.Anular1, form_.Repetir1, form_.Refazer1, form_.Solve2,
                            form_.Sugestao1, form_.VerificarSoluo1})
        waiting_.push_back({action, action->isEnabled()});
    // Counted only while the player can see the board.
    form_.installEventFilter(this);
    followWindow();
}

bool PlayClock::paused() const {
    return form_.gameSession().clock().stopped(GameClock::Paused);
}

void PlayClock::setShown(bool on) {
    if (on == shown_)
        return;
    shown_ = on;
    if (on) {
        form_.StatusBarData->addPermanentWidget(label_);
        label_->show();
        refresh();
    } else {
        form_.StatusBarData->removeWidget(label_);
        label_->hide();
    }
    followTicking();
}

void PlayClock::setPaused(bool on) {
    pause(on, false);
}

void PlayClock::pause(bool on, bool resumedOnBoard) {
    GameClock& clock = form_.gameSession().clock();
    BoardView* view = form_.StringGridData();
    form_.Pausa1->setChecked(on);
    if (on == view->paused())
        return;
    clock.setStopped(GameClock::Paused, on);
    view->setPaused(on);
    for (auto& [action, enabled] : waiting_) {
        if (on) {
            enabled = action->isEnabled();
            action->setEnabled(false);
        } else {
            action->setEnabled(enabled);
        }
    }
    if (!on) {
        // Undo and redo follow the history, which may have moved meanwhile.
        form_.Anular1->setEnabled(form_.history().canUndo());
        form_.Repetir1->setEnabled(form_.history().canRedo());
        view->setFocus(Qt::OtherFocusReason);
    }
    QString news = on ? QStringLiteral("Pausa") : QStringLiteral("Jogo retomado");
    // The focus stayed on the board, so nothing else says where the keys are.
    if (resumedOnBoard)
        news += QStringLiteral(". ") +
                boardCellShownName(*view, view->currentCol(), view->currentRow());
    tell(news);
    refresh();
}

QString PlayClock::spokenTime() const {
    const GameClock& clock = form_.gameSession().clock();
    QString text =
        QStringLiteral("Tempo: ") + GameClock::format(form_.gameSession().record().seconds);
    if (clock.stopped(GameClock::Paused))
        text += QStringLiteral(", em pausa");
    else if (clock.stopped(GameClock::Finished) ||
             (!clock.running() && !clock.stopped(GameClock::Hidden)))
        text += QString::fromUtf8(", relógio parado");
    return text;
}

void PlayClock::sayTime() {
    tell(spokenTime());
}

void PlayClock::followSession() {
    // A new game is not paused.
    if (!form_.gameSession().clock().stopped(GameClock::Paused) && form_.StringGridData()->paused())
        setPaused(false);
    refresh();
}

bool PlayClock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowStateChange:
            followWindow();
            break;
        case QEvent::Hide:
            form_.gameSession().clock().setStopped(GameClock::Hidden, true);
            followTicking();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PlayClock::followWindow() {
    const bool hidden = !form_.isVisible() || (form_.windowState() & Qt::WindowMinimized);
    form_.gameSession().clock().setStopped(GameClock::Hidden, hidden);
    followTicking();
    refresh();
}

void PlayClock::followTicking() {
    // Nobody sees the time while the window is minimised or hidden, and it
    // does not move: nothing wakes for it.
    const bool ticking = shown_ && !form_.gameSession().clock().stopped(GameClock::Hidden);
    if (ticking == tick_.isActive())
        return;
    if (ticking)
        tick_.start();
    else
        tick_.stop();
}

void PlayClock::refresh() {
    if (!shown_)
        return;
    const QString text = GameClock::format(form_.gameSession().record().seconds);
    if (label_->text() != text) {
        // A label of a fixed size repaints itself alone; one that may grow asks
        // the status bar to lay out and repaint the whole strip every second.
        // Its size changes only with the number of digits (every digit is as
        // wide as another).
        const bool resize = label_->text().size() != text.size();
        if (resize) {
            label_->setMinimumSize(0, 0);
            label_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        label_->setText(text);
        if (resize)
            label_->setFixedSize(label_->sizeHint());
    }
    // A finished or solved game's clock stands still for good: it shows greyed.
    const bool stopped = form_.gameSession().clock().stopped(GameClock::Finished);
    if (label_->isEnabled() == stopped) {
        label_->setEnabled(!stopped);
        label_->setToolTip(stopped ? QString::fromUtf8("Relógio parado") : QString());
    }
}

void PlayClock::tell(const QString& text) {
    if (auto* news = form_.StatusBarData->findChild<StatusPanel*>(QStringLiteral("BoardNews")))
        news->say(text);
}

} // namespace malvor
