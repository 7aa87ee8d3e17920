// While the set-based solver works, the window repaints but takes no input:
// a click and a shortcut that reach the window meanwhile wait until the solve
// is over. They are queued the way the window system delivers them, so the
// solver's own event handling is what lets them through or holds them back.
#include "EngineTestSupport.h"
#include "tests/support/ProgramFixture.h"
#include "ui/BoardView.h"

#include <QAction>
#include <QTest>
#include <functional>
#include <qpa/qwindowsysteminterface.h>
#include <string>
#include <vector>

namespace malvor {
namespace {

// Counts the presses that reach a widget.
class PressWatch : public QObject {
public:
    explicit PressWatch(std::function<void()> pressed) : pressed_(std::move(pressed)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            pressed_();
        return false;
    }

private:
    std::function<void()> pressed_;
};

class SolveInput : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }
};

TEST_F(SolveInput, ClickAndShortcutDuringALongSolveWaitTillItEnds) {
    // Typed, not locked: the engine's search gives up on it, and the
    // set-based solver takes thousands of passes, repainting every 50.
    const std::string puzzle = test::ArtoInkala;
    type(puzzle);
    QTest::mouseClick(form().numberButton(5), Qt::LeftButton);
    ASSERT_EQ(form().SelectedDigit, "5");

    BoardView* view = form().StringGridData();
    QWindow* window = form().windowHandle();
    ASSERT_NE(window, nullptr);
    const QPointF target = view->mapTo(&form(), view->cellRect(1, 0).center());
    ASSERT_EQ(puzzle[1], '.');

    bool solving = false;
    std::vector<std::string> started;
    for (QAction* action : form().findChildren<QAction*>())
        QObject::connect(action, &QAction::triggered, &form(), [&, action] {
            started.push_back((solving ? "during " : "after ") +
                              action->objectName().toStdString());
        });
    int pressesDuring = 0;
    int pressesAfter = 0;
    PressWatch watch([&] { ++(solving ? pressesDuring : pressesAfter); });
    view->installEventFilter(&watch);

    // At the solver's first write to the board: a click on an empty cell
    // with 5 armed, then F2 (Generate).
    bool queued = false;
    QObject::connect(&form().board(), &BoardModel::cellChanged, &form(), [&] {
        if (!solving || queued)
            return;
        queued = true;
        using Queue = QWindowSystemInterface::AsynchronousDelivery;
        const QPointF global = window->mapToGlobal(target.toPoint());
        QWindowSystemInterface::handleMouseEvent<Queue>(window, target, global, Qt::LeftButton,
                                                        Qt::LeftButton, QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<Queue>(window, target, global, Qt::NoButton,
                                                        Qt::LeftButton, QEvent::MouseButtonRelease);
        QWindowSystemInterface::handleKeyEvent<Queue>(window, QEvent::KeyPress, Qt::Key_F2,
                                                      Qt::NoModifier);
        QWindowSystemInterface::handleKeyEvent<Queue>(window, QEvent::KeyRelease, Qt::Key_F2,
                                                      Qt::NoModifier);
    });

    solving = true;
    click("bResolver");
    solving = false;

    ASSERT_TRUE(queued) << "the solver wrote to the board while it ran";
    EXPECT_EQ(started, std::vector<std::string>{"during Solve2"});
    EXPECT_EQ(pressesDuring, 0);
    EXPECT_EQ(line(), test::SolvedGrid);
    int locked = 0;
    for (int i = 0; i < 81; ++i)
        locked += form().board().locked(i % 9, i / 9);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(form().SelectedDigit, "5");
    EXPECT_FALSE(form().E99->isChecked());
    EXPECT_EQ(form().statusPanel(1), "Resolvido");
    EXPECT_TRUE(form().SolveSucceeded);
    EXPECT_TRUE(seam.messages.empty());

    // The input was real: once the solve is over it is handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(pressesAfter, 1);
    EXPECT_EQ(started.back(), "after Build1");
}

} // namespace
} // namespace malvor
