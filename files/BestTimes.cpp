#include "files/BestTimes.h"

#include "files/AtomicSaveFile.h"
#include "files/DataFolder.h"
#include "files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace malvor {

namespace {

const QByteArray Format = QByteArrayLiteral("Malvor melhores tempos");
constexpr int Version = 1;
// 99:59:59; a time the reader refuses is never written.
constexpr qint64 MaxSeconds = 100 * 3600 - 1;
constexpr int MaxHints = 81;
// Another copy holds the folder for a few milliseconds while it records; one
// that keeps it longer is no copy of ours, and the finish does not wait for it.
constexpr std::chrono::milliseconds LockWait{2000};

// Only the file at the name itself is replaced: a link put there meanwhile
// is never written through.
SaveRules saveRules() {
    SaveRules rules;
    rules.followLinks = false;
    rules.lockWait = LockWait;
    return rules;
}

bool keepable(const BestTime& time) {
    return time.seconds >= 0 && time.seconds <= MaxSeconds && time.hints >= 0 &&
           time.hints <= MaxHints && time.date.isValid() && time.date.year() >= 1000 &&
           time.date.year() <= 9999;
}

// A whole number of plain decimal digits, nothing else.
std::optional<qint64> number(const QByteArray& text) {
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    return text.toLongLong();
}

QString readProblem(const FileError& error) {
    switch (error.problem()) {
    case FileProblem::NotRegularFile:
        return QString::fromUtf8("não é um ficheiro normal");
    case FileProblem::IsFolder:
        return QString::fromUtf8("é uma pasta");
    case FileProblem::NoPermission:
        return QString::fromUtf8("não tem permissão de leitura");
    default:
        return error.systemText();
    }
}

} // namespace

BestTimes::BestTimes(const QString& fileName) : fileName_(fileName) {}

QString BestTimes::defaultFileName() {
    return dataFolderFile(QStringLiteral("melhores-tempos.txt"));
}

void BestTimes::load() {
    table_ = Table{};
    read();
}

QList<BestTime> BestTimes::times(int level) const {
    return level >= 0 && level < Levels ? table_[level] : QList<BestTime>{};
}

bool BestTimes::isEmpty() const {
    for (const QList<BestTime>& level : table_)
        if (!level.isEmpty())
            return false;
    return true;
}

std::unique_ptr<FolderLock> BestTimes::lockFolder() {
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    try {
        return std::make_unique<FolderLock>(fileName_, LockWait);
    } catch (const FileError& error) {
        failure_ = error;
        return nullptr;
    }
}

int BestTimes::record(int level, const BestTime& time) {
    failure_.reset();
    if (level < 0 || level >= Levels || !keepable(time))
        return 0;
    // Read, put in its place and written as one step for every running copy,
    // so that a time another copy recorded meanwhile is never written over.
    const std::unique_ptr<FolderLock> lock = lockFolder();
    if (lock)
        read();
    QList<BestTime>& times = table_[level];
    qsizetype rank = 0;
    while (rank < times.size() && times[rank].seconds <= time.seconds)
        ++rank;
    if (rank >= Kept)
        return 0;
    times.insert(rank, time);
    if (times.size() > Kept)
        times.resize(Kept);
    if (lock)
        write(table_);
    return int(rank) + 1;
}

int BestTimes::gameFinished(int level, qint64 seconds, int hints, bool generated) {
    failure_.reset();
    if (!generated)
        return 0;
    return record(level, {seconds, QDate::currentDate(), hints});
}

bool BestTimes::clear() {
    failure_.reset();
    const std::unique_ptr<FolderLock> lock = lockFolder();
    if (!lock)
        return false;
    // What stands there now decides whether it may be replaced.
    const Table before = table_;
    read();
    write(Table{});
    if (failure_) {
        table_ = before;
        return false;
    }
    table_ = Table{};
    return true;
}

void BestTimes::read() {
    blocked_.reset();
    damaged_ = false;
    const QFileInfo info(fileName_);
    if (!info.exists() && !info.isSymLink())
        return; // nothing there: the times of this run stand
    QByteArray bytes;
    try {
        if (const auto refused = notARegularFile(FileAction::Read, fileName_))
            throw *refused;
        const std::unique_ptr<QFile> file = openRegularFile(fileName_);
        bytes = file->read(MaxBytes + 1);
        if (file->error() != QFileDevice::NoError)
            throw FileError(FileAction::Read, FileProblem::Other, fileName_, file->errorString());
    } catch (const FileError& error) {
        blocked_ = error;
        tell(QString::fromUtf8("Os melhores tempos em \"%1\" foram ignorados: %2; fica como está.")
                 .arg(QDir::toNativeSeparators(fileName_), readProblem(error)));
        return;
    }
    QString why;
    const std::optional<Table> table = decode(bytes, &why);
    if (!table) {
        damaged_ = true;
        tell(QString::fromUtf8("Os melhores tempos em \"%1\" foram ignorados: o ficheiro %2; "
                               "fica como está até haver um novo melhor tempo.")
                 .arg(QDir::toNativeSeparators(fileName_), why));
        return;
    }
    table_ = *table;
}

void BestTimes::write(const Table& table) {
    try {
        if (blocked_)
            throw FileError(FileAction::Write, blocked_->problem(), fileName_,
                            blocked_->systemText());
        if (const auto refused = notARegularFile(FileAction::Write, fileName_))
            throw *refused;
        // Checked before the damaged file goes aside, so a write that cannot
        // happen leaves it where it is.
        QDir().mkpath(QFileInfo(fileName_).absolutePath());
        checkSaveCanBegin(fileName_, saveRules());
        QString aside;
        if (damaged_ && QFileInfo::exists(fileName_)) {
            aside = setAsideUnreadable(fileName_);
            if (aside.isEmpty())
                throw FileError(
                    FileAction::Write, FileProblem::Other, fileName_,
                    QString::fromUtf8("o ficheiro ilegível não pôde ser posto de lado"));
        }
        try {
            saveFileAtomically(fileName_, encode(table), saveRules());
        } catch (const FileError&) {
            // Not lost to a write that failed after all: back at its name.
            if (!aside.isEmpty())
                QFile::rename(aside, fileName_);
            throw;
        }
        damaged_ = false;
    } catch (const FileError& error) {
        failure_ = error;
    }
}

void BestTimes::tell(const QString& line) {
    // Once a run: a record after a start that said it says nothing more.
    if (told_)
        return;
    told_ = true;
    std::fprintf(stderr, "malvor-sudoku: %s\n", line.toLocal8Bit().constData());
}

QByteArray BestTimes::encode(const Table& table) {
    QByteArray out = Format + ' ' + QByteArray::number(Version) + '\n';
    for (int level = 0; level < Levels; ++level)
        for (const BestTime& time : table[level])
            out += QByteArray::number(level) + ' ' + QByteArray::number(time.seconds) + ' ' +
                   time.date.toString(Qt::ISODate).toLatin1() + ' ' +
                   QByteArray::number(time.hints) + '\n';
    return out;
}

std::optional<BestTimes::Table> BestTimes::decode(const QByteArray& bytes, QString* why) {
    const auto refuse = [why](const QString& reason) -> std::optional<Table> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (bytes.size() > MaxBytes)
        return refuse(QString::fromUtf8("é grande demais"));
    QList<QByteArray> lines = bytes.split('\n');
    // The last line ends with its line break.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    const QList<QByteArray> head = lines.first().split(' ');
    if (head.size() != 4 || head.mid(0, 3).join(' ') != Format || !number(head[3]))
        return refuse(QString::fromUtf8("não é de melhores tempos"));
    if (*number(head[3]) != Version)
        return refuse(QString::fromUtf8("é de outra versão"));

    Table table;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString bad = QString::fromUtf8("tem a linha %1 estragada").arg(i + 1);
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() != 4)
            return refuse(bad);
        const auto level = number(fields[0]);
        const auto seconds = number(fields[1]);
        const auto hints = number(fields[3]);
        const QDate date = fields[2].size() == 10
                               ? QDate::fromString(QString::fromLatin1(fields[2]), Qt::ISODate)
                               : QDate();
        if (!level || *level >= Levels || !seconds || !hints)
            return refuse(bad);
        const BestTime time{*seconds, date, int(*hints)};
        QList<BestTime>& times = table[*level];
        // Best first, five at most: as written, or not ours.
        if (!keepable(time) || times.size() >= Kept ||
            (!times.isEmpty() && times.last().seconds > time.seconds))
            return refuse(bad);
        times.append(time);
    }
    return table;
}

} // namespace malvor
