#pragma once

#include "files/AtomicSaveFile.h"
#include "files/FileError.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace malvor {

// One finished game: how long it took, the day, and the hints it used.
struct BestTime {
    qint64 seconds = 0;
    QDate date;
    int hints = 0;
    bool operator==(const BestTime&) const = default;
};

// The five best times of each of the four levels, kept in a small text file
// of their own in the program's data folder: a first line naming the format
// and its version, then one line per time, "level seconds yyyy-MM-dd hints",
// best first within each level.
//
// A file that is not of this version or not whole is ignored, with one line
// on standard error, and left as it is until a new best time is recorded:
// then it is moved aside under a name that says so and the new file takes
// its place. A link, a named pipe or a folder there is never read nor
// written over; times recorded meanwhile stay for the run only.
class BestTimes {
public:
    static constexpr int Levels = 4;
    static constexpr int Kept = 5;
    // A real file holds twenty short lines; anything this long is not ours.
    static constexpr qsizetype MaxBytes = 64 * 1024;

    using Table = std::array<QList<BestTime>, Levels>;

    explicit BestTimes(const QString& fileName = defaultFileName());

    // "melhores-tempos.txt" in the program's data folder.
    static QString defaultFileName();
    const QString& fileName() const { return fileName_; }

    // Reads the file; no file is no times.
    void load();

    QList<BestTime> times(int level) const;
    bool isEmpty() const;

    // Puts the time in its place among the level's best and writes the file
    // when it is kept, as one step with the file read again: times another
    // running copy recorded meanwhile stay. Ties go after the times already
    // there. Returns the rank 1..5, or 0 when it is not among the five best
    // (nothing written). A time that could not be written (the file, or the
    // folder that another program keeps locked) leaves the old file as it
    // was, is shown for this run, and is told by failure(): it is not kept.
    int record(int level, const BestTime& time);

    // The end of a game: only a puzzle the program generated, played to its
    // end by the player (a puzzle finished by Resolver never reaches here),
    // counts, dated today. The rank as record() gives it.
    int gameFinished(int level, qint64 seconds, int hints, bool generated);

    // Forgets every time and writes the empty file. False, with failure()
    // set and the times as they were, when the file could not be written.
    bool clear();

    // Why the last record() or clear() could not write the file.
    const std::optional<FileError>& failure() const { return failure_; }

    static QByteArray encode(const Table& table);
    // Reads what encode() wrote, of this version only; anything else gives
    // nothing and says why (in Portuguese) in *why.
    static std::optional<Table> decode(const QByteArray& bytes, QString* why);

private:
    // The folder locked for one read and write; none, with failure() set,
    // when another program keeps it.
    std::unique_ptr<FolderLock> lockFolder();
    // Takes the times from the file as it is now, when it can be used.
    void read();
    void write(const Table& table);
    void tell(const QString& line);

    QString fileName_;
    Table table_;
    std::optional<FileError> failure_;
    // A file of ours that could not be read: set aside before the next write.
    bool damaged_ = false;
    // What stands there is no file of ours to replace.
    std::optional<FileError> blocked_;
    bool told_ = false;
};

} // namespace malvor
