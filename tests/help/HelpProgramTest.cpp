/*
 * Builds the whole program behind the scripted dialog seam, which records every window it is asked
 * to show. The help and about windows must start hidden, and the toolbar buttons and the Ajuda1
 * and About1 menu actions must each show their window through the seam. Clicking both buttons and
 * then triggering both actions must record help, about, help, about, in that order.
 */
#include "app/Program.h"
#include "help/windows/SuAbout.h"
#include "help/windows/Uajuda.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/SuMain.h"

#include <QAction>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace malvor;

namespace {

TEST(HelpCommands, ToolBarButtonsAndMenuItemsShowTheirWindowsModally) {
    test::ScriptedDialogs seam;
    // The program creates both windows up front, before it is shown.
    Program program({});
    auto* help = qobject_cast<TFAjuda*>(program.fAjuda());
    auto* about = qobject_cast<TAboutBox*>(program.aboutBox());
    ASSERT_NE(help, nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(about->isVisible());

    program.show();
    // Waiting for exposure lets the clicks reach real, laid-out buttons.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.form1()));
    auto* ajuda = program.form1().findChild<QToolButton*>(QStringLiteral("Ajuda"));
    auto* bMalvor = program.form1().findChild<QToolButton*>(QStringLiteral("bMalvor"));
    ASSERT_NE(ajuda, nullptr);
    ASSERT_NE(bMalvor, nullptr);

    QTest::mouseClick(ajuda, Qt::LeftButton);
    QTest::mouseClick(bMalvor, Qt::LeftButton);
    program.form1().Ajuda1->trigger();
    program.form1().About1->trigger();

    const std::vector<QDialog*> expected{help, about, help, about};
    EXPECT_EQ(seam.shownWindows, expected);
}

} // namespace
