// The tool's own reading and message pieces, tested directly.
#include "tools/CliIo.h"

#include "tools/CliCommand.h"

#include <gtest/gtest.h>
#include <sstream>

namespace malvor::cli {
namespace {

// Each case pairs input bytes with the expected message text. Printable UTF-8, four-byte
// characters included, stays as it is. Control bytes, DEL, a backslash, a lone or cut-off byte, an
// encoded surrogate and a C1 control become escapes with hex digits in capitals.
TEST(EscapeForMessage, ControlCharactersAndBrokenBytesBecomeEscapes) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain text, acentos: Solução", "plain text, acentos: Solução"},
        {"a\nb", "a\\nb"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"esc\x1b[31m", "esc\\x1B[31m"},
        {"del\x7f", "del\\x7F"},
        {"back\\slash", "back\\\\slash"},
        {"\xff\xfe.xls", "\\xFF\\xFE.xls"},
        {"half \xc3", "half \\xC3"},
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},              // an encoded surrogate is not UTF-8
        {"c1 \xc2\x85 control", "c1 \\xC2\\x85 control"}, // NEL, a line end to some
        {"emoji \xf0\x9f\x98\x80", "emoji \xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeForMessage(c.in), c.out) << c.out;
}

TEST(EscapeForMessage, AnErrorIsOneLineInTheToolsShape) {
    std::ostringstream err;
    // The line feed in the file name is escaped, so the whole report stays on one line; an empty
    // reason becomes "unknown error".
    reportFileError(err, "export", "dir/a\nb.xls", "No space left on device");
    EXPECT_EQ(err.str(), "malvor-sudoku-cli export: dir/a\\nb.xls: No space left on device\n");
    std::ostringstream noReason;
    reportFileError(noReason, "solve", "f", "");
    EXPECT_EQ(noReason.str(), "malvor-sudoku-cli solve: f: unknown error\n");
}

// Reads every line of the input through InputLines, keeping at most keep bytes of each line's
// head, and returns them in order.
std::vector<InputLines::Line> linesOf(const std::string& input, std::size_t keep) {
    std::stringbuf buffer(input);
    InputLines lines(buffer, keep);
    std::vector<InputLines::Line> result;
    for (InputLines::Line line; lines.next(line);)
        result.push_back(line);
    return result;
}

// A line of ten million bytes: the head holds only the first 81 and its capacity stays small, yet
// the length counts the whole line. The CRLF ending is not counted, and the next line still comes
// after it.
TEST(InputLines, ALongLineIsMeasuredButNeverHeldWhole) {
    const std::string huge(10'000'000, '7');
    std::stringbuf buffer(huge + "\r\nnext\n");
    InputLines lines(buffer, 81);
    InputLines::Line line;
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line.head, std::string(81, '7'));
    EXPECT_LE(line.head.capacity(), 1024u) << "the line was held whole";
    EXPECT_EQ(line.length, 10'000'000u);
    EXPECT_FALSE(line.blank);
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line.head, "next");
    EXPECT_FALSE(lines.next(line));
}

// With keep 4, a byte order mark is dropped once and only at the very start of the input. A CR
// before the line feed is neither kept nor counted, so "12345\r\n" gives head "1234" and length 5.
// Empty input gives no lines.
TEST(InputLines, LineEndsBlanksAndTheByteOrderMark) {
    const struct {
        std::string input;
        std::vector<std::string> heads;
        std::vector<std::uint64_t> lengths;
    } cases[] = {
        {"ab\r\ncd\n", {"ab", "cd"}, {2, 2}},
        {"ab\ncd", {"ab", "cd"}, {2, 2}}, // the last line without line end
        {"\xEF\xBB\xBF"
         "ab\n",
         {"ab"},
         {2}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "ab\n",
         {"\xEF\xBB\xBF"
          "a"},
         {5}}, // only one mark
        {"ab\n\xEF\xBB\xBF"
         "cd\n",
         {"ab", "\xEF\xBB\xBF"
                "c"},
         {2, 5}},                     // only at the start
        {"12345\r\n", {"1234"}, {5}}, // kept to four bytes, the CR never among them
        {"1234\r\n", {"1234"}, {4}},
        {"", {}, {}},
        {"\n\n", {"", ""}, {0, 0}},
    };
    for (const auto& c : cases) {
        const auto lines = linesOf(c.input, 4);
        ASSERT_EQ(lines.size(), c.heads.size()) << c.input;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].head, c.heads[i]) << c.input;
            EXPECT_EQ(lines[i].length, c.lengths[i]) << c.input;
        }
    }
    // A line of spaces and tabs is blank whatever its length: the 1000 spaces run past the four
    // kept bytes and the line is still blank.
    const auto blanks = linesOf(" \t \nx\n" + std::string(1000, ' ') + "\n", 4);
    ASSERT_EQ(blanks.size(), 3u);
    EXPECT_TRUE(blanks[0].blank);
    EXPECT_FALSE(blanks[1].blank);
    EXPECT_TRUE(blanks[2].blank);
}

} // namespace
} // namespace malvor::cli
