/*
 * Tests cell storage and the shared-string table. Cells are kept under TCellStorage::Key(col, row)
 * and walked with NextCell in key order; setting a new value at a used position reuses the same
 * cell. Cells refer to formats in TCellFormats and to SST entries, and both keep use counts. The
 * SST removes duplicate strings and keeps its entries ordered by hash, renumbering Index() on
 * insertion.
 */
#include "workbook/CellStorage.h"

#include "workbook/SST.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace malvor;

// The expected order is the positions sorted by Key, so the test does not assume how keys are laid
// out. A fixed shuffle seed makes the insertion order random but repeatable. Each value is
// col*1000+row, so a cell carrying another cell's value is detected. UsedRange must span columns
// 0..255 and rows 0..65535.
TEST(CellStorage, WalkIsInKeyOrderAcrossBlocks) {
    TCellFormats formats;
    TCellStorage cells(formats);
    // Positions on both sides of every level's boundary.
    std::vector<std::pair<int, int>> positions = {
        {0, 0},   {15, 0},   {16, 0},  {255, 0},  {0, 1},       {17, 255},  {0, 256},
        {1, 256}, {14, 999}, {200, 1}, {3, 4096}, {255, 65535}, {0, 65535}, {16, 65280}};
    std::vector<std::pair<int, int>> shuffled = positions;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const auto& [col, row] : shuffled) {
        cells.SetFloat(col, row, col * 1000.0 + row, 15);
    }
    std::sort(positions.begin(), positions.end(), [](auto a, auto b) {
        return TCellStorage::Key(a.first, a.second) < TCellStorage::Key(b.first, b.second);
    });
    std::vector<std::pair<int, int>> walked;
    // NextCell(nullptr) starts the walk, and nullptr marks its end.
    for (const TCell* c = cells.NextCell(nullptr); c; c = cells.NextCell(c)) {
        walked.emplace_back(c->Col(), c->Row());
        EXPECT_EQ(c->AsFloat(), c->Col() * 1000.0 + c->Row());
    }
    EXPECT_EQ(walked, positions);
    EXPECT_EQ(cells.CellCount(), int(positions.size()));
    const TUsedRange used = cells.UsedRange();
    EXPECT_EQ(used.FirstCol, 0);
    EXPECT_EQ(used.LastCol, 255);
    EXPECT_EQ(used.FirstRow, 0);
    EXPECT_EQ(used.LastRow, 65535);
}

// A horizontal alignment of 2 moves the text cell to new format 21. A number set at the same
// position reuses the slot, changes its kind and keeps format 21 with UseCount 1. The storage's
// string count drops to 0, while the SST keeps its entry at UseCount 1.
TEST(CellStorage, NewValueKeepsFormatAndString) {
    TCellFormats formats;
    TCellStorage cells(formats);
    TSST sst;
    TCell& text = cells.SetString(2, 3, sst.AddString(u"abc"), 15);
    text.SetHorizAlignment(2);
    const int format = text.FormatIndex();
    ASSERT_EQ(format, 21);
    EXPECT_EQ(cells.StringCellCount(), 1);

    TCell& number = cells.SetFloat(2, 3, 4.0, 15);
    EXPECT_EQ(&number, &text); // same slot
    EXPECT_EQ(number.CellKind(), ckFloat);
    EXPECT_EQ(number.FormatIndex(), format);
    EXPECT_EQ(formats.Item(format).UseCount(), 1);
    EXPECT_EQ(cells.StringCellCount(), 0);
    ASSERT_EQ(sst.Count(), 1);
    EXPECT_EQ(sst.Entry(0).UseCount(), 1);
    EXPECT_EQ(cells.CellCount(), 1);
}

// After Clear, formats are back to the 21 built-ins and the used range is all zeros. Column 256
// and row 65536 are out of range and throw. A negative column in Find returns nullptr instead of
// throwing.
TEST(CellStorage, ClearForgetsEverything) {
    TCellFormats formats;
    TCellStorage cells(formats);
    cells.SetFloat(4, 5, 1.0, 15).SetVertAlignment(1);
    ASSERT_NE(cells.Find(4, 5), nullptr); // remembered as the last cell
    cells.Clear();
    EXPECT_EQ(cells.Find(4, 5), nullptr);
    EXPECT_EQ(cells.NextCell(nullptr), nullptr);
    EXPECT_EQ(cells.CellCount(), 0);
    EXPECT_EQ(formats.Count(), 21);
    const TUsedRange used = cells.UsedRange();
    EXPECT_EQ(used.FirstCol + used.FirstRow + used.LastCol + used.LastRow, 0);
    EXPECT_THROW(cells.SetFloat(256, 0, 1.0, 15), std::out_of_range);
    EXPECT_THROW(cells.SetFloat(0, 65536, 1.0, 15), std::out_of_range);
    EXPECT_EQ(cells.Find(-1, 0), nullptr);
}

// Five empty strings give one entry with UseCount 5. It has hash 0 and so sorts first.
TEST(SST, EmptyTextIsOneEntry) {
    TSST sst;
    const TSSTEntry* first = sst.AddString(u"");
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(sst.AddString(u""), first);
    }
    sst.AddString(u"Malvor SuDoKu");
    ASSERT_EQ(sst.Count(), 2);
    const TSSTEntry& e = sst.Entry(0);
    EXPECT_EQ(e.Length(), 0);
    EXPECT_EQ(e.Hash(), 0u);
    EXPECT_EQ(e.UseCount(), 5);
    EXPECT_EQ(e.Index(), 0);
}

// Option 0 stores one byte per character, and "é" still fits: 16 characters, 16 bytes. The "€"
// needs option 1 with two bytes each, so "Solução €" is 9 characters and 18 bytes.
TEST(SST, FormsAndHashes) {
    struct Case {
        QString text;
        uint32_t hash;
        uint8_t option;
        int bytes;
    };
    const Case cases[] = {
        {QStringLiteral("Malvor SuDoKu"), 0x062A8635, 0, 13},
        {QString::fromUtf8("Puzzle 7 (médio)"), 0x009DEC09, 0, 16},
        {QString::fromUtf8("Solução €"), 0x049A8210, 1, 18},
    };
    for (const Case& c : cases) {
        TSST sst;
        const TSSTEntry* e = sst.AddString(c.text);
        EXPECT_EQ(e->Hash(), c.hash) << c.text.toStdString();
        EXPECT_EQ(e->Option(), c.option);
        EXPECT_EQ(e->ByteCount(), c.bytes);
        EXPECT_EQ(e->Length(), c.text.size());
        EXPECT_EQ(e->Text(), c.text);
    }
}

// Entries stay sorted by hash. A pointer to an entry stays valid while its Index() changes: "ab"
// moves from 0 to 1 when "" is inserted ahead of it.
TEST(SST, OrderAndIndices) {
    TSST sst;
    sst.AddString(u"Malvor SuDoKu"); // 0x062A8635
    sst.AddString(u"ab");            // 0x672
    const TSSTEntry* first = &sst.Entry(0);
    EXPECT_EQ(first->Text(), "ab");
    EXPECT_EQ(sst.Entry(1).Index(), 1);
    sst.AddString(u""); // smallest hash: goes first, the others move up
    EXPECT_EQ(sst.Entry(0).Length(), 0);
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(sst.Entry(2).Text(), "Malvor SuDoKu");
    for (int i = 1; i < sst.Count(); ++i) {
        EXPECT_LT(sst.Entry(i - 1).Hash(), sst.Entry(i).Hash());
    }
}

// The Entry(3) checks show "ab" moved from 2 to 3 when the second "bR" went in before it.
TEST(SST, EqualHashesAreKeptApart) {
    TSST sst;
    // "ab", "bR" and "cB" share the hash 0x672. The search moves right past an
    // equal hash, but a new string goes in at the last probe's position.
    for (const char16_t* s : {u"ab", u"bR", u"cB"}) {
        sst.AddString(s);
    }
    const QStringList order = {sst.Entry(0).Text(), sst.Entry(1).Text(), sst.Entry(2).Text()};
    EXPECT_EQ(order, QStringList({"bR", "cB", "ab"}));
    const TSSTEntry* cB = sst.AddString(u"cB"); // the first probe finds it
    EXPECT_EQ(cB->Index(), 1);
    EXPECT_EQ(cB->UseCount(), 2);
    // The probes see "cB" and "ab" only and so miss "bR": a second, equal entry.
    const TSSTEntry* again = sst.AddString(u"bR");
    EXPECT_EQ(sst.Count(), 4);
    EXPECT_EQ(again->Index(), 2);
    EXPECT_EQ(again->UseCount(), 1);
    EXPECT_EQ(sst.Entry(0).Text(), "bR");
    EXPECT_EQ(sst.Entry(3).Text(), "ab");
    EXPECT_EQ(sst.Entry(3).Index(), 3);
}
