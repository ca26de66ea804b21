/*
 * Checks how the save and config directories are formed from the environment, or from the password
 * database when HOME is missing, and that they are created with private modes. InitUserDirectories
 * creates and logs both and makes them available through the two getters, while the Form functions
 * fill a Path and report whether it fits. The tests compare the two routes, since they must agree.
 * Variables are replaced by scoped overrides, so each setting lasts only as long as its block.
 */
#include "engine/platform/UserDirectories.h"

#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

namespace {

const char kFolder[] = "vortel_games/zintaro";

int ModeOf(const std::string& path) {
    struct stat info;
    // The -1 for a missing path equals no real mode, so a directory that was not created fails the
    // comparison.
    if (stat(path.c_str(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 0777);
}

TEST(UserDirectories, FormedFromTheEnvironment) {
    TempDir dir;
    const std::string home = dir.Join("home");
    const std::string data = dir.Join("data");
    const std::string config = dir.Join("config");
    // A null entry stands for a variable that is not set in that row.
    struct {
        const char* label;
        const char* dataHome;
        const char* configDir;
        const char* configHome;
        std::string expectedData;
        std::string expectedConfig;
    } const cases[] = {
        {"home only", nullptr, nullptr, nullptr, home + "/.local/share/vortel_games/zintaro",
         home + "/.config/vortel_games/zintaro"},
        {"XDG_CONFIG_HOME is not read", nullptr, nullptr, config.c_str(), home + "/.local/share/vortel_games/zintaro",
         home + "/.config/vortel_games/zintaro"},
        {"both XDG variables", data.c_str(), config.c_str(), nullptr, data + "/vortel_games/zintaro",
         config + "/vortel_games/zintaro"},
    };
    // With the mask cleared, a mode of 0700 must come from the creating code and not from a strict
    // mask in the shell that runs the tests.
    mode_t oldMask = umask(0);
    for (const auto& c : cases) {
        EnvOverride homeVar("HOME", home.c_str());
        EnvOverride dataVar("XDG_DATA_HOME", c.dataHome);
        EnvOverride configVar("XDG_CONFIG_DIR", c.configDir);
        EnvOverride configHomeVar("XDG_CONFIG_HOME", c.configHome);
        PlatformConfig platform;
        platform.saveFolder = kFolder;
        CapturedLog log;
        InitUserDirectories(platform);

        EXPECT_EQ(GetSaveDirectory(), c.expectedData) << c.label;
        EXPECT_EQ(GetConfigDirectory(), c.expectedConfig) << c.label;
        const std::vector<std::string> lines = {"file: saving data to " + c.expectedData,
                                                "file: config directory is " + c.expectedConfig};
        // Missing parents add "failed to create directory" lines in between.
        std::vector<std::string> named;
        for (const std::string& line : CapturedLog::Lines())
            if (line.rfind("file: failed to create directory ", 0) != 0) named.push_back(line);
        // What remains must match exactly and in order: the data line, then the config line.
        EXPECT_EQ(named, lines) << c.label;
        EXPECT_EQ(ModeOf(c.expectedData), 0700) << c.label;
        EXPECT_EQ(ModeOf(c.expectedConfig), 0700) << c.label;

        Path formed;
        ASSERT_TRUE(FormDataDirectory(formed, kFolder));
        EXPECT_EQ(formed.text, c.expectedData) << "the log file's directory must be the same, " << c.label;
    }
    umask(oldMask);
    // The first row creates .local on the way to the data directory.
    EXPECT_EQ(ModeOf(home + "/.local"), 0700) << "parents are private too";
}

TEST(UserDirectories, WithoutHomeUsesThePasswordDatabase) {
    EnvOverride homeVar("HOME", nullptr);
    EnvOverride dataVar("XDG_DATA_HOME", nullptr);
    EnvOverride configVar("XDG_CONFIG_DIR", nullptr);
    struct passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // getpwuid returns static storage that a later call may overwrite, so the name is copied
    // before the functions under test run.
    std::string home = entry->pw_dir;

    Path data;
    Path config;
    // The paths lie in the user's real home here, so they are only formed and InitUserDirectories
    // is not called.
    ASSERT_TRUE(FormDataDirectory(data, kFolder));
    ASSERT_TRUE(FormConfigDirectory(config, kFolder));
    EXPECT_EQ(data.text, home + "/.local/share/vortel_games/zintaro");
    EXPECT_EQ(config.text, home + "/.config/vortel_games/zintaro");
}

TEST(UserDirectories, NoneWithoutSaveFolderOrRoom) {
    // The default config names no save folder: both getters then give empty strings and nothing is
    // logged.
    PlatformConfig platform;
    CapturedLog log;
    InitUserDirectories(platform);
    EXPECT_STREQ(GetSaveDirectory(), "");
    EXPECT_STREQ(GetConfigDirectory(), "");
    EXPECT_TRUE(CapturedLog::Lines().empty()) << CapturedLog::Text();

    // A cut name would be some other directory, so none is formed.
    std::string longHome(500, 'h');
    // 500 characters of home and 34 of "/.local/share/vortel_games/zintaro" make 534, more than a
    // Path holds.
    EnvOverride homeVar("HOME", longHome.c_str());
    EnvOverride dataVar("XDG_DATA_HOME", nullptr);
    Path data;
    EXPECT_FALSE(FormDataDirectory(data, kFolder));
    // A failure also leaves the text empty, with no partial path in it.
    EXPECT_STREQ(data.text, "");
}

}  // namespace
