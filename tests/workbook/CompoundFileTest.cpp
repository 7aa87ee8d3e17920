/*
 * Tests the compound-document builder and the workbook file writer that uses it.
 * TCompoundFile::build wraps one named stream in a document. The tests check its bytes, its FAT
 * and DIFAT counts, its name limits, and that two separate readers give the stream back unchanged.
 * TXLSStream writes in the order CreateForWrite, WriteRaw, Commit, CloseStream. The file tests
 * check that only a full sequence replaces the target, and that refusals and failures leave the
 * old file and the folder as they were.
 */
#include "workbook/CompoundFile.h"

#include "files/AtomicSaveFile.h"
#include "files/FileError.h"
#include "tests/workbook/ByteHex.h"
#include "tests/workbook/CompoundRead.h"
#include "tests/workbook/PythonCheck.h"
#include "workbook/XLSStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

namespace malvor {
namespace {

using test::hexOf;

// Fills the buffer with a linear congruential sequence, taking the top byte of each state. The
// same n always gives the same bytes, so expected data can be rebuilt instead of stored.
QByteArray patterned(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    std::uint32_t x = 0x12345678;
    for (qsizetype i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<char>(x >> 24);
    }
    return b;
}

std::string hexAt(const QByteArray& b, qsizetype offset, qsizetype n) {
    return hexOf(b.mid(offset, n));
}

// A 100-byte stream: FAT in sector 0, directory 1, mini FAT 2, mini stream 3.
TEST(CompoundFile, SmallStreamLayoutByteForByte) {
    // Five 512-byte sectors: the header sector plus the four named above.
    const QByteArray doc = TCompoundFile::build(QStringLiteral("Workbook"), patterned(100));
    ASSERT_EQ(doc.size(), 5 * 512);
    EXPECT_EQ(hexAt(doc, 0, 80), "D0 CF 11 E0 A1 B1 1A E1 00 00 00 00 00 00 00 00 "
                                 "00 00 00 00 00 00 00 00 3E 00 03 00 FE FF 09 00 "
                                 "06 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 "
                                 "01 00 00 00 00 00 00 00 00 10 00 00 02 00 00 00 "
                                 "01 00 00 00 FE FF FF FF 00 00 00 00 00 00 00 00");
    // The rest of the header sector is filled with 0xFF bytes.
    EXPECT_EQ(doc.mid(80, 512 - 80), QByteArray(512 - 80, '\xFF'));
    // FAT: itself, then three one-sector chains.
    EXPECT_EQ(hexAt(doc, 512, 20), "FD FF FF FF FE FF FF FF FE FF FF FF FE FF FF FF FF FF FF FF");
    // Root entry: "Root Entry", storage type 5, black, child 1, mini stream
    // in sector 3 holding two mini sectors.
    const qsizetype root = 2 * 512;
    EXPECT_EQ(hexAt(doc, root, 22),
              "52 00 6F 00 6F 00 74 00 20 00 45 00 6E 00 74 00 72 00 79 00 00 00");
    EXPECT_EQ(hexAt(doc, root + 64, 16), "16 00 05 01 FF FF FF FF FF FF FF FF 01 00 00 00");
    EXPECT_EQ(doc.mid(root + 80, 36), QByteArray(36, 0)); // no class id, no state, no times
    EXPECT_EQ(hexAt(doc, root + 116, 12), "03 00 00 00 80 00 00 00 00 00 00 00");
    const qsizetype stream = root + 128;
    EXPECT_EQ(hexAt(doc, stream, 18), "57 00 6F 00 72 00 6B 00 62 00 6F 00 6F 00 6B 00 00 00");
    EXPECT_EQ(hexAt(doc, stream + 64, 16), "12 00 02 01 FF FF FF FF FF FF FF FF FF FF FF FF");
    EXPECT_EQ(hexAt(doc, stream + 116, 12), "00 00 00 00 64 00 00 00 00 00 00 00");
    // Mini FAT: a chain of two mini sectors.
    EXPECT_EQ(hexAt(doc, 3 * 512, 12), "01 00 00 00 FE FF FF FF FF FF FF FF");
    // The 100 data bytes open the last sector, and zeros pad it out to 512.
    EXPECT_EQ(doc.mid(4 * 512, 100), patterned(100));
    EXPECT_EQ(doc.mid(4 * 512 + 100), QByteArray(512 - 100, 0));
}

// Header fields at offsets 44 and 72 are read as little-endian 32-bit values and compared with the
// expected FAT and DIFAT sector counts. For example, 8000000 bytes need 15625 data sectors, more
// than 109 FAT sectors can map, so one DIFAT sector appears. The stream must also read back
// through test::readSingleStream.
TEST(CompoundFile, LargeStreamsUseDifatSectorsBeyond109FatSectors) {
    struct Case {
        qsizetype size;
        int fatSectors;
        int difatSectors;
    };
    // 109 FAT sectors map 13952 sectors, about 6.8 MiB.
    const Case cases[] = {
        {100, 1, 0}, {4096, 1, 0}, {7000000, 108, 0}, {8000000, 124, 1}, {16000000, 247, 2},
    };
    for (const Case& c : cases) {
        const QByteArray doc = TCompoundFile::build(QStringLiteral("Workbook"), patterned(c.size));
        const auto* h = reinterpret_cast<const std::uint8_t*>(doc.constData());
        auto dword = [&](qsizetype at) {
            return static_cast<std::uint32_t>(h[at] | (h[at + 1] << 8) | (h[at + 2] << 16) |
                                              (std::uint32_t(h[at + 3]) << 24));
        };
        EXPECT_EQ(dword(44), std::uint32_t(c.fatSectors)) << c.size;
        EXPECT_EQ(dword(72), std::uint32_t(c.difatSectors)) << c.size;
        EXPECT_EQ(doc.size() % 512, 0);
        // The stream is the last part of the file.
        const qsizetype padded = (c.size + 511) / 512 * 512;
        EXPECT_EQ(doc.mid(doc.size() - padded, c.size), patterned(c.size)) << c.size;
        EXPECT_EQ(test::readSingleStream(doc), patterned(c.size)) << c.size;
    }
}

TEST(CompoundFile, RefusesNamesTheDirectoryCannotHold) {
    // A name of 32 characters and an empty name are both refused.
    EXPECT_THROW(TCompoundFile::build(QString(32, QLatin1Char('a')), "x"), std::runtime_error);
    EXPECT_THROW(TCompoundFile::build(QString(), "x"), std::runtime_error);
}

// The documents open in an independent reader that treats every incorrect
// structure as an error, and give back the stream unchanged.
TEST(CompoundFile, DocumentsOpenInOlefile) {
    // Runs only when Python's olefile module is available, as reported by havePythonModule.
    MALVOR_NEED_READER(test::havePythonModule(QStringLiteral("olefile")), "python3-olefile");
    const QString script = QStringLiteral(R"(
import sys, olefile
path, expected = sys.argv[1], sys.argv[2]
ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
assert ole.listdir(streams=True, storages=True) == [['Workbook']], ole.listdir()
assert ole.root.clsid in ('', '00000000-0000-0000-0000-000000000000'), ole.root.clsid
data = ole.openstream('Workbook').read()
want = open(expected, 'rb').read()
assert data == want, (len(data), len(want))
assert ole.get_size('Workbook') == len(want)
ole.close()
print('ok')
)");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The sizes run from 1 byte past the 108-FAT-sector and 2-DIFAT-sector cases. Each is written
    // through TXLSStream and saved beside a raw copy that the script compares with.
    for (qsizetype size : {qsizetype(1), qsizetype(100), qsizetype(4095), qsizetype(4096),
                           qsizetype(70000), qsizetype(8000000), qsizetype(16000000)}) {
        const QByteArray stream = patterned(size);
        const QString path = dir.filePath(QStringLiteral("w%1.xls").arg(size));
        const QString expected = dir.filePath(QStringLiteral("w%1.bin").arg(size));
        TXLSStream s;
        s.CreateForWrite(path, xvExcel97);
        s.WriteRaw(stream.constData(), size);
        s.Commit();
        s.CloseStream();
        QFile f(expected);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stream);
        f.close();
        const auto result = test::runPython(script, {path, expected});
        EXPECT_EQ(result.exitCode, 0) << size << ": " << result.output.toStdString();
    }
}

// Each test gets its own temporary folder. writeWorkbook runs the full write sequence, and read
// returns empty bytes when the file cannot be opened.
class StreamFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    static void writeWorkbook(const QString& path, const QByteArray& content) {
        TXLSStream s;
        s.CreateForWrite(path, xvExcel97);
        s.WriteRaw(content.constData(), content.size());
        s.Commit();
        s.CloseStream();
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The name is checked before any file is opened, so the stream stays closed.
TEST_F(StreamFileTest, AnEmptyNameIsRefusedBeforeAnythingIsCreated) {
    TXLSStream s;
    try {
        s.CreateForWrite(QString(), xvExcel97);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Filename is missing");
    }
    EXPECT_FALSE(s.isOpen());
}

// Both an existing plain file used as a folder and a missing folder are refused. Afterwards the
// folder holds only "plain".
TEST_F(StreamFileTest, AFolderThatCannotBeWrittenReportsAndLeavesNothing) {
    QFile plain(path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString targets[] = {path(QStringLiteral("plain/book.xls")),
                               path(QStringLiteral("missing/book.xls"))};
    for (const QString& target : targets) {
        TXLSStream s;
        try {
            s.CreateForWrite(target, xvExcel97);
            FAIL() << "no error for " << target.toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_STRNE(e.what(), "");
        }
        EXPECT_FALSE(QFile::exists(target));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plain")});
}

// Closing without Commit and destroying an open stream both leave the old bytes. The listing
// includes hidden entries, so a left-over temporary file would also fail the test.
TEST_F(StreamFileTest, AnAbandonedWriteLeavesTheOldFileAsItWas) {
    const QString target = path(QStringLiteral("book.xls"));
    writeWorkbook(target, patterned(9000));
    const QByteArray before = read(target);
    ASSERT_EQ(before, TCompoundFile::build(QStringLiteral("Workbook"), patterned(9000)));
    {
        TXLSStream s;
        s.CreateForWrite(target, xvExcel97);
        s.WriteRaw("partial", 7);
        s.CloseStream(); // a failing write ends here, without Commit
    }
    {
        TXLSStream s;
        s.CreateForWrite(target, xvExcel97);
        s.WriteRaw("partial", 7);
    } // nor does destroying an open stream write anything
    EXPECT_EQ(read(target), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("book.xls")});
}

// The shorter second write must equal a fresh build, so no tail of the 50000-byte document may
// remain.
TEST_F(StreamFileTest, ANewWorkbookReplacesTheOldOneCompletely) {
    const QString target = path(QStringLiteral("book.xls"));
    writeWorkbook(target, patterned(50000));
    writeWorkbook(target, patterned(300));
    EXPECT_EQ(read(target), TCompoundFile::build(QStringLiteral("Workbook"), patterned(300)));
}

// The workbook is saved as every file is: a failure at any step, also one
// deep inside the compound document, keeps the old workbook whole.
TEST_F(StreamFileTest, AFailureAtAnyStepKeepsTheOldWorkbook) {
    using Step = AtomicSaveFile::Step;
    const QString target = path(QStringLiteral("book.xls"));
    writeWorkbook(target, patterned(9000));
    const QByteArray before = read(target);
    for (const Step failing : {Step::Create, Step::Write, Step::Sync, Step::Close, Step::Rename}) {
        for (const qsizetype size : {qsizetype(300), qsizetype(200000)}) {
            SCOPED_TRACE(testing::Message() << "step " << int(failing) << ", " << size << " bytes");
            // The hook makes only the chosen step fail with ENOSPC. The error must arrive as
            // DiskFull and name the target, for both a small and a large stream.
            AtomicSaveFile::setFaultHook([&](Step step) { return step == failing ? ENOSPC : 0; });
            try {
                writeWorkbook(target, patterned(size));
                ADD_FAILURE() << "written";
            } catch (const FileError& e) {
                EXPECT_EQ(e.problem(), FileProblem::DiskFull);
                EXPECT_EQ(e.fileName(), target);
            }
            // The hook is set through a static call and is reset here, so the next iteration and
            // later tests write normally.
            AtomicSaveFile::setFaultHook({});
            EXPECT_EQ(read(target), before);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("book.xls")});
        }
    }
}

// A FIFO at the target is refused as NotRegularFile. lstat then shows it is still a FIFO, and no
// other entry is left in the folder.
TEST_F(StreamFileTest, ATargetThatIsNoRegularFileIsRefusedBeforeAnyWork) {
    const QString fifo = path(QStringLiteral("pipe.xls"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    TXLSStream s;
    try {
        s.CreateForWrite(fifo, xvExcel97);
        FAIL() << "opened";
    } catch (const FileError& e) {
        EXPECT_EQ(e.problem(), FileProblem::NotRegularFile);
    }
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("pipe.xls")});
}

} // namespace
} // namespace malvor
