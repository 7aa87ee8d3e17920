/*
 * Converts file names between QString and the system's bytes without loss. Each byte outside valid
 * UTF-8 becomes one character in U+DC80..U+DCFF and turns back into that same byte. On Unix the
 * other functions pass these bytes straight to the system calls, so each reaches the file that was
 * named. Other platforms go through QFile and QFileInfo.
 */
#include "files/FileNames.h"

#include "files/Utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace malvor {

namespace {

// Byte 0xE9 standing alone is held as U+DCE9.
constexpr char16_t EscapeBase = 0xDC00; // + a byte from 0x80 to 0xFF

} // namespace

QString fileNameFromBytes(QByteArrayView bytes) {
    QString name;
    name.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        // For "a\xE9b": 'a' has length 1. 0xE9 opens a 3-byte sequence, but 'b' is no continuation
        // byte, so the length is 0 and U+DCE9 is appended. Then 'b' is decoded on its own.
        const int length = utf8SequenceLength(p + i, std::size_t(size - i));
        if (length == 0) {
            name.append(QChar(char16_t(EscapeBase + p[i])));
            ++i;
            continue;
        }
        name.append(QString::fromUtf8(reinterpret_cast<const char*>(p + i), length));
        i += length;
    }
    return name;
}

QByteArray fileNameBytes(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    const qsizetype size = name.size();
    qsizetype start = 0; // of the run of ordinary characters not yet encoded
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = name.at(i).unicode();
        // A character in the escape range that follows a high surrogate is the low half of a real
        // pair (a character above U+FFFF). It is encoded as UTF-8 with its run, not turned back
        // into a byte.
        const bool escaped = c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF &&
                             (i == 0 || !name.at(i - 1).isHighSurrogate());
        if (!escaped)
            continue;
        // Ordinary characters are encoded a run at a time. The escaped character is then written
        // as its raw byte.
        bytes.append(QStringView(name).mid(start, i - start).toUtf8());
        bytes.append(char(c - EscapeBase));
        start = i + 1;
    }
    bytes.append(QStringView(name).mid(start).toUtf8());
    return bytes;
}

QString absoluteFileName(const QString& name) {
#ifdef Q_OS_UNIX
    if (name.startsWith(u'/'))
        return QDir::cleanPath(name);
    // getcwd fails with ERANGE when the buffer is too small. The buffer then doubles from PATH_MAX
    // until the folder fits. Any other error falls back to Qt's own join.
    QByteArray folder(PATH_MAX, Qt::Uninitialized);
    while (!::getcwd(folder.data(), size_t(folder.size()))) {
        if (errno != ERANGE)
            return QFileInfo(name).absoluteFilePath();
        folder.resize(folder.size() * 2);
    }
    // The buffer is larger than the folder name, so it is cut at the terminating NUL.
    folder.truncate(qsizetype(std::strlen(folder.constData())));
    // cleanPath resolves "." and ".." by text: folder "/home/u" with name "../x" gives "/home/x".
    return QDir::cleanPath(fileNameFromBytes(folder) + u'/' + name);
#else
    return QFileInfo(name).absoluteFilePath();
#endif
}

bool removeFile(const QString& name) {
#ifdef Q_OS_UNIX
    return ::unlink(fileNameBytes(name).constData()) == 0;
#else
    return QFile::remove(name);
#endif
}

bool fileExists(const QString& name) {
#ifdef Q_OS_UNIX
    struct stat info {};
    return ::stat(fileNameBytes(name).constData(), &info) == 0 && !S_ISDIR(info.st_mode);
#else
    const QFileInfo info(name);
    return info.exists() && !info.isDir();
#endif
}

bool pathExists(const QString& name) {
#ifdef Q_OS_UNIX
    struct stat info {};
    // errno is read only when stat has failed. A failure such as EACCES still means something is
    // there; only ENOENT and ENOTDIR count as absent.
    return ::stat(fileNameBytes(name).constData(), &info) == 0 ||
           (errno != ENOENT && errno != ENOTDIR);
#else
    return QFileInfo::exists(name);
#endif
}

} // namespace malvor
