/*
 * Checks display modes first as plain values, with their text form, order, equality and nearest
 * match, and then the display object on SDL's dummy driver and, where DISPLAY is set, on a real X
 * screen. Small helpers build modes and turn them back into text, so that most expectations are
 * readable strings. The display object and the main window are state of the whole process: the
 * fixture therefore resets the display before it shuts SDL down, and the cases that end the
 * process run in a child whose exit code and output are examined afterwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/platform/os/DesktopScreen.h"
#include "engine/platform/os/Display.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvOverride.h"

namespace {
// Depth and refresh are stored even when the flags leave them out. Bit 1 makes the depth count and
// bit 2 the refresh rate, so Mode(640, 480, 16) holds a depth of 16 that comparisons must ignore,
// while Mode(640, 480, 16, 0, 1) has one that counts.
DisplayMode Mode(int width, int height, int depth = 0, int refresh = 0, uint32_t flags = 0) {
    DisplayMode mode;
    mode.width = width;
    mode.height = height;
    mode.depth = depth;
    mode.refresh = refresh;
    mode.flags = flags;
    return mode;
}

// The result of Format is not looked at: 64 bytes are ample for the longest text used here, such
// as "1280x720x32 @ 60Hz" with 18 characters.
std::string Text(const DisplayMode& mode) {
    char buffer[64];
    mode.Format(buffer, sizeof buffer);
    return buffer;
}

DynArray<DisplayMode> ModeList(std::initializer_list<DisplayMode> modes) {
    DynArray<DisplayMode> list;
    for (const DisplayMode& mode : modes) list.Append(mode);
    return list;
}

TEST(DisplayModeTest, FormatByFlags) {
    struct Case {
        DisplayMode mode;
        const char* text;
    };
    // The four rows hold the same numbers and differ in their flags alone, so a difference in the
    // text can only come from the flags.
    const Case cases[] = {
        {Mode(1280, 720, 32, 60, 3), "1280x720x32 @ 60Hz"},
        {Mode(1280, 720, 32, 60, 2), "1280x720 @ 60Hz"},
        {Mode(1280, 720, 32, 60, 1), "1280x720x32"},
        {Mode(1280, 720, 32, 60, 0), "1280x720"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.mode), c.text);

    // Cut to the buffer, terminated, and reported.
    char small[6];
    // Filled with a letter first, so that the terminator found below must have been written by
    // Format. "1280x720" needs 9 bytes with its terminator; 6 bytes leave room for the five
    // characters "1280x".
    memset(small, 'z', sizeof small);
    EXPECT_FALSE(Mode(1280, 720).Format(small, sizeof small));
    EXPECT_STREQ(small, "1280x");
    // Eight characters and the terminator: the smallest buffer that still counts as a success.
    char exact[9];
    EXPECT_TRUE(Mode(1280, 720).Format(exact, sizeof exact));
}

TEST(DisplayModeTest, ParseTable) {
    struct Case {
        const char* text;
        bool ok;
        int width, height, depth, refresh;
        uint32_t flags;
    };
    // Both sides must be at least 64: "64x64" passes, while "640x48" fails on its height and
    // "63x640" on its width. Spaces around the numbers are allowed, a minus sign is not.
    const Case cases[] = {
        {"1280x720", true, 1280, 720, 0, 0, 0},
        {"  1280 x 720  ", true, 1280, 720, 0, 0, 0},
        {"1920x1080x32", true, 1920, 1080, 32, 0, 1},
        {"1920x1080x32 @ 60Hz", true, 1920, 1080, 32, 60, 3},
        {"1920 x 1080 x 16@75 Hz", true, 1920, 1080, 16, 75, 3},
        // A refresh rate without a depth is not read.
        {"1280x720 @ 60Hz", true, 1280, 720, 0, 0, 0},
        {"64x64", true, 64, 64, 0, 0, 0},
        {"640x48", false, 0, 0, 0, 0, 0},
        {"63x640", false, 0, 0, 0, 0, 0},
        {"1280", false, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0},
        {"wide", false, 0, 0, 0, 0, 0},
        {"-1280x-720", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from values that no row contains and with both flags set. A refused text that
        // wrote anything would show, and an accepted "1280x720" has to clear the flags from 3 to 0
        // rather than just leave them.
        DisplayMode mode = Mode(7, 8, 9, 10, 3);
        EXPECT_EQ(mode.Parse(c.text), c.ok);
        if (!c.ok) {
            EXPECT_EQ(mode.width, 7) << "a refused text leaves the mode unchanged";
            EXPECT_EQ(mode.flags, 3u);
            continue;
        }
        EXPECT_EQ(mode.width, c.width);
        EXPECT_EQ(mode.height, c.height);
        EXPECT_EQ(mode.flags, c.flags);
        // Without its flag a field has no agreed value after Parse, so it is compared only where
        // the row says it was given.
        if (c.flags & DisplayMode::kHasDepth) {
            EXPECT_EQ(mode.depth, c.depth);
        }
        if (c.flags & DisplayMode::kHasRefresh) {
            EXPECT_EQ(mode.refresh, c.refresh);
        }
    }

    // What Format writes, Parse reads back, except a refresh rate without depth.
    DisplayMode back;
    ASSERT_TRUE(back.Parse(Text(Mode(1920, 1080, 32, 60, 3)).c_str()));
    EXPECT_EQ(Text(back), "1920x1080x32 @ 60Hz");
    // Flags of 2 make Format write "1920x1080 @ 60Hz". Parse accepts the size, drops the rate and
    // clears the flag, so the second text is shorter than the first.
    ASSERT_TRUE(back.Parse(Text(Mode(1920, 1080, 32, 60, 2)).c_str()));
    EXPECT_EQ(Text(back), "1920x1080");
}

TEST(DisplayModeTest, SortAscendingBySizeThenDepthAndRefresh) {
    DynArray<DisplayMode> modes = ModeList({
        Mode(1920, 1080, 32, 0, 1),
        Mode(800, 600, 32, 0, 1),
        Mode(1280, 1024, 32, 0, 1),
        Mode(1280, 720, 32, 75, 3),
        Mode(1280, 720, 16, 0, 1),
        Mode(1280, 720, 32, 60, 3),
    });
    // The three 1280x720 modes show the later keys at work: 16 bits come before 32, and among the
    // 32-bit ones 60Hz comes before 75Hz. 1280x1024 has the same width and follows because it is
    // higher.
    SortDisplayModes(modes);
    std::vector<std::string> order;
    for (const DisplayMode& mode : modes) order.push_back(Text(mode));
    EXPECT_EQ(order, (std::vector<std::string>{"800x600x32", "1280x720x16", "1280x720x32 @ 60Hz", "1280x720x32 @ 75Hz",
                                               "1280x1024x32", "1920x1080x32"}));
    // Depth counts only when one of the two gives it.
    EXPECT_EQ(CompareDisplayModes(Mode(640, 480, 16), Mode(640, 480, 32)), 0);
    EXPECT_LT(CompareDisplayModes(Mode(640, 480, 16), Mode(640, 480, 32, 0, 1)), 0);
}

// Fields count only where the flags give them; the spare word is a float.
TEST(DisplayModeTest, EqualityByTheFlags) {
    // The float's bits are copied into the spare word as they are; an assignment would convert the
    // number instead. The mode is taken by value, so the caller's mode stays without the flag.
    auto withSpare = [](DisplayMode mode, float value) {
        std::memcpy(&mode.spare, &value, sizeof value);
        mode.flags |= DisplayMode::kHasSpare;
        return mode;
    };
    // Negative zero differs from zero in its sign bit but compares equal as a float. A comparison
    // of the raw words would fail the row that uses it.
    DisplayMode negativeZero = withSpare(Mode(640, 360), -0.0f);
    struct Case {
        DisplayMode a;
        DisplayMode b;
        bool equal;
    };
    const Case cases[] = {
        {Mode(640, 360, 16, 50), Mode(640, 360, 32, 60), true},
        {Mode(640, 360), Mode(640, 361), false},
        {Mode(640, 360, 32, 0, 1), Mode(640, 360, 32, 0, 0), false},
        {Mode(640, 360, 16, 0, 1), Mode(640, 360, 32, 0, 1), false},
        {Mode(640, 360, 32, 60, 3), Mode(640, 360, 32, 75, 3), false},
        {Mode(640, 360, 32, 60, 1), Mode(640, 360, 32, 75, 1), true},
        {withSpare(Mode(640, 360), 1.7777778f), withSpare(Mode(640, 360), 1.7777778f), true},
        {withSpare(Mode(640, 360), 1.7777778f), withSpare(Mode(640, 360), 1.3333334f), false},
        // Different bits, equal floats.
        {negativeZero, withSpare(Mode(640, 360), 0.0f), true},
        {withSpare(Mode(640, 360), 1.5f), Mode(640, 360), false},
    };
    // Each pair is compared both ways round, because a comparison that looked at the flags of one
    // side only could still pass in one direction, as with a spare value against none.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << Text(c.a) << " against " << Text(c.b) << " flags " << c.a.flags;
        EXPECT_EQ(c.b == c.a, c.equal) << Text(c.b) << " against " << Text(c.a);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(DisplayTest, FindClosestModeCases) {
    const DynArray<DisplayMode> modes = ModeList({
        Mode(800, 600, 32, 0, 1),
        Mode(1024, 768, 32, 0, 1),
        Mode(1280, 720, 32, 0, 1),
        Mode(1280, 1024, 32, 0, 1),
        Mode(1920, 1080, 32, 0, 1),
    });
    struct Case {
        DisplayMode wanted;
        const char* found;
    };
    // In the last row both 1024x768 and 1280x720 can hold 1024x700. The second is wider but 48
    // lines lower, and the lower one wins. For 1000x1000 the first three modes are too low, and
    // 1280x1024 is preferred to 1920x1080.
    const Case cases[] = {
        {Mode(1280, 720), "1280x720x32"},
        {Mode(1300, 740), "1920x1080x32"},   // 1280x1024 is too narrow
        {Mode(2560, 1440), "1920x1080x32"},  // nothing fits: the largest
        {Mode(1000, 1000), "1280x1024x32"},
        {Mode(640, 480), "800x600x32"},
        {Mode(1280, 720, 16, 0, 1), "1280x720x32"},  // no 16-bit mode: by size alone
        {Mode(1280, 720, 0, 60, 2), "1280x720x32"},  // listed modes carry no refresh rate
        // Among fitting modes a lower one replaces a narrower one.
        {Mode(1024, 700, 32, 60, 3), "1280x720x32"},
    };
    for (const Case& c : cases) {
        DisplayMode found;
        ASSERT_TRUE(Display::FindClosestModeIn(modes, found, c.wanted)) << Text(c.wanted);
        EXPECT_EQ(Text(found), c.found) << "wanted " << Text(c.wanted);
    }

    // A wider but lower mode still replaces a best that does not fit yet.
    const DynArray<DisplayMode> odd = ModeList({Mode(1024, 1024, 32, 0, 1), Mode(1600, 900, 32, 0, 1)});
    DisplayMode found;
    // Neither mode holds 1200x1000: 1024x1024 is too narrow and 1600x900 too low. The search still
    // succeeds and ends on the wider one.
    ASSERT_TRUE(Display::FindClosestModeIn(odd, found, Mode(1200, 1000)));
    EXPECT_EQ(Text(found), "1600x900x32");

    const DynArray<DisplayMode> none;
    // An empty list is the one case here where the search reports failure, whether or not the wish
    // names a depth.
    EXPECT_FALSE(Display::FindClosestModeIn(none, found, Mode(1280, 720)));
    EXPECT_FALSE(Display::FindClosestModeIn(none, found, Mode(1280, 720, 32, 0, 1)));
}

// SDL on its dummy video driver, which has no mode list and no X11 screen.
class DummyDisplayTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override {
        // The chosen mode lives in a process-wide object. Left in place, it would make SetMode
        // refuse in the next test, since a second mode is not accepted until a reset.
        GetDisplay().Reset();
        SDL_Quit();
    }
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so the
    // variable is in place when SDL_Init picks its driver.
    EnvOverride m_videoDriver{"SDL_VIDEODRIVER", "dummy"};
};

TEST_F(DummyDisplayTest, NoModeListIsAFailure) {
    CapturedLog log;
    // The list starts with one entry, so that the count of 0 below shows the failed call emptied
    // it.
    DynArray<DisplayMode> modes = ModeList({Mode(1, 1)});
    EXPECT_FALSE(GetDisplay().ListModes(modes));
    EXPECT_EQ(modes.Num(), 0);
    EXPECT_EQ(CapturedLog::Lines(), std::vector<std::string>{"display: failed to get supported modes"});
    DisplayMode found;
    EXPECT_FALSE(GetDisplay().FindClosestMode(found, Mode(1280, 720)));
}

TEST_F(DummyDisplayTest, DesktopFallbackAndTheOneChosenMode) {
    Display& display = GetDisplay();
    // With no screen to ask, the display answers with 1280x720 at 32 bits.
    EXPECT_EQ(display.GetWidth(), 1280);
    EXPECT_EQ(display.GetHeight(), 720);
    EXPECT_EQ(display.GetDepth(), 32);

    EXPECT_TRUE(display.IsModeSupported(Mode(1024, 768, 32, 0, 1)));
    EXPECT_FALSE(display.IsModeSupported(Mode(1024, 768, 16, 0, 1))) << "SDL offers 32 bits there, not 16";
    EXPECT_TRUE(display.IsModeSupported(Mode(1024, 768)));
    EXPECT_FALSE(display.IsModeSupported(Mode(1000, 1001)));
    // A refused mode must leave modeSet false; otherwise the valid SetMode that follows would be
    // turned away as a second one.
    EXPECT_FALSE(display.SetMode(Mode(1000, 1001)));
    EXPECT_FALSE(display.modeSet);

    ASSERT_TRUE(display.SetMode(Mode(1024, 768, 32, 0, 1)));
    EXPECT_FALSE(display.SetMode(Mode(800, 600, 32, 0, 1))) << "a second mode is refused";
    EXPECT_EQ(display.GetWidth(), 1024);
    EXPECT_EQ(display.GetHeight(), 768);
    EXPECT_TRUE(display.Reset());
    EXPECT_FALSE(display.modeSet);
    EXPECT_EQ(display.GetWidth(), 1280) << "after a reset the desktop counts again";
    EXPECT_TRUE(display.SetMode(Mode(800, 600, 32, 0, 1)));
}

TEST(XDisplayTest, RealModeListIsReadAndSorted) {
    if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    EnvOverride videoDriver("SDL_VIDEODRIVER", nullptr);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Display& display = GetDisplay();
    DynArray<DisplayMode> modes;
    ASSERT_TRUE(display.ListModes(modes));
    ASSERT_GT(modes.Num(), 0);
    // SDL's modes come without a depth of their own, so each listed mode is expected to carry the
    // depth of the current pixel format and no refresh rate.
    int depth = SDL_GetVideoInfo()->vfmt->BitsPerPixel;
    for (int i = 0; i < modes.Num(); ++i) {
        EXPECT_EQ(modes[i].flags, DisplayMode::kHasDepth);
        EXPECT_EQ(modes[i].depth, depth);
        EXPECT_TRUE(display.IsModeSupported(modes[i])) << Text(modes[i]);
        if (i > 0) {
            // Strictly less, not less or equal: this also rules out two equal modes in the list.
            EXPECT_LT(CompareDisplayModes(modes[i - 1], modes[i]), 0) << "ascending at " << i;
        }
    }
    DisplayMode found;
    ASSERT_TRUE(display.FindClosestMode(found, Mode(1, 1)));
    EXPECT_EQ(Text(found), Text(modes[0])) << "the smallest mode fits the smallest wish";

    int width = 0, height = 0, screenDepth = 0;
    ASSERT_TRUE(QueryDesktopScreen(&width, &height, &screenDepth));
    EXPECT_EQ(display.GetWidth(), width);
    EXPECT_EQ(display.GetHeight(), height);
    // A screen that reports 24 bits is expected to be given as 32; other depths are passed on
    // unchanged.
    EXPECT_EQ(display.GetDepth(), screenDepth == 24 ? 32 : screenDepth);
    SDL_Quit();
}

TEST(WindowTest, FirstTopLevelWindowIsTheMainWindow) {
    EXPECT_EQ(GetMainWindow(), nullptr);
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 200, 32, 0, 0, 0, 0);
    ASSERT_NE(surface, nullptr);
    {
        // Only the first window without a parent becomes the main one: child has a parent, and
        // second has none but comes later. The two windows share the surface, which the test frees
        // itself after both are gone.
        Window main(surface, nullptr);
        Window child(surface, &main);
        Window second(nullptr, nullptr);
        EXPECT_EQ(GetMainWindow(), &main);
        EXPECT_EQ(main.GetWidth(), 320);
        EXPECT_EQ(main.GetHeight(), 200);
        main.SetFlag();
        EXPECT_TRUE(main.HasFlag());
        main.ClearFlag();
        EXPECT_FALSE(main.HasFlag());
    }
    EXPECT_EQ(GetMainWindow(), nullptr);
    SDL_FreeSurface(surface);

    // SetSize ends the process with code 255, so it can only be tried in a child.
    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        Window window(nullptr, nullptr);
        window.SetSize(640, 480);
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("not supported"), std::string::npos) << r.out;
}

// Runs as the exit hook. The flush gets the line out however the process ends afterwards.
void PrintModeSetOnExit() {
    printf("mode set at exit: %d\n", GetDisplay().modeSet ? 1 : 0);
    fflush(stdout);
}

TEST(DisplayFatalTest, FatalErrorForgetsTheChosenMode) {
    ChildOptions options;
    options.env.push_back({"SDL_VIDEODRIVER", "dummy"});
    ChildResult r = RunInChild(
        [] {
            CreateLog(StdoutAndFileSink);
            SDL_Init(SDL_INIT_VIDEO);
            // Reports a refusal, because a mode that was never set would also print 0 in the hook
            // and make the test pass for the wrong reason. The hook then has to see the display
            // already reset when FatalError reaches it.
            if (!GetDisplay().SetMode(Mode(1024, 768, 32, 0, 1))) printf("mode refused\n");
            SetExitHook(PrintModeSetOnExit);
            FatalError("boom");
        },
        options);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("mode set at exit: 0"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("mode refused"), std::string::npos) << r.out;
}
}  // namespace
