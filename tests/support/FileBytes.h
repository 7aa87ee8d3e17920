#pragma once

// A file's bytes as the tests read and plant them, folders made as needed.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace malvor::test {

// Empty when the file cannot be read.
inline QByteArray read(const QString& name) {
    QFile in(name);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

inline bool write(const QString& name, const QByteArray& content) {
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile out(name);
    return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
}

} // namespace malvor::test
