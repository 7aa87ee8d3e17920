// The board commands on a game in progress are steps of the history: each is
// taken back whole, to the exact board (digits, locks, colours, notes) and
// the commands' state around it, and repeated as it was.
#include "files/PuzzleFile.h"
#include "tests/support/PlayerFixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <functional>

namespace malvor {
namespace {

const std::string Solved =
    "812753649943682175675491283154237896369845721287169534521974368438526917796318452";

class BoardCommandUndo : public test::PlayerTest {
protected:
    // The solution's rows 5 to 8 and two of every three cells above them, as
    // givens in a puzzle file: a puzzle with one solution. `left` is the
    // third left out.
    QString puzzleFile(int left = 0, const QString& fileName = QStringLiteral("jogo.sku")) {
        const QString name = files.filePath(fileName);
        PuzzleCells cells;
        for (int i = 0; i < 81; ++i)
            if (i % 3 != left || i / 9 >= 5)
                cells.at(i % 9, i / 9) = {Solved[size_t(i)] - '0', true};
        savePuzzleFile(name, cells);
        return name;
    }

    // A game in progress: givens (from the file) or digits typed without
    // any, the player's digits, one of them wrong unless told, and notes.
    void play(bool fromFile, bool mistake = true) {
        keepArmed();
        if (fromFile) {
            seam.fileNames.push_back(puzzleFile());
            key(Qt::CTRL | Qt::Key_A);
            ASSERT_TRUE(board().locked(1, 0));
        } else {
            place(4, 4, 4);
            place(7, 8, 0);
        }
        // Columns 0, 3 and 6 hold no givens.
        place(Solved[0] - '0', 0, 0);
        place(mistake ? 2 : 1, 0, 3); // the solution has 1 there; nothing clashes yet
        pencil(6, 2, {1, 4, 9});
        pencil(3, 4, {1});
        ASSERT_TRUE(board().hasNote(6, 2, 4));
    }

    QTemporaryDir files;
};

struct Taken {
    BoardModel::State board;
    BoardHistory::Flags flags;
    QString caption;
    int level;
    bool operator==(const Taken&) const = default;
};

TEST_F(BoardCommandUndo, EveryBoardCommandIsTakenBackAndRepeatedWhole) {
    ASSERT_TRUE(files.isValid());
    struct Command {
        const char* name;
        bool fromFile;
        std::function<void()> run;
        bool clearsNotes;    // the player's notes go with the digits
        bool mistake = true; // a hint names a wrong digit instead of placing one
    };
    const Command commands[] = {
        {"Limpar", true, [&] { key(Qt::CTRL | Qt::Key_L); }, true},
        // The file's name comes back too: Gravar writes the game where it was.
        {"Novo", true, [&] { key(Qt::CTRL | Qt::Key_N); }, true},
        {"Refazer", true, [&] { key(Qt::CTRL | Qt::Key_R); }, true},
        // The player's digits and notes go, the givens are locked again, the
        // board is solved: all of it comes back.
        {"Resolver", true, [&] { key(Qt::Key_F5); }, true},
        {"Sugestão", true, [&] { key(Qt::Key_F6); }, false, false},
        // A slip of F2 or Abrir loses nothing: the game, its notes, locks and
        // file name come back.
        {"Gerar Novo", true, [&] { key(Qt::Key_F2); }, true},
        {"Gerar Novo on a typed puzzle", false, [&] { key(Qt::Key_F2); }, true},
        {"Abrir another file", true,
         [&] {
             seam.fileNames.push_back(puzzleFile(1, QStringLiteral("outro.sku")));
             key(Qt::CTRL | Qt::Key_A);
         },
         true},
        {"Abrir a file that holds no puzzle", false,
         [&] {
             const QString name = files.filePath(QStringLiteral("nada.sku"));
             QFile file(name);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("nada\r\n");
             file.close();
             seam.fileNames.push_back(name);
             key(Qt::CTRL | Qt::Key_A);
             seam.messages.clear(); // "O ficheiro indicado é inválido."
         },
         true},
        // A pasted puzzle is a new game as an opened file is.
        {"Colar puzzle", true,
         [&] {
             std::string pasted = Solved;
             for (std::size_t i = 0; i < pasted.size(); i += 2)
                 pasted[i] = '.';
             QGuiApplication::clipboard()->setText(QString::fromStdString(pasted));
             key(Qt::CTRL | Qt::Key_V);
         },
         true},
        {"Bloquear after opening", true, [&] { key(Qt::CTRL | Qt::Key_B); }, false},
        // Locked for the first time in the run: the locked puzzle is taken back too.
        {"Bloquear a typed puzzle", false, [&] { key(Qt::CTRL | Qt::Key_B); }, false},
    };
    const auto take = [this] {
        return Taken{board().state(), form().gameFlags(), form().windowTitle(),
                     form().DifficultyLevel};
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        restart();
        play(command.fromFile, command.mistake);
        const Taken before = take();
        command.run();
        const Taken after = take();
        ASSERT_NE(after.board, before.board);
        EXPECT_TRUE(seam.messages.empty());
        int noted = 0;
        for (const CellState& cell : after.board)
            noted += cell.notes != 0;
        EXPECT_EQ(noted, command.clearsNotes ? 0 : 2);

        undoKey();
        EXPECT_EQ(take(), before);
        EXPECT_TRUE(form().Anular1->isEnabled());
        EXPECT_TRUE(form().Repetir1->isEnabled());
        redoKey();
        EXPECT_EQ(take(), after);
        EXPECT_FALSE(form().Repetir1->isEnabled());
        undoKey();
        EXPECT_EQ(take(), before);

        // One step: the next Ctrl+Z takes back the player's last note.
        undoKey();
        EXPECT_FALSE(board().hasNote(3, 4, 1));
        EXPECT_TRUE(board().hasNote(6, 2, 9));
    }
}

// A step changes only what it changed: the name a later Gravar Como gave the
// game stays when a digit placed before it is taken back.
TEST_F(BoardCommandUndo, TakingBackADigitKeepsTheFileNamedSinceAndNovoBringsItBack) {
    ASSERT_TRUE(files.isValid());
    keepArmed();
    place(3, 0, 0);
    const QString saved = files.filePath(QStringLiteral("meu.sku"));
    seam.fileNames.push_back(saved);
    form().SaveAs1->trigger();
    ASSERT_EQ(form().CurrentFile, saved);
    undoKey();
    EXPECT_EQ(form().CurrentFile, saved);
    EXPECT_EQ(form().CellNumber(0, 0), 0);

    redoKey();
    key(Qt::CTRL | Qt::Key_N);
    EXPECT_TRUE(form().CurrentFile.isEmpty());
    undoKey();
    EXPECT_EQ(form().CurrentFile, saved);
    EXPECT_TRUE(form().windowTitle().endsWith(QStringLiteral(" - meu.sku")));
    EXPECT_EQ(form().CellNumber(0, 0), 3);
}

// Gerar Novo forgets the file as Novo does: the puzzle file the player opened
// is never replaced by another puzzle without a name asked for.
TEST_F(BoardCommandUndo, AfterGerarNovoGravarAsksForANameAndLeavesTheFileAlone) {
    ASSERT_TRUE(files.isValid());
    const QString opened = puzzleFile();
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    seam.fileNames.push_back(opened);
    key(Qt::CTRL | Qt::Key_A);
    ASSERT_TRUE(form().windowTitle().endsWith(QStringLiteral(" - jogo.sku")));
    key(Qt::Key_F2);
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Malvor |SU|DO|KU|"));
    EXPECT_TRUE(form().CurrentFile.isEmpty());
    seam.fileDialogs.clear();
    key(Qt::CTRL | Qt::Key_S); // the dialog is cancelled
    ASSERT_EQ(seam.fileDialogs.size(), 1u) << "Gravar wrote without asking";
    EXPECT_TRUE(seam.fileDialogs[0].save);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// A board emptied or replaced is not the one a solve spoke of.
TEST_F(BoardCommandUndo, NovoLimparAndGerarNovoTakeResolvidoAway) {
    const std::pair<const char*, QKeyCombination> commands[] = {
        {"Novo", Qt::CTRL | Qt::Key_N},
        {"Limpar", Qt::CTRL | Qt::Key_L},
        {"Gerar Novo", Qt::Key_F2},
    };
    for (const auto& [name, keys] : commands) {
        SCOPED_TRACE(name);
        key(Qt::Key_F2);
        key(Qt::Key_F5);
        ASSERT_EQ(form().statusPanel(1), QStringLiteral("Resolvido"));
        key(keys);
        EXPECT_EQ(form().statusPanel(1).trimmed(), QString());
    }
}

} // namespace
} // namespace malvor
