/*
 * Tests the help window and the about box as the player meets them. whileShown builds the script
 * the seam runs in place of a modal loop: it shows the window, runs the test body, records whether
 * the window closed and hands back its result, so each showing can be driven and observed without
 * blocking. The seam also collects the URLs the program asks the desktop to open, which is how the
 * link tests see a click. Other tests check fixed sizes, colours, fonts, layout, focus and
 * accessibility.
 */
#include "help/NoticeTexts.h"
#include "help/windows/HelpCommands.h"
#include "help/windows/LinkLabel.h"
#include "help/windows/SuAbout.h"
#include "help/windows/Uajuda.h"
#include "tests/support/AccessibleDriver.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace malvor;

namespace {

// Shows the window as the modal loop would, runs body on it, and returns
// whether the window was closed when body was done.
std::function<int(QDialog*)> whileShown(std::function<void(QDialog*)> body,
                                        bool* closed = nullptr) {
    // body and closed are captured by value, so the lambda stays valid after whileShown returns;
    // the bool that closed points to must outlive the showing.
    return [body, closed](QDialog* w) {
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        body(w);
        // This is checked before hide, which would make every window look closed.
        if (closed)
            *closed = !w->isVisible();
        w->hide();
        // It is handed back as the modal loop's return value, so the caller sees the window's
        // accept or reject outcome.
        return w->result();
    };
}

TEST(HelpWindow, ShowsTheHelpDocumentInItsDesignedView) {
    TFAjuda window;
    EXPECT_EQ(window.windowTitle(), "Malvor |SU|DO|KU| Ajuda");
    EXPECT_EQ(window.size(), QSize(648, 491));
    EXPECT_EQ(window.RichEdit1->palette().color(QPalette::Base), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(window.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The text stays editable, so the player can write into it; the edits test relies on that.
    EXPECT_FALSE(window.RichEdit1->isReadOnly());
    EXPECT_EQ(window.fsBitBtn1->text(), "Fechar");
    EXPECT_EQ(window.fsBitBtn1->height(), 25);

    const QTextDocument* doc = window.RichEdit1->document();
    EXPECT_TRUE(doc->firstBlock().text().endsWith(NoticeText));
    EXPECT_TRUE(doc->toPlainText().contains("REGRAS:"));
    EXPECT_TRUE(doc->toPlainText().contains(QString::fromUtf8("Verificar Solução:")));
    // Loading is not an edit the player could undo.
    EXPECT_FALSE(doc->isUndoAvailable());
}

TEST(HelpWindow, KeepsThePlayersEditsBetweenShowings) {
    test::ScriptedDialogs dialogs;
    TFAjuda window;
    QAction ajuda(QStringLiteral("Ajuda"));
    // Only the help side is wired: the about action and box are null.
    connectHelpCommands(&ajuda, nullptr, &window, nullptr);

    bool closed = false;
    // Scripts are queued one per showing, in the order the window is shown.
    dialogs.windows.push_back(whileShown(
        [&](QDialog*) {
            QTextEdit* view = window.RichEdit1;
            view->setFocus();
            // Moving to the end makes the typed note the last text, which endsWith checks below.
            view->moveCursor(QTextCursor::End);
            QTest::keyClicks(view, "Nota minha");
            // Fechar must close the window from inside the showing, and closed records that.
            QTest::mouseClick(window.fsBitBtn1, Qt::LeftButton);
        },
        &closed));
    QString seenSecondTime;
    dialogs.windows.push_back(
        whileShown([&](QDialog*) { seenSecondTime = window.RichEdit1->toPlainText(); }));

    ajuda.trigger();
    EXPECT_TRUE(closed) << "Fechar closes the window";
    ajuda.trigger();

    ASSERT_EQ(dialogs.shownWindows.size(), 2u);
    EXPECT_EQ(dialogs.shownWindows[0], &window);
    EXPECT_TRUE(seenSecondTime.endsWith("Nota minha"));
    // The document is still there ahead of the note.
    EXPECT_TRUE(seenSecondTime.startsWith("Malvor Sudoku"));
}

TEST(HelpWindow, OpensCentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(80, 60, 640, 480);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // The owner is passed as parent; it is what the window centres against.
    TFAjuda window(&owner);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint offset = window.frameGeometry().center() - owner.frameGeometry().center();
    // Allowing a Manhattan distance of up to 2 pixels between the frame centres absorbs rounding
    // of odd sizes.
    EXPECT_LE(offset.manhattanLength(), 2);
}

TEST(AboutBox, ShowsProductVersionNoticeAndLink) {
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), "Acerca");
    // Equal minimum and maximum sizes fix the box at 323 by 234.
    EXPECT_EQ(box.minimumSize(), QSize(323, 234));
    EXPECT_EQ(box.maximumSize(), QSize(323, 234));
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);

    struct Look {
        QLabel* label;
        QString text;
        QColor colour;
        int pixelSize;
    };
    const QColor green(0, 0x80, 0);
    for (const Look& l : {Look{box.ProductName, "Malvor |SU|DO|KU|", green, 13},
                          Look{box.Label2, QString::fromUtf8("Versão 2.0.0.61"), green, 11},
                          Look{box.Label1, NoticeText, Qt::black, 11}}) {
        EXPECT_EQ(l.label->text(), l.text);
        EXPECT_EQ(l.label->palette().color(QPalette::WindowText), l.colour) << l.text.toStdString();
        EXPECT_EQ(l.label->font().pixelSize(), l.pixelSize) << l.text.toStdString();
    }
    EXPECT_EQ(box.URLLabel1->text(), MakerSite);
    EXPECT_EQ(box.URLLabel1->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
    EXPECT_TRUE(box.URLLabel1->font().underline());
    EXPECT_EQ(box.URLLabel1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(box.Comments->text(),
              QString::fromUtf8("Este programa é gratuito e pode ser copiado livremente.\n"
                                "Não pode ser vendido nem alterado sem autorização."));
    EXPECT_EQ(box.Comments->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_EQ(box.fsBitBtn1->text(), "FECHAR");
    EXPECT_FALSE(box.ProgramIcon->pixmap().isNull());
}

TEST(AboutBox, NothingIsCutOff) {
    TAboutBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // URLLabel1 is cast to QLabel so that all five share one initializer list type.
    for (QLabel* l : {box.ProductName, box.Label2, box.Label1, static_cast<QLabel*>(box.URLLabel1),
                      box.Comments}) {
        // A label narrower or shorter than its size hint would clip its text.
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
        EXPECT_GE(l->height(), l->sizeHint().height()) << l->objectName().toStdString();
        EXPECT_TRUE(box.Panel1->contentsRect().contains(l->geometry()))
            << l->objectName().toStdString();
    }
    // The close button spans the panel's full width.
    EXPECT_EQ(box.fsBitBtn1->width(), box.Panel1->width());
}

TEST(AboutBox, LinkOpensTheMakersSiteThroughTheDesktop) {
    test::ScriptedDialogs dialogs;
    TAboutBox box;
    QAction about(QStringLiteral("Sobre"));
    connectHelpCommands(nullptr, &about, nullptr, &box);

    bool closed = false;
    dialogs.windows.push_back(whileShown(
        [&](QDialog*) {
            QTest::mouseClick(box.URLLabel1, Qt::LeftButton);
            // A press that leaves the link before the release is no click.
            QTest::mousePress(box.URLLabel1, Qt::LeftButton);
            // The release at (-5, -5) lies outside the label, so only the first click opens the
            // site, as the count of one below shows.
            QTest::mouseRelease(box.URLLabel1, Qt::LeftButton, {}, QPoint(-5, -5));
            QTest::mouseClick(box.fsBitBtn1, Qt::LeftButton);
        },
        &closed));
    about.trigger();

    ASSERT_EQ(dialogs.shownWindows.size(), 1u);
    EXPECT_EQ(dialogs.shownWindows[0], &box);
    ASSERT_EQ(dialogs.openedUrls.size(), 1u);
    EXPECT_EQ(dialogs.openedUrls[0], QUrl(MakerSite));
    EXPECT_TRUE(closed) << "FECHAR closes the box";
}

TEST(AboutBox, EnterClosesTheBoxAndOpensNoPage) {
    test::ScriptedDialogs dialogs;
    TAboutBox box;
    QAction about(QStringLiteral("Sobre"));
    connectHelpCommands(nullptr, &about, nullptr, &box);
    // The showing runs twice because focus and the default button must be set again on each
    // showing, not just the first.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time == 0 ? "first showing" : "shown again");
        bool closed = false;
        dialogs.windows.push_back(whileShown(
            [&](QDialog* w) {
                // Key events go to the active window, so the test waits until it is active.
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                EXPECT_EQ(QApplication::focusWidget(), box.fsBitBtn1);
                EXPECT_TRUE(box.fsBitBtn1->isDefault());
                // The key goes to the window, not the button, so it is the default button that
                // answers.
                QTest::keyClick(w->windowHandle(), Qt::Key_Return);
            },
            &closed));
        about.trigger();
        EXPECT_TRUE(closed);
        // Return must not reach the link, which would add a URL.
        EXPECT_TRUE(dialogs.openedUrls.empty());
    }
}

// What a screen reader reads: Orca passes over labels of one or two words,
// so the box's name carries the product and its version; the address is a
// link it can follow.
TEST(AboutBox, ScreenReadersHearTheProductAndFollowTheLink) {
    test::ScriptedDialogs dialogs;
    TAboutBox box;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(window, nullptr);
    const QString name = window->text(QAccessible::Name);
    EXPECT_TRUE(name.contains(QStringLiteral("Malvor |SU|DO|KU|"))) << name.toStdString();
    EXPECT_TRUE(name.contains(QString::fromUtf8("Versão "))) << name.toStdString();
    EXPECT_TRUE(name.contains(box.Label2->text())) << name.toStdString();
    QAccessibleInterface* link = test::findAccessible(&box, MakerSite, QAccessible::Link);
    // On failure the whole accessible tree is printed to show what was there instead.
    ASSERT_NE(link, nullptr) << test::accessibleTree(&box).join(u'\n').toStdString();
    EXPECT_TRUE(link->state().focusable);
    // Activating the link through the accessibility interface must open the site just as a click
    // does.
    EXPECT_TRUE(test::activateAccessible(&box, MakerSite, QAccessible::Link));
    ASSERT_EQ(dialogs.openedUrls.size(), 1u);
    EXPECT_EQ(dialogs.openedUrls[0], QUrl(MakerSite));
}

TEST(HelpWindow, TabLeavesTheTextForTheButton) {
    test::ScriptedDialogs dialogs;
    TFAjuda help;
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    help.RichEdit1->setFocus(Qt::OtherFocusReason);
    const QString text = help.RichEdit1->toPlainText();
    // The editor is not read-only, so Tab must move focus rather than insert a tab character.
    QTest::keyClick(help.RichEdit1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), help.fsBitBtn1);
    EXPECT_EQ(help.RichEdit1->toPlainText(), text) << "no tab typed into the text";
    // Backtab from the button goes back to the text.
    QTest::keyClick(help.fsBitBtn1, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), help.RichEdit1);
}

TEST(AboutBox, LinkAnswersTheKeyboard) {
    test::ScriptedDialogs dialogs;
    TAboutBox box;
    // Return and Space each open the site once, hence two URLs.
    QTest::keyClick(box.URLLabel1, Qt::Key_Return);
    QTest::keyClick(box.URLLabel1, Qt::Key_Space);
    EXPECT_EQ(dialogs.openedUrls.size(), 2u);
}

} // namespace
