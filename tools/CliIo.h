#pragma once

#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>

namespace malvor::cli {

// Standard output through a buffer of our own, so that a failed write is
// known, with the system's reason, and the command can stop and say so.
class FdOutputBuffer : public std::streambuf {
public:
    explicit FdOutputBuffer(int fd);
    ~FdOutputBuffer() override;

    // The errno value of the first failed write, 0 while all went well.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool drain();

    int fd_;
    int error_ = 0;
    char buffer_[64 * 1024];
};

// Input read from a file descriptor; a failed read throws std::system_error
// with the system's reason instead of looking like the end of the input.
class FdInputBuffer : public std::streambuf {
public:
    explicit FdInputBuffer(int fd);

protected:
    int_type underflow() override;

private:
    int fd_;
    char buffer_[64 * 1024];
};

// What a command reads puzzles from: standard input, or the file named ("-" is standard input).
// A named pipe is fine: a script may well feed puzzles through one.
class CommandInput {
public:
    explicit CommandInput(std::streambuf& standardInput) : input_(&standardInput) {}
    ~CommandInput();
    CommandInput(const CommandInput&) = delete;
    CommandInput& operator=(const CommandInput&) = delete;

    // The errno value when the file cannot be opened, else 0.
    int open(const std::string& name);
    std::streambuf& input() { return *input_; }

private:
    int fd_ = -1;
    std::optional<FdInputBuffer> file_;
    std::streambuf* input_;
};

// Lines of input, each kept to its first `keep` bytes: a longer line is read
// through and measured, never held whole. A UTF-8 byte-order mark at the very
// start of the input is skipped.
class InputLines {
public:
    struct Line {
        std::string head;         // the first bytes, without the line end
        std::uint64_t length = 0; // of the whole line, without the line end
        bool blank = true;        // only spaces and tabs
    };

    InputLines(std::streambuf& input, std::size_t keep);
    // False at the end of the input. Throws what the input throws.
    bool next(Line& line);

private:
    std::streambuf& input_;
    std::size_t keep_;
    bool first_ = true;
};

} // namespace malvor::cli
