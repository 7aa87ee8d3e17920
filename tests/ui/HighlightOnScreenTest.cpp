// Same-digit highlighting as an X server shows it: the program on a real
// (virtual) display, the screen read back from the server. Run under
// xvfb-run; the screen is kept as highlight-on-screen.png beside the test.
#include "tests/support/ProgramFixture.h"
#include "ui/BoardView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace malvor {
namespace {

class HighlightOnScreen : public test::ProgramTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: runs under xvfb-run";
        ProgramTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    }
};

TEST_F(HighlightOnScreen, EveryFiveIsTintedOnTheScreen) {
    // A solved board, the top half given, the rest typed by the player.
    const std::string solved =
        "812753649943682175675491283154237896369845721287169534521974368438526917796318452";
    type(solved.substr(0, 45) + std::string(36, '.'));
    form().Bloquear1->trigger();
    type(solved);
    form().RealcarIguais1->trigger();
    BoardView* view = form().StringGridData();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(4, 0).center()); // a given 5
    ASSERT_EQ(view->highlightDigit(), 5);
    // Let the server draw what the window painted.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(50);
    }
    QScreen* screen = form().screen();
    const QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QStringLiteral("highlight-on-screen.png")));
    const qreal scale = image.devicePixelRatio();
    std::string tinted(81, '.'), fives(81, '.');
    for (int i = 0; i < 81; ++i) {
        const int col = i % 9, row = i / 9;
        const QPoint at = view->mapToGlobal(view->cellRect(col, row).topLeft() + QPoint(3, 3)) -
                          screen->geometry().topLeft();
        const QRgb pixel = image.pixel(at * scale);
        const QRgb shade =
            (col / 3 + row / 3) % 2 == 0 ? qRgb(0xC0, 0xDC, 0xC0) : qRgb(255, 255, 255);
        if (pixel != shade)
            tinted[i] = '5';
        if (solved[i] == '5')
            fives[i] = '5';
    }
    EXPECT_EQ(tinted, fives);
}

} // namespace
} // namespace malvor
