// The loop state on a runner against the game beat clock and the sound
// manager: its end before a bar, the loop sound on the beat, the circle's
// presses and the square's corners on the beat, the HUD bonus and the points
// paid to the run record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/LoopRunningState.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerPopups.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/sound/SoundTestSupport.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"

namespace {

// Drives a LoopRunningState by hand, without a level or a move machine around it. SetUp brings up
// the clock, sound manager, run records and player modes as globals, and Run then steps the clock
// and the state together until a next state comes back. What the state did is read from the
// record, the HUD, the player and the lists that plain observer functions fill. Those lists
// outlive a test, so SetUp or the test itself empties them before a run. TearDown takes the
// services down again, after clearing what still refers to them.
constexpr float kStep = 1.0f / 60.0f;

// A function-local static, since the sound observer is a plain function and has no test object to
// write into. SetUp clears it, because it keeps its entries from one test to the next.
std::vector<SoundPlayRequest>& Requests() {
    static std::vector<SoundPlayRequest> requests;
    return requests;
}
void Record(const SoundPlayRequest& request) { Requests().push_back(request); }
// The rating popups of a square's corners, a beat long at size 2.5.
int& CornerPopups() {
    static int count = 0;
    return count;
}
void CountPopup(const PlayerPopup& popup) {
    // Exact comparison is fine here: 2.5 has an exact float value. Popups of other sizes, such as
    // the prompts, are not counted.
    if (popup.scale == 2.5f) ++CornerPopups();
}
// Makes the looked-up volume key readable from a request: a volume of 0.10 means key 10 was asked
// for, 0.08 means key 8.
float KeyAsVolume(int key) { return static_cast<float>(key) / 100.0f; }

class LoopTemplateStub : public NotingTemplate {
public:
    explicit LoopTemplateStub(int type) : NotingTemplate(type) {}
    // Keeps the player index of each success, so a test can check both who was credited and that
    // it happened once.
    void OnSuccess(BeatInstance*, int player) override { successes.push_back(player); }
    std::vector<int> successes;
};

struct LoopRun {
    int steps = 0;
    float points = 0.0f;
    int rating = 0;
};

class LoopRunningTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        StartServices();
        CreateGameBeatClock();
        // 160 beats a minute make a beat of 0.375 s, and four beats a bar of 1.5 s. The times in
        // the tests below rest on these values.
        GetGameBeatClock()->SetTempo(160.0f, 4.0f);
        GetGameBeatClock()->Start();
        SoundManager::Create();
        PumpLoads();
        SoundManager::SetPlayObserver(Record);
        SoundManager::SetLevelVolumeSource(KeyAsVolume);
        Requests().clear();
        RunStats::Init();
        RunStats::Reset();
        CreateRunRecords();
        CreatePlayerModesWithoutEffects();
        Hud::ClearShown();
        // A fresh slot drops presses and rumble left by an earlier test; Run later overwrites its
        // pressed buttons in each step.
        GetPlayerInputSlot(0) = PlayerInputSlot();
        GetPlayerInputSlot(0).device = 0;
        SetKeyboardInputActive(false);
        // The tuning values are globals, so they are saved here and put back by TearDown under the
        // same indices. Fixed values keep the expected points independent of the shipped tuning.
        m_saved[0] = Tuning::LoopCirclePointsBase;
        m_saved[1] = Tuning::LoopCirclePointsExp;
        m_saved[2] = Tuning::LoopSquarePointsBase;
        m_saved[3] = Tuning::LoopSquarePointsExp;
        m_saved[4] = Tuning::LoopSquareFramesWindow;
        Tuning::LoopCirclePointsBase = 1000.0f;
        Tuning::LoopCirclePointsExp = 1.041f;
        Tuning::LoopSquarePointsBase = 2000.0f;
        Tuning::LoopSquarePointsExp = 1.5f;
        Tuning::LoopSquareFramesWindow = 6.0f;
        // Needs the run records and player modes created above. Points the loop pays to this
        // player then arrive in run record 0, where the tests read them.
        m_player.SetLinks(nullptr, nullptr, GetRunRecord(0), GetPlayerMode(0));
        // The same spot AddLoop gives its loops, so the runner starts at the loop.
        m_player.SetPosition(5.0f, 0.0f, 0.0f);
    }
    void TearDown() override {
        Tuning::LoopCirclePointsBase = m_saved[0];
        Tuning::LoopCirclePointsExp = m_saved[1];
        Tuning::LoopSquarePointsBase = m_saved[2];
        Tuning::LoopSquarePointsExp = m_saved[3];
        Tuning::LoopSquareFramesWindow = m_saved[4];
        SetKeyboardInputActive(true);
        GetPlayerInputSlot(0) = PlayerInputSlot();
        Hud::ClearShown();
        // The loop's prompts and ratings hold the loop materials' icons.
        ClearPlayerPopups(0);
        DestroyPlayerModes();
        DestroyRunRecords();
        RunStats::Reset();
        SoundManager::SetPlayObserver(nullptr);
        SoundManager::SetLevelVolumeSource(nullptr);
        PumpLoads();
        SoundManager::Destroy();
        GetGameBeatClock()->Stop();
        SoundTest::TearDown();
    }

    // The fixture owns the instance and the caller borrows the pointer. It stays valid when more
    // loops are added, as growing the vector moves the unique_ptrs and not the instances.
    BeatInstance* AddLoop(LoopTemplateStub* loop) {
        BeatSpawnRequest request;
        request.beatTemplate = loop;
        request.x = 5.0f;
        request.y = 0.0f;
        m_instances.emplace_back(loop->CreateInstance(0, request));
        return m_instances.back().get();
    }

    // Runs the loop until it hands over; pressed gives the buttons pressed
    // in a step from the time to the next beat before it.
    template <typename Pressed>
    LoopRun Run(LoopRunningState& state, Pressed pressed) {
        LoopRun run;
        EXPECT_TRUE(state.Enter());
        std::unique_ptr<StateMachineState> next;
        // The cap of 1000 steps, about 16.7 s, turns a loop that never ends into a failed
        // expectation instead of a hang.
        while (next == nullptr && run.steps < 1000) {
            // The clock moves first, so the input choice and the state's update see the same time
            // to the next beat.
            GetGameBeatClock()->Update(kStep);
            GetPlayerInputSlot(0).pressed = pressed(TimeToNextBeat());
            state.Update(kStep);
            // Next returns null while the loop goes on, and otherwise a new state that the caller
            // owns.
            next.reset(state.Next());
            ++run.steps;
        }
        EXPECT_TRUE(next != nullptr && typeid(*next) == typeid(RunningState));
        // Points and rating are read before Exit, while the state is still entered.
        run.points = state.GetPoints();
        run.rating = state.GetRating();
        state.Exit();
        return run;
    }

    Player m_player{0};
    std::vector<std::unique_ptr<BeatInstance>> m_instances;
    float m_saved[5] = {};
};

TEST_F(LoopRunningTest, CircleWithoutInputPaysTheBaseAndEndsBeforeTheBar) {
    LoopTemplateStub loop(39);
    BeatInstance* instance = AddLoop(&loop);
    // Baseline for the reference the state holds: one more after construction, back to this number
    // once Run has called Exit.
    const int references = instance->GetReferenceCount();
    m_player.loopInstance = instance;
    m_player.loopTypeNow = 1;
    m_player.SetRotation(1.0f);
    // Well inside a bar: the loop ends at its end.
    for (int i = 0; i < 10; ++i) GetGameBeatClock()->Update(kStep);
    const float toBar = TimeToNextBar();
    ASSERT_GT(toBar, 2.2f * 0.375f);
    LoopRunningState state(&m_player, instance, 1);
    EXPECT_EQ(instance->GetReferenceCount(), references + 1);
    const LoopRun run = Run(state, [](float) { return 0u; });
    EXPECT_EQ(m_player.GetMoveState(), 17);
    // The loop aims 1/120 s before the bar but can end only on a whole step, hence the tolerance
    // of one step.
    EXPECT_NEAR(run.steps * kStep, toBar - 1.0f / 120.0f, kStep);
    EXPECT_EQ(loop.successes, std::vector<int>{0});
    ASSERT_FALSE(Requests().empty());
    EXPECT_EQ(Requests()[0].eventIndex, SoundIdToEvent(26));
    EXPECT_EQ(Requests()[0].timing, SoundTiming::kBeat);
    EXPECT_FLOAT_EQ(Requests()[0].volume, 0.10f);

    EXPECT_FLOAT_EQ(run.points, 1000.0f);
    int bonuses = 0;
    Hud::GetLoopBonusShown(&bonuses);
    EXPECT_EQ(bonuses, 0);
    // The record starts the test without points, so its score is this one payment. The record
    // applies its own multiplier to the 1000.
    EXPECT_EQ(GetRunRecord(0)->GetScore(), GetRunRecord(0)->GetMultipliedPoints(1000));
    EXPECT_TRUE(instance->IsDone());
    EXPECT_EQ(m_player.loopInstance, nullptr);
    EXPECT_EQ(m_player.loopTypeNow, 0);
    EXPECT_FLOAT_EQ(m_player.GetRotation(), 0.0f);
    EXPECT_EQ(instance->GetReferenceCount(), references);
}

TEST_F(LoopRunningTest, CirclePressesCountTwelveTimesForAPerfect) {
    LoopTemplateStub loop(39);
    BeatInstance* instance = AddLoop(&loop);
    LoopRunningState state(&m_player, instance, 1);
    // The button counts as newly pressed in every step, far more often than the twelve presses
    // that score.
    const LoopRun run = Run(state, [](float) { return static_cast<uint32_t>(kInputLoop); });
    EXPECT_EQ(state.GetPresses(), 12);
    // Twelve presses at 7.5 steps each give the exponent 90: 1000 * 1.041^90 is about 37,200. The
    // tolerance covers rounding from multiplying press by press.
    EXPECT_NEAR(run.points, 1000.0f * std::pow(1.041f, 90.0f), 1.0f);
    EXPECT_EQ(run.rating, 3);
    int bonuses = 0;
    EXPECT_EQ(Hud::GetLoopBonusShown(&bonuses), 3);
    EXPECT_EQ(bonuses, 1);
    EXPECT_EQ(GetRunRecord(0)->GetScore(), GetRunRecord(0)->GetMultipliedPoints(static_cast<int32_t>(run.points)));
}

TEST_F(LoopRunningTest, SquareCornersCountOnTheBeatWithTheirSounds) {
    struct Case {
        const char* name;
        bool onBeat;
        int corners;
        int bonus;
    };
    const Case cases[] = {{"pressed on the beats", true, 4, 3}, {"pressed between the beats", false, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hud::ClearShown();
        // Both cases share one fixture, so sounds, rumble and popups are reset by hand, and the
        // score is compared as a difference.
        Requests().clear();
        GetPlayerInputSlot(0).rumbleCount = 0;
        CornerPopups() = 0;
        SetPlayerPopupObserver(CountPopup);
        const int32_t scoreBefore = GetRunRecord(0)->GetScore();
        LoopTemplateStub loop(40);
        BeatInstance* instance = AddLoop(&loop);
        LoopRunningState state(&m_player, instance, 2);
        const bool onBeat = c.onBeat;
        const LoopRun run = Run(state, [onBeat](float toBeat) {
            // The window is 3 frames of 0.016833333 s either side of a beat.
            const bool press = onBeat ? toBeat < 0.04f || toBeat > 0.34f : toBeat > 0.06f && toBeat < 0.32f;
            // All four buttons go down together, so the one a corner wants is among them and
            // timing alone decides.
            return press ? static_cast<uint32_t>(kInputFaceRight | kInputFaceTop | kInputFaceLeft | kInputFaceBottom)
                         : 0u;
        });
        SetPlayerPopupObserver(nullptr);
        EXPECT_EQ(run.rating, 1 + c.corners);
        EXPECT_EQ(CornerPopups(), c.corners);
        // Each corner multiplies the points by 1.5: four give 2000 * 1.5^4 = 10125, none leaves
        // 2000.
        EXPECT_NEAR(run.points, 2000.0f * std::pow(1.5f, static_cast<float>(c.corners)), 0.01f);
        EXPECT_EQ(Hud::GetLoopBonusShown(nullptr), c.bonus);
        EXPECT_EQ(GetRunRecord(0)->GetScore() - scoreBefore,
                  GetRunRecord(0)->GetMultipliedPoints(static_cast<int32_t>(run.points)));
        // The loop sound, then a sound per corner on the beat.
        ASSERT_EQ(static_cast<int>(Requests().size()), 1 + c.corners);
        EXPECT_EQ(Requests()[0].eventIndex, SoundIdToEvent(27));
        EXPECT_FLOAT_EQ(Requests()[0].volume, 0.08f);
        for (int k = 1; k <= c.corners; ++k) {
            SCOPED_TRACE(k);
            const SoundPlayRequest& corner = Requests()[k];
            EXPECT_EQ(corner.timing, SoundTiming::kBeat);
            // The first three corners have fixed sounds, ids 40 to 42. The fourth may play either
            // of two, so both are accepted, and its volume comes from key 9 instead of 8.
            if (k < 4) {
                EXPECT_EQ(corner.eventIndex, SoundIdToEvent(39 + k));
            } else {
                EXPECT_TRUE(corner.eventIndex == SoundIdToEvent(43) || corner.eventIndex == SoundIdToEvent(44));
            }
            EXPECT_FLOAT_EQ(corner.volume, k == 4 ? 0.09f : 0.08f);
        }
        // The queue holds at most kRumbleQueueSize entries, so four corners may leave fewer than
        // four rumbles.
        EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, std::min(c.corners, kRumbleQueueSize));
    }
}

TEST_F(LoopRunningTest, WithoutALoopItFallsThroughAtOnce) {
    LoopRunningState state(&m_player, nullptr, 1);
    ASSERT_TRUE(state.Enter());
    // One step at speed 3 is worth about 0.05 units, enough to show that the runner keeps moving
    // from x = 5 though there is no loop.
    m_player.SetVelocity(3.0f, 0.0f);
    state.Update(kStep);
    EXPECT_GT(m_player.GetPosition2D().x, 5.0f);
    std::unique_ptr<StateMachineState> next(state.Next());
    EXPECT_TRUE(next != nullptr && typeid(*next) == typeid(RunningState));
    EXPECT_TRUE(Requests().empty());
}

}  // namespace
