// Every test case runs in the build's own test home: a case that saw the real HOME or the
// system's temporary folder could write into the user's files or share a folder with another run.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

TEST(TestEnvironment, EachCaseRunsInTheBuildsOwnHome) {
    const std::string home = MALVOR_TEST_HOME;
    EXPECT_EQ(variable("HOME"), home);
    EXPECT_EQ(variable("TMPDIR"), home + "/tmp");
    EXPECT_EQ(variable("XDG_CONFIG_HOME"), home + "/config");
    EXPECT_EQ(variable("XDG_DATA_HOME"), home + "/data");
    EXPECT_EQ(variable("QT_QPA_PLATFORM"), "offscreen");
}

} // namespace
