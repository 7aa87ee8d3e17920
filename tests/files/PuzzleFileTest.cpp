/*
 * Tests the puzzle file format: a signature line, then one record per cell, each a digit and a
 * lock mark, ended by CR LF and running column by column. encodePuzzle and decodePuzzle are
 * checked against hand-built bytes, and decodePuzzle is also fed malformed, short, overlong and
 * failing input. savePuzzleFile and loadPuzzleFile are then checked on a temporary directory for
 * round trips, whole replacement, error texts and a write that fails half way. The helpers in the
 * anonymous namespace build the expected bytes, so each test states only the records it cares
 * about.
 */
#include "files/PuzzleFile.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using malvor::decodePuzzle;
using malvor::encodePuzzle;
using malvor::PuzzleCell;
using malvor::PuzzleCells;

namespace {

QByteArray signatureLine() {
    // The writer ends the signature with CR LF as well, so this line is exactly the first 10 bytes
    // of any encoded puzzle.
    return QByteArray(malvor::PuzzleSignature) + "\r\n";
}

// A file with the signature and the given records, each ended by CR LF.
QByteArray fileWith(const QList<QByteArray>& records) {
    QByteArray bytes = signatureLine();
    for (const auto& r : records)
        bytes += r + "\r\n";
    // Fewer than 81 records is allowed here, because the reader leaves the remaining cells empty
    // and unlocked.
    return bytes;
}

QByteArray readAll(const QString& name) {
    QFile f(name);
    // EXPECT rather than ASSERT lets this helper return the bytes, which are empty if the open
    // failed, so the comparison that follows also fails.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeBytes(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    // ASSERT inside a void helper only leaves the helper, not the test that calls it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

PuzzleCells samplePuzzle() {
    PuzzleCells cells;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            cells.at(col, row) = {(col * 4 + row * 7) % 10, (col + row) % 3 == 0};
    return cells;
}

} // namespace

TEST(PuzzleFileWriter, EmptyBoardIsTheSignatureAnd81EmptyUnlockedRecords) {
    QByteArray expected = signatureLine();
    for (int i = 0; i < 81; ++i)
        expected += "0F\r\n";
    EXPECT_EQ(encodePuzzle(PuzzleCells{}), expected);
    // 8 signature characters plus CR LF give 10, and each record, such as "0F\r\n", adds 4, for
    // 334 in all.
    EXPECT_EQ(expected.size(), 10 + 81 * 4);
}

TEST(PuzzleFileWriter, RecordsRunColumnByColumn) {
    PuzzleCells cells;
    cells.at(0, 0) = {5, true};  // a given
    cells.at(0, 1) = {3, false}; // the player's digit
    cells.at(1, 0) = {9, true};
    cells.at(8, 8) = {0, true}; // a locked empty cell
    // Splitting on LF leaves the CR on each piece and an empty piece after the final line end, so
    // 82 lines give 83 pieces.
    const QList<QByteArray> lines = encodePuzzle(cells).split('\n');
    ASSERT_EQ(lines.size(), 83); // 82 lines and nothing after the last line end
    EXPECT_EQ(lines[0], "MvSudoku\r");
    EXPECT_EQ(lines[1], "5V\r");
    EXPECT_EQ(lines[2], "3F\r");
    EXPECT_EQ(lines[3], "0F\r");
    // Record k holds column k/9, row k%9: cell (1,0) is record 9 and follows the signature line,
    // so it is piece 10, and cell (8,8) is record 80, piece 81.
    EXPECT_EQ(lines[10], "9V\r"); // line 11 of the file: top cell of the second column
    EXPECT_EQ(lines[81], "0V\r");
    EXPECT_EQ(lines[82], "");
}

TEST(PuzzleFileReader, ReadsBackWhatWasWritten) {
    const PuzzleCells cells = samplePuzzle();
    const auto read = decodePuzzle(encodePuzzle(cells));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, cells);
}

TEST(PuzzleFileReader, RejectsAnyOtherFirstLine) {
    const QByteArray records = fileWith({"5V"}).mid(signatureLine().size());
    const QList<QByteArray> firstLines = {
        "MvSudokU\r\n", "MvSudoku \r\n",  " MvSudoku\r\n", "mvsudoku\r\n",
        "MvSudok\r\n",  "MvSudoku\r\r\n", "\r\n",          "",
    };
    for (const auto& first : firstLines)
        EXPECT_FALSE(decodePuzzle(first + records)) << first.toStdString();
    EXPECT_FALSE(decodePuzzle(QByteArray()));
    EXPECT_FALSE(decodePuzzle(QByteArray("\x00\xff\x13\x37MvSudoku\r\n", 14)));
}

TEST(PuzzleFileReader, AcceptsLinesEndedByLineFeedAlone) {
    const auto read = decodePuzzle(QByteArray("MvSudoku\n5V\n3F\n"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(0, 0), (PuzzleCell{5, true}));
    EXPECT_EQ(read->at(0, 1), (PuzzleCell{3, false}));
}

TEST(PuzzleFileReader, FortyRecordsFillTheFirstFortyCellsInColumnOrder) {
    QList<QByteArray> records;
    for (int k = 0; k < 40; ++k)
        records << QByteArray::number(k % 9 + 1) + "V";
    const auto read = decodePuzzle(fileWith(records));
    ASSERT_TRUE(read);
    for (int k = 0; k < 81; ++k) {
        // The same column-major order as the writer: k = 10 reads column 1, row 1.
        const PuzzleCell cell = read->at(k / 9, k % 9);
        if (k < 40)
            EXPECT_EQ(cell, (PuzzleCell{k % 9 + 1, true})) << k;
        else
            EXPECT_EQ(cell, PuzzleCell{}) << k;
    }
}

TEST(PuzzleFileReader, RecordCharactersAsTheyAreRead) {
    struct Case {
        QByteArray record;
        PuzzleCell cell;
    };
    const Case cases[] = {
        {"7f", {7, true}},     // any mark but "F" locks
        {"0V", {0, true}},     // a locked empty cell
        {"9F", {9, false}},    //
        {" F", {0, false}},    // a space is no digit
        {"aF", {0, false}},    //
        {"5Fxyz", {5, false}}, // the rest of the line is skipped
        {"5", {5, true}},      // a missing mark is not "F"
        {"", {0, true}},       // an empty line is still a record
        {QByteArray("\0V", 2), {0, true}},
    };
    for (const auto& c : cases) {
        // The following record, 8V, shows that an odd first record still uses up exactly one line,
        // so later cells stay in place.
        const auto read = decodePuzzle(fileWith({c.record, "8V"}));
        ASSERT_TRUE(read) << c.record.toStdString();
        EXPECT_EQ(read->at(0, 0), c.cell) << c.record.toStdString();
        EXPECT_EQ(read->at(0, 1), (PuzzleCell{8, true})) << c.record.toStdString();
    }
}

TEST(PuzzleFileReader, LinesAfterThe81stAreIgnored) {
    QByteArray bytes = encodePuzzle(samplePuzzle()) + "9V\r\nanything at all\r\n";
    const auto read = decodePuzzle(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, samplePuzzle());
}

TEST(PuzzleFileReader, LastLineWithoutLineEndIsARecord) {
    QByteArray bytes = fileWith({"1V"}) + "2V";
    const auto read = decodePuzzle(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(0, 1), (PuzzleCell{2, true}));
    EXPECT_EQ(read->at(0, 2), PuzzleCell{});
}

namespace {

class FailingDevice : public QIODevice {
public:
    FailingDevice() {
        // Opened so that decodePuzzle reaches readData; the error string set here is what the
        // exception is expected to carry.
        open(QIODevice::ReadOnly);
        setErrorString("Input/output error");
    }

protected:
    // Returning -1 reports a read error rather than end of data.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

} // namespace

TEST(PuzzleFileReader, AFailingReadIsAnErrorWithTheSystemsText) {
    FailingDevice device;
    try {
        decodePuzzle(device);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Input/output error");
    }
}

class PuzzleFileOnDisk : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(PuzzleFileOnDisk, SaveThenLoad) {
    const QString name = path("a.sku");
    malvor::savePuzzleFile(name, samplePuzzle());
    EXPECT_EQ(readAll(name), encodePuzzle(samplePuzzle()));
    const auto read = malvor::loadPuzzleFile(name);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, samplePuzzle());
}

TEST_F(PuzzleFileOnDisk, SaveReplacesALongerFileWhole) {
    const QString name = path("a.sku");
    // A longer file already in place shows that save truncates instead of writing over the start
    // of the old bytes.
    writeBytes(name, QByteArray(5000, 'x'));
    malvor::savePuzzleFile(name, PuzzleCells{});
    EXPECT_EQ(readAll(name), encodePuzzle(PuzzleCells{}));
}

TEST_F(PuzzleFileOnDisk, ErrorsCarryTheNameAndTheSystemsText) {
    // A plain file named "plain" makes "plain/a.sku" impossible to create; loading it, a missing
    // file and a directory must each throw a message of the form "name: reason".
    writeBytes(path("plain"), "not a folder");
    const QString cannotCreate = path("plain/a.sku");
    EXPECT_THROW(malvor::savePuzzleFile(cannotCreate, PuzzleCells{}), std::runtime_error);
    EXPECT_FALSE(QFile::exists(cannotCreate));

    for (const QString& name : {path("missing.sku"), path("."), cannotCreate}) {
        try {
            malvor::loadPuzzleFile(name);
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const std::runtime_error& e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.startsWith(name + ": ")) << e.what();
            EXPECT_GT(text.size(), name.size() + 2) << e.what();
        }
    }
}

#ifdef Q_OS_UNIX
// Runs as root too, where permission bits stop nothing: a file size limit
// makes the write itself fail half way.
TEST_F(PuzzleFileOnDisk, AFailedSaveLeavesTheOldFileAsItWas) {
    const QString name = path("a.sku");
    const QByteArray old = encodePuzzle(samplePuzzle());
    writeBytes(name, old);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Without ignoring SIGXFSZ, going past the size limit would kill the test process rather than
    // make the write fail.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 100 bytes is less than the 334 that the empty board encodes to, so the save fails part way
    // through.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        malvor::savePuzzleFile(name, PuzzleCells{});
    } catch (const std::runtime_error&) {
        threw = true;
    }
    // The limit and the handler are restored before the checks, so readAll and any later test run
    // without them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(readAll(name), old);
    // Only the original file remains, so any temporary file the save may have used was removed
    // after the failure.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.sku"}); // no leftovers
}
#endif

TEST_F(PuzzleFileOnDisk, HugeFilesAreReadOnlyAsFarAsNeeded) {
    // 100 MiB of which at most 2 MiB may be read, so decodePuzzle must stop once it has the
    // signature and at most 81 records.
    constexpr qint64 Huge = 100ll * 1024 * 1024;
    struct Case {
        QByteArray start;
        bool accepted;
    };
    const Case cases[] = {
        {QByteArray(), false},               // all zero bytes: no signature
        {"MvSudoku", false},                 // an endless first line
        {"MvSudoku\r\n5V", true},            // an endless first record
        {encodePuzzle(samplePuzzle()), true} // a whole puzzle, then anything
    };
    const QString name = path("huge.sku");
    for (const auto& c : cases) {
        {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.start);
            // Resizing pads the file with zero bytes after the start bytes.
            ASSERT_TRUE(f.resize(Huge)); // sparse: costs no disk space
        }
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto read = decodePuzzle(f);
        EXPECT_EQ(bool(read), c.accepted) << c.start.toStdString();
        EXPECT_LE(f.pos(), 2 * 1024 * 1024) << c.start.toStdString();
        // Only the whole encoded puzzle is longer than 20 bytes; "MvSudoku\r\n5V" is 12, so its
        // single record fills cell (0,0).
        if (read && c.start.size() > 20) {
            EXPECT_EQ(*read, samplePuzzle());
        } else if (read) {
            EXPECT_EQ(read->at(0, 0), (PuzzleCell{5, true}));
        }
    }
    QFile::remove(name);
}
