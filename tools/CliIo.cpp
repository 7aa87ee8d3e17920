/*
 * Streams over raw file descriptors. FdOutputBuffer gathers output in its buffer and writes it
 * with write(), remembering the first errno and dropping later output. FdInputBuffer refills with
 * read() and throws on failure. CommandInput picks standard input or an opened file and closes
 * that file's descriptor. InputLines reads any streambuf byte by byte and yields lines cut to a
 * fixed head, with their full length counted.
 */
#include "tools/CliIo.h"

#include "files/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace malvor::cli {

FdOutputBuffer::FdOutputBuffer(int fd) : fd_(fd) {
    setp(buffer_, buffer_ + sizeof buffer_);
}

FdOutputBuffer::~FdOutputBuffer() {
    drain();
}

bool FdOutputBuffer::drain() {
    const char* data = pbase();
    std::size_t left = std::size_t(pptr() - pbase());
    // Closed at start, it holds /dev/null now: output still does not reach its place.
    if (left > 0 && error_ == 0 && closedAtStart(fd_))
        error_ = EBADF;
    // Loops until every byte is written or the first failure. A partial write, common on pipes,
    // continues from where it stopped.
    while (left > 0 && error_ == 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO is recorded to end the loop.
            error_ = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        left -= std::size_t(n);
    }
    // After a failure the rest is dropped: nothing more can reach the output.
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
    // Called with the buffer full. After draining there is room for c; eof alone only drains.
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FdOutputBuffer::sync() {
    return drain() ? 0 : -1;
}

CommandInput::~CommandInput() {
    if (fd_ >= 0)
        ::close(fd_);
}

int CommandInput::open(const std::string& name) {
    // '-' leaves input_ on standard input and fd_ at -1, so the destructor closes nothing.
    if (name == "-")
        return 0;
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return errno;
    file_.emplace(fd_);
    input_ = &*file_;
    return 0;
}

FdInputBuffer::FdInputBuffer(int fd) : fd_(fd) {
    setg(buffer_, buffer_, buffer_);
}

FdInputBuffer::int_type FdInputBuffer::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::system_error(errno, std::generic_category());
        if (n == 0)
            return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(*gptr());
    }
}

InputLines::InputLines(std::streambuf& input, std::size_t keep) : input_(input), keep_(keep) {}

bool InputLines::next(Line& line) {
    line = Line{};
    bool any = false;
    bool lastWasCR = false;
    for (;;) {
        const auto c = input_.sbumpc();
        if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof()))
            break;
        any = true;
        const char ch = std::streambuf::traits_type::to_char_type(c);
        if (ch == '\n')
            break;
        // One byte beyond what is kept, so a dropped CR can still be told apart.
        if (line.head.size() <= keep_)
            line.head.push_back(ch);
        ++line.length;
        lastWasCR = ch == '\r';
        if (ch != ' ' && ch != '\t' && ch != '\r')
            line.blank = false;
        if (first_ && line.length == 3 && line.head == "\xEF\xBB\xBF") {
            line = Line{};
            first_ = false;
        }
    }
    first_ = false;
    if (!any)
        return false;
    // Only one CR right before the line end is dropped: 'ab' CR CR gives length 3.
    if (lastWasCR) {
        --line.length;
        // head holds the CR only when the whole line fit. With keep 81, 81 bytes plus CR give head
        // 82, length 81, and the CR is popped. 199 bytes plus CR give head 82 and length 199, so
        // nothing is popped before the trim below.
        if (line.head.size() > line.length)
            line.head.pop_back();
    }
    if (line.head.size() > keep_)
        line.head.resize(keep_);
    return true;
}

} // namespace malvor::cli
