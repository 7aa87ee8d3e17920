#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace malvor::rtf {

// One lexical piece of an RTF stream. Text carries raw bytes in the
// document's code page; the reader decodes them.
struct Token {
    enum class Kind {
        GroupOpen,   // {
        GroupClose,  // }
        ControlWord, // \word or \wordN
        Symbol,      // \ followed by one non-letter (\\ \{ \} \~ \* ...)
        HexByte,     // \'hh
        Text,        // a run of plain bytes
        End,
    };
    Kind kind = Kind::End;
    std::string_view word; // ControlWord: the letters; Text: the bytes
    bool hasParam = false; // ControlWord: a numeric parameter followed
    int32_t param = 0;     // ControlWord: the parameter, clamped to 32 bits
    char symbol = 0;       // Symbol: the character after the backslash
    uint8_t byte = 0;      // HexByte: the decoded byte

    bool isWord(std::string_view name) const { return kind == Kind::ControlWord && word == name; }
};

// Splits an RTF byte stream into tokens. Never reads past the end: a stream
// cut in the middle of an escape ends there. A control word's name keeps at
// most MaxWordLength letters (no real word is longer); the rest is dropped.
class Tokenizer {
public:
    static constexpr std::size_t MaxWordLength = 32;

    explicit Tokenizer(std::string_view input) : in_(input) {}

    Token next();
    bool atEnd() const { return pos_ >= in_.size(); }
    std::size_t position() const { return pos_; }

private:
    std::string_view in_;
    std::size_t pos_ = 0;
};

} // namespace malvor::rtf
