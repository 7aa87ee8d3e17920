#include "ui/GameKeeper.h"

#include "files/AtomicSaveFile.h"
#include "files/DataFolder.h"
#include "files/FileError.h"
#include "files/RegularFile.h"
#include "ui/DialogSeam.h"
#include "ui/FileErrorText.h"
#include "ui/SuMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace malvor {

namespace {

constexpr int IntervalMs = 1000;
// A write the player did not ask for never waits for another program that
// holds the data folder: it is tried again a second later. A close or an
// ending waits this long, once.
constexpr std::chrono::milliseconds NoWait{0};
constexpr std::chrono::milliseconds ClosingWait{1000};

const char* const NotKept = " O jogo em curso não foi guardado.";

void tell(const QString& line) {
    std::fprintf(stderr, "malvor-sudoku: %s\n", line.toLocal8Bit().constData());
}

QString causeOf(const FileError& error) {
    return QString::number(int(error.problem())) + u'|' + error.fileName() + u'|' +
           error.systemText();
}

} // namespace

GameKeeper::GameKeeper(TForm1& form) : QObject(&form), form_(form) {
    // Found by its name where the window's timers are looked at.
    timer_.setParent(this);
    timer_.setObjectName(QStringLiteral("GuardarJogo"));
    timer_.setSingleShot(true);
    timer_.setInterval(IntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Mid-command (a solve shows its progress), lent to a job, or a box
        // waiting for the player (a failure of its own would stack on it): later.
        if (!boardIsThePlayers() || QApplication::activeModalWidget()) {
            timer_.start();
            return;
        }
        keep(NoWait);
    });
}

QString GameKeeper::fileName() {
    return dataFolderFile(QStringLiteral("jogo-em-curso.txt"));
}

void GameKeeper::setEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on) {
        // Switched on by the player: the game as it stands is worth keeping.
        gameChanged();
        return;
    }
    // Switched off: the next start is as it always was, whatever was kept.
    timer_.stop();
    changed_ = false;
    if (watching_ && !blocked_ && !notARegularFile(FileAction::Write, fileName()))
        QFile::remove(fileName());
}

void GameKeeper::gameChanged() {
    // Start-up's own changes and a job's boards are not the player's.
    if (!enabled_ || !watching_ || held_ > 0)
        return;
    changed_ = true;
    played_ = true;
    if (!timer_.isActive())
        timer_.start();
}

bool GameKeeper::boardIsThePlayers() const {
    return held_ == 0 && !form_.history().recording();
}

KeptGame GameKeeper::currentGame() const {
    KeptGame game;
    game.board = form_.board().state();
    game.flags = form_.gameFlags();
    game.level = form_.DifficultyLevel;
    game.history = form_.history().snapshot();
    game.play = form_.gameSession().record();
    return game;
}

void GameKeeper::keepNow() {
    keep(ClosingWait);
}

void GameKeeper::keep(std::chrono::milliseconds lockWait) {
    timer_.stop();
    // Time went by since the last write: the kept game's clock follows.
    if (enabled_ && played_ && held_ == 0 && form_.gameSession().record() != written_)
        changed_ = true;
    if (!enabled_ || !changed_ || blocked_)
        return;
    if (held_ > 0 && lent_) {
        write(*lent_, lockWait);
        return;
    }
    if (!boardIsThePlayers())
        return;
    write(currentGame(), lockWait);
}

void GameKeeper::keepAtEnd() {
    ending_ = true;
    keepNow();
}

void GameKeeper::write(const KeptGame& game, std::chrono::milliseconds lockWait) {
    const QString name = fileName();
    SaveRules rules;
    // Only a regular file at that very name: a link swapped in meanwhile is
    // replaced, never written through.
    rules.followLinks = false;
    rules.lockWait = lockWait;
    try {
        if (const auto refused = notARegularFile(FileAction::Write, name))
            throw *refused;
        QDir().mkpath(QFileInfo(name).absolutePath());
        saveFileAtomically(name, encodeKeptGame(game), rules);
        changed_ = false;
        written_ = game.play;
        toldCause_.clear();
    } catch (const FileError& error) {
        if (error.problem() == FileProblem::Busy && lockWait == NoWait) {
            timer_.start();
            return;
        }
        tellFailure(error);
    }
}

void GameKeeper::tellFailure(const FileError& error) {
    // The game goes on; the player hears of each cause once, not every second.
    const QString cause = causeOf(error);
    if (cause == toldCause_)
        return;
    toldCause_ = cause;
    const QString text = fileErrorText(error) + QString::fromUtf8(NotKept);
    tell(text);
    if (!ending_)
        showError(&form_, text);
}

bool GameKeeper::resume() {
    if (!enabled_)
        return false;
    const QString name = fileName();
    if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
        return false;
    QByteArray bytes;
    try {
        if (const auto refused = notARegularFile(FileAction::Read, name))
            throw *refused;
        const std::unique_ptr<QFile> file = openRegularFile(name);
        bytes = file->read(KeptGameMaxBytes + 1);
    } catch (const FileError& error) {
        // Whatever stands there stays; nothing is written over it this run.
        blocked_ = true;
        tell(fileErrorText(error) + QString::fromUtf8(" O jogo guardado foi ignorado."));
        return false;
    }
    QString why;
    const std::optional<KeptGame> game = decodeKeptGame(bytes, &why);
    if (!game) {
        // Set aside, so a game of another version or one to mend is not lost
        // to the next write.
        const QString aside = setAsideUnreadable(name);
        if (aside.isEmpty()) {
            blocked_ = true;
            tell(QString::fromUtf8("O jogo guardado em \"%1\" %2 e foi ignorado; fica onde está.")
                     .arg(name, why));
        } else {
            tell(QString::fromUtf8(
                     "O jogo guardado em \"%1\" %2 e foi ignorado; ficou guardado como \"%3\".")
                     .arg(name, why, aside));
        }
        return false;
    }
    form_.board().setState(game->board);
    form_.setGameFlags(game->flags);
    form_.DifficultyLevel = game->level;
    form_.history().restore(game->history);
    form_.gameSession().restore(game->play);
    written_ = game->play;
    // Its clock goes on: the time at close is kept, moves or not.
    played_ = true;
    return true;
}

GameKeeper::Hold::Hold(GameKeeper& keeper) : keeper_(keeper) {
    // The player's game as it is lent: what a close or a signal keeps meanwhile.
    if (keeper_.held_++ == 0 && keeper_.enabled_)
        keeper_.lent_ = keeper_.currentGame();
}

GameKeeper::Hold::~Hold() {
    if (--keeper_.held_ == 0)
        keeper_.lent_.reset();
}

} // namespace malvor
