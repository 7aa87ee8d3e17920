// The real box with buttons of its own: the index of the button chosen, by
// click or key, and Escape the one named for it.
#include "ui/DialogSeam.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace malvor {
namespace {

// Once the box shows, acts on it as a player would.
void whenShown(std::function<void(QMessageBox&)> act) {
    // Queued with zero delay, so the search for the box starts only when the event loop next runs,
    // after the call that shows the box has begun, rather than before the box exists.
    QTimer::singleShot(0, [act] {
        QMessageBox* box = nullptr;
        // Polls for up to ten seconds until the active modal widget is a message box that is
        // visible.
        const bool shown = QTest::qWaitFor(
            [&box] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && box->isVisible();
            },
            10000);
        if (!shown) {
            ADD_FAILURE() << "no box showed";
            return;
        }
        act(*box);
    });
}

// The first button whose text matches exactly, or null when none does.
QPushButton* button(QMessageBox& box, const char* text) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == QLatin1String(text))
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

TEST(ChoiceBox, GivesTheButtonChosenAndEscapeGivesItsOwn) {
    setDialogs(nullptr);
    struct Case {
        const char* what;
        std::function<void(QMessageBox&)> act;
        int chosen;
    };
    // Escape and Enter both expect index 1, the second button, which the call below names in both
    // of its last two arguments.
    const Case cases[] = {
        {"a click on the first",
         [](QMessageBox& box) { QTest::mouseClick(button(box, "Novo jogo"), Qt::LeftButton); }, 0},
        {"a click on the second",
         [](QMessageBox& box) { QTest::mouseClick(button(box, "Fechar"), Qt::LeftButton); }, 1},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, 1},
        {"Enter, on the default", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
         1},
    };
    // Each case opens a fresh box; the button texts are gathered inside the action, so they list
    // what that box really showed.
    for (const Case& c : cases) {
        QStringList shown;
        whenShown([&shown, &c](QMessageBox& box) {
            for (QAbstractButton* b : box.buttons())
                shown << b->text();
            c.act(box);
        });
        const int chosen = dialogs().choose(
            nullptr, MessageKind::Information, applicationTitle(), QStringLiteral("Texto"),
            {QStringLiteral("Novo jogo"), QStringLiteral("Fechar")}, 1, 1);
        EXPECT_EQ(chosen, c.chosen) << c.what;
        // Sorting makes the check independent of the order in which the box lays out its buttons.
        shown.sort();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Fechar"), QStringLiteral("Novo jogo")}))
            << c.what;
    }
}

} // namespace
} // namespace malvor
