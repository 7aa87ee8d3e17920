#include "help/RtfTokenizer.h"

#include <gtest/gtest.h>
#include <string>

using malvor::rtf::Token;
using malvor::rtf::Tokenizer;

namespace {

// Tokens as text: { } \word \wordN \sym 'hh "text".
std::string tokens(std::string_view in) {
    Tokenizer tz(in);
    std::string out;
    for (int guard = 0; guard < 1000; ++guard) {
        const Token t = tz.next();
        if (t.kind == Token::Kind::End)
            return out;
        if (!out.empty())
            out += ' ';
        switch (t.kind) {
        case Token::Kind::GroupOpen:
            out += '{';
            break;
        case Token::Kind::GroupClose:
            out += '}';
            break;
        case Token::Kind::ControlWord:
            out += '\\' + std::string(t.word) + (t.hasParam ? std::to_string(t.param) : "");
            break;
        case Token::Kind::Symbol:
            out += std::string("\\sym") + t.symbol;
            break;
        case Token::Kind::HexByte: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "'%02x", t.byte);
            out += buf;
            break;
        }
        case Token::Kind::Text:
            out += '"' + std::string(t.word) + '"';
            break;
        case Token::Kind::End:
            break;
        }
    }
    return out + " ...never ends";
}

struct Case {
    const char* input;
    const char* expected;
};

class TokenizerCases : public ::testing::TestWithParam<Case> {};

TEST_P(TokenizerCases, SplitsTheStream) {
    EXPECT_EQ(tokens(GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, TokenizerCases,
    ::testing::Values(
        // The space after a word is its delimiter; a second one is text.
        Case{R"({\rtf1 ab  c})", R"({ \rtf1 "ab  c" })"},
        Case{R"(\b0\fs-20x)", R"(\b0 \fs-20 "x")"},
        // A hyphen that no digit follows is not a sign.
        Case{R"(\a-b)", R"(\a "-b")"}, Case{R"(\'e9\'C7)", R"('e9 'c7)"},
        Case{R"(\\\{\}\~\*)", R"(\sym\ \sym{ \sym} \sym~ \sym*)"},
        // Line ends are for the eye only.
        Case{"a\r\nb\n", R"("a" "b")"}, Case{"\\par\r\nx", R"(\par "x")"},
        // Numbers saturate at 32 bits; every digit is still consumed.
        Case{R"(\fs99999999999999999999x)", R"(\fs2147483647 "x")"},
        Case{R"(\fs-99999999999999999999x)", R"(\fs-2147483648 "x")"},
        // Raw bytes after \bin are passed over, however many the number claims.
        Case{"\\bin3 {}\\x", R"(\bin3 "x")"}, Case{"\\bin99 {}", R"(\bin99)"},
        // Broken and truncated escapes are dropped without reading past the end.
        Case{R"(a\'zz)", R"("a" "zz")"}, Case{R"(a\'e)", R"("a" "e")"}, Case{"a\\'", R"("a")"},
        Case{"a\\", R"("a")"},
        // A name longer than any real word is cut, and its letters stay out of the text.
        Case{"\\abcdefghijklmnopqrstuvwxyzabcdefghijklmn7 x",
             R"(\abcdefghijklmnopqrstuvwxyzabcdef7 "x")"}));

} // namespace
