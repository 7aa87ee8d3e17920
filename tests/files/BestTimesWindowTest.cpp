// "Melhores tempos" in the real program: a best time of one run is shown by
// the next, on the level being played; "Apagar" forgets them only after a
// "Sim"; a file that cannot be written is said in a box; the window is
// worked from the keyboard and by its names, and Escape gives the keys back.
#include "files/windows/BestTimesWindow.h"

#include "files/BestTimes.h"
#include "tests/support/AccessibleDriver.h"
#include "tests/support/AccessibleEvents.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/StandardError.h"
#include "tests/support/SystemFaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>
#include <sys/stat.h>

namespace malvor {
namespace {

using test::read;
using test::write;

const QString NoTimes = QString::fromUtf8("Ainda não há tempos neste nível.");

class BestTimesShown : public test::PlayerTest {
protected:
    static QString file() { return BestTimes::defaultFileName(); }
    BestTimesWindow& window() { return *program->bestTimesWindow(); }

    // The rows of a level's page as the player reads them, cells joined by "|".
    static QStringList rows(const BestTimesWindow& w, int level) {
        QStringList out;
        const QTableWidget* table = w.Tabelas[level];
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                if (const QTableWidgetItem* item = table->item(r, c))
                    cells << item->text();
            out << cells.join(u'|');
        }
        return out;
    }

    // The next window shown: activated as a window manager does, worked by
    // `inside` once it has the keys, then closed by `close` (Escape unless
    // inside closed it) and the main window is active again.
    void whenShown(std::function<void(BestTimesWindow&)> inside) {
        seam.windows.push_back([this, inside](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            auto* w = qobject_cast<BestTimesWindow*>(d);
            EXPECT_NE(w, nullptr) << d->objectName().toStdString();
            if (w)
                inside(*w);
            if (d->isVisible())
                QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible()) << "Escape left it open";
            if (d->isVisible())
                d->reject();
            QApplication::setActiveWindow(&form());
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form()));
            return d->result();
        });
    }
    void keyTo(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(w->window()->windowHandle(), key, modifiers);
    }
};

TEST_F(BestTimesShown, ABestTimeOfOneRunIsShownByTheNextOnTheLevelPlayed) {
    window().gameFinished(1, 754, 2, true);
    window().gameFinished(1, 3725, 0, true);
    window().gameFinished(1, 30, 0, false); // not a generated puzzle
    window().gameFinished(3, 61, 4, true);
    EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join(u'|').toStdString();
    store(QStringLiteral("Nivel"), QStringLiteral("1"));
    restart();
    ASSERT_EQ(form().DifficultyLevel, 1);

    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    bool looked = false;
    whenShown([&](BestTimesWindow& w) {
        looked = true;
        EXPECT_EQ(w.windowTitle(), "Melhores tempos");
        EXPECT_EQ(w.Niveis->currentIndex(), 1);
        EXPECT_EQ(rows(w, 1),
                  QStringList({"1|12:34|" + today + "|2", "2|1:02:05|" + today + "|0"}));
        EXPECT_EQ(rows(w, 3), QStringList({"1|1:01|" + today + "|4"}));
        EXPECT_EQ(rows(w, 0), QStringList{NoTimes});
        EXPECT_EQ(rows(w, 2), QStringList{NoTimes});
        // The keys start on the level's first time; Ctrl+Tab goes through the
        // levels, the keys staying on the times.
        EXPECT_EQ(QApplication::focusWidget(), w.Tabelas[1]);
        EXPECT_EQ(w.Tabelas[1]->currentRow(), 0);
        keyTo(&w, Qt::Key_Down);
        EXPECT_EQ(w.Tabelas[1]->currentRow(), 1);
        keyTo(&w, Qt::Key_Tab, Qt::ControlModifier);
        keyTo(&w, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(w.Niveis->currentIndex(), 3);
        EXPECT_EQ(QApplication::focusWidget(), w.Tabelas[3]);
        EXPECT_EQ(w.Tabelas[3]->currentRow(), 0);
        // Tab goes on to the buttons; back, to the levels.
        keyTo(&w, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w.bApagar);
        keyTo(&w, Qt::Key_Tab, Qt::ShiftModifier);
        keyTo(&w, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.Niveis->tabBar());

        // What a screen reader finds: the texts, without the mnemonic's marker.
        for (const auto& [name, role] :
             {std::pair{QStringLiteral("Apagar"), QAccessible::Button},
              std::pair{QStringLiteral("Fechar"), QAccessible::Button},
              std::pair{QString::fromUtf8("Muito Fácil"), QAccessible::PageTab},
              std::pair{QString::fromUtf8("Difícil"), QAccessible::Table},
              // Each cell with its column's name, as it is seen under its heading.
              std::pair{QString::fromUtf8("N.º: 1"), QAccessible::Cell},
              std::pair{QStringLiteral("Tempo: 1:01"), QAccessible::Cell},
              std::pair{QStringLiteral("Data: ") + today, QAccessible::Cell},
              std::pair{QString::fromUtf8("Sugestões: 4"), QAccessible::Cell}})
            EXPECT_NE(test::findAccessible(&w, name, role), nullptr)
                << name.toStdString() << '\n'
                << test::accessibleTree(&w).join(u'\n').toStdString();
    });
    // From the keyboard: Puzzle, then its letter.
    view()->setFocus(Qt::OtherFocusReason);
    key(Qt::ALT | Qt::Key_P);
    key(Qt::Key_M);
    ASSERT_EQ(seam.shownWindows.size(), 1u);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view()->hasFocus(); }));

    // Opened again, it starts on the first time of the level played, whatever
    // had the keys when it closed.
    whenShown([&](BestTimesWindow& w) {
        EXPECT_EQ(w.Niveis->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), w.Tabelas[1]);
        EXPECT_EQ(w.Tabelas[1]->currentRow(), 0);
    });
    form().MelhoresTempos1->trigger();
    EXPECT_EQ(seam.shownWindows.size(), 2u);
}

TEST_F(BestTimesShown, ApagarForgetsTheTimesOnlyAfterSim) {
    window().gameFinished(0, 100, 0, true);
    window().gameFinished(2, 200, 1, true);
    const QByteArray kept = read(file());
    ASSERT_FALSE(kept.isEmpty());
    std::vector<QStringList> seen;
    whenShown([&](BestTimesWindow& w) {
        // "Não": nothing changes.
        seam.answers.push_back(QMessageBox::No);
        ASSERT_TRUE(test::activateAccessible(&w, QStringLiteral("Apagar"), QAccessible::Button));
        ASSERT_TRUE(test::waitForAnimatedClick(w.bApagar));
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].kind, MessageKind::Confirmation);
        EXPECT_EQ(seam.messages[0].text,
                  QString::fromUtf8("Apagar os melhores tempos de todos os níveis?"));
        EXPECT_EQ(seam.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        // One Enter must not forget them: "Não" is the default.
        EXPECT_EQ(seam.messages[0].defaultButton, QMessageBox::No);
        seen.push_back(rows(w, 2));
        EXPECT_TRUE(read(file()) == kept);
        // "Sim", by the button's letter.
        seam.answers.push_back(QMessageBox::Yes);
        keyTo(&w, Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(test::waitForAnimatedClick(w.bApagar));
        EXPECT_EQ(seam.messages.size(), 2u);
        seen.push_back(rows(w, 0) + rows(w, 2));
        EXPECT_FALSE(w.bApagar->isEnabled());
    });
    form().MelhoresTempos1->trigger();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].size(), 1);
    EXPECT_TRUE(seen[0][0].startsWith(QStringLiteral("1|3:20|")));
    EXPECT_EQ(seen[1], QStringList({NoTimes, NoTimes}));
    // The next run has none either.
    restart();
    EXPECT_TRUE(program->bestTimes().isEmpty());
}

// What a screen reader says first is what the page holds: its first time, each
// cell with its column's name, or the message that there is none.
TEST_F(BestTimesShown, TheKeysStartOnTheFirstTimeOrOnTheMessageThatThereIsNone) {
    if (!test::AccessibleEvents::available())
        GTEST_SKIP() << "this platform has no accessibility to switch on";
    window().gameFinished(2, 200, 1, true);
    test::AccessibleEvents events;
    const auto focused = [&](BestTimesWindow& w, int level) {
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w.Tabelas[level]);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.Tabelas[level]);
        QAccessibleInterface* cell = table ? table->focusChild() : nullptr;
        const QStringList heard = events.names(QAccessible::Focus);
        events.heard.clear();
        EXPECT_FALSE(heard.isEmpty());
        EXPECT_EQ(cell ? cell->text(QAccessible::Name) : QString(), heard.value(heard.size() - 1));
        return heard.value(heard.size() - 1);
    };
    QStringList said;
    for (const int level : {0, 2}) {
        whenShown([&](BestTimesWindow& w) { said << focused(w, level); });
        events.heard.clear();
        window().MelhoresTempos1Click(level);
    }
    EXPECT_EQ(said, QStringList({NoTimes, QString::fromUtf8("N.º: 1")}));
}

// Best times that cannot be read at the start are said once on standard
// error; the window shows none, and the file stays until a new best time.
TEST_F(BestTimesShown, ADamagedFileIsSaidOnceAtTheStartAndShowsNoTimes) {
    const QByteArray damaged = "Malvor melhores tempos 1\n2 abc 2026-01-02 0\n";
    ASSERT_TRUE(write(file(), damaged));
    QStringList said;
    {
        test::StandardError captured;
        restart();
        said = captured.lines();
    }
    ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said[0].contains(file())) << said[0].toStdString();
    EXPECT_TRUE(program->bestTimes().isEmpty());
    form().close();
    EXPECT_TRUE(read(file()) == damaged);
}

#ifdef Q_OS_LINUX
// A folder that takes no writes: a new best time, and "Apagar", say so in a
// box with the file and the cause; the old file stays as it was.
TEST_F(BestTimesShown, ATimeThatCannotBeWrittenIsSaidInABox) {
    window().gameFinished(2, 500, 0, true);
    const QByteArray old = read(file());
    ASSERT_FALSE(old.isEmpty());
    const QByteArray folder = QFile::encodeName(QFileInfo(file()).absolutePath());
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    {
        test::WithoutPermissionOverride asAUser;
        ASSERT_TRUE(asAUser.ok()) << asAUser.why();
        window().gameFinished(2, 400, 0, true);
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(seam.messages[0].text,
                  QString::fromUtf8("Não consigo gravar o ficheiro \"%1\": não tem permissão. O "
                                    "melhor tempo não foi guardado.")
                      .arg(file()));
        std::vector<QStringList> seen;
        whenShown([&](BestTimesWindow& w) {
            seen.push_back(rows(w, 2));
            seam.answers.push_back(QMessageBox::Yes);
            w.bApagar->click();
            seen.push_back(rows(w, 2));
        });
        form().MelhoresTempos1->trigger();
        ASSERT_EQ(seam.messages.size(), 3u);
        EXPECT_EQ(seam.messages[2].kind, MessageKind::Error);
        EXPECT_TRUE(seam.messages[2].text.endsWith(
            QString::fromUtf8("Os melhores tempos não foram apagados.")));
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].size(), 2);
        EXPECT_EQ(seen[1], seen[0]);
    }
    ::chmod(folder.constData(), 0755);
    EXPECT_TRUE(read(file()) == old);
}
#endif

} // namespace
} // namespace malvor
