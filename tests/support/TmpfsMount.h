#pragma once

#include <QString>

namespace malvor::test {

// A small memory file system mounted on an empty folder for the life of the
// object: a real full disk, or a real read-only folder, even for root (for
// whom permission bits stop nothing). Mounting needs root; when it cannot be
// done, mounted() is false and reason() says why, for the test to skip.
class TmpfsMount {
public:
    TmpfsMount(const QString& folder, int kilobytes, bool readOnly = false);
    ~TmpfsMount();

    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    QString reason() const { return reason_; }

private:
    QString folder_;
    bool mounted_ = false;
    QString reason_;
};

} // namespace malvor::test
