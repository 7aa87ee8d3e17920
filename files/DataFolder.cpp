/*
 * Names the program's own files in its per-user data folder, refuses names where anything but a
 * regular file stands, and moves an unreadable file aside under a dated name that nothing already
 * uses.
 */
#include "files/DataFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace malvor {

QString dataFolderFile(const QString& name) {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/' + name;
}

std::optional<FileError> notARegularFile(FileAction action, const QString& name) {
    const QFileInfo info(name);
    // The link test comes first because exists() and isFile() follow a link, so a link to a folder
    // or a dangling link is reported as not a regular file.
    if (info.isSymLink() || (info.exists() && !info.isFile() && !info.isDir()))
        return FileError(action, FileProblem::NotRegularFile, name,
                         QStringLiteral("Not a regular file"));
    if (info.isDir())
        return FileError(action, FileProblem::IsFolder, name, FileError::systemText(EISDIR));
    return std::nullopt;
}

QString setAsideUnreadable(const QString& name) {
    const QFileInfo info(name);
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // The first try has no number; a later one in the same second adds "-2", "-3" and so on before
    // the suffix, up to 99.
    for (int n = 1; n < 100; ++n) {
        const QString aside =
            info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral("-ilegivel-") +
            stamp + (n > 1 ? u'-' + QString::number(n) : QString()) + u'.' + info.suffix();
        // Never over another file: one put aside earlier stays too.
        if (!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink() &&
            QFile::rename(name, aside))
            return aside;
    }
    // An empty result means the file was not moved.
    return {};
}

} // namespace malvor
