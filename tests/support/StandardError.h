/*
 * Captures, on Linux, what the process writes to standard error. The constructor points descriptor
 * 2 at a temporary file and keeps a duplicate of the old one. lines() or the destructor puts the
 * old one back, and lines() then reads the file from its start.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdio>

#ifdef Q_OS_LINUX
#include <unistd.h>

namespace malvor::test {

// What the process writes to its standard error while one of these lives.
class StandardError {
public:
    StandardError() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        if (file_.open())
            ::dup2(file_.handle(), 2);
    }
    ~StandardError() { restore(); }
    StandardError(const StandardError&) = delete;
    StandardError& operator=(const StandardError&) = delete;

    QStringList lines() {
        restore();
        file_.seek(0);
        return QString::fromLocal8Bit(file_.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    void restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        // Set to -1 so that a second restore, from lines() and then the destructor, does nothing.
        saved_ = -1;
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace malvor::test
#endif
