#pragma once

// Real failures of the file system for tests, made where the machine allows:
// a small tmpfs that can be filled to the last byte, a read-only folder, and
// file access without root's override of permissions. Mounts are made in a
// mount namespace of the test's own, so they vanish with the process, and no
// one else ever sees them. Each maker says why when it cannot, for the skip.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <string>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace malvor::test {

#ifdef Q_OS_LINUX

// Empty when this process may mount; otherwise why not.
inline std::string privateMounts() {
    static const std::string why = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return "mounting needs root (CAP_SYS_ADMIN): " + std::string(std::strerror(errno));
        // Nothing mounted from here on reaches the namespace we came from.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            if (errno == EINVAL)
                return std::string("cannot make mounts private: / is not a mount point (a chroot "
                                   "whose root is not bind-mounted on itself)");
            return "cannot make mounts private: " + std::string(std::strerror(errno));
        }
        return std::string();
    }();
    return why;
}

// A tmpfs of `bytes` on a new folder; unmounted when the object goes.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes, bool readOnly = false) : folder_(folder) {
        why_ = privateMounts();
        if (!why_.empty())
            return;
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                    readOnly ? MS_RDONLY : 0, options.constData()) != 0) {
            why_ = "cannot mount a tmpfs: " + std::string(std::strerror(errno));
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    QString path(const QString& name) const { return folder_ + u'/' + name; }

    qint64 freeBytes() const {
        struct statvfs info {};
        ::statvfs(QFile::encodeName(folder_).constData(), &info);
        return qint64(info.f_bavail) * qint64(info.f_frsize);
    }

    // Fills the disk with a file in the folder "fill", then gives back
    // exactly `free` bytes. False when the disk does not end up so.
    bool leaveFree(qint64 free) {
        QDir(folder_).mkpath(QStringLiteral("fill"));
        const QByteArray filler = QFile::encodeName(path(QStringLiteral("fill/filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        struct stat info {};
        ::fstat(fd, &info);
        const bool shrunk = ::ftruncate(fd, info.st_size - (info.st_size % 4096) - free) == 0;
        ::close(fd);
        return shrunk && freeBytes() == free;
    }

private:
    QString folder_;
    std::string why_;
    bool mounted_ = false;
};

// While it lives, this thread works without root's overrides of file
// permissions, so a folder or file without rights refuses it as it refuses
// any user. Does nothing for a process that is not root.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        if (::geteuid() != 0) {
            ok_ = true;
            return;
        }
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) {
            why_ = "cannot read capabilities: " + std::string(std::strerror(errno));
            return;
        }
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            dropped[cap / 32].effective &= ~(1u << (cap % 32));
        if (::syscall(SYS_capset, &header_, dropped) != 0) {
            why_ = "cannot drop capabilities: " + std::string(std::strerror(errno));
            return;
        }
        ok_ = restore_ = true;
    }
    ~WithoutPermissionOverride() {
        if (restore_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
    bool restore_ = false;
    std::string why_;
};

#endif

} // namespace malvor::test
