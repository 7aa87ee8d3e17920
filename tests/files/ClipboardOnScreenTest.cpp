// Ctrl+V on a real X server (Xvfb) while another program holds the clipboard
// and never answers: the window waits for it once, briefly, and a signal
// that comes meanwhile still keeps the game. Says it skipped without X.
#include "app/Program.h"
#include "files/windows/PuzzleClipboard.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/DialogSeam.h"
#include "ui/KeptGame.h"
#include "ui/SuMain.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <string>
#include <xcb/xcb.h>

namespace malvor {
namespace {

// Another program that takes the clipboard and then never answers anyone
// who asks for it: it only notes that it was asked.
class SilentHolder {
public:
    SilentHolder() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const char name[] = "CLIPBOARD";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        if (!atom)
            return;
        xcb_set_selection_owner(connection_, window_, atom->atom, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, atom->atom), nullptr);
        ok_ = owner && owner->owner == window_;
        std::free(owner);
        std::free(atom);
    }
    ~SilentHolder() { xcb_disconnect(connection_); }

    bool ok() const { return ok_; }
    // Whether someone asked for the clipboard within the time (never answered).
    bool asked(int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool request = (event->response_type & ~0x80) == XCB_SELECTION_REQUEST;
                std::free(event);
                if (request)
                    return true;
            }
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&fd, 1, 50);
        }
        return false;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    bool ok_ = false;
};

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class PasteOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onX11())
            GTEST_SKIP() << "no X server (platform " << qPrintable(QGuiApplication::platformName())
                         << ")";
        setDialogs(&seam);
        program = std::make_unique<Program>(QStringList{});
        program->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&program->form1()));
    }
    void TearDown() override {
        program.reset();
        setDialogs(nullptr);
    }
    TForm1& form() { return program->form1(); }

    test::ScriptedDialogs seam;
    std::unique_ptr<Program> program;
};

// One wait of at most two seconds, then the player is told, and the board is as it was.
TEST_F(PasteOnScreen, AHolderThatNeverAnswersIsWaitedForOnceBriefly) {
    form().board().setText(2, 3, QStringLiteral("6"));
    SilentHolder holder;
    ASSERT_TRUE(holder.ok());
    QElapsedTimer waited;
    waited.start();
    form().ColarPuzzle1->trigger();
    EXPECT_LT(waited.elapsed(), 3000);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text.toStdString(), PuzzleClipboard::NoAnswerText.toStdString());
    EXPECT_EQ(form().board().text(2, 3), QStringLiteral("6"));
}

// A holder that answers (this program itself) is pasted from as ever.
TEST_F(PasteOnScreen, AHolderThatAnswersIsPastedFrom) {
    std::string puzzle(81, '.');
    puzzle[0] = '5';
    puzzle[80] = '3';
    QGuiApplication::clipboard()->setText(QString::fromStdString(puzzle));
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); }));
    form().ColarPuzzle1->trigger();
    EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(form().CellNumber(0, 0), 5);
    EXPECT_EQ(form().CellNumber(8, 8), 3);
}

// SIGTERM while the window waits for the clipboard: the game is kept, and
// the program ends as the signal would have ended it.
TEST(PasteOnScreenEnding, ASignalWhileTheClipboardIsAwaitedKeepsTheGame) {
    if (!onX11())
        GTEST_SKIP() << "no X server";
    SilentHolder holder;
    ASSERT_TRUE(holder.ok());
    QTemporaryDir home;
    const auto at = [&](const char* name) { return home.filePath(QString::fromUtf8(name)); };
    QDir().mkpath(at("config/Malvor"));
    QDir().mkpath(at("tmp"));
    QFile settings(at("config/Malvor/Malvor Sudoku.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[1.0]\nRetomar=1\n");
    settings.close();
    const auto bytes = [&](const char* name) { return QFile::encodeName(at(name)).toStdString(); };
    const pid_t game = ::fork();
    if (game == 0) {
        ::setenv("HOME", bytes("").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", bytes("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", bytes("data").c_str(), 1);
        ::setenv("TMPDIR", bytes("tmp").c_str(), 1);
        const std::string program = MALVOR_ENDING_GAME;
        const std::string ready = bytes("ready");
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(ready.c_str()),
                        const_cast<char*>("paste"), nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    ASSERT_GT(game, 0);
    // Asked for the clipboard: the window waits for the answer now.
    const bool asked = holder.asked(30000);
    ::kill(game, SIGTERM);
    const test::ChildEnd end = test::waitForChild(game);
    ASSERT_TRUE(asked);
    EXPECT_EQ(end.signal, SIGTERM) << "exit status " << end.status;
    QFile in(at("data/Malvor/Malvor Sudoku/jogo-em-curso.txt"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "the game was not kept";
    const std::optional<KeptGame> kept = decodeKeptGame(in.readAll(), nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->board[4 * 9 + 4].text, QStringLiteral("7"));
}

} // namespace
} // namespace malvor
