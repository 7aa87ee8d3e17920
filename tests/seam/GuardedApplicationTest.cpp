/*
 * Checks that a std::runtime_error escaping an event handler does not reach the caller: sendEvent
 * returns false and one critical message shows the exception's own text under the application
 * title.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class Throwing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Não é possível gravar o ficheiro");
        return QObject::event(e);
    }
};

} // namespace

TEST(GuardedApplication, ShowsAnEscapedErrorWithItsOwnTextAndGoesOn) {
    malvor::test::ScriptedDialogs seam;
    Throwing target;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].kind, malvor::MessageKind::Critical);
    EXPECT_EQ(seam.messages[0].text, QString::fromUtf8("Não é possível gravar o ficheiro"));
    EXPECT_EQ(seam.messages[0].title, QString("Malvor |SU|DO|KU|"));
}
