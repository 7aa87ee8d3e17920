/*
 * Drives the game's file commands from start to finish through a Program and its main form:
 * saving, opening, dropped files, command-line arguments, and parking the board in the temporary
 * folder. File dialogs and message boxes go through test::ScriptedDialogs. The tests queue chosen
 * file names and answers in it, and read back every dialog and message it recorded, including the
 * exact Portuguese texts. Each test has its own temporary folder and Program. start() rebuilds the
 * Program with new arguments, and the OS-specific tests vary permissions, file size limits, disk
 * space and special file types.
 */
#include "files/windows/FileCommands.h"

#include "app/Program.h"
#include "files/AtomicSaveFile.h"
#include "files/FileError.h"
#include "files/FileNames.h"
#include "files/PuzzleFile.h"
#include "files/windows/BoardFile.h"
#include "help/NoticeTexts.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SystemFaults.h"
#include "ui/BoardView.h"
#include "ui/SuMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace malvor;

namespace {

// A loaded board must colour each cell exactly this way: blue for a locked given, black for
// anything else. Setting the digit alone is not enough to pass expectBoardShows.
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Black(Qt::black);
// These texts are compared character for character with what the seam records, accents included,
// so any change of wording in the program has to be made here as well.
const QString Invalid = QString::fromUtf8("O ficheiro indicado é inválido.");
const QString Overwrite = QString::fromUtf8("Este Ficheiro já existe. Escrevo por cima?");

// The player's words for a file that could not be read or written.
QString cannotOpen(const QString& name, const char* reason) {
    // Quotes the name and puts the reason after the colon. For example, cannotOpen("/t/a.sku",
    // "não tem permissão.") gives: Não consigo abrir o ficheiro "/t/a.sku": não tem permissão.
    return QString::fromUtf8("Não consigo abrir o ficheiro \"%1\": %2")
        .arg(name, QString::fromUtf8(reason));
}
QString cannotSave(const QString& name, const char* reason) {
    return QString::fromUtf8("Não consigo gravar o ficheiro \"%1\": %2")
        .arg(name, QString::fromUtf8(reason));
}

// An unreadable file gives the marker text, not empty bytes. A comparison then fails and shows the
// marker, and a missing file can never pass as an empty one.
QByteArray readAll(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

// A fatal ASSERT in a void helper only returns from the helper, and the calling test goes on after
// the recorded failure.
void writeBytes(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A puzzle with givens, the player's digits and empty cells.
PuzzleCells samplePuzzle() {
    PuzzleCells cells;
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            // Example: col 4, row 2 gives (12 + 1 + 2) % 9 + 1 = 7. For kind, (0,0) gives 0, a
            // given; (0,2) gives 10 % 4 = 2, a player's digit; (0,3) gives 15 % 4 = 3, an empty
            // cell.
            const int digit = (col * 3 + col / 3 + row) % 9 + 1;
            const int kind = (col * 7 + row * 5) % 4; // 0, 1: given; 2: player's; 3: empty
            // An empty cell stores 0 and is never locked, whatever digit the formula gave.
            cells.at(col, row) = {kind == 3 ? 0 : digit, kind < 2};
        }
    }
    return cells;
}

// Drags the files over the widget and drops them there, as the desktop does.
void dropFiles(QWidget* target, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    const QPoint pos = target->rect().center();
    // Enter, move and drop are sent straight to the widget, one after another, in the order a real
    // drag delivers them. A handler that decides on enter or move therefore sees the same
    // sequence.
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

class FileCommandsTest : public ::testing::Test {
protected:
    // No command-line arguments, so the board starts empty and no file is current.
    void SetUp() override { start({}); }
    // By the system's bytes: QTemporaryDir cannot remove a name that is not UTF-8.
    void TearDown() override {
        program.reset();
        std::error_code ignored;
        // Errors are ignored so that cleanup never fails a test. The Program is reset first, so
        // the form is gone before its folder is removed.
        std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString(), ignored);
    }

    void start(const QStringList& arguments) {
        // The old Program is destroyed before the new one is built, so two forms never exist at
        // once. Every start also clears the dialogs' name history that the form keeps.
        program.reset();
        program = std::make_unique<Program>(arguments);
    }

    TForm1& form() { return program->form1(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Puts a puzzle on the board as the generator would: givens blue and locked.
    void showPuzzle(const PuzzleCells& cells) {
        BoardModel& board = form().board();
        for (int col = 0; col < 9; ++col) {
            for (int row = 0; row < 9; ++row) {
                const PuzzleCell& c = cells.at(col, row);
                // An empty cell is shown as a single space. After a file is read back,
                // expectBoardShows expects empty text instead, so the load must write empty cells
                // differently from this.
                board.setText(col, row, c.number ? QString::number(c.number) : QStringLiteral(" "));
                board.setLocked(col, row, c.locked);
                board.setColour(col, row, c.locked ? Blue : Black);
            }
        }
    }

    // The board as it should look after reading the cells back.
    void expectBoardShows(const PuzzleCells& cells) {
        const BoardModel& board = form().board();
        for (int col = 0; col < 9; ++col) {
            for (int row = 0; row < 9; ++row) {
                const PuzzleCell& c = cells.at(col, row);
                SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
                // Empty cells must hold empty text after loading, not the space that showPuzzle
                // and a fresh board use.
                EXPECT_EQ(board.text(col, row), c.number ? QString::number(c.number) : QString());
                EXPECT_EQ(board.locked(col, row), c.locked);
                EXPECT_EQ(board.colour(col, row), c.locked ? Blue : Black);
            }
        }
    }

    void run(QAction* action) { test::runCommand(action); }
    QStringList criticalTexts() const { return seam.criticalTexts(); }

    // Expected window title while a file is current; with no file the title is the prefix without
    // " - ".
    QString caption(const QString& fileName) const {
        return QStringLiteral("Malvor |SU|DO|KU| - ") + fileName;
    }

    test::ScriptedDialogs seam;
    QTemporaryDir dir;
    std::unique_ptr<Program> program;
};

// Saving ----------------------------------------------------------------------

TEST_F(FileCommandsTest, SaveAsWritesTheBoardAndMakesTheFileCurrent) {
    showPuzzle(samplePuzzle());
    form().setStatusText(QStringLiteral("1 2 3"));
    // The queued name is what the next file dialog returns; an empty name stands for a cancelled
    // dialog.
    seam.fileNames.push_back(path("a.sku"));
    run(form().SaveAs1);

    EXPECT_EQ(readAll(path("a.sku")), encodePuzzle(samplePuzzle()));
    EXPECT_EQ(form().CurrentFile, path("a.sku"));
    EXPECT_EQ(form().windowTitle(), caption("a.sku"));
    // A successful save replaces whatever status text was showing with NoticeText.
    EXPECT_EQ(form().StatusText, NoticeText);
    EXPECT_TRUE(seam.messages.empty());
    ASSERT_EQ(seam.fileDialogs.size(), 1u);
    const auto& dialog = seam.fileDialogs[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.filter, "Ficheiros SuDoku (*.sku);;Todos (*.*)");
    EXPECT_EQ(dialog.defaultSuffix, "sku");
    // The first save dialog in a fresh Program has no name to start from.
    EXPECT_EQ(dialog.startPath, QString());
}

TEST_F(FileCommandsTest, BoardAfterNewSavesAsEmptyUnlockedRecords) {
    showPuzzle(samplePuzzle());
    // Limpar and then Novo leave every cell empty and unlocked.
    run(form().Limpar1);
    run(form().New1);
    seam.fileNames.push_back(path("empty.sku"));
    run(form().SaveAs1);
    // The expected file is 10 bytes of header plus 81 records of 4 bytes, so 334 bytes.
    QByteArray expected = "MvSudoku\r\n";
    for (int i = 0; i < 81; ++i)
        expected += "0F\r\n";
    EXPECT_EQ(readAll(path("empty.sku")), expected);
}

TEST_F(FileCommandsTest, GivensAndPlayerDigitsAreWrittenWithTheirMarks) {
    BoardModel& board = form().board();
    board.setText(0, 0, "5");
    board.setLocked(0, 0, true);
    board.setText(0, 1, "3");
    seam.fileNames.push_back(path("a.sku"));
    run(form().SaveAs1);
    const QList<QByteArray> lines = readAll(path("a.sku")).split('\n');
    // The file has a header and 81 records, each ending in \r\n. Splitting on \n also leaves an
    // empty piece after the last record, so the count is 1 + 81 + 1 = 83.
    ASSERT_EQ(lines.size(), 83);
    // Records go column first: lines[1] is cell (0,0) and lines[2] is cell (0,1). V marks a locked
    // cell and F an unlocked one; an empty cell is written as 0.
    EXPECT_EQ(lines[1], "5V\r");
    EXPECT_EQ(lines[2], "3F\r");
    EXPECT_EQ(lines[3], "0F\r");
}

// A name typed without extension gets ".sku", so the next Abrir lists it
// under its own filter.
TEST_F(FileCommandsTest, ANameWithoutExtensionGetsSku) {
    // Only a name with no extension gains .sku. A name already ending in .sku or .txt is kept as
    // typed.
    const struct {
        QString typed, written;
    } cases[] = {
        {"meu-puzzle", "meu-puzzle.sku"},
        {"puzzle.sku", "puzzle.sku"},
        {"puzzle.txt", "puzzle.txt"},
    };
    for (const auto& c : cases) {
        seam.fileNames.push_back(path(c.typed));
        run(form().SaveAs1);
        EXPECT_TRUE(QFile::exists(path(c.written))) << c.typed.toStdString();
        EXPECT_EQ(form().CurrentFile, path(c.written));
        EXPECT_EQ(form().windowTitle(), caption(c.written));
    }
    // The bare name typed first must never have been created alongside the .sku file.
    EXPECT_FALSE(QFile::exists(path("meu-puzzle")));

    // The open dialog's first filter shows what was saved without extension.
    seam.fileNames.push_back(QString());
    run(form().Open1);
    ASSERT_FALSE(seam.fileDialogs.empty());
    const QString filter = seam.fileDialogs.back().filter.section(QStringLiteral(";;"), 0, 0);
    const QString pattern = filter.section(u'(', 1).chopped(1);
    EXPECT_EQ(seam.fileDialogs.back().defaultSuffix, "sku");
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QStringList{pattern}, QDir::Files)
                    .contains(QStringLiteral("meu-puzzle.sku")))
        << pattern.toStdString();
}

// The desktop's own dialogs, not the test's seam: a name typed without
// extension is saved with ".sku", and typed so again in Abrir it opens that file.
TEST_F(FileCommandsTest, TheDialogsThemselvesAddSkuToANameTypedWithoutOne) {
    // trigger() blocks inside the modal dialog's own event loop. The zero-delay timer therefore
    // fires only once the dialog is running, fills in the name and accepts it.
    const auto typeInDialog = [](const QString& typed) {
        QTimer::singleShot(0, [typed] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(typed);
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own, as its button
        });
    };
    // With no seam installed, the commands open real QFileDialogs. Seam's destructor puts the
    // scripted dialogs back when the test body ends, even after an early return.
    setDialogs(nullptr);
    struct Seam {
        test::ScriptedDialogs& seam;
        ~Seam() { setDialogs(&seam); }
    } back{seam};

    showPuzzle(samplePuzzle());
    typeInDialog(path("meu-puzzle"));
    form().SaveAs1->trigger();
    EXPECT_EQ(form().CurrentFile, path("meu-puzzle.sku"));
    EXPECT_EQ(readAll(path("meu-puzzle.sku")), encodePuzzle(samplePuzzle()));

    form().Limpar1->trigger();
    typeInDialog(path("meu-puzzle"));
    form().Open1->trigger();
    EXPECT_EQ(form().CurrentFile, path("meu-puzzle.sku"));
    expectBoardShows(samplePuzzle());
}

TEST_F(FileCommandsTest, OverwriteQuestionDecidesWhetherAnythingIsWritten) {
    // Both answers run in one form, No first and then Yes.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        const QString name = path(yes ? "yes.sku" : "no.sku");
        writeBytes(name, "old content");
        // Making earlier.sku current first shows that No leaves it current and Yes replaces it.
        form().UpdateCaption(path("earlier.sku"));
        showPuzzle(samplePuzzle());
        seam.messages.clear();
        seam.fileNames.push_back(name);
        seam.answers.push_back(yes ? QMessageBox::Yes : QMessageBox::No);
        run(form().SaveAs1);

        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].text, Overwrite);
        EXPECT_EQ(seam.messages[0].kind, MessageKind::Confirmation);
        EXPECT_EQ(seam.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(readAll(name), yes ? encodePuzzle(samplePuzzle()) : "old content");
        EXPECT_EQ(form().CurrentFile, yes ? name : path("earlier.sku"));
        // fileDialogs is not cleared between passes. The No pass leaves 1 and the Yes pass adds 1,
        // so 2 means No asked for no second name.
        EXPECT_EQ(seam.fileDialogs.size(), yes ? 2u : 1u); // not asked again after No
    }
}

TEST_F(FileCommandsTest, SaveWithACurrentFileAsksNothing) {
    seam.fileNames.push_back(path("a.sku"));
    run(form().Save1); // no current file yet: Save As
    ASSERT_EQ(seam.fileDialogs.size(), 1u);
    ASSERT_EQ(form().CurrentFile, path("a.sku"));

    // The file is changed on disk without the form knowing. This shows that Ctrl+G writes without
    // checking the file or asking anything.
    writeBytes(path("a.sku"), encodePuzzle(PuzzleCells{})); // another puzzle, saved meanwhile
    showPuzzle(samplePuzzle());
    form().setWindowTitle("unchanged");
    form().show();
    // The real keyboard shortcut only reaches the form once the window is shown and active, so the
    // test waits for that before the key click.
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    QTest::keyClick(&form(), Qt::Key_G, Qt::ControlModifier);

    EXPECT_EQ(readAll(path("a.sku")), encodePuzzle(samplePuzzle()));
    EXPECT_EQ(seam.fileDialogs.size(), 1u);
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(form().windowTitle(), "unchanged");
}

TEST_F(FileCommandsTest, SavingOverARejectedFileAsksFirst) {
    const QByteArray picture("\x89PNG\r\n\x1a\n a picture dropped by mistake");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        writeBytes(path("photo.png"), picture);
        seam.messages.clear();
        seam.fileNames.push_back(path("photo.png"));
        run(form().Open1); // rejected, but current all the same
        ASSERT_EQ(form().CurrentFile, path("photo.png"));
        showPuzzle(samplePuzzle());

        seam.answers.push_back(yes ? QMessageBox::Yes : QMessageBox::No);
        run(form().Save1);

        // The first message comes from the rejected open. The overwrite question then comes from
        // Save, because the current file was never a puzzle the game read.
        EXPECT_EQ(seam.messageTexts(), (QStringList{Invalid, Overwrite}));
        EXPECT_EQ(readAll(path("photo.png")), yes ? encodePuzzle(samplePuzzle()) : picture);
    }
}

TEST_F(FileCommandsTest, EachDialogStartsFromTheNameLastChosenInIt) {
    // The third name is empty, so the third Save As is cancelled and records no new name.
    seam.fileNames = {path("one.sku"), path("two.sku"), ""};
    run(form().SaveAs1);
    run(form().SaveAs1);
    run(form().SaveAs1); // cancelled
    writeBytes(path("three.sku"), encodePuzzle(PuzzleCells{}));
    seam.fileNames = {path("three.sku"), ""};
    run(form().Open1);
    run(form().Open1);

    // Three save dialogs and two open dialogs.
    ASSERT_EQ(seam.fileDialogs.size(), 5u);
    EXPECT_EQ(seam.fileDialogs[0].startPath, QString());
    EXPECT_EQ(seam.fileDialogs[1].startPath, path("one.sku"));
    EXPECT_EQ(seam.fileDialogs[2].startPath, path("two.sku"));
    EXPECT_EQ(seam.fileDialogs[3].startPath, QString()); // the open dialog's own history
    EXPECT_EQ(seam.fileDialogs[4].startPath, path("three.sku"));
    // The open filter's text differs from the save filter's in its spacing. Each is compared
    // exactly.
    EXPECT_EQ(seam.fileDialogs[3].filter, "Ficheiros Su Doku (*.sku);;Todos  (*.*)");
    EXPECT_EQ(seam.fileDialogs[3].defaultSuffix, "sku");
    EXPECT_FALSE(seam.fileDialogs[3].save);
}

// After a new game the name last chosen belongs to another puzzle: Gravar Como
// offers its folder only, so Enter, Enter cannot write over it. A game from a
// file offers that file.
TEST_F(FileCommandsTest, GravarComoAfterANewGameOffersTheFolderNotTheOldName) {
    const std::pair<const char*, std::function<void()>> newGames[] = {
        {"Gerar Novo", [&] { run(form().Build1); }},
        {"Novo", [&] { run(form().New1); }},
        {"Colar puzzle",
         [&] {
             QGuiApplication::clipboard()->setText(
                 QString::fromLatin1("8..........36......7..9.2...5...7.......457.....1...3...1...."
                                     "68..85...1..9....4.."));
             run(form().ColarPuzzle1);
         }},
    };
    for (const auto& [name, newGame] : newGames) {
        SCOPED_TRACE(name);
        // A fresh Program for each kind of new game, so the name remembered from an earlier pass
        // cannot leak in.
        start({});
        showPuzzle(samplePuzzle());
        seam.fileNames = {path("g1.sku")};
        run(form().SaveAs1);
        ASSERT_EQ(form().CurrentFile, path("g1.sku"));
        newGame();
        ASSERT_TRUE(form().CurrentFile.isEmpty());
        seam.fileDialogs.clear();
        seam.fileNames = {""};
        run(form().SaveAs1);
        ASSERT_EQ(seam.fileDialogs.size(), 1u);
        // After a new game, Save As starts in the folder of the last save, with no name.
        EXPECT_EQ(seam.fileDialogs[0].startPath, dir.path());
        EXPECT_TRUE(seam.criticalTexts().isEmpty());
    }
    // Opened from a file: Gravar Como starts from that file, not from the last one saved.
    writeBytes(path("g2.sku"), encodePuzzle(samplePuzzle()));
    seam.fileNames = {path("g2.sku")};
    run(form().Open1);
    seam.fileDialogs.clear();
    seam.fileNames = {""};
    run(form().SaveAs1);
    ASSERT_EQ(seam.fileDialogs.size(), 1u);
    EXPECT_EQ(seam.fileDialogs[0].startPath, path("g2.sku"));
}

TEST_F(FileCommandsTest, AFileThatCannotBeCreatedIsReportedAndChangesNothing) {
    writeBytes(path("plain"), "a file, not a folder");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.sku"));
    const struct {
        QString name;
        const char* reason;
    } cases[] = {
        {path("missing/a.sku"), "a pasta não existe."},
        {path("plain/a.sku"), "a pasta não existe."}, // a file where the folder should be
        {path("folder.sku"), "é uma pasta, não um ficheiro."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        seam.messages.clear();
        form().UpdateCaption(path("earlier.sku"));
        seam.fileNames.push_back(c.name);
        seam.answers.push_back(QMessageBox::Yes); // to the overwrite question for the folder
        run(form().SaveAs1);

        EXPECT_EQ(criticalTexts(), QStringList{cannotSave(c.name, c.reason)});
        EXPECT_EQ(form().CurrentFile, path("earlier.sku"));
    }
    // Only the two entries made beforehand are left. None of the failed saves left a file, a
    // folder or a hidden temporary.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"folder.sku", "plain"}));
    EXPECT_TRUE(QDir(path("folder.sku")).isEmpty());
}

#ifdef Q_OS_LINUX
// A real full disk: the player is told so, and the puzzle saved before is kept.
TEST_F(FileCommandsTest, SavingOnAFullDiskKeepsTheEarlierFileAndSaysSo) {
    // A small disk of 64 KiB. The test is skipped, with the reason, when one cannot be set up
    // here.
    test::SmallDisk disk(path("disk"), 64 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    const QString name = disk.path("a.sku");
    showPuzzle(samplePuzzle());
    seam.fileNames.push_back(name);
    run(form().SaveAs1);
    ASSERT_TRUE(criticalTexts().isEmpty());
    const QByteArray earlier = readAll(name);
    // No free space is left, so the next save has to fail.
    ASSERT_TRUE(disk.leaveFree(0));

    showPuzzle(PuzzleCells{});
    run(form().Save1);
    EXPECT_EQ(criticalTexts(), QStringList{cannotSave(name, "o disco está cheio.")});
    EXPECT_EQ(readAll(name), earlier);
    // No hidden temporary file is left next to a.sku after the failed save.
    EXPECT_EQ(QDir(disk.path(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{"a.sku"});
}

TEST_F(FileCommandsTest, AFolderWithoutRightsIsReportedAsSuch) {
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(folder + "/a.sku", encodePuzzle(samplePuzzle()));
    // The file is made unreadable and the folder is made read-only, so a new file cannot be
    // created in it.
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "/a.sku").constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        // The checks run only while asUser is in scope. The folder is then made writable again so
        // TearDown can remove it.
        test::WithoutPermissionOverride asUser;
        if (!asUser.ok())
            GTEST_SKIP() << asUser.why();
        seam.fileNames.push_back(folder + "/new.sku");
        run(form().SaveAs1);
        form().show();
        dropFiles(&form(), {folder + "/a.sku"});
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // Two messages in order: the Save As of a new file in the read-only folder, then the drop of
    // the unreadable file.
    EXPECT_EQ(criticalTexts(), (QStringList{cannotSave(folder + "/new.sku", "não tem permissão."),
                                            cannotOpen(folder + "/a.sku", "não tem permissão.")}));
    EXPECT_FALSE(QFile::exists(folder + "/new.sku"));
}

// A file the player may not write is not replaced by Save or Save As, even
// in a folder the player may write; it is said so before any question.
TEST_F(FileCommandsTest, AFileThePlayerMayNotWriteIsRefusedAndKept) {
    const QString name = path("ro.sku");
    writeBytes(name, encodePuzzle(PuzzleCells{}));
    // The file is read-only while its folder stays writable.
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0444), 0);
    showPuzzle(samplePuzzle());
    form().UpdateCaption(name);
    {
        test::WithoutPermissionOverride asUser;
        if (!asUser.ok())
            GTEST_SKIP() << asUser.why();
        run(form().Save1);
        seam.fileNames.push_back(name);
        run(form().SaveAs1);
    }
    // Save and Save As give the same refusal. No overwrite question is asked in between.
    EXPECT_EQ(seam.messageTexts(), QStringList(2, cannotSave(name, "não tem permissão.")));
    EXPECT_EQ(readAll(name), encodePuzzle(PuzzleCells{}));
    // No temporary file is left beside the kept file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ro.sku"});
    EXPECT_EQ(form().CurrentFile, name);
}

// The cause is the system's own: a folder that is there, yet takes no file.
TEST_F(FileCommandsTest, AFolderThatTakesNoFileIsNotCalledMissing) {
    if (!QFileInfo(QStringLiteral("/proc/self")).isDir())
        GTEST_SKIP() << "no /proc";
    seam.fileNames.push_back(QStringLiteral("/proc/a.sku"));
    run(form().SaveAs1);
    // The reason is the system's own text for ENOENT, not the "a pasta não existe." used when the
    // folder is really missing.
    EXPECT_EQ(criticalTexts(),
              QStringList{QString::fromUtf8("Não consigo gravar o ficheiro \"/proc/a.sku\": ") +
                          FileError::systemText(ENOENT)});
}
#endif

#ifdef Q_OS_UNIX
// Tests may run as root, where permission bits stop nothing; a file size
// limit makes the write itself fail.
TEST_F(FileCommandsTest, AFailedSaveLeavesTheEarlierFileAsItWasAndIsReported) {
    const QString name = path("a.sku");
    showPuzzle(samplePuzzle());
    seam.fileNames.push_back(name);
    run(form().SaveAs1);
    const QByteArray earlier = readAll(name);
    showPuzzle(PuzzleCells{});

    // The 50-byte limit is far below the 334 bytes a puzzle file takes. SIGXFSZ is ignored so the
    // oversized write fails with an error instead of ending the test process, and both are
    // restored before any check.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 50;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    run(form().Save1);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readAll(name), earlier);
    EXPECT_EQ(criticalTexts().size(), 1);
    // The failed save left no temporary file beside the original.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.sku"});
}
#endif

// Opening ---------------------------------------------------------------------

TEST_F(FileCommandsTest, SaveClearOpenGivesBackDigitsLocksAndColours) {
    showPuzzle(samplePuzzle());
    seam.fileNames.push_back(path("a.sku"));
    run(form().SaveAs1);
    run(form().Limpar1);
    // Clearing the caption, disabling the lock and changing the status text give the open
    // something to set back.
    form().UpdateCaption(QString());
    form().setLockEnabled(false);
    form().setStatusText(QStringLiteral("1 2 3"));
    ASSERT_FALSE(form().PuzzleLocked);

    seam.fileNames.push_back(path("a.sku"));
    run(form().Open1);
    expectBoardShows(samplePuzzle());
    EXPECT_EQ(form().CurrentFile, path("a.sku"));
    EXPECT_EQ(form().windowTitle(), caption("a.sku"));
    EXPECT_TRUE(form().PuzzleLocked);
    EXPECT_TRUE(form().lockEnabled());
    EXPECT_EQ(form().StatusText, NoticeText);
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(FileCommandsTest, OpenLocksThePuzzleWhateverTheOutcome) {
    writeBytes(path("good.sku"), encodePuzzle(samplePuzzle()));
    // Only a trailing space after the header, which is enough for the file to be rejected.
    writeBytes(path("bad.sku"), "MvSudoku \r\n5V\r\n");
    // A cancelled open, a rejected file and a good file all leave the puzzle locked.
    for (const QString& chosen : {QString(), path("bad.sku"), path("good.sku")}) {
        start({});
        ASSERT_FALSE(form().PuzzleLocked);
        seam.fileNames.push_back(chosen);
        run(form().Open1);
        EXPECT_TRUE(form().PuzzleLocked) << chosen.toStdString();
    }
}

TEST_F(FileCommandsTest, ARejectedFileLeavesAnEmptyBoardAndStillBecomesCurrent) {
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"trailing-space.sku", "MvSudoku \r\n5V\r\n"},
        {"one-letter.sku", "MvSudokx\r\n5V\r\n"},
        {"empty.sku", ""},
        {"binary.sku", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showPuzzle(samplePuzzle());
        form().setLockEnabled(false);
        seam.messages.clear();
        writeBytes(path(c.name), c.content);
        seam.fileNames.push_back(path(c.name));
        run(form().Open1);

        // A rejected file gets a plain message, not a critical one.
        EXPECT_EQ(seam.messageTexts(), QStringList{Invalid});
        EXPECT_EQ(seam.messages.at(0).kind, MessageKind::Plain);
        expectBoardShows(PuzzleCells{});
        EXPECT_TRUE(form().lockEnabled());
        EXPECT_EQ(form().CurrentFile, path(c.name));
        EXPECT_EQ(form().windowTitle(), caption(c.name));
    }
}

TEST_F(FileCommandsTest, HandWrittenRecordsLoadAsRead) {
    // Expected result: "7f" reads as a locked 7 and "0V" as a locked empty cell. Records 2 to 39
    // are unlocked 1s, placed column first, so record 9 is cell (1,0). Cells past record 39 have
    // no record and stay empty and free.
    QByteArray content = "MvSudoku\r\n7f\r\n0V\r\n";
    for (int k = 2; k < 40; ++k)
        content += "1F\r\n";
    writeBytes(path("hand.sku"), content);
    seam.fileNames.push_back(path("hand.sku"));
    run(form().Open1);

    PuzzleCells expected;
    expected.at(0, 0) = {7, true};
    expected.at(0, 1) = {0, true};
    for (int k = 2; k < 40; ++k)
        expected.at(k / 9, k % 9) = {1, false};
    expectBoardShows(expected);

    // The locked empty cell takes no digit; an empty cell without record does.
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    // Digit 4 is chosen, then both cells are clicked. Only the cell with no record takes it.
    QTest::mouseClick(form().numberButton(4), Qt::LeftButton);
    for (const auto& [col, row] : {std::pair{0, 1}, std::pair{8, 8}})
        QTest::mouseClick(form().StringGridData(), Qt::LeftButton, {},
                          form().StringGridData()->cellRect(col, row).center());
    EXPECT_EQ(form().board().text(0, 1), QString());
    EXPECT_EQ(form().board().text(8, 8), "4");
}

TEST_F(FileCommandsTest, AHugeFileIsHandledWithoutReadingItAll) {
    const QString name = path("huge.sku");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("MvSudoku\r\n5V\r\n");
        // resize makes a 100 MiB file that is zeros after "5V\r\n", with no line break in the rest
        // of it.
        ASSERT_TRUE(f.resize(100ll * 1024 * 1024)); // sparse
    }
    seam.fileNames.push_back(name);
    run(form().Open1);
    QFile::remove(name);
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(form().board().text(0, 0), "5");
    EXPECT_TRUE(form().board().locked(0, 1)); // the endless line of zeros is one record
    // The third cell has no record, so it stays empty.
    EXPECT_EQ(form().board().text(0, 2), QString());
}

TEST_F(FileCommandsTest, AnUnreadableFileIsReportedAfterTheBoardWasCleared) {
    showPuzzle(samplePuzzle());
    form().UpdateCaption(path("earlier.sku"));
    // A folder is chosen as if it were a file.
    seam.fileNames.push_back(dir.path()); // a folder
    run(form().Open1);

    EXPECT_EQ(criticalTexts(),
              QStringList{cannotOpen(dir.path(), "é uma pasta, não um ficheiro.")});
    // The board is cleared, but the earlier file stays current. Unlike a cancelled or rejected
    // open, an unreadable one leaves PuzzleLocked false.
    expectBoardShows(PuzzleCells{});
    EXPECT_EQ(form().CurrentFile, path("earlier.sku"));
    EXPECT_FALSE(form().PuzzleLocked);
}

// Dropped files ---------------------------------------------------------------

TEST_F(FileCommandsTest, OneDroppedFileIsOpenedOnTheWindowAndOnTheBoard) {
    writeBytes(path("a.sku"), encodePuzzle(samplePuzzle()));
    // The drop is tried on the window and on the board view, each time in a fresh Program.
    for (const bool onBoard : {false, true}) {
        SCOPED_TRACE(onBoard ? "board" : "window");
        start({});
        form().show();
        form().setStatusText(QStringLiteral("1 2 3"));
        dropFiles(onBoard ? form().boardView() : &form(), {path("a.sku")});

        expectBoardShows(samplePuzzle());
        EXPECT_EQ(form().CurrentFile, path("a.sku"));
        EXPECT_EQ(form().windowTitle(), caption("a.sku"));
        // A dropped file does not lock the puzzle and leaves the status text as it was, unlike
        // Abrir.
        EXPECT_FALSE(form().PuzzleLocked);
        EXPECT_EQ(form().StatusText, QStringLiteral("1 2 3"));
    }
}

TEST_F(FileCommandsTest, TwoDroppedFilesChangeNothing) {
    writeBytes(path("a.sku"), encodePuzzle(samplePuzzle()));
    writeBytes(path("b.sku"), encodePuzzle(PuzzleCells{}));
    for (const bool onBoard : {false, true}) {
        start({});
        form().show();
        form().board().setText(4, 4, "8");
        dropFiles(onBoard ? form().boardView() : &form(), {path("a.sku"), path("b.sku")});
        EXPECT_EQ(form().board().text(4, 4), "8");
        // A fresh board shows a space in each cell, so this shows that neither file was read.
        EXPECT_EQ(form().board().text(0, 0), " ");
        EXPECT_EQ(form().CurrentFile, QString());
        EXPECT_TRUE(seam.messages.empty());
    }
}

TEST_F(FileCommandsTest, ADroppedFolderIsReportedInPortuguese) {
    form().show();
    showPuzzle(samplePuzzle());
    dropFiles(&form(), {dir.path()});
    EXPECT_EQ(criticalTexts(),
              QStringList{cannotOpen(dir.path(), "é uma pasta, não um ficheiro.")});
    expectBoardShows(PuzzleCells{});
    EXPECT_EQ(form().CurrentFile, QString());
}

#ifdef Q_OS_UNIX
// A named pipe would block until someone writes to it: each way in returns at once.
TEST_F(FileCommandsTest, ANamedPipeIsRefusedAtOnceEveryWayIn) {
    const QString name = path("pipe.sku");
    // A named pipe in the temporary folder.
    ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0644), 0);
    const QString refused = cannotOpen(name, "não é um ficheiro normal.");

    seam.fileNames.push_back(name);
    run(form().Open1);
    EXPECT_EQ(criticalTexts(), QStringList{refused});

    seam.messages.clear();
    form().show();
    dropFiles(&form(), {name});
    EXPECT_EQ(criticalTexts(), QStringList{refused});

    seam.messages.clear();
    // The command line is tried last, through a fresh Program given the pipe's name.
    start({name});
    EXPECT_EQ(criticalTexts(), QStringList{refused});
    EXPECT_EQ(form().CurrentFile, QString());
}
#endif

TEST_F(FileCommandsTest, ADroppedFileWithALongNameIsUsedWhole) {
    QString folder = dir.path();
    // Each part adds 36 characters, and parts are added until the folder path is longer than 300
    // characters. A name cut off anywhere would then miss the file.
    while (folder.size() < 300) {
        folder += QStringLiteral("/pasta-com-um-nome-bastante-comprido");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString name = folder + QStringLiteral("/o-puzzle-de-hoje.sku");
    writeBytes(name, encodePuzzle(samplePuzzle()));
    form().show();
    dropFiles(&form(), {name});
    expectBoardShows(samplePuzzle());
    EXPECT_EQ(form().CurrentFile, name);
}

// Command line ----------------------------------------------------------------

TEST_F(FileCommandsTest, OneExistingFileOnTheCommandLineIsOpened) {
    writeBytes(path("a.sku"), encodePuzzle(samplePuzzle()));
    start({path("a.sku")});
    expectBoardShows(samplePuzzle());
    EXPECT_EQ(form().CurrentFile, path("a.sku"));
    EXPECT_EQ(form().windowTitle(), caption("a.sku"));
    EXPECT_FALSE(form().PuzzleLocked);
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(FileCommandsTest, AMissingFileOnTheCommandLineIsNamed) {
    const QString missing = path("nao existe.sku");
    start({missing});
    EXPECT_EQ(seam.messageTexts(),
              QStringList{QString::fromUtf8("Não encontro o ficheiro \"%1\"").arg(missing)});
    EXPECT_EQ(form().CurrentFile, QString());
    EXPECT_EQ(form().board().text(0, 0), " ");
}

// Names as the system's bytes: one that is not UTF-8 still opens its file.
TEST_F(FileCommandsTest, ANameThatIsNotUtf8OnTheCommandLineOpensThatFile) {
    // The name ends with a byte that is not valid UTF-8 on its own. fileNameFromBytes turns the
    // system's bytes into the QString that names that exact file.
    const QString name = fileNameFromBytes(QFile::encodeName(dir.path()) + "/caf\xe9.sku");
    saveFileAtomically(name, encodePuzzle(samplePuzzle()));
    start({name});
    EXPECT_TRUE(seam.messages.empty());
    expectBoardShows(samplePuzzle());
    EXPECT_EQ(form().CurrentFile, name);
}

// A folder is there all the same: it is named for what it is.
TEST_F(FileCommandsTest, AFolderOnTheCommandLineIsSaidToBeAFolder) {
    start({dir.path()});
    EXPECT_EQ(seam.messageTexts(),
              QStringList{cannotOpen(dir.path(), "é uma pasta, não um ficheiro.")});
    EXPECT_EQ(form().CurrentFile, QString());
    expectBoardShows(PuzzleCells{});
}

TEST_F(FileCommandsTest, TwoArgumentsOnTheCommandLineDoNothing) {
    writeBytes(path("a.sku"), encodePuzzle(samplePuzzle()));
    // Two arguments are ignored without a message, and the board stays as a fresh one shows it.
    start({path("a.sku"), path("a.sku")});
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(form().CurrentFile, QString());
    EXPECT_EQ(form().board().text(0, 0), " ");
}

#ifdef Q_OS_UNIX
// A socket exists and is no folder, yet no one can open it as a file.
TEST_F(FileCommandsTest, AnUnreadableFileOnTheCommandLineIsReportedAndStartUpGoesOn) {
    const QString name = path("s.sock");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(name);
    // The strict < leaves room for the terminating zero byte that sockaddr_un{} already holds.
    ASSERT_LT(size_t(encoded.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, encoded.constData(), encoded.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // The socket stays bound while the Program starts, so the name exists and is neither a folder
    // nor a regular file.
    start({name});
    ::close(fd);
    EXPECT_EQ(criticalTexts(), QStringList{cannotOpen(name, "não é um ficheiro normal.")});
    EXPECT_EQ(form().CurrentFile, QString());
    // With no file current, the title has no " - name" part.
    EXPECT_EQ(form().windowTitle(), "Malvor |SU|DO|KU|");
}

// Also inside a folder whose own name is not UTF-8: the full path is made of
// the system's bytes too.
TEST_F(FileCommandsTest, ARelativeNameOnTheCommandLineBecomesAFullPath) {
    for (const QByteArray& sub : {QByteArray("plain"), QByteArray("caf\xe9")}) {
        SCOPED_TRACE(sub.toStdString());
        const QByteArray folder = QFile::encodeName(dir.path()) + '/' + sub;
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        const QString file = fileNameFromBytes(folder + "/a.sku");
        saveFileAtomically(file, encodePuzzle(samplePuzzle()));
        const QByteArray before = QFile::encodeName(QDir::currentPath());
        // The relative name is resolved against this working folder. The old folder is restored
        // right after start, before any check can return early.
        ASSERT_EQ(::chdir(folder.constData()), 0);
        start({"a.sku"});
        ASSERT_EQ(::chdir(before.constData()), 0);
        EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(form().CurrentFile, file);
        expectBoardShows(samplePuzzle());
    }
}
#endif

// Parking the board -------------------------------------------------------------

TEST_F(FileCommandsTest, AParkedBoardComesBackAndItsFileIsGone) {
    showPuzzle(samplePuzzle());
    // Two parks of the same board get different names, both placed directly in the temporary
    // folder.
    const QString first = parkBoard(form());
    const QString second = parkBoard(form());
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(readAll(first), encodePuzzle(samplePuzzle()));

    run(form().New1);
    form().setLockEnabled(false);
    // Restoring reads the parked file back, turns the lock on again and deletes the file.
    restoreParkedBoard(form(), first);
    expectBoardShows(samplePuzzle());
    EXPECT_TRUE(form().lockEnabled());
    EXPECT_FALSE(QFile::exists(first));
    restoreParkedBoard(form(), second);
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(seam.messages.empty());
}

// Parking writes as every save does: a failure at any step leaves no file
// in the temporary folder, and the board as it was.
TEST_F(FileCommandsTest, ABoardThatCannotBeParkedLeavesNoFileBehind) {
    const QByteArray savedTemp = qgetenv("TMPDIR");
    // TMPDIR points at this test's folder, so any file parkBoard leaves behind would show up here.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    showPuzzle(samplePuzzle());
    using Step = AtomicSaveFile::Step;
    for (const Step failing : {Step::Create, Step::Write, Step::Sync, Step::Close, Step::Rename}) {
        SCOPED_TRACE(int(failing));
        // The hook makes one step fail with ENOSPC, which is reported as FileProblem::DiskFull.
        // Each step from creation to rename is tried in turn.
        AtomicSaveFile::setFaultHook([&](Step step) { return step == failing ? ENOSPC : 0; });
        try {
            parkBoard(form());
            ADD_FAILURE() << "parked";
        } catch (const FileError& error) {
            EXPECT_EQ(error.problem(), FileProblem::DiskFull);
            // The error names the temporary file that parkBoard was writing inside the test
            // folder.
            EXPECT_TRUE(error.fileName().startsWith(dir.path() + "/MvSudoku-"));
        }
        // The hook is cleared before the check, so the listing and later tests run without the
        // fault.
        AtomicSaveFile::setFaultHook({});
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    qputenv("TMPDIR", savedTemp);
    // None of the failed parks changed the board.
    EXPECT_EQ(boardCells(form().board()), samplePuzzle());
}

} // namespace
