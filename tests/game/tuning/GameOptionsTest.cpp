// The options file "game.cfg": what a new file holds, how each key reads
// when it is missing or malformed, when a change is written, and failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/Display.h"
#include "game/tuning/GameOptions.h"
#include "game/tuning/TuningValues.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

namespace {
// The options of a configuration directory below a temporary one, loaded
// fresh by each test.
class GameOptionsTest : public testing::Test {
protected:
    // Nothing is loaded here, so a test can write its own "game.cfg" before it calls Load, or
    // leave it out to get a new one.
    void SetUp() override { UseConfigDirectory(m_temp.Path()); }
    void TearDown() override {
        // The options outlive a test. Without this, the next test's Load would keep the values of
        // this one, as a second load does, and not read its own file.
        GameOptions::Shutdown();
        // The hook is kept apart from the loaded options, so it is cleared separately. Otherwise
        // volume changes in later tests would still reach the function set here.
        GameOptions::SetVolumeHook(nullptr);
    }

    // dir null: no configuration directory at all.
    static void UseConfigDirectory(const char* dir) {
        // A local that lives to the end of this function, so the variable is in place while
        // InitUserDirectories runs below.
        EnvOverride config("XDG_CONFIG_DIR", dir);
        PlatformConfig platform;
        // Both parts go together: a null dir also means no save folder. The folder name is
        // repeated in FilePath and WriteOptions and has to match there.
        platform.saveFolder = dir != nullptr ? "vortel_games/zintaro" : nullptr;
        InitUserDirectories(platform);
    }
    static void UseConfigDirectory(const std::string& dir) { UseConfigDirectory(dir.c_str()); }

    std::string FilePath() const { return m_temp.Join("vortel_games/zintaro/game.cfg"); }
    std::string FileText() const { return ReadFileBytes(FilePath()); }
    void WriteOptions(const std::string& text) const { m_temp.WriteFile("vortel_games/zintaro/game.cfg", text); }

    TempDir m_temp;
};

// The resolution a new file is expected to hold depends on the machine, so it is built from the
// display, for example "1920x1080x32", and not written as a constant.
std::string DesktopResolution() {
    Display& display = GetDisplay();
    return std::to_string(display.GetWidth()) + "x" + std::to_string(display.GetHeight()) + "x" +
           std::to_string(display.GetDepth());
}

// Globals, because the hook is a lambda without captures. The start values, a volume outside 0 to
// 1 and the kind tested second, cannot pass for the result of the first hook call.
float g_hookVolume = -1.0f;
GameOptions::VolumeKind g_hookKind = GameOptions::kSfxVolume;
}  // namespace

TEST_F(GameOptionsTest, ANewFileHoldsTheDefaultLinesInOrder) {
    CapturedLog log;
    GameOptions::Load();
    EXPECT_EQ(CapturedLog::Count("options: creating new config file"), 1) << CapturedLog::Text();
    // The whole text is compared, so order, spelling and number format all count: volumes have
    // three decimals, and the resolution has a depth but no refresh rate.
    EXPECT_EQ(FileText(),
              "Fullscreen = yes\n"
              "Resolution = " +
                  DesktopResolution() +
                  "\n"
                  "WindowSize = 1280x720\n"
                  "VSync = yes\n"
                  "EnableVibration = yes\n"
                  "MusicVolume = 1.000\n"
                  "SfxVolume = 1.000\n"
                  "DepthOfField = yes\n"
                  "Shadows = yes\n");
    EXPECT_FALSE(GameOptions::IsDirty()) << "a written file is clean";
    EXPECT_FALSE(GameOptions::IsWindowed());
    // Written through a temporary file renamed over it: nothing else is left.
    EXPECT_EQ(NamesInDirectory(m_temp.Join("vortel_games/zintaro")), std::vector<std::string>{"game.cfg"});

    // A second load keeps what it has and writes nothing.
    WriteOptions("Fullscreen = no\n");
    // The file now asks for a window, yet the answer stays full screen. That proves the values
    // come from the first load, since reading the file again would turn IsWindowed true.
    GameOptions::Load();
    EXPECT_FALSE(GameOptions::IsWindowed());
    EXPECT_EQ(CapturedLog::Count("options: creating new config file"), 1);
}

TEST_F(GameOptionsTest, EveryKeyReadsItsDefaultWhenMissing) {
    // The file exists but holds no key, so Load does not create one. The two cases differ: a
    // missing Fullscreen key reads as windowed, while a newly created file says "Fullscreen =
    // yes".
    WriteOptions("# nothing set\n");
    GameOptions::Load();
    EXPECT_TRUE(GameOptions::IsWindowed());
    EXPECT_TRUE(GameOptions::GetVSync());
    EXPECT_TRUE(GameOptions::GetVibration());
    EXPECT_TRUE(GameOptions::GetDepthOfField());
    EXPECT_TRUE(GameOptions::GetShadows());
    EXPECT_TRUE(GameOptions::GetRetinaScaling());
    EXPECT_EQ(GameOptions::GetMusicVolume(), Tuning::SoundMusicVolume);
    EXPECT_EQ(GameOptions::GetSfxVolume(), Tuning::SoundSfxVolume);
    const DisplayMode& resolution = GameOptions::GetResolution();
    EXPECT_EQ(resolution.width, 1280);
    EXPECT_EQ(resolution.height, 720);
    EXPECT_EQ(resolution.depth, -1);
    // The default mode has both flag bits set although its depth is -1. A mode read from the file
    // has only the bits of what was given: 0 for 1600x900, 1 with a depth, 3 with depth and
    // refresh rate.
    EXPECT_EQ(resolution.flags, 3u);
    const DisplayMode& window = GameOptions::GetWindowSize();
    EXPECT_EQ(window.width, 1280);
    EXPECT_EQ(window.height, 720);
    // Same width and height as the default resolution, but without its flag bits, because a window
    // size has neither depth nor refresh rate.
    EXPECT_EQ(window.flags, 0u);
    EXPECT_FALSE(GameOptions::IsDirty());
    EXPECT_EQ(FileText(), "# nothing set\n") << "reading writes nothing";
}

TEST_F(GameOptionsTest, ValuesAsTheFileGivesThem) {
    // Each case is a file of one line. The columns that line does not set hold the defaults, so a
    // case also shows that one key leaves the others alone. A resolution that is not accepted,
    // such as 50x50 or a word, gives the complete default mode and not a part of it.
    struct Case {
        const char* line;
        bool windowed;
        int width, height, depth, refresh;
        uint32_t flags;
        float music;
    } cases[] = {
        {"Fullscreen = no", true, 1280, 720, -1, 0, 3, 1.0f},
        // Only the word yes is true.
        {"Fullscreen = true", true, 1280, 720, -1, 0, 3, 1.0f},
        {"Fullscreen = yes", false, 1280, 720, -1, 0, 3, 1.0f},
        // A refresh rate is read only after a depth.
        {"Resolution = 1600 x 900 @ 60 Hz", true, 1600, 900, -1, 0, 0, 1.0f},
        {"Resolution = 1600x900x32", true, 1600, 900, 32, 0, 1, 1.0f},
        {"Resolution = 1600x900x32 @ 60Hz", true, 1600, 900, 32, 60, 3, 1.0f},
        {"Resolution = 50x50", true, 1280, 720, -1, 0, 3, 1.0f},
        {"Resolution = wide", true, 1280, 720, -1, 0, 3, 1.0f},
        {"MusicVolume = 1.7", true, 1280, 720, -1, 0, 3, 1.0f},
        {"MusicVolume = -3", true, 1280, 720, -1, 0, 3, 0.0f},
        {"MusicVolume = 0.25", true, 1280, 720, -1, 0, 3, 0.25f},
    };
    for (const Case& c : cases) {
        // Needed before every case: Load keeps options that are already there, so all later cases
        // would see the values of the first line.
        GameOptions::Shutdown();
        WriteOptions(std::string(c.line) + "\n");
        GameOptions::Load();
        const DisplayMode& mode = GameOptions::GetResolution();
        EXPECT_EQ(GameOptions::IsWindowed(), c.windowed) << c.line;
        EXPECT_EQ(mode.width, c.width) << c.line;
        EXPECT_EQ(mode.height, c.height) << c.line;
        EXPECT_EQ(mode.depth, c.depth) << c.line;
        // The refresh column is compared only when the mode reports a rate. For other modes its
        // number means nothing.
        if (mode.HasRefresh()) {
            EXPECT_EQ(mode.refresh, c.refresh) << c.line;
        }
        EXPECT_EQ(mode.flags, c.flags) << c.line;
        // Exact comparison works because 0, 0.25 and 1 have exact float forms. The cases 1.7 and
        // -3 show that a volume is clamped to 0 and 1 when read, not replaced by the default.
        EXPECT_EQ(GameOptions::GetMusicVolume(), c.music) << c.line;
    }
}

TEST_F(GameOptionsTest, WindowSizeIsWidthAndHeightOnly) {
    // The line carries a depth and a refresh rate to show that both are dropped for this key and
    // leave no flag bit behind.
    WriteOptions("WindowSize = 1600x900x32 @ 60Hz\n");
    GameOptions::Load();
    const DisplayMode& window = GameOptions::GetWindowSize();
    EXPECT_EQ(window.width, 1600);
    EXPECT_EQ(window.height, 900);
    EXPECT_EQ(window.flags, 0u);

    // Only width and height are set over the default mode, since these two are all that a window
    // size consists of.
    DisplayMode same;
    InitDefaultDisplayMode(same);
    same.width = 1600;
    same.height = 900;
    EXPECT_FALSE(GameOptions::SetWindowSize(same));
    EXPECT_FALSE(GameOptions::IsDirty()) << "the same size again changes nothing";
    same.width = 1920;
    same.height = 1080;
    EXPECT_TRUE(GameOptions::SetWindowSize(same));
    EXPECT_TRUE(GameOptions::IsDirty());
    GameOptions::Commit();
    // The old line is replaced, and the depth and refresh rate it had do not come back when the
    // new size is written.
    EXPECT_EQ(FileText(), "WindowSize = 1920x1080\n");
}

TEST_F(GameOptionsTest, SettersStoreOnlyChanges) {
    // One key that is set, one that no option reads and one comment. EnableVibration, Fullscreen
    // and Resolution are missing, so their setters start from the defaults.
    WriteOptions("# kept\nVSync = yes\nSoundDevice = default\n");
    GameOptions::Load();
    // A missing key counts as its default: setting the default is no change.
    EXPECT_FALSE(GameOptions::SetVibration(true));
    EXPECT_FALSE(GameOptions::SetVSync(true));
    EXPECT_FALSE(GameOptions::SetRetinaScaling(false));
    EXPECT_FALSE(GameOptions::IsDirty());

    EXPECT_TRUE(GameOptions::SetVSync(false));
    // A change, since the missing Fullscreen key reads as windowed. The key holds the opposite of
    // the argument: SetWindowed(false) is written as "Fullscreen = yes".
    EXPECT_TRUE(GameOptions::SetWindowed(false));
    DisplayMode mode;
    InitDefaultDisplayMode(mode);
    mode.width = 1920;
    mode.height = 1080;
    mode.depth = 32;
    // Only the depth bit is set, so the written line ends after "x32" and has no refresh rate.
    mode.flags = DisplayMode::kHasDepth;
    EXPECT_TRUE(GameOptions::SetResolution(mode));
    EXPECT_FALSE(GameOptions::SetResolution(mode)) << "the same mode again";
    EXPECT_TRUE(GameOptions::IsDirty());
    // VSync is changed on the line it already had. Fullscreen and Resolution had no line, so they
    // are added at the end in the order they were set.
    GameOptions::Save();
    EXPECT_FALSE(GameOptions::IsDirty());
    // The file is merged: its comment and the key nothing reads stay.
    EXPECT_EQ(FileText(), "# kept\nVSync = no\nSoundDevice = default\nFullscreen = yes\nResolution = 1920x1080x32\n");
}

TEST_F(GameOptionsTest, VolumesClampAndChangesBelowTheToleranceWriteNothing) {
    WriteOptions("MusicVolume = 0.500\n");
    GameOptions::Load();
    GameOptions::SetVolumeHook([](GameOptions::VolumeKind kind, float volume) {
        g_hookKind = kind;
        g_hookVolume = volume;
    });
    // 2^-19 is about 1.9e-6.
    GameOptions::SetMusicVolume(0.5000001f);
    EXPECT_FALSE(GameOptions::IsDirty());
    EXPECT_EQ(g_hookKind, GameOptions::kMusicVolume);
    EXPECT_EQ(g_hookVolume, 0.5000001f) << "the sound manager hears of it all the same";

    // A step of 0.001 is far above the tolerance and is also the smallest that three decimals in
    // the file can show.
    GameOptions::SetMusicVolume(0.501f);
    EXPECT_TRUE(GameOptions::IsDirty());
    EXPECT_EQ(GameOptions::GetMusicVolume(), 0.501f);
    // Clamped to the default 1, which the missing key reads as: no change.
    GameOptions::SetSfxVolume(4.0f);
    EXPECT_EQ(g_hookKind, GameOptions::kSfxVolume);
    EXPECT_EQ(g_hookVolume, 1.0f);
    // Clamped to 0, which differs from the default 1 of the missing key, so this call stores a
    // value where the one before did not.
    GameOptions::SetSfxVolume(-2.0f);
    EXPECT_EQ(g_hookVolume, 0.0f);
    EXPECT_EQ(GameOptions::GetSfxVolume(), 0.0f);
    GameOptions::Commit();
    EXPECT_EQ(FileText(), "MusicVolume = 0.501\nSfxVolume = 0.000\n");
}

TEST_F(GameOptionsTest, ChangesNotCommittedAreNotWritten) {
    // No file was written first, so this creates one, with "DepthOfField = yes" in it.
    GameOptions::Load();
    std::string written = FileText();
    EXPECT_TRUE(GameOptions::SetDepthOfField(false));
    // Shutdown drops the change in memory and does not save it. Whoever wants to keep a change has
    // to call Commit or Save before.
    GameOptions::Shutdown();
    EXPECT_EQ(FileText(), written);
    EXPECT_FALSE(GameOptions::SetDepthOfField(false)) << "nothing to store into without a file";
    // With nothing loaded the getter falls back to its default, not to the false that was set
    // earlier.
    EXPECT_TRUE(GameOptions::GetDepthOfField());
}

TEST_F(GameOptionsTest, AFileThatCannotBeWrittenStaysDirty) {
    // A directory where the file would go: it can be neither read nor replaced.
    m_temp.WriteFile("vortel_games/zintaro/game.cfg/x", "");
    CapturedLog log;
    // The unreadable file is treated like a missing one: Load makes the default values, tries to
    // write them and fails once.
    GameOptions::Load();
    EXPECT_EQ(CapturedLog::Count("options: creating new config file"), 1);
    EXPECT_EQ(CapturedLog::Count("options: failed to write config file"), 1) << CapturedLog::Text();
    EXPECT_TRUE(GameOptions::IsDirty());
    // The values of a new file apply for this run all the same.
    EXPECT_FALSE(GameOptions::IsWindowed());
    // The options are still dirty, so Commit tries again, which raises the count of failures from
    // 1 to 2.
    GameOptions::Commit();
    EXPECT_EQ(CapturedLog::Count("options: failed to write config file"), 2);
    EXPECT_TRUE(GameOptions::IsDirty());
}

TEST_F(GameOptionsTest, WithoutAPathNothingIsReadOrWritten) {
    // The long directory has 486 characters: the temporary path, a slash and the filler. With the
    // save folder that makes 507, and with "/game.cfg" 516. The temporary path itself must not
    // exceed 485 characters, or the subtraction wraps around.
    struct Case {
        const char* label;
        std::string dir;  // empty: no configuration directory
    } cases[] = {
        {"no configuration directory", ""},
        // The directory (with "/vortel_games/zintaro") fits a path, the file
        // name after it does not.
        {"a path too long", m_temp.Path() + "/" + std::string(485 - m_temp.Path().size(), 'd')},
    };
    for (const Case& c : cases) {
        GameOptions::Shutdown();
        if (c.dir.empty())
            UseConfigDirectory(nullptr);
        else
            UseConfigDirectory(c.dir);
        CapturedLog log;
        GameOptions::Load();
        // How often the path is asked for is left open. What matters is the next check: without a
        // path no write is even attempted, so no write failure is logged.
        EXPECT_GE(CapturedLog::Count("options: failed to get config file path"), 1) << c.label;
        EXPECT_EQ(CapturedLog::Count("options: failed to write config file"), 0) << c.label;
        // Nothing reached a file, so the options stay dirty, while the values of a new file, full
        // screen among them, are in use.
        EXPECT_TRUE(GameOptions::IsDirty()) << c.label;
        EXPECT_FALSE(GameOptions::IsWindowed()) << c.label;
    }
    // An empty directory joined with the file name would give this path in the root directory.
    EXPECT_FALSE(PathExists("/game.cfg"));
}
