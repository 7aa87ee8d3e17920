#pragma once

// Another program swapping a name between a regular file and a link to
// another of the user's files, as fast as it can, while the program saves at
// that name. Each swap is a rename, so the name is never missing.

#include "files/FileNames.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace malvor::test {

class LinkSwapper {
public:
    LinkSwapper(const QString& name, const QString& linkTarget,
                const QByteArray& fileContent = "swapped in\n")
        : name_(fileNameBytes(name)), target_(fileNameBytes(linkTarget)), content_(fileContent),
          thread_([this] { run(); }) {}
    ~LinkSwapper() {
        stop_ = true;
        thread_.join();
    }
    LinkSwapper(const LinkSwapper&) = delete;
    LinkSwapper& operator=(const LinkSwapper&) = delete;

    // Swaps done so far.
    int swaps() const { return swaps_; }

private:
    void run() {
        const QByteArray plain = name_ + ".swap-file";
        const QByteArray link = name_ + ".swap-link";
        while (!stop_) {
            const int fd = ::open(plain.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                (void)!::write(fd, content_.constData(), size_t(content_.size()));
                ::close(fd);
                ::rename(plain.constData(), name_.constData());
            }
            // Long enough for a save to begin at the file now and then.
            ::usleep(100);
            ::unlink(link.constData());
            if (::symlink(target_.constData(), link.constData()) == 0)
                ::rename(link.constData(), name_.constData());
            ::usleep(100);
            ++swaps_;
        }
        ::unlink(plain.constData());
        ::unlink(link.constData());
    }

    QByteArray name_;
    QByteArray target_;
    QByteArray content_;
    std::atomic<bool> stop_{false};
    std::atomic<int> swaps_{0};
    std::thread thread_;
};

} // namespace malvor::test
