#include "engine/windows/FinishWatch.h"

#include "engine/Hint.h"
#include "ui/DialogSeam.h"
#include "ui/GameClock.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"

namespace malvor {

FinishWatch::FinishWatch(TForm1& form, QObject* parent) : QObject(parent), form_(form) {
    // Every change the player or a command makes ends in a history change; a
    // command's step that changed nothing still ends.
    connect(&form_.history(), &BoardHistory::changed, this, &FinishWatch::check);
    connect(&form_.history(), &BoardHistory::stepEnded, this, &FinishWatch::check);
}

QString FinishWatch::finishText(qint64 seconds, int hints) {
    QString text =
        QString::fromUtf8("Parabéns! Resolveu o puzzle em ") + GameClock::format(seconds);
    if (hints == 1)
        text += QString::fromUtf8(" com 1 sugestão");
    else if (hints > 1)
        text += QString::fromUtf8(" com %1 sugestões").arg(hints);
    return text + u'.';
}

QString FinishWatch::newBestText(int level) {
    return QString::fromUtf8("Novo melhor tempo no nível %1!").arg(TFormConfig::LevelName(level));
}

void FinishWatch::check() {
    GameSession& session = form_.gameSession();
    if (session.lent() || form_.history().recording())
        return;
    const bool set = session.takeBoardSet();
    // Undo and redo go back to boards already played: they finish nothing.
    if (session.finished() || form_.movingInHistory())
        return;
    HintBoard board;
    bool givens = false;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
            const int digit = form_.CellNumber(col, row);
            if (digit == 0)
                return;
            board.values[col][row] = digit;
            board.closed[col][row] = form_.board().locked(col, row);
            givens = givens || board.closed[col][row];
        }
    // A board typed in and never locked is no puzzle yet; a full one is right
    // when the givens have one solution and it is this board.
    if (!givens || CheckedHint(board).outcome != HintOutcome::Full)
        return;
    if (set) {
        // Pasted, opened or locked complete: nothing was played.
        session.completeAtStart();
        form_.setStatusText(QString::fromUtf8("O puzzle já está completo."));
        return;
    }
    if (!session.finish())
        return;
    const PlayRecord record = session.record();
    // After the command that filled the last cell has ended, and after the
    // time went among the best.
    QMetaObject::invokeMethod(
        this,
        [this, record] {
            QString text = finishText(record.seconds, record.hints);
            if (form_.gameSession().takeNewBest())
                text += u'\n' + newBestText(record.level);
            showBox(text);
        },
        Qt::QueuedConnection);
}

void FinishWatch::showBox(const QString& text) {
    // Enter closes the box: the solved board stays in sight until the player asks for more.
    const int chosen =
        dialogs().choose(&form_, MessageKind::Information, applicationTitle(), text,
                         {QStringLiteral("Novo jogo"), QStringLiteral("Fechar")}, 1, 1);
    if (chosen == 0)
        form_.Build1->trigger();
}

} // namespace malvor
