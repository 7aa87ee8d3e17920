/*
 * Mounts a tmpfs of the given size in kilobytes on a folder for the object's life and unmounts it
 * when the object goes. For a user who is not root, or off Linux, it mounts nothing and keeps the
 * reason instead.
 */
#include "tests/support/TmpfsMount.h"

#include <QDir>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace malvor::test {

TmpfsMount::TmpfsMount(const QString& folder, int kilobytes, bool readOnly) : folder_(folder) {
#ifdef Q_OS_LINUX
    if (geteuid() != 0) {
        reason_ = QStringLiteral("mounting a small file system needs root");
        return;
    }
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    // No setuid programs and no device files on the small disk.
    const unsigned long flags = MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", flags,
                options.constData()) != 0) {
        reason_ = QStringLiteral("cannot mount a small file system here: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
#else
    Q_UNUSED(kilobytes);
    Q_UNUSED(readOnly);
    reason_ = QStringLiteral("small file systems are mounted on Linux only");
#endif
}

TmpfsMount::~TmpfsMount() {
#ifdef Q_OS_LINUX
    // MNT_DETACH unmounts lazily, so a file still open inside does not block the unmount.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
#endif
}

} // namespace malvor::test
