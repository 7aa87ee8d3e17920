#include "ui/GameKeeper.h"

#include "files/AtomicSaveFile.h"
#include "files/FileError.h"
#include "files/RegularFile.h"
#include "ui/FileErrorText.h"
#include "ui/KeptGame.h"
#include "ui/SuMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

namespace malvor {

namespace {

constexpr int IntervalMs = 1000;

void tell(const QString& line) {
    std::fprintf(stderr, "malvor-sudoku: %s\n", line.toLocal8Bit().constData());
}

} // namespace

GameKeeper::GameKeeper(TForm1& form) : QObject(&form), form_(form) {
    timer_.setSingleShot(true);
    timer_.setInterval(IntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Mid-command (a solve shows its progress) or lent to a job: later.
        if (!boardIsThePlayers()) {
            timer_.start();
            return;
        }
        keepNow();
    });
}

QString GameKeeper::fileName() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/jogo-em-curso.txt");
}

void GameKeeper::setEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on) {
        gameChanged();
        return;
    }
    // Switched off: the next start is as it always was, whatever was kept.
    timer_.stop();
    QFile::remove(fileName());
}

void GameKeeper::gameChanged() {
    if (enabled_ && !timer_.isActive())
        timer_.start();
}

bool GameKeeper::boardIsThePlayers() const {
    return held_ == 0 && !form_.history().recording();
}

void GameKeeper::keepNow() {
    timer_.stop();
    if (!enabled_ || !boardIsThePlayers())
        return;
    KeptGame game;
    game.board = form_.board().state();
    game.flags = form_.gameFlags();
    game.level = form_.DifficultyLevel;
    game.history = form_.history().snapshot();
    const QString name = fileName();
    try {
        QDir().mkpath(QFileInfo(name).absolutePath());
        saveFileAtomically(name, encodeKeptGame(game));
        failureTold_ = false;
    } catch (const FileError& error) {
        // The game goes on; the player hears of it once, not every second.
        if (!failureTold_)
            tell(fileErrorText(error) + QString::fromUtf8(" O jogo em curso não foi guardado."));
        failureTold_ = true;
    }
}

bool GameKeeper::resume() {
    if (!enabled_)
        return false;
    const QString name = fileName();
    if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
        return false;
    QByteArray bytes;
    try {
        const std::unique_ptr<QFile> file = openRegularFile(name);
        bytes = file->read(KeptGameMaxBytes + 1);
    } catch (const FileError& error) {
        tell(fileErrorText(error) + QString::fromUtf8(" O jogo guardado foi ignorado."));
        return false;
    }
    QString why;
    const std::optional<KeptGame> game = decodeKeptGame(bytes, &why);
    if (!game) {
        tell(QString::fromUtf8("O jogo guardado em \"%1\" %2 e foi ignorado.").arg(name, why));
        return false;
    }
    form_.board().setState(game->board);
    form_.setGameFlags(game->flags);
    form_.DifficultyLevel = game->level;
    form_.history().restore(game->history);
    return true;
}

GameKeeper::Hold::Hold(GameKeeper& keeper) : keeper_(keeper) {
    ++keeper_.held_;
}

GameKeeper::Hold::~Hold() {
    --keeper_.held_;
}

} // namespace malvor
