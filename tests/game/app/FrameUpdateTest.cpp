// The frame update: fixed steps for the time that passed, the loading
// overlay while a screen loads, sleep and wake.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ErrorBox.h"
#include "game/app/FrameUpdate.h"
#include "game/app/MenuManager.h"
#include "game/save/SaveGame.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "tests/game/app/ScreenStackTestSupport.h"

namespace {
float StepTime(int steps) { return static_cast<float>(steps) * kFixedStep; }

class BeatCounter : public BeatListener {
public:
    void OnTick(uint32_t) override { ++ticks; }
    int ticks = 0;
};
}  // namespace

TEST_F(ScreenStackTest, FixedStepsForTheTimeThatPassed) {
    struct Turn {
        int64_t us;  // since the previous frame
        int steps;
    };
    struct Scenario {
        const char* label;
        std::vector<Turn> frames;
    } scenarios[] = {
        {"10 ms run no step; 7 ms more run one and keep a third of a millisecond",
         {{10000, 0}, {7000, 1}, {16000, 0}, {400, 1}}},
        {"100 ms run six steps", {{100000, 6}}},
        {"a stall is caught up step by step", {{1000000, 60}, {16000, 0}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.label);
        TearDown();
        SetUp();
        BringUp({kMenu});
        RecordingMenuScreen& menu = Screen(kMenu);
        float gameTime = SaveGame::GetStatistics()->totalSeconds;
        std::vector<float> postUpdates;
        int total = 0;
        for (const Turn& frame : scenario.frames) {
            EXPECT_EQ(Frame(frame.us), frame.steps) << "after " << frame.us << " us";
            total += frame.steps;
            if (frame.steps > 0) {
                postUpdates.push_back(StepTime(frame.steps));
                gameTime += StepTime(frame.steps);
            }
        }
        EXPECT_EQ(menu.steps, total);
        // One post-update per frame that stepped, with the frame's step time.
        EXPECT_EQ(menu.postUpdates, postUpdates);
        EXPECT_EQ(SaveGame::GetStatistics()->totalSeconds, gameTime);
    }
}

TEST_F(ScreenStackTest, ARequestDuringAStepEndsTheSteps) {
    BringUp({kMenu});
    ScriptOf(kMenu).onStep = [](int step) {
        if (step == 3) MenuManager::Push(kOptions);
    };
    // Five steps are due; the push in the third ends the run after it.
    EXPECT_EQ(Frame(5 * kFrame), 3);
    EXPECT_EQ(Screen(kMenu).postUpdates, std::vector<float>{StepTime(3)});
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"menu covered", "options load"}));
}

TEST_F(ScreenStackTest, ASleepEndsTheStepsAndTheLastWakeSkipsTheSleptSteps) {
    BringUp({kMenu});
    RecordingMenuScreen& menu = Screen(kMenu);
    ScriptOf(kMenu).onStep = [](int step) {
        if (step == 2) {
            EXPECT_EQ(MenuManager::OnSleep(), 1);
        }
    };
    float gameTime = SaveGame::GetStatistics()->totalSeconds;
    EXPECT_EQ(Frame(100000), 2) << "the sleep in the second step ends the run";
    EXPECT_TRUE(menu.postUpdates.empty());
    EXPECT_EQ(SaveGame::GetStatistics()->totalSeconds, gameTime) << "no play time for a cut run";

    // A second sleep needs a second wake.
    EXPECT_EQ(MenuManager::OnSleep(), 2);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Frame(101000), -1);
    MenuManager::OnWake();
    EXPECT_TRUE(MenuManager::IsAsleep());
    EXPECT_EQ(Frame(0), -1);
    EXPECT_EQ(menu.steps, 2);
    MenuManager::OnWake();
    EXPECT_FALSE(MenuManager::IsAsleep());

    // 1.0767 s since the last step: 64 whole steps are skipped, about 10 ms stay.
    EXPECT_EQ(Frame(6000), 0);
    EXPECT_EQ(Frame(700), 1);
    EXPECT_EQ(menu.steps, 3);
}

TEST_F(ScreenStackTest, AWakeGivesTheBeatClockNoLongFrame) {
    BringUp({kMenu});
    BeatClock* clock = MenuManager::GetFrontEndBeatClock();
    MenuManager::OnSleep();
    Advance(10000000);
    MenuManager::OnWake();
    double before = clock->GetElapsedTime();
    Frame();
    EXPECT_NEAR(clock->GetElapsedTime() - before, kFrame / 1e6, 1e-5);
}

TEST_F(ScreenStackTest, TheFirstSleepPausesTheGame) {
    BringUp({kGame});
    EXPECT_TRUE(MenuManager::IsGameRunning());
    MenuManager::OnSleep();
    EXPECT_FALSE(MenuManager::IsGameRunning());
}

// The new screen is polled every frame until it is loaded, no error box
// holds the input, the overlay has played out, and the next front-end beat
// has come; no fixed step runs before.
TEST_F(ScreenStackTest, ANewScreenStartsOnTheFirstBeatAfterTheOverlayIsDone) {
    struct Scenario {
        const char* label;
        int notLoadedPolls;
        int errorBoxFrames;  // an error box is queued for the first frames
        int doneFrame;       // the overlay has played out
    } scenarios[] = {
        {"ready at once", 0, 0, 3},
        {"loaded after five polls", 5, 0, 8},
        {"an error box holds the outro back", 0, 10, 12},
        {"a load that outlasts a beat", 25, 0, 28},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.label);
        TearDown();
        SetUp();
        BeatCounter beats;
        MenuManager::GetFrontEndBeatClock()->AddBeatListener(&beats);
        ScriptOf(kWorld).notLoadedPolls = scenario.notLoadedPolls;
        RecordingMenuScreen& world = Screen(kWorld);
        if (scenario.errorBoxFrames > 0) ErrorBox::CreateWithText("disk full");
        MenuManager::SwitchTo(kWorld);

        int doneFrame = 0, startFrame = 0, firstBeatAfterDone = 0;
        for (int frame = 1; frame <= 200 && startFrame == 0; ++frame) {
            if (frame == scenario.errorBoxFrames + 1) ErrorBox::RemoveAll();
            int ticks = beats.ticks;
            int result = Frame();
            bool beat = beats.ticks > ticks;
            if (doneFrame > 0 && firstBeatAfterDone == 0 && beat) firstBeatAfterDone = frame;
            if (doneFrame == 0 && GetLoadingOverlay()->GetState() == kLoadingFinished) doneFrame = frame;
            if (MenuManager::GetActiveMenu() == &world) {
                startFrame = frame;
                EXPECT_EQ(result, 0) << "the step clock starts again at the start";
            } else {
                EXPECT_NE(result, 0) << "frame " << frame << " ran steps while loading";
                EXPECT_EQ(world.polls, frame - 1) << "polled every loading frame";
            }
        }
        EXPECT_EQ(doneFrame, scenario.doneFrame);
        EXPECT_EQ(startFrame, firstBeatAfterDone);
        EXPECT_EQ(world.steps, 0);
        EXPECT_EQ(Frame(), 1) << "no loading time to catch up";
        MenuManager::GetFrontEndBeatClock()->RemoveBeatListener(&beats);
    }
}

TEST_F(ScreenStackTest, TipsOnlyWhileTheInGameScreenLoads) {
    struct Case {
        MenuId target;
        TipState tips;
    } cases[] = {{kGame, kTipEnabled}, {kWorld, kTipOff}, {kGame, kTipEnabled}};
    for (const Case& c : cases) {
        MenuManager::SwitchTo(c.target);
        Frame();
        EXPECT_EQ(GetLoadingOverlay()->GetTipState(), c.tips) << "loading screen " << c.target;
        Settle();
    }
}

// The main loop draws a loading frame only when the frame update asks for
// one, and the overlay asks at most once per 8.3 ms, or with vsync in the
// last millisecond before each 1/60 s.
TEST_F(ScreenStackTest, LoadingFramesArePaced) {
    struct Scenario {
        bool vsync;
        int64_t frameUs;
        std::vector<int> results;
    } scenarios[] = {
        {false, 5000, {-1, 1, -1, 1, -1, 1}},
        {false, 9000, {1, 1, 1}},
        {true, 8000, {-1, 1, -1, 1}},
        {true, 4000, {-1, -1, -1, 1}},
    };
    for (const Scenario& scenario : scenarios) {
        std::string frames = std::to_string(scenario.frameUs) + " us frames";
        SCOPED_TRACE(scenario.vsync ? "vsync, " + frames : frames);
        TearDown();
        SetUp();
        DestroyLoadingOverlay();
        CreateLoadingOverlay(scenario.vsync, nullptr);
        ScriptOf(kWorld).notLoadedPolls = 100;
        MenuManager::SwitchTo(kWorld);
        ASSERT_EQ(Frame(), -1);
        std::vector<int> results;
        for (size_t i = 0; i < scenario.results.size(); ++i) {
            int result = Frame(scenario.frameUs);
            results.push_back(result);
            if (result == 1) MenuManager::RenderOverlay(false);
        }
        EXPECT_EQ(results, scenario.results);
    }
}

// What the main loop sleeps for on a turn with nothing to draw: while the
// overlay is up, until its next frame can be due; asleep, one step; else
// until the next step.
TEST_F(ScreenStackTest, TheNextFrameIsDueByTheOverlayWhileItIsUp) {
    EXPECT_EQ(MicrosecondsUntilNextFrame(), MicrosecondsUntilNextStep());
    ScriptOf(kWorld).notLoadedPolls = 100;
    MenuManager::SwitchTo(kWorld);
    ASSERT_EQ(Frame(), -1);
    EXPECT_EQ(MicrosecondsUntilNextFrame(), 8334);
    EXPECT_EQ(Frame(3000), -1);
    EXPECT_EQ(MicrosecondsUntilNextFrame(), 5334);
    EXPECT_EQ(Frame(5334), 1);
    EXPECT_EQ(MicrosecondsUntilNextFrame(), 0) << "due until drawn";
    MenuManager::RenderOverlay(false);
    EXPECT_FALSE(GetLoadingOverlay()->IsFrameDue());
    EXPECT_EQ(MicrosecondsUntilNextFrame(), 8334);
    MenuManager::OnSleep();
    EXPECT_EQ(MicrosecondsUntilNextFrame(), 16666);
    MenuManager::OnWake();
}
