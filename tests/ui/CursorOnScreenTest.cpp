// The keyboard's cursor as an X server shows it: nothing of it while only the
// mouse plays, its frame round one cell once a key is used on the board. Run
// under xvfb-run; the screens are kept as main-window-*.png beside the test.
#include "tests/support/ProgramFixture.h"
#include "ui/BoardView.h"

#include <QGuiApplication>
#include <QScreen>

namespace malvor {
namespace {

class CursorOnScreen : public test::ProgramTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: runs under xvfb-run";
        ProgramTest::SetUp();
        // No window manager hands the window the keyboard here; a desktop does.
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }

    // The main window, frame excluded, as the server shows it.
    QImage screen(const char* file) {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(50);
        }
        QScreen* shown = form().screen();
        const QRect area(form().mapToGlobal(QPoint(0, 0)) - shown->geometry().topLeft(),
                         form().size());
        const QImage image = shown->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(image.save(QLatin1String(file)));
        return image;
    }
    // A cell's pixels in the window's picture.
    QRect inWindow(int col, int row) {
        BoardView* view = form().StringGridData();
        const QRect cell = view->cellRect(col, row);
        return QRect(view->mapTo(&form(), cell.topLeft()), cell.size());
    }
};

TEST_F(CursorOnScreen, MouseLeavesTheWindowAsDesignedAndAKeyShowsTheCursor) {
    BoardView* view = form().StringGridData();
    const QImage start = screen("main-window-start.png");
    ASSERT_FALSE(start.isNull());
    // The pointer is down: clicks place nothing. With help off no popup opens.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(4, 4).center());
    QTest::mousePress(view, Qt::RightButton, {}, view->cellRect(2, 2).center());
    QTest::mouseRelease(view, Qt::RightButton, {}, view->cellRect(2, 2).center());
    ASSERT_TRUE(view->hasFocus());
    const QImage mouse = screen("main-window-mouse.png");
    EXPECT_EQ(mouse, start) << "the mouse alone shows no cursor";

    QTest::keyClick(form().windowHandle(), Qt::Key_Right);
    ASSERT_EQ(view->currentCol(), 3);
    const QImage cursor = screen("main-window-cursor.png");
    ASSERT_EQ(cursor.size(), start.size());
    const QRect cell = inWindow(3, 2);
    int framePixels = 0;
    for (int y = 0; y < start.height(); ++y)
        for (int x = 0; x < start.width(); ++x) {
            if (cursor.pixel(x, y) == start.pixel(x, y))
                continue;
            ASSERT_TRUE(cell.contains(x, y))
                << "changed outside the cursor's cell at " << x << "," << y;
            EXPECT_EQ(cursor.pixel(x, y), BoardView::cursorColour().rgb());
            ++framePixels;
        }
    // Four sides of the frame, each at least two pixels thick.
    EXPECT_GE(framePixels, 2 * 2 * (cell.width() + cell.height() - 8));
}

} // namespace
} // namespace malvor
