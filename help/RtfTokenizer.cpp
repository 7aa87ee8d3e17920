#include "help/RtfTokenizer.h"

#include <algorithm>
#include <limits>

namespace malvor::rtf {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

Token Tokenizer::next() {
    Token t;
    while (pos_ < in_.size()) {
        const char c = in_[pos_];
        if (c == '{' || c == '}') {
            ++pos_;
            t.kind = c == '{' ? Token::Kind::GroupOpen : Token::Kind::GroupClose;
            return t;
        }
        if (c != '\\') {
            // Plain text runs up to the next special character; line ends
            // in the stream are only there for readability.
            if (c == '\r' || c == '\n') {
                ++pos_;
                continue;
            }
            const std::size_t start = pos_;
            while (pos_ < in_.size() && in_[pos_] != '\\' && in_[pos_] != '{' && in_[pos_] != '}' &&
                   in_[pos_] != '\r' && in_[pos_] != '\n')
                ++pos_;
            t.kind = Token::Kind::Text;
            t.word = in_.substr(start, pos_ - start);
            return t;
        }

        // A backslash: what follows decides the kind.
        ++pos_;
        if (pos_ >= in_.size())
            break; // a lone backslash at the end says nothing
        const char d = in_[pos_];
        if (isLetter(d)) {
            const std::size_t start = pos_;
            while (pos_ < in_.size() && isLetter(in_[pos_]))
                ++pos_;
            t.kind = Token::Kind::ControlWord;
            t.word = in_.substr(start, std::min(pos_ - start, MaxWordLength));
            bool negative = false;
            if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
                negative = true;
                ++pos_;
            }
            if (pos_ < in_.size() && isDigit(in_[pos_])) {
                // Saturate instead of overflowing; every digit is still consumed.
                int64_t value = 0;
                constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
                while (pos_ < in_.size() && isDigit(in_[pos_])) {
                    if (value < limit)
                        value = value * 10 + (in_[pos_] - '0');
                    ++pos_;
                }
                if (negative)
                    value = -value;
                if (value > std::numeric_limits<int32_t>::max())
                    value = std::numeric_limits<int32_t>::max();
                if (value < std::numeric_limits<int32_t>::min())
                    value = std::numeric_limits<int32_t>::min();
                t.hasParam = true;
                t.param = static_cast<int32_t>(value);
            }
            // One space ends a control word and belongs to it.
            if (pos_ < in_.size() && in_[pos_] == ' ')
                ++pos_;
            // \binN: N raw bytes follow that are not RTF (braces included).
            if (t.word == "bin" && t.hasParam && t.param > 0)
                pos_ += std::min<std::size_t>(static_cast<std::size_t>(t.param), in_.size() - pos_);
            return t;
        }
        if (d == '\'') {
            ++pos_;
            if (pos_ + 1 < in_.size()) {
                const int hi = hexValue(in_[pos_]);
                const int lo = hexValue(in_[pos_ + 1]);
                if (hi >= 0 && lo >= 0) {
                    pos_ += 2;
                    t.kind = Token::Kind::HexByte;
                    t.byte = static_cast<uint8_t>(hi * 16 + lo);
                    return t;
                }
            }
            // A broken escape is dropped; what follows is read normally.
            continue;
        }
        ++pos_;
        t.kind = Token::Kind::Symbol;
        t.symbol = d;
        return t;
    }
    t.kind = Token::Kind::End;
    return t;
}

} // namespace malvor::rtf
