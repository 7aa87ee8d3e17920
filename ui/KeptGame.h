#pragma once

#include "ui/BoardHistory.h"
#include "ui/BoardModel.h"
#include "ui/GameSession.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace malvor {

// The game in progress as the next start finds it again: the board with its
// locks, colours and notes, the commands' state around it, the level, the
// undo history and the time, hints and solves the game has taken.
struct KeptGame {
    BoardModel::State board;
    BoardHistory::Flags flags;
    int level = 2;
    BoardHistory::Snapshot history;
    PlayRecord play;
    bool operator==(const KeptGame&) const = default;
};

// A small text of our own: a first line naming the format and its version,
// then one line per part. Longer than this it is not ours.
constexpr qsizetype KeptGameMaxBytes = 4 * 1024 * 1024;

QByteArray encodeKeptGame(const KeptGame& game);

// Reads what encodeKeptGame wrote, of this version only; anything else,
// damaged or from another version, gives nothing and says why (in Portuguese)
// in *why. The history must lead back and forth from the board it was kept
// with, so undo never writes steps of another game.
std::optional<KeptGame> decodeKeptGame(const QByteArray& bytes, QString* why);

} // namespace malvor
