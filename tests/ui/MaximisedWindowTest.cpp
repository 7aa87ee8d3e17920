// A window closed maximised opens maximised ("Maximizada"); "Altura" and
// "Largura" keep the size it goes back to, not the screen's.
#include "tests/support/PlayerFixture.h"

#include <QScreen>

namespace malvor {
namespace {

class MaximisedWindow : public test::PlayerTest {
protected:
    // The window system answers in its own time: the state, then the size.
    void maximise() {
        const QSize before = form().frameGeometry().size();
        form().showMaximized();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form().isMaximized() && form().frameGeometry().size() != before; }));
    }
    void goBack() {
        form().showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form().isMaximized(); }));
    }
    QSize storedSize() {
        return QSize(stored(QStringLiteral("Largura")).toInt(),
                     stored(QStringLiteral("Altura")).toInt());
    }
};

TEST_F(MaximisedWindow, IsKeptAcrossARestartWithTheNormalSizeStored) {
    EXPECT_EQ(stored(QStringLiteral("Maximizada")), "0");
    EXPECT_FALSE(form().isMaximized());
    form().resize(form().designSize() + QSize(60, 40));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form().size() == form().designSize() + QSize(60, 40); }));
    const QSize normal = form().frameGeometry().size();
    maximise();
    ASSERT_TRUE(form().close());
    EXPECT_EQ(stored(QStringLiteral("Maximizada")), "1");
    EXPECT_EQ(storedSize(), normal);

    // Twice: a start maximised and closed so keeps the stored size as it is.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        restart();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form().isMaximized(); }));
        ASSERT_TRUE(form().close());
        EXPECT_EQ(stored(QStringLiteral("Maximizada")), "1");
        EXPECT_EQ(storedSize(), normal);
    }

    // Back from maximised, the window has the size it had.
    restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().isMaximized(); }));
    goBack();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().frameGeometry().size() == normal; }))
        << form().frameGeometry().width() << "x" << form().frameGeometry().height();
    ASSERT_TRUE(form().close());
    EXPECT_EQ(stored(QStringLiteral("Maximizada")), "0");
    EXPECT_EQ(storedSize(), normal);
    restart();
    EXPECT_FALSE(form().isMaximized());
    EXPECT_EQ(form().frameGeometry().size(), normal);
}

TEST_F(MaximisedWindow, StoredValuesAreReadAsTheOtherOptions) {
    // nullptr: nothing stored, "0" is written.
    const std::pair<const char*, bool> cases[] = {{nullptr, false}, {"0", false},   {"1", true},
                                                  {"5", true},      {"abc", false}, {"", false}};
    for (const auto& [value, on] : cases) {
        SCOPED_TRACE(value ? value : "(absent)");
        program.reset();
        QSettings(QStringLiteral("Malvor"), QStringLiteral("Malvor Sudoku")).clear();
        if (value)
            store(QStringLiteral("Maximizada"), QString::fromUtf8(value));
        restart();
        const bool maximised = on; // a lambda cannot take a structured binding before C++20's fix
        EXPECT_TRUE(QTest::qWaitFor([&] { return form().isMaximized() == maximised; }));
        EXPECT_EQ(stored(QStringLiteral("Maximizada")), value ? value : "0");
    }
}

} // namespace
} // namespace malvor
