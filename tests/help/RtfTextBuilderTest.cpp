/*
 * Checks that loadRtf fills a QTextDocument from RTF text: one block per paragraph with its
 * alignment, character formats for bold, italic, underline, size, colour and font family, and the
 * page setup stored as document properties. Each test loads a short RTF string into a fresh
 * document and reads the result back through Qt's blocks and fragments.
 */
#include "help/RtfTextBuilder.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace malvor::rtf;

namespace {

// The fragments of a block, in order.
std::vector<QTextFragment> fragments(const QTextBlock& block) {
    // Qt joins neighbouring text of equal format into one fragment, so this list holds the
    // distinct looks of the block in order.
    std::vector<QTextFragment> all;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        all.push_back(it.fragment());
    return all;
}

TEST(RtfTextBuilder, GivesEachParagraphItsAlignmentAndEachRunItsLook) {
    QTextDocument doc;
    // Text is set first so the block count below shows that loadRtf replaces the content instead
    // of adding to it.
    doc.setPlainText("old text is replaced");
    loadRtf(R"({\rtf1\deff0{\fonttbl{\f0 Arial;}{\f1 Courier New;}})"
            R"({\colortbl;\red128\green128\blue0;\red0\green51\blue102;})"
            R"(\qc\b\fs28\cf1 Title\par)"
            R"(\pard\plain\fs20\cf2\b\i Head\par)"
            R"(\plain\f1\ul under\ul0  plain\par})",
            doc);

    // Three \par marks give three blocks; the closing brace after the last one adds no empty
    // fourth block.
    ASSERT_EQ(doc.blockCount(), 3);
    const QTextBlock title = doc.firstBlock();
    EXPECT_EQ(title.text(), "Title");
    // Masking keeps only the horizontal bits, so a vertical flag on the block cannot upset the
    // comparison.
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat t = fragments(title).at(0).charFormat();
    EXPECT_EQ(t.fontWeight(), QFont::Bold);
    EXPECT_FALSE(t.fontItalic());
    // \fs counts half-points: \fs28 gives 28 / 2 = 14 points.
    EXPECT_DOUBLE_EQ(t.fontPointSize(), 14.0);
    // \cf1 selects the first entry after the empty slot that opens the colour table: red 128,
    // green 128, blue 0.
    EXPECT_EQ(t.foreground().color(), QColor(128, 128, 0));
    EXPECT_EQ(t.fontFamilies().toStringList(), QStringList{"Arial"});

    const QTextBlock head = title.next();
    // \pard resets paragraph properties, so the centring of the title does not carry over.
    EXPECT_EQ(head.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    const QTextCharFormat h = fragments(head).at(0).charFormat();
    EXPECT_EQ(h.fontWeight(), QFont::Bold);
    EXPECT_TRUE(h.fontItalic());
    EXPECT_DOUBLE_EQ(h.fontPointSize(), 10.0);
    EXPECT_EQ(h.foreground().color(), QColor(0, 51, 102));

    const auto last = fragments(head.next());
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].text(), "under");
    EXPECT_TRUE(last[0].charFormat().fontUnderline());
    EXPECT_EQ(last[0].charFormat().fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_EQ(last[1].text(), " plain");
    EXPECT_FALSE(last[1].charFormat().fontUnderline());
    // \plain at the start of this paragraph cleared the bold and italic set for Head.
    EXPECT_EQ(last[1].charFormat().fontWeight(), QFont::Normal);
    // No colour in the document: the view's own text colour applies.
    EXPECT_FALSE(last[1].charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfTextBuilder, EmptyParagraphKeepsTheSizeOfItsMark) {
    QTextDocument doc;
    loadRtf(R"({\rtf1 a\par\fs40\par b})", doc);
    ASSERT_EQ(doc.blockCount(), 3);
    // The middle block holds no text, yet its format carries the \fs40 set before its \par: 40 / 2
    // = 20 points.
    EXPECT_DOUBLE_EQ(doc.firstBlock().next().charFormat().fontPointSize(), 20.0);
}

TEST(RtfTextBuilder, KeepsThePageSetupOnTheDocument) {
    QTextDocument doc;
    // Values come back as the integers written in the RTF, with no unit conversion.
    loadRtf(R"({\rtf1\paperw11906\paperh16838\margl284\margr285\margt286\margb287 x})", doc);
    EXPECT_EQ(doc.property("paperWidth").toInt(), 11906);
    EXPECT_EQ(doc.property("paperHeight").toInt(), 16838);
    EXPECT_EQ(doc.property("marginLeft").toInt(), 284);
    EXPECT_EQ(doc.property("marginRight").toInt(), 285);
    EXPECT_EQ(doc.property("marginTop").toInt(), 286);
    EXPECT_EQ(doc.property("marginBottom").toInt(), 287);
}

TEST(RtfTextBuilder, UnpairedSurrogatesAreReplaced) {
    QTextDocument doc;
    loadRtf(R"({\rtf1 a\u-10179?b\u-8957?\u-10179?\u-8957?})", doc);
    // 0xD83D alone, a lone 0xDD03, then a proper pair.
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf16(u"a\ufffdb\ufffd\U0001F503"));
}

TEST(RtfTextBuilder, TextWithLineAndTabStaysInOneBlock) {
    QTextDocument doc;
    // \tab and \line become a tab and U+2028 within the same block, where \par would start a new
    // one.
    loadRtf(R"({\rtf1 a\tab b\line c})", doc);
    EXPECT_EQ(doc.blockCount(), 1);
    EXPECT_EQ(doc.firstBlock().text(), QString::fromUtf16(u"a\tb\u2028c"));
}

} // namespace
