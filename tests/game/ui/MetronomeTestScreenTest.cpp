// The metronome screen on a front-end beat clock of its own: when the tick
// is heard, what it resets, and where the dot and the flash are drawn.

#include <gtest/gtest.h>

#include <vector>

#include "game/sound/SoundId.h"
#include "game/ui/MetronomeTestScreen.h"
#include "game/ui/ScreenTable.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "tests/game/sound/SoundManagerFixture.h"

namespace {

std::vector<SoundPlayRequest> g_plays;
void RecordPlay(const SoundPlayRequest& request) { g_plays.push_back(request); }

class MetronomeTestScreenTest : public SoundManagerTest {
protected:
    void SetUp() override {
        SoundManagerTest::SetUp();
        m_menuClock.SetTempo(160.0f, 4.0f);
        m_menuClock.Start();
        SoundManager::SetMenuBeatClock(&m_menuClock);
        SoundManager::SetPlayObserver(RecordPlay);
        g_plays.clear();
    }
    void TearDown() override {
        m_screen.Stop();
        SoundManager::SetPlayObserver(nullptr);
        SoundManager::SetMenuBeatClock(nullptr);
        SoundManagerTest::TearDown();
    }

    // Fixed steps of the front end: the clock, then the screen.
    void Run(float seconds) {
        const int steps = static_cast<int>(seconds / kSoundStep + 0.5f);
        for (int i = 0; i < steps; ++i) {
            m_menuClock.Update(kSoundStep);
            m_screen.Update(kSoundStep);
        }
    }
    int Ticks() const {
        int ticks = 0;
        for (const SoundPlayRequest& play : g_plays)
            if (play.eventIndex == SoundIdToEvent(kMetronomeTickSound)) ++ticks;
        return ticks;
    }

    BeatClock m_menuClock;
    MetronomeTestScreen m_screen;
};

TEST_F(MetronomeTestScreenTest, TicksOnlyBetweenStartAndStop) {
    Run(1.6f);
    EXPECT_EQ(Ticks(), 0);

    m_screen.Start();
    Run(1.6f);  // four beats, two of them even
    EXPECT_EQ(Ticks(), 2);
    ASSERT_FALSE(g_plays.empty());
    EXPECT_FLOAT_EQ(g_plays.back().volume, 1.0f);

    m_screen.Stop();
    g_plays.clear();
    Run(1.6f);
    EXPECT_EQ(Ticks(), 0);
}

TEST_F(MetronomeTestScreenTest, EvenTicksSoundAndResetOddTicksDoNothing) {
    m_screen.Start();
    m_screen.Update(0.5f);
    GetMetronomeBeatListener().OnTick(1);
    EXPECT_TRUE(g_plays.empty());
    EXPECT_FLOAT_EQ(m_screen.GetElapsed(), 0.5f);

    GetMetronomeBeatListener().OnTick(2);
    EXPECT_EQ(Ticks(), 1);
    EXPECT_FLOAT_EQ(m_screen.GetElapsed(), 0.0f);

    m_screen.Update(0.25f);
    m_screen.Start();
    EXPECT_FLOAT_EQ(m_screen.GetElapsed(), 0.0f);
}

TEST_F(MetronomeTestScreenTest, ChangedTempoLeavesTheDotsSpeedAlone) {
    m_screen.Start();
    m_menuClock.ChangeTempo(80.0f, 4.0f);  // even beats 1.5 s apart
    Run(0.75f);
    EXPECT_NEAR(ComputeMetronomeFrame(m_screen.GetElapsed()).phase, 1.0f, 0.03f);
    Run(0.375f);
    EXPECT_NEAR(ComputeMetronomeFrame(m_screen.GetElapsed()).phase, 1.5f, 0.03f);
}

TEST(MetronomeFrameTest, DotFlashAndPhaseFollowTheElapsedTime) {
    struct Case {
        float elapsed, phase, x, y;
        int alpha;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 640.0f, 260.0f, 255},      // the tick: top, full flash
        {0.046875f, 0.0625f, 0.0f, 0.0f, 191},  // flash at three quarters, truncated
        {0.09375f, 0.125f, 0.0f, 0.0f, 0},      // flash gone
        {0.1875f, 0.25f, 540.0f, 360.0f, 0},    // a quarter turn: left of the centre
        {0.375f, 0.5f, 640.0f, 460.0f, 0},      // half a turn: bottom
        {0.75f, 1.0f, 640.0f, 260.0f, 0},       // the next tick: top again
        {2.0f, 2.6666668f, 0.0f, 0.0f, 0},      // a late tick: the flash stays off
    };
    for (const Case& c : cases) {
        const MetronomeFrame frame = ComputeMetronomeFrame(c.elapsed);
        EXPECT_NEAR(frame.phase, c.phase, 1e-5f) << c.elapsed;
        EXPECT_EQ(frame.flashAlpha, c.alpha) << c.elapsed;
        if (c.x != 0.0f) {
            EXPECT_NEAR(frame.dot.x, c.x, 1e-3f) << c.elapsed;
            EXPECT_NEAR(frame.dot.y, c.y, 1e-3f) << c.elapsed;
            EXPECT_EQ(frame.dot.z, 0.0f);
        }
    }
}

TEST(MetronomeScreenTableTest, TheTableHoldsTheMetronome) {
    MenuScreen* screen = GetScreen(kMenuMetronomeTest);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetMenuId(), kMenuMetronomeTest);
}

}  // namespace
