#include "app/Program.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/BoardView.h"
#include "ui/Constants.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"

#include <QAction>
#include <QDialog>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using malvor::Program;
using malvor::TForm1;

namespace {

// Each test starts with an empty settings store of its own.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    }

    QString stored(const QString& name) const {
        QSettings settings(QStringLiteral("Malvor"), QStringLiteral("Malvor Sudoku"));
        return settings.value(QStringLiteral("1.0/") + name).toString();
    }

    QTemporaryDir store;
    malvor::test::ScriptedDialogs seam;
};

} // namespace

TEST_F(MainWindow, FirstStartCreatesTheWindowsInOrderAndStoresTheDefaults) {
    Program program({});
    TForm1& form = program.form1();
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "Malvor |SU|DO|KU|");
    EXPECT_EQ(form.size(), QSize(460, 524));
    EXPECT_EQ(program.aboutBox()->objectName(), "AboutBox");
    EXPECT_EQ(program.formConfig()->objectName(), "FormConfig");
    EXPECT_EQ(program.frmXLs()->objectName(), "frmXLs");
    EXPECT_EQ(program.fv()->objectName(), "FV");
    EXPECT_EQ(program.fAjuda()->objectName(), "FAjuda");
    EXPECT_EQ(program.formImp()->objectName(), "FormImp");
    EXPECT_EQ(stored("Nivel"), "2");
    EXPECT_EQ(stored("Ajuda"), "0");
    EXPECT_EQ(stored("BarraN"), "1");
    EXPECT_EQ(stored("Altura"), "480");
    EXPECT_EQ(stored("Largura"), "385");
    EXPECT_TRUE(form.BarraNum1->isChecked());
    EXPECT_TRUE(form.CheckNum->isChecked());
    EXPECT_FALSE(form.Comajuda1->isChecked());
    EXPECT_EQ(form.DifficultyLevel, 2);
    EXPECT_EQ(form.statusPanel(2), malvor::NoticeText);
    EXPECT_TRUE(seam.messages.empty());
}
