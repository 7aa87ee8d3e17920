/*
 * Parameterised cases feed RTF text to the parser and compare describe's one-line summary against
 * the expected string. Paragraphs are joined by " / "; each is an alignment letter (L, C, R or J)
 * followed by runs in brackets, with any bold, italic, underline, size, colour or font written
 * before a colon, and the "nothing" case gives an empty string. The suites cover character styles,
 * escapes and Unicode, skipped and kept destinations, and malformed input. Separate tests check
 * page setup and its defaults, the paragraph mark's format, the group depth limit, every byte
 * value and the Windows-1252 upper half.
 */
#include "help/RtfParser.h"

#include "tests/help/RtfTestSupport.h"

#include <gtest/gtest.h>
#include <string>

using namespace malvor::rtf;
using malvor::rtf::test::describe;

namespace {

struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

// gtest calls this to label a failing case by its name rather than dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ParserCases : public ::testing::TestWithParam<Case> {};

TEST_P(ParserCases, ReadsParagraphsAndLooks) {
    // The input is printed on failure, since the name alone may not show what went wrong.
    EXPECT_EQ(describe(GetParam().input), GetParam().expected) << GetParam().input;
}

// Sizes are half points: \fs19 gives 9.5pt, and \fs with no number returns to the default, so b
// shows no size. In "colour values clamped" the table has no leading semicolon, so index 0 is the
// given colour; 300 clamps to ff and -5 to 00, giving #ff0009. \cf7 past a two-entry table falls
// back to automatic colour.
INSTANTIATE_TEST_SUITE_P(
    Styles, ParserCases,
    ::testing::Values(
        Case{"plain", R"({\rtf1 Hello})", "L[Hello]"},
        Case{"bold", R"({\rtf1 a\b b\b0 c})", "L[a][b:b][c]"},
        Case{"italic", R"({\rtf1 \i x\i0 y})", "L[i:x][y]"},
        Case{"underline", R"({\rtf1 \ul u\ulnone v\ul w\ul0 z})", "L[u:u][v][u:w][z]"},
        Case{"size", R"({\rtf1 \fs28 big\fs19 odd})", "L[14pt:big][9.5pt:odd]"},
        Case{"size without number", R"({\rtf1 \fs40 a\fs b})", "L[20pt:a][b]"},
        Case{"colour", R"({\rtf1{\colortbl;\red0\green51\blue102;}\cf1 navy\cf0 auto})",
             "L[#003366:navy][auto]"},
        Case{"colour beyond the table", R"({\rtf1{\colortbl;\red1\green2\blue3;}\cf7 x})", "L[x]"},
        Case{"colour values clamped", R"({\rtf1{\colortbl\red300\green-5\blue9;}\cf0 x})",
             "L[#ff0009:x]"},
        Case{"fonts",
             R"({\rtf1\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}}a\f1 b})",
             "L[Arial:a][Times New Roman:b]"},
        Case{"font table without groups", R"({\rtf1{\fonttbl\f0 Arial;\f1 Courier;}\f1 x\f0 y})",
             "L[Courier:x][Arial:y]"},
        Case{"font entry closed by its brace", R"({\rtf1{\fonttbl{\f3 Arial}}\f3 x})",
             "L[Arial:x]"},
        Case{"font with a skipped part", R"({\rtf1{\fonttbl{\f0{\*\panose 020b}Arial;}}\f0 x})",
             "L[Arial:x]"},
        Case{"default font", R"({\rtf1\deff1{\fonttbl{\f0 A;}{\f1 B;}}x\f0 y\plain z})",
             "L[B:x][A:y][B:z]"},
        Case{"alignment", R"({\rtf1\qc a\par\pard b\par\qr c\par\qj d})",
             "C[a] / L[b] / R[c] / J[d]"},
        Case{"alignment lasts until pard", R"({\rtf1 a\qc\par b\par\pard c})",
             "C[a] / C[b] / L[c]"},
        Case{"plain", R"({\rtf1\b\i\ul\fs30 a\plain b})", "L[b i u 15pt:a][b]"},
        Case{"nested groups", R"({\rtf1 a{\b b{\i c}d}e})", "L[a][b:b][b i:c][b:d][e]"},
        Case{"empty paragraphs", R"({\rtf1 a\par\par b\par})", "L[a] / L / L[b]"},
        Case{"tab and line", R"({\rtf1 a\tab b\line c})", "L[a\tb\u2028c]"}));

INSTANTIATE_TEST_SUITE_P(
    Escapes, ParserCases,
    ::testing::Values(Case{"braces and backslash", R"({\rtf1 \\\{\}})", R"(L[\{}])"},
                      Case{"Windows-1252", R"({\rtf1 Op\'e7\'e3o \'80\'96\'a9})", "L[Opção €–©]"},
                      Case{"unicode with stand-in", R"({\rtf1 \u231?a})", "L[ça]"},
                      Case{"unicode with two stand-ins", R"({\rtf1\uc2\u8364 xyb})", "L[€b]"},
                      Case{"unicode without stand-in", R"({\rtf1\uc0\u233 x})", "L[éx]"},
                      Case{"stand-in as an escape", R"({\rtf1 \u233\'e9x})", "L[éx]"},
                      Case{"stand-in count is scoped", R"({\rtf1{\uc2 \u233 ab}\u233 cd})",
                           "L[ééd]"},
                      Case{"negative unicode", R"({\rtf1 \u-3913?})", "L[\uf0b7]"},
                      Case{"control characters", R"({\rtf1 \u0?\u7?x})", "L[\ufffd\ufffdx]"},
                      Case{"symbols", R"({\rtf1 a\~b\-c\_d\|e})", "L[a\u00a0bc\u2011de]"},
                      Case{"typographic words",
                           R"({\rtf1 \ldblquote x\rdblquote\emdash\endash\bullet})", "L[“x”—–•]"},
                      Case{"escaped line end", "{\\rtf1 a\\\nb}", "L[a] / L[b]"},
                      Case{"line ends ignored", "{\\rtf1 ab\r\ncd}", "L[abcd]"}));

// Named and \* destinations are dropped with their contents, paragraph marks included, but a
// field's result text is kept. A font table inside a skipped part is not read, so \f0 afterwards
// names no font.
INSTANTIATE_TEST_SUITE_P(
    Destinations, ParserCases,
    ::testing::Values(
        Case{
            "skipped parts",
            R"({\rtf1{\*\generator Foo;}{\info{\title T}}{\stylesheet{\s0 Normal;}}a{\*\xyz zz}b})",
            "L[ab]"},
        Case{"field result kept", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})",
             "L[link]"},
        Case{"paragraph inside a skipped part", R"({\rtf1 a{\*\x b\par c}d})", "L[ad]"},
        Case{"skipped table name is not a table", R"({\rtf1{\*\x{\fonttbl{\f0 Z;}}}\f0 a})",
             "L[a]"},
        Case{"picture with raw bytes", "{\\rtf1 a{\\pict\\bin4 }}{{}b}", "L[ab]"},
        Case{"unknown words", R"({\rtf1\foo12 a\bar\baz-3 b})", "L[ab]"},
        Case{"text outside the document", R"(junk{\rtf1 a}more)", "L[a]"}));

INSTANTIATE_TEST_SUITE_P(
    Malformed, ParserCases,
    ::testing::Values(Case{"unclosed", R"({\rtf1 abc)", "L[abc]"},
                      Case{"closed too often", R"({\rtf1 a}}b)", "L[a]"},
                      Case{"truncated escape", "{\\rtf1 a\\'e", "L[ae]"},
                      Case{"lone backslash", "{\\rtf1 a\\", "L[a]"},
                      Case{"huge numbers",
                           R"({\rtf1\fs99999999999999 a\fs-999999999999 b\cf99999999999 c})",
                           "L[1638pt:a][1pt:bc]"},
                      Case{"huge unicode", R"({\rtf1\u99999999999 x})", "L[\ufffd]"},
                      Case{"nothing", "", ""}));

TEST(RtfParser, KeepsPageSetupAndDefaultsWhereAbsent) {
    const Document d = parse(R"({\rtf1\paperw11906\paperh16838\margl284\margr284\margt300 x})");
    EXPECT_EQ(d.page.paperWidth, 11906);
    EXPECT_EQ(d.page.paperHeight, 16838);
    EXPECT_EQ(d.page.marginLeft, 284);
    EXPECT_EQ(d.page.marginRight, 284);
    EXPECT_EQ(d.page.marginTop, 300);
    // marginBottom was not given and keeps its default of 1440 twips.
    EXPECT_EQ(d.page.marginBottom, 1440);
    EXPECT_TRUE(d.complete);
    // With no page words at all, the whole setup equals a default-constructed PageSetup.
    EXPECT_EQ(parse(R"({\rtf1 x})").page, PageSetup{});
}

TEST(RtfParser, ParagraphMarkKeepsItsLook) {
    const Document d = parse(R"({\rtf1{\colortbl;\red9\green8\blue7;}\fs20\cf1\b\par})");
    ASSERT_EQ(d.paragraphs.size(), 1u);
    // A \par with no text still makes a paragraph; its format lives only in endFormat.
    EXPECT_TRUE(d.paragraphs[0].runs.empty());
    EXPECT_EQ(d.paragraphs[0].endFormat.halfPoints, 20);
    EXPECT_TRUE(d.paragraphs[0].endFormat.bold);
    EXPECT_EQ(d.paragraphs[0].endFormat.colour, (Colour{9, 8, 7}));
}

TEST(RtfParser, DeepNestingEndsTheReadingButKeepsWhatCameBefore) {
    // 100000 open braces are far past MaxGroupDepth, so reading stops inside them and b is never
    // reached.
    const std::string deep =
        std::string("{\\rtf1 a") + std::string(100000, '{') + "b" + std::string(100000, '}') + "}";
    const Document d = parse(deep);
    EXPECT_EQ(describe(d), "L[a]");
    EXPECT_FALSE(d.complete);

    // The outer rtf group plus depth - 1 more braces nest MaxGroupDepth - 1 groups deep, which is
    // read in full.
    const int depth = MaxGroupDepth - 1;
    const std::string fits = std::string("{\\rtf1 a") + std::string(depth - 1, '{') + "\\b b" +
                             std::string(depth - 1, '}') + "c}";
    const Document e = parse(fits);
    EXPECT_EQ(describe(e), "L[a][b:b][c]");
    EXPECT_TRUE(e.complete);
}

TEST(RtfParser, AnyByteSequenceIsRead) {
    // Every byte value, in and out of escapes, with unbalanced braces.
    std::string all = "{\\rtf1 ";
    // Each byte appears raw, after \' and after a backslash, so every escape path sees every
    // value.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
        all += "\\'";
        all += static_cast<char>(b);
        all += "\\";
        all += static_cast<char>(b);
    }
    const Document d = parse(all);
    EXPECT_FALSE(d.paragraphs.empty());
}

TEST(Windows1252, DecodesTheUpperHalf) {
    // Bytes 0x80 to 0x9F map to special characters, 0x81 has none and gives the replacement
    // character, and in ASCII and from 0xA0 up the code point equals the byte.
    EXPECT_EQ(decodeWindows1252(0x80), QChar(0x20AC));
    EXPECT_EQ(decodeWindows1252(0x96), QChar(0x2013));
    EXPECT_EQ(decodeWindows1252(0x9F), QChar(0x0178));
    EXPECT_EQ(decodeWindows1252(0x81), QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(decodeWindows1252(0xE7), QChar(0x00E7));
    EXPECT_EQ(decodeWindows1252('A'), QChar('A'));
}

} // namespace
