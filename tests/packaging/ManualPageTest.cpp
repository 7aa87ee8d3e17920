// The manual pages as man shows them: formatted without a complaint, and the
// tool's page naming every command the tool has, with its current options.
#include "../support/RunTool.h"
#include "tools/CliCommand.h"

#include <gtest/gtest.h>

namespace malvor {
namespace {

const QString ManFolder = QStringLiteral(MALVOR_MAN_DIR);

// The page as plain text, one space between words, hyphens as typed.
QString renderedPage(const QString& page) {
    const auto run =
        test::runTool("groff", {"-man", "-Tutf8", "-P-c", "-P-b", "-P-u", ManFolder + "/" + page});
    if (!run || run->exitCode != 0)
        return {};
    QString text = run->output;
    text.replace(QChar(0x2212), '-').replace(QChar(0x2010), '-');
    return text.simplified();
}

class ManualPage : public ::testing::TestWithParam<const char*> {};

TEST_P(ManualPage, FormatsWithoutWarnings) {
    const auto run =
        test::runTool("groff", {"-man", "-Tutf8", "-ww", "-z", ManFolder + "/" + GetParam()});
    if (!run)
        GTEST_SKIP() << "groff is not installed";
    EXPECT_EQ(run->exitCode, 0);
    EXPECT_TRUE(run->errors.trimmed().isEmpty()) << run->errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programs, ManualPage,
                         ::testing::Values("malvor-sudoku.6", "malvor-sudoku-cli.6"));

TEST(CliManualPage, ShowsEveryCommandWithItsSynopsis) {
    if (!test::runTool("groff", {"--version"}))
        GTEST_SKIP() << "groff is not installed";
    const QString page = renderedPage("malvor-sudoku-cli.6");
    ASSERT_FALSE(page.isEmpty());
    for (const auto& command : cli::commands()) {
        const QString synopsis =
            QString::fromUtf8(command.synopsis.data(), qsizetype(command.synopsis.size()));
        EXPECT_TRUE(page.contains("malvor-sudoku-cli " + synopsis.simplified()))
            << "the page lacks: malvor-sudoku-cli " << synopsis.toStdString();
    }
}

} // namespace
} // namespace malvor
