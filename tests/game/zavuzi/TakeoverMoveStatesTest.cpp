// The move states that take the runner over for a while: the fan lift, the
// boost, the dance chain and the end cannon, stepped with a game beat clock,
// a floor, beats and a sound manager whose requests are heard.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/audio/AudioTestView.h"
#include "engine/platform/FileRequest.h"
#include "engine/resource/ResourceManager.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatTemplate.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/GameResourcePools.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/BonkPauseState.h"
#include "game/zavuzi/BoostState.h"
#include "game/zavuzi/CannonAimingState.h"
#include "game/zavuzi/CannonFlight.h"
#include "game/zavuzi/CannonPuppetState.h"
#include "game/zavuzi/CannonShotState.h"
#include "game/zavuzi/DancingState.h"
#include "game/zavuzi/FanLiftState.h"
#include "game/zavuzi/InputFront.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerMoveState.h"
#include "game/zavuzi/PlayerPopups.h"
#include "game/zavuzi/PlayerStatus.h"
#include "game/zavuzi/RailHangingState.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/sound/SoundTestSupport.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"
#include "tests/game/zavuzi/PlayerTestKit.h"
#include "tests/support/TempDir.h"

namespace {

// At 160 BPM a beat is 0.375 s, or 22.5 of these steps, so whole beats often fall between two
// steps.
constexpr float kStepSize = 1.0f / 60.0f;
constexpr uint32_t kDance = kInputDance;
constexpr uint32_t kJump = kInputJump;
constexpr float kPi = 3.14159265358979f;

// The observer is a plain function without a context, so what it hears has to go into a global.
// Tests clear it before the action they count.
std::vector<SoundPlayRequest> g_sounds;
void HearSound(const SoundPlayRequest& request) { g_sounds.push_back(request); }
// Makes the volume show which key was asked for: key 17 comes out as 0.17, so the volume checks
// below are checks of the key.
float VolumeOfKey(int key) { return static_cast<float>(key) / 100.0f; }

// Runs real states in a real move machine with clock, input slot, physics and sound in place.
// Tests start a state, advance the player with Step, and read the outcome from the machine, the
// player, the HUD and the sounds heard.
class TakeoverStateTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        CreateGameBeatClock();
        GetGameBeatClock()->SetTempo(160.0f, 4.0f);
        GetGameBeatClock()->Start();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        GetPlayerInputSlot(0).device = 0;
        SetKeyboardInputActive(false);
        SetInputFront(&m_front);
        SetPlayerFinished(0, false);  // a finished runner's dances pay nothing
        // Filled by position, so the order must follow the fields of Saved.
        m_saved = {Tuning::DanceVariableLength, Tuning::DanceScoreBonus, Tuning::CannonBeatsPerSweep};
        AudioTestReset();
        // SetUp runs on the finished object, so a derived fixture's SoundProject is the one used.
        // It is written to disk before the resource manager is pointed at the directory.
        const AudioProjectDef project = SoundProject();
        WriteSoundData(m_temp, project, SoundProjectBytes(project));
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, m_temp.Join("data").c_str(), kPathSize);
        ResourceManager::Init(config);
        CreateGameResourcePools();
        SoundManager::Create();
        // Emptied before the observer is set, so a test does not see the sounds of the one before.
        g_sounds.clear();
        SoundManager::SetPlayObserver(&HearSound);
        SoundManager::SetLevelVolumeSource(&VolumeOfKey);
    }
    void TearDown() override {
        SoundManager::SetPlayObserver(nullptr);
        SoundManager::SetLevelVolumeSource(nullptr);
        while (ResourceManager::IsLoading()) UpdateFileRequests();
        // The loop above lets running loads finish first. Then the sound manager goes before the
        // pools, and the pools before the resource manager they were created after.
        SoundManager::Destroy();
        DestroyGameResourcePools();
        CancelFileRequests();
        ResourceManager::Shutdown();
        AudioTestReset();
        Tuning::DanceVariableLength = m_saved.variableLength;
        Tuning::DanceScoreBonus = m_saved.danceBonus;
        Tuning::CannonBeatsPerSweep = m_saved.beatsPerSweep;
        SetInputFront(nullptr);
        SetKeyboardInputActive(true);
        ClearPlayerPopups(0);  // the aiming state's jump prompt
        GetGameBeatClock()->Stop();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        PlayerFixture::TearDown();
    }
    // Overridden by a fixture that needs other sound events; it is asked once, while SetUp writes
    // the sound data.
    virtual AudioProjectDef SoundProject() const { return TestSoundProject(); }
    // Takes two corners and turns them into centre and half sizes. AddTile(-10, -1, 400, 0) gives
    // centre (195, -0.5) and half sizes (205, 0.5), a floor whose top is at y = 0.
    void AddTile(float x0, float y0, float x1, float y1) {
        const PhysicsBox box{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f};
        m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &box, 1, &m_tileData);
    }
    void AddRail(b2Vec2 from, b2Vec2 to) {
        // Each spline is held by pointer so that its address stays the same when the vector grows;
        // the chain is created from that address.
        m_rails.push_back(std::make_unique<PathSpline>(MakeSpline({from, to})));
        m_physics->CreateSplineChain(m_rails.back().get(), &m_railData);
    }
    // A level-loaded runner with the test box, far from the level end, at (x, y).
    void Load(Player* player, float x, float y) {
        LinkPlayer(player);
        // Reset gets (0, 0); the wanted position is set last.
        player->Reset(0.0f, 0.0f, kResetLevelLoad);
        GivePlayerBox(player, kRunnerBox);
        player->SetLevelEnd(1000.0f, 0.0f);
        player->SetPosition(x, y, 0.0f);
    }
    // One player step with the given buttons held (pressed when newly held).
    static void Step(Player* player, uint32_t held) {
        PlayerInputSlot& slot = GetPlayerInputSlot(0);
        // Both edges compare with the buttons of the step before, so held is overwritten last.
        // Jump held over two steps is pressed on the first one only.
        slot.pressed = held & ~slot.held;
        slot.released = slot.held & ~held;
        slot.held = held;
        player->BeginStep();
        player->UpdateStates(kStepSize);
    }
    template <typename T>
    static bool Is(Player& player) {
        // Compares the exact type, so a state derived from T does not count as T.
        StateMachineState* state = player.GetMoveMachine().GetCurrent();
        return state != nullptr && typeid(*state) == typeid(T);
    }
    // The state the machine enters at the next step, else the current one.
    template <typename T>
    static bool Leads(Player& player) {
        // A change takes two steps: the state names its successor in one, and the machine enters
        // it in the next. A pending state therefore decides the answer, even while a T is still
        // current.
        StateMachineState* pending = player.GetMoveMachine().GetPending();
        if (pending == nullptr) return Is<T>(player);
        return typeid(*pending) == typeid(T);
    }
    template <typename T>
    static T* As(Player& player) {
        // The machine owns the state, so the pointer is good only until the machine moves on. It
        // is null when another state is current.
        return Is<T>(player) ? static_cast<T*>(player.GetMoveMachine().GetCurrent()) : nullptr;
    }
    static int CountSounds(int soundId) {
        int n = 0;
        for (const SoundPlayRequest& r : g_sounds) n += r.eventIndex == SoundIdToEvent(soundId) ? 1 : 0;
        return n;
    }
    // Returns the first match in the order heard. The pointer leads into g_sounds, so a further
    // sound or a clear can make it stale.
    static const SoundPlayRequest* FindSound(int soundId) {
        for (const SoundPlayRequest& r : g_sounds)
            if (r.eventIndex == SoundIdToEvent(soundId)) return &r;
        return nullptr;
    }

    // The field order matters, because SetUp fills it by position.
    struct Saved {
        bool variableLength;
        int32_t danceBonus;
        float beatsPerSweep;
    } m_saved{};
    FakeInputFront m_front;
    TempDir m_temp;
    PhysicsUserData m_tileData{kPhysicsLevelTile, nullptr};
    // Only its address is used, as a non-null pointer.
    int m_railTag = 0;
    PhysicsUserData m_railData{kPhysicsRail, &m_railTag};
    std::vector<std::unique_ptr<PathSpline>> m_rails;
};

}  // namespace

// Type 36 gives kind 2 and type 37 kind 3, and the other types tried give kind 1, including 0 and
// 99. Kind 0 is left for a cleared fan, whose value is -1.
TEST(FanKinds, SetFanKeepsTheKindOfTheBeatType) {
    const struct { int type, kind; } cases[] = {{36, 2}, {37, 3}, {35, 1}, {0, 1}, {99, 1}};
    for (const auto& c : cases) {
        Player player(0);
        player.SetFan(2.0f, c.type, nullptr);
        EXPECT_EQ(player.GetFanKind(), c.kind) << "type " << c.type;
        EXPECT_FLOAT_EQ(player.GetFanValue(), 2.0f);
        player.ClearFan();
        EXPECT_EQ(player.GetFanKind(), 0);
        EXPECT_FLOAT_EQ(player.GetFanValue(), -1.0f);
    }
}

// Rides the same fan twice, once under open air and once with a rail at the end, and expects the
// same height but a different following state.
TEST_F(TakeoverStateTest, AFanLiftsToItsKindsHeightAndEndsOnARailOrRunning) {
    for (bool rail : {false, true}) {
        BeatSet beats;
        BeatInstance* fan = beats.AddWithoutBody(37, 4.0f, 0.0f);
        Player player(0);
        Load(&player, 0.0f, 1.0f);
        player.SetVelocity(MoveRunSpeed(), 0.0f);
        g_sounds.clear();
        player.GetMoveMachine().Start(new FanLiftState(&player, fan, 3));
        const FanLiftState* lift = As<FanLiftState>(player);
        ASSERT_NE(lift, nullptr);
        EXPECT_EQ(player.GetMoveState(), kMoveFanLift);
        // The target is the kind's height above the fan's own y, which is 0 here.
        EXPECT_FLOAT_EQ(lift->GetTargetY(), Tuning::FanBossMaxHeight + 0.0f);
        const float endX = lift->GetEndX();
        // The runner starts at x = 0, so the lift has a span to ease over only if its end lies
        // ahead.
        ASSERT_GT(endX, 0.0f);
        // The rail lies 0.2 above the target height, from 5 before the end of the lift to 20 past
        // it, so the runner is beneath it when the lift ends.
        if (rail)
            AddRail(b2Vec2(endX - 5.0f, 0.2f + lift->GetTargetY()), b2Vec2(endX + 20.0f, 0.2f + lift->GetTargetY()));
        // Counted on its own because the lift's sound must not be asked for again during
        // construction or Enter.
        EXPECT_EQ(CountSounds(26), 1);
        EXPECT_EQ(FindSound(26)->timing, SoundTiming::kBeat);
        EXPECT_FLOAT_EQ(FindSound(26)->volume, 0.17f);

        float lastY = player.GetPosition().y;
        int steps = 0;
        while (Is<FanLiftState>(player) && steps < 600) {
            Step(&player, 0);
            ++steps;
            // The step may already have entered the next state, so the type is asked again. That
            // way lastY stays the last height reached by the lift itself.
            if (Is<FanLiftState>(player)) {
                EXPECT_GE(player.GetPosition().y, lastY - 1e-4f) << "the lift only rises, step " << steps;
                lastY = player.GetPosition().y;
            }
        }
        const std::string name = rail ? "rail above" : "no rail";
        EXPECT_NEAR(lastY, Tuning::FanBossMaxHeight, 1e-3f) << name;
        if (rail) {
            EXPECT_TRUE(Is<RailHangingState>(player)) << name;
        } else {
            EXPECT_TRUE(Is<RunningState>(player)) << name;
        }
        // Both ways out must leave the normal gravity scale behind.
        EXPECT_FLOAT_EQ(player.GetGravityScale(), 1.0f);
    }
}

TEST_F(TakeoverStateTest, AFanWithoutWidthPutsTheRunnerOnTopAndAHitBonks) {
    BeatSet beats;
    // The fan's centre is behind the runner: the lift has no span to ease over.
    BeatInstance* fan = beats.AddWithoutBody(35, -3.0f, 2.0f);
    Player player(0);
    Load(&player, 0.0f, 1.0f);
    player.SetVelocity(MoveRunSpeed(), 0.0f);
    player.GetMoveMachine().Start(new FanLiftState(&player, fan, 1));
    Step(&player, 0);
    // With no span left, the first update puts the runner at full height: the fan's y of 2 plus
    // the height for kind 1.
    EXPECT_NEAR(player.GetPosition().y, 2.0f + Tuning::FanWrinsMaxHeight, 1e-4f);
    // The successor may still be only pending after this one step, hence Leads rather than Is.
    EXPECT_TRUE(Leads<RunningState>(player)) << "already at its end";

    Player hit(0);
    Load(&hit, 0.0f, 1.0f);
    // This fan is 10 ahead, so the lift is still under way when the hit is handled.
    hit.GetMoveMachine().Start(new FanLiftState(&hit, beats.AddWithoutBody(36, 10.0f, 0.0f), 2));
    hit.SetHit(true);
    hit.SetBonkFlag(kBonkPassThrough);  // a bonk that keeps the exit's velocity
    Step(&hit, 0);
    EXPECT_TRUE(Leads<BonkPauseState>(hit));
    // The first step names the bonk as successor; this one runs the lift's Exit and enters the
    // bonk.
    Step(&hit, 0);
    EXPECT_TRUE(Is<BonkPauseState>(hit));
    // The test gave this runner no velocity, unlike the first one, so the run speed must have been
    // set by the states.
    EXPECT_FLOAT_EQ(hit.GetVelocity().x, MoveRunSpeed()) << "the exit restores the run speed";
}

// Measures in steps how long the boost waits for the beat and how long it then lasts, with entry
// once just before a beat and once well ahead of it.
TEST_F(TakeoverStateTest, ABoostStartsByTheNextBeatAndLastsABar) {
    const float bar = GetGameBeatClock()->GetSecondsPerBar();
    struct Case {
        const char* name;
        float beforeBeat;  // time to the next beat on entry
        int waitSteps;     // updates before the speed doubles
        // 0.2 s is exactly 12 steps, so rounding in the sums can push the start to step 13. 0.02 s
        // is 1.2 steps, and there the start is expected after one step without slack.
        int slack;         // steps the float sums may add
    } cases[] = {
        {"0.02 s before a beat", 0.02f, 1, 0},
        {"0.2 s before a beat", 0.2f, 12, 1},
    };
    for (const Case& c : cases) {
        GetGameBeatClock()->Stop();
        GetGameBeatClock()->Start();
        // Puts the clock the wanted time before a beat: at 160 BPM, 0.375 - 0.02 = 0.355 s in. The
        // assertion below makes sure that the restart really began from a beat.
        GetGameBeatClock()->Update(GetGameBeatClock()->GetSecondsPerBeat() - c.beforeBeat);
        ASSERT_NEAR(TimeToNextBeat(), c.beforeBeat, 1e-4f) << c.name;
        AddTile(-10.0f, -1.0f, 400.0f, 0.0f);
        Player player(0);
        Load(&player, 0.0f, 0.0f);
        player.SetVelocity(MoveRunSpeed(), 0.0f);
        g_sounds.clear();
        GetPlayerInputSlot(0).rumbleCount = 0;
        player.GetMoveMachine().Start(new BoostState(&player));
        EXPECT_EQ(player.GetMoveState(), kMoveBoostGround) << c.name;
        ASSERT_EQ(g_sounds.size(), 1u) << c.name;
        // Only a lower bound on the event, so this does not pin down one sound.
        EXPECT_GE(g_sounds[0].eventIndex, SoundIdToEvent(28));
        EXPECT_EQ(g_sounds[0].timing, SoundTiming::kBeat);
        EXPECT_FLOAT_EQ(g_sounds[0].volume, 0.16f);
        EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, 1) << c.name;
        EXPECT_FLOAT_EQ(GetPlayerInputSlot(0).rumble[0].strength, Tuning::RumbleBigMagnitude);

        int steps = 0;
        while (!As<BoostState>(player)->IsStarted() && steps < 100) {
            // Until the beat comes, the runner keeps the plain run speed.
            EXPECT_FLOAT_EQ(player.GetVelocity().x, MoveRunSpeed()) << c.name;
            Step(&player, 0);
            ++steps;
        }
        EXPECT_GE(steps, c.waitSteps) << c.name;
        EXPECT_LE(steps, c.waitSteps + c.slack) << c.name;
        // The doubled speed is there right after the step on which the boost reports its start.
        EXPECT_FLOAT_EQ(player.GetVelocity().x, 2.0f * MoveRunSpeed()) << c.name;
        int boosted = 0;
        while (Is<BoostState>(player) && boosted < 1000) {
            Step(&player, 0);
            ++boosted;
        }
        // A bar less 1/120 s: one step short of a whole bar of steps.
        EXPECT_NEAR(boosted, std::ceil((bar - 1.0f / 120.0f) / kStepSize), 1.0f) << c.name;
        EXPECT_TRUE(Is<RunningState>(player)) << c.name;
    }
}

// Takes one boost through a jump, a glide and a landing without leaving the state, then ends it
// with a hit.
TEST_F(TakeoverStateTest, ABoostJumpsGlidesLandsAndEndsInABonkWhenHit) {
    AddTile(-10.0f, -1.0f, 400.0f, 0.0f);
    // With the beat only 0.02 s away, the two steps below are enough for the boost to be running
    // before the jump.
    GetGameBeatClock()->Update(GetGameBeatClock()->GetSecondsPerBeat() - 0.02f);
    Player player(0);
    Load(&player, 0.0f, 0.0f);
    player.SetVelocity(MoveRunSpeed(), 0.0f);
    player.GetMoveMachine().Start(new BoostState(&player));
    Step(&player, 0);
    Step(&player, 0);
    ASSERT_TRUE(player.IsGrounded());
    // The press moves the boost into its air form within the same step, with the jump velocity not
    // yet reduced by gravity.
    Step(&player, kJump);
    EXPECT_EQ(player.GetMoveState(), kMoveBoostAir);
    EXPECT_FLOAT_EQ(player.GetVelocity().y, Tuning::PlayerJumpVelocityY);
    EXPECT_FLOAT_EQ(player.GetVelocity().x, 2.0f * MoveRunSpeed()) << "the jump keeps the boost";
    bool glided = false;
    int steps = 0;
    while (player.GetMoveState() == kMoveBoostAir && steps < 200) {
        // Jump stays held, so it counts as pressed only on the step before this loop; from here on
        // it can only ask for the glide.
        Step(&player, kJump);
        ++steps;
        // The glide scale is looked for only while falling, so a glide on the way up would not
        // satisfy the check.
        if (!player.IsGrounded() && player.GetVelocity().y < 0.0f) {
            glided = glided || player.GetGravityScale() == Tuning::GravityGlideCoeff;
        }
    }
    EXPECT_TRUE(glided) << "held jump glides on the way down";
    EXPECT_EQ(player.GetMoveState(), kMoveBoostGround) << "landed";
    EXPECT_TRUE(Is<BoostState>(player));

    player.SetHit(true);
    player.SetBonkFlag(kBonkPassThrough);  // a bonk that keeps the exit's velocity
    // This step names the bonk, and the next one exits the boost and enters it.
    Step(&player, 0);
    EXPECT_TRUE(Leads<BonkPauseState>(player));
    Step(&player, 0);
    EXPECT_TRUE(Is<BonkPauseState>(player));
    EXPECT_FLOAT_EQ(player.GetVelocity().x, MoveRunSpeed()) << "the run speed back on exit";
}

// Holds dance through two hand-overs and lets go in the third dance, so that three states follow
// one another and only the third gets to pay.
TEST_F(TakeoverStateTest, OnlyTheLastDanceOfAHeldChainPays) {
    Tuning::DanceVariableLength = true;
    Tuning::DanceScoreBonus = 1000;
    AddTile(-10.0f, -1.0f, 400.0f, 0.0f);
    Player player(0);
    Load(&player, 0.0f, 0.0f);
    player.SetVelocity(MoveRunSpeed(), 0.0f);
    // Read before the dances, since the expected sum is worked out from the multiplier and score
    // the runner started with.
    const int32_t multiplier = player.GetMode()->GetRecord()->GetScoreMultiplier();
    const int32_t scoreBefore = player.GetRunRecord()->GetScore();
    player.GetMoveMachine().Start(new DancingState(&player));
    std::vector<int> chainAt;  // the chain count of each dance entered
    chainAt.push_back(0);
    const DancingState* last = As<DancingState>(player);
    int steps = 0;
    while (Is<DancingState>(player) && steps < 400) {
        // Held through two hand-overs, let go in the third dance.
        Step(&player, chainAt.size() < 3 ? kDance : 0u);
        ++steps;
        const DancingState* now = As<DancingState>(player);
        // A hand-over makes a new state of the same type, so only the pointer tells the dances
        // apart. The state machine enters the new state before it deletes the old one, so the two
        // addresses cannot be the same.
        if (now != nullptr && now != last) chainAt.push_back(now->GetChainCount());
        last = now;
        if (chainAt.size() < 3) {
            EXPECT_EQ(Hud::GetShown(0).danceBonusCount, 0) << "a hand-over shows nothing";
        }
    }
    EXPECT_EQ(chainAt, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Is<RunningState>(player));
    // The third dance has chain count 2 and pays four times the bonus of 1000, before the
    // multiplier. A payment by either earlier dance would raise the sum.
    EXPECT_EQ(player.GetRunRecord()->GetScore(), scoreBefore + 4000 * multiplier);
    EXPECT_EQ(Hud::GetShown(0).danceBonusCount, 1);
    EXPECT_EQ(Hud::GetShown(0).popupCount, 1);
    EXPECT_EQ(Hud::GetShown(0).popupPoints, 4000 * multiplier);
    // Every dance lasts about a beat, the first two less their hand-over window.
    EXPECT_NEAR(steps, 3.0f * GetGameBeatClock()->GetSecondsPerBeat() / kStepSize, 4.0f);
}

TEST_F(TakeoverStateTest, InterruptedAndRestartedDancesPayNothing) {
    Tuning::DanceVariableLength = false;
    AddTile(-10.0f, -1.0f, 400.0f, 0.0f);

    // A hit in the middle of a dance: a bonk, no banner, no score.
    Player hit(0);
    Load(&hit, 0.0f, 0.0f);
    const int32_t before = hit.GetRunRecord()->GetScore();
    hit.GetMoveMachine().Start(new DancingState(&hit));
    // Five steps are well inside a beat of 22.5, so the hit interrupts the dance and does not
    // coincide with its end.
    for (int i = 0; i < 5; ++i) Step(&hit, 0);
    hit.SetHit(true);
    Step(&hit, 0);
    // The second step is needed to enter the bonk that the first one named.
    Step(&hit, 0);
    EXPECT_TRUE(Is<BonkPauseState>(hit));
    EXPECT_EQ(Hud::GetShown(0).danceBonusCount, 0);
    EXPECT_EQ(hit.GetRunRecord()->GetScore(), before);

    // Dance pressed as one ends: a new chain at 0; the ended one shows its banner but pays nothing.
    Player again(0);
    Load(&again, 0.0f, 0.0f);
    // Starts at chain count 3, so that a continued chain would show as something other than the 0
    // expected below.
    again.GetMoveMachine().Start(new DancingState(&again, 3));
    const DancingState* first = As<DancingState>(again);
    int steps = 0;
    // Compares the state itself, because the dance that follows has the same type.
    while (As<DancingState>(again) == first && steps < 100) {
        // Pressed on the step the timer runs out, and not before.
        const bool endsNow =
            steps + 1 >= static_cast<int>(std::ceil(GetGameBeatClock()->GetSecondsPerBeat() / kStepSize));
        // A beat of 22.5 steps rounds up to 23, so dance is held from step 23 on and counts as
        // pressed there. Before that no button is down.
        Step(&again, endsNow ? kDance : 0u);
        ++steps;
    }
    ASSERT_TRUE(Is<DancingState>(again));
    EXPECT_EQ(As<DancingState>(again)->GetChainCount(), 0);
    // The interrupted runner showed no banner, so this one comes from the dance that ran to its
    // end.
    EXPECT_EQ(Hud::GetShown(0).danceBonusCount, 1);
    EXPECT_EQ(Hud::GetShown(0).popupCount, 0);
    EXPECT_EQ(again.GetRunRecord()->GetScore(), before);
}

TEST_F(TakeoverStateTest, AHugeChainSaturatesTheScore) {
    AddTile(-10.0f, -1.0f, 400.0f, 0.0f);
    Player player(0);
    Load(&player, 0.0f, 0.0f);
    player.GetRunRecord()->SetScore(5000);
    // The chain of 60 drives the payment past the 32-bit range. The 5000 already scored matter as
    // well: adding a payment clamped to 2147483647 would overflow again unless the sum is limited
    // too.
    player.GetMoveMachine().Start(new DancingState(&player, 60));
    // Forty steps are more than the 22.5 of a beat, so the dance ends by itself; no button is
    // held, so the chain does not go on.
    for (int i = 0; i < 40 && Is<DancingState>(player); ++i) Step(&player, 0);
    EXPECT_EQ(player.GetRunRecord()->GetScore(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Hud::GetShown(0).popupPoints, std::numeric_limits<int32_t>::max());
}

// Runs the puppet from the ground to the aiming state and notes the first step of each stage. The
// checks after the loop compare the distances between stages, so a late stage does not upset the
// ones that follow.
TEST_F(TakeoverStateTest, TheCannonPuppetRunsItsStagesOnTime) {
    BeatSet beats;
    BeatInstance* cannon = beats.AddWithoutBody(58, 20.0f, 3.0f);
    // Looks without clips: the loaded look is skipped, the aiming look is not.
    for (int group : {0, 3})
        for (int i = 0; i < 2; ++i) cannon->AddPart(group, new AnimatedModel());
    AddTile(-10.0f, -1.0f, 400.0f, 0.0f);
    Player player(0);
    Load(&player, 10.0f, 0.0f);
    player.SetVelocity(MoveRunSpeed(), 0.0f);
    // Stage and cannon are set on the player before the state starts; the state is expected to
    // move the stage on to 2 and 3 and to clear the cannon pointer.
    player.SetCannonStage(1);
    player.cannonInstance = cannon;
    player.GetMoveMachine().Start(new CannonPuppetState(&player, cannon));
    EXPECT_EQ(player.GetMoveState(), kMoveCannonPuppet);

    // The step at which each thing first happens.
    int jumpIn = -1, inside = -1, turning = -1, aiming = -1, aimState = -1;
    // The expected times add up to 0.375 + 0.1875 + 1.75 + 3 = 5.3125 s, so 8 s is enough for a
    // correct run and still ends a stuck one.
    for (int step = 1; step <= 60 * 8 && aimState < 0; ++step) {
        Step(&player, 0);
        // The -1 guard keeps the first step only, as the condition may stay true for many steps.
        if (jumpIn < 0 && player.GetMoveState() == kMoveCannonJumpIn) {
            jumpIn = step;
            EXPECT_FLOAT_EQ(player.GetVelocity().x, MoveRunSpeed());
        }
        if (inside < 0 && player.GetCannonStage() == 2) {
            inside = step;
            // The player lets go of its pointer on the same step as stage 2 appears.
            EXPECT_EQ(player.cannonInstance, nullptr);
            const SoundPlayRequest* in = FindSound(47);
            ASSERT_NE(in, nullptr);
            EXPECT_FLOAT_EQ(in->volume, 0.35f);
            EXPECT_EQ(in->timing, SoundTiming::kNow);
        }
        if (player.GetCannonStage() == 2 && player.GetMoveState() == kMoveCannonInside) {
            EXPECT_FLOAT_EQ(player.GetPosition().x, 20.0f) << "held in the cannon, step " << step;
            EXPECT_FLOAT_EQ(player.GetPosition().y, 3.0f);
            // Part group 0 must stay shown for as long as the runner is held inside.
            EXPECT_EQ(cannon->GetCurrentPartGroup(), 0) << "step " << step;
        }
        const float turn = cannon->GetRotation().z;
        // Strictly between 0 and 135 means that the turn has begun but is not complete.
        if (turning < 0 && inside > 0 && turn > 0.0f && turn < 135.0f) turning = step;
        if (aiming < 0 && player.GetCannonStage() == 3) {
            aiming = step;
            EXPECT_FLOAT_EQ(cannon->GetRotation().z, turn);
            EXPECT_EQ(cannon->GetCurrentPartGroup(), 3);
            EXPECT_EQ(cannon->GetCurrentPartIndex(), 1);
        }
        // Taken when the aiming state is named, which is one step before it is entered.
        if (Leads<CannonAimingState>(player)) aimState = step;
    }
    ASSERT_GT(aimState, 0);
    // 0.375 s is 22.5 steps, so with a tolerance of one either 22 or 23 passes.
    EXPECT_NEAR(jumpIn, 0.375f * 60.0f, 1.0f);
    EXPECT_NEAR(inside - jumpIn, 0.1875f * 60.0f, 1.0f);
    EXPECT_NEAR(turning - inside, 1.0f * 60.0f, 2.0f);
    // Counted from the entry into the cannon, not from the start of the turn: 1.75 s is 105 steps.
    EXPECT_NEAR(aiming - inside, 1.75f * 60.0f, 2.0f);
    EXPECT_NEAR(aimState - aiming, 3.0f * 60.0f, 1.0f) << "aiming 3.0 s after stage 3";
    const SoundPlayRequest* in = FindSound(14);
    ASSERT_NE(in, nullptr);
    EXPECT_FLOAT_EQ(in->volume, 0.15f);
}

// Times one sweep up and half a sweep down at two tempos, then fires.
TEST_F(TakeoverStateTest, TheSweepTakesItsTunedBeatsAtAnyTempoAndJumpFires) {
    Tuning::CannonBeatsPerSweep = 4.0f;
    // Four beats take 1.5 s at 160 BPM but about 2.47 s at 97, yet 90 steps are expected of both.
    // The length of the sweep does not follow the clock's tempo.
    for (float bpm : {160.0f, 97.0f}) {
        GetGameBeatClock()->SetTempo(bpm, 4.0f);
        BeatSet beats;
        BeatInstance* cannon = beats.AddWithoutBody(58, 20.0f, 3.0f);
        Player player(0);
        Load(&player, 20.0f, 3.0f);
        player.SetCannonStage(3);
        g_sounds.clear();
        player.GetMoveMachine().Start(new CannonAimingState(&player, cannon, nullptr));
        const CannonAimingState* aim = As<CannonAimingState>(player);
        ASSERT_NE(aim, nullptr);
        const SoundPlayRequest* cue = FindSound(48);
        ASSERT_NE(cue, nullptr);
        EXPECT_FLOAT_EQ(cue->volume, 0.5f);
        int toTop = 0;
        while (aim->GetSweep() < 1.0f && toTop < 1000) {
            Step(&player, 0);
            ++toTop;
        }
        EXPECT_EQ(toTop, 90) << "1.5 s at " << bpm << " BPM";
        // The state keeps its angle in radians while the cannon's rotation is in degrees, so the
        // same maximum is checked in both units.
        EXPECT_NEAR(aim->GetAngle(), Tuning::CannonAngleMax * kPi / 180.0f, 1e-5f);
        EXPECT_NEAR(cannon->GetRotation().z, Tuning::CannonAngleMax, 1e-3f);
        for (int i = 0; i < 45; ++i) Step(&player, 0);
        // 45 of the 90 steps back down leave the sweep half way.
        EXPECT_NEAR(aim->GetSweep(), 0.5f, 1e-3f) << "on its way back down";
        EXPECT_TRUE(Is<CannonAimingState>(player));
        // Fetched while the aiming state still exists, since aim is of no use once the shot has
        // taken over. The cue outlives the state and is asked again below.
        SoundCue* sweepCue = aim->GetSweepCue();
        ASSERT_NE(sweepCue, nullptr);
        EXPECT_NE(sweepCue->GetState(), kSoundCueFadingOut);
        Step(&player, kJump);
        EXPECT_TRUE(Leads<CannonShotState>(player)) << bpm;
        // The press was on the step before; this one exits the aiming state, which starts the
        // fade, and enters the shot.
        Step(&player, kJump);
        EXPECT_TRUE(Is<CannonShotState>(player)) << bpm;
        EXPECT_EQ(sweepCue->GetState(), kSoundCueFadingOut) << "faded out on leaving";
        EXPECT_EQ(player.GetMoveState(), kMoveCannonShot);
    }
}

namespace {

// The sweep sound a fifth of a second long, so that it would end many times
// over during one sweep unless the aiming state loops it.
constexpr int kSweepSoundMs = 200;

// Shortens one sound event so that a loop can be seen within a few seconds. Everything else comes
// from the base fixture.
class SweepCueTest : public TakeoverStateTest {
protected:
    // Works because SetUp asks for the project through the virtual call and writes the answer to
    // disk before the sound manager is created.
    AudioProjectDef SoundProject() const override {
        AudioProjectDef project = TestSoundProject();
        for (AudioEventDef& event : project.events)
            if (event.id == SoundIdToEvent(48)) event.lengthMs = kSweepSoundMs;
        return project;
    }
    // A player step, then the sound manager's, as a played level orders them.
    static void StepWithSound(Player* player, uint32_t held) {
        Step(player, held);
        // The state gets to restart the cue before the manager moves the sound on. In the other
        // order a sound could run out before the state had seen that it was near its end.
        SoundManager::Instance()->Update(kStepSize);
    }
};

}  // namespace

// Follows a single cue from the start of the aiming through its loops to the end of the fade,
// using the time remaining to detect restarts.
TEST_F(SweepCueTest, TheSweepSoundLoopsWhileAimingAndFadesOutOnTheShot) {
    BeatSet beats;
    BeatInstance* cannon = beats.AddWithoutBody(58, 20.0f, 3.0f);
    Player player(0);
    Load(&player, 20.0f, 3.0f);
    player.SetCannonStage(3);
    g_sounds.clear();
    player.GetMoveMachine().Start(new CannonAimingState(&player, cannon, nullptr));
    const CannonAimingState* aim = As<CannonAimingState>(player);
    ASSERT_NE(aim, nullptr);
    SoundCue* cue = aim->GetSweepCue();
    ASSERT_NE(cue, nullptr);
    // One update of the manager is made first, so that the cue is already playing when its length
    // is read.
    SoundManager::Instance()->Update(kStepSize);
    ASSERT_TRUE(cue->IsPlaying());
    // 0.2 s is 12 steps, so the sound would run out fifteen times in the three seconds below.
    const float length = kSweepSoundMs / 1000.0f;
    ASSERT_NEAR(cue->GetEvent().GetLength(), length, 1e-4f);

    // Three seconds of aiming: the one cue plays throughout, started again
    // each time it nears its end, never long before.
    int restarts = 0;
    float remaining = cue->GetRemaining();
    for (int i = 0; i < 180; ++i) {
        StepWithSound(&player, 0);
        ASSERT_TRUE(cue->IsPlaying()) << "step " << i;
        const float now = cue->GetRemaining();
        // The time remaining falls while the sound plays, so a rise means that it was started
        // again.
        if (now > remaining) {
            ++restarts;
            // The value from before the restart must be under three steps, 0.05 s, or a piece of
            // the sound would be cut off.
            EXPECT_LT(remaining, 3.0f * kStepSize) << "restarted early, step " << i;
        }
        remaining = now;
    }
    // 3 / 0.2 = 15 restarts; the tolerance allows for restarts made a little before the end.
    EXPECT_NEAR(restarts, 3.0f / length, 2.0f);
    // A restart on the same cue makes no new play request, so a count above one would mean a
    // second cue.
    EXPECT_EQ(CountSounds(48), 1) << "looped on its cue, not played again";
    EXPECT_TRUE(Is<CannonAimingState>(player));

    // The shot: the cue fades out and stops, and is not started again.
    StepWithSound(&player, kJump);
    // Jump is held for a second step, because the shot is entered one step after the press.
    StepWithSound(&player, kJump);
    ASSERT_TRUE(Is<CannonShotState>(player));
    EXPECT_EQ(cue->GetState(), kSoundCueFadingOut);
    EXPECT_FLOAT_EQ(cue->GetVolume().to, 0.0f);
    // 0.375 s is one beat at 160 BPM.
    EXPECT_FLOAT_EQ(cue->GetVolume().duration, 0.375f);
    float volume = cue->GetEffectiveVolume();
    int faded = 0;
    while (cue->IsPlaying() && faded < 120) {
        StepWithSound(&player, 0);
        ++faded;
        // Equal values are allowed, since the volume need not drop on every step; it must not
        // rise.
        EXPECT_LE(cue->GetEffectiveVolume(), volume) << "step " << faded;
        volume = cue->GetEffectiveVolume();
    }
    // 0.375 s is 22.5 steps, cut to 22, plus one: the cue has to be gone by step 23.
    EXPECT_LE(faded, static_cast<int>(0.375f / kStepSize) + 1) << "gone within the fade";
    EXPECT_EQ(cue->GetState(), kSoundCueDone);
    // Half a second more, longer than the sound itself, would show a restart after the fade.
    for (int i = 0; i < 30; ++i) StepWithSound(&player, 0);
    EXPECT_FALSE(cue->IsPlaying());
    EXPECT_EQ(CountSounds(48), 1);
}

// First searches for an angle that hits, then plays a hit and three misses. The verdict must be
// there at launch, while the landing is worked out only when the target's contact sets stage 5.
TEST_F(TakeoverStateTest, TheShotIsJudgedAtLaunchAndResolvedAtTheTarget) {
    // The lowest angle that reaches the target band with the tuned cannon.
    const float gravity = Tuning::GravityNormal * Tuning::CannonGravityCoeff;
    // Negative means not found yet; the assertion after the loop stops the test if the tuned
    // cannon cannot reach the target.
    float hitAngle = -1.0f;
    for (float degrees = 0.0f; degrees <= 90.0f && hitAngle < 0.0f; degrees += 0.5f) {
        const float a = degrees * kPi / 180.0f;
        const b2Vec2 v(std::cos(a) * Tuning::CannonMuzzleVelocity, std::sin(a) * Tuning::CannonMuzzleVelocity);
        // Uses the same kind of prediction with the target 1.5 below the muzzle, which matches the
        // 8.5 expected later for a launch at y = 10.
        if (PredictCannonFlight(b2Vec2(0, 0), v, gravity, Tuning::CannonDistToTarget, -1.5f).hit) hitAngle = a;
    }
    ASSERT_GE(hitAngle, 0.0f);

    struct Case {
        const char* name;
        float angle;
        bool willHit;
        // Height above the target, which decides what becomes of a miss: at 0.25 the runner is
        // bounced back, at 5 it is knocked up and stays in the shot.
        float reachedAboveTarget;  // where the runner is when stage 5 comes; NaN: never
        int moveState;
    } cases[] = {
        {"hit", hitAngle, true, 1.0f, kMoveTargetImpact},
        {"straight up", kPi / 2.0f, false, NAN, kMoveCannonShot},
        {"miss bounced back", kPi / 2.0f, false, 0.25f, kMoveTargetMissed},
        {"miss knocked up", kPi / 2.0f, false, 5.0f, kMoveCannonShot},
    };
    for (const Case& c : cases) {
        Player player(0);
        Load(&player, 0.0f, 10.0f);
        player.SetCannonStage(3);
        // Checked below for null or not null only. It is the address of an int and not of a beat,
        // so nothing that this test runs may follow it.
        player.cannonInstance = reinterpret_cast<BeatInstance*>(&m_railTag);
        g_sounds.clear();
        GetPlayerInputSlot(0).rumbleCount = 0;
        player.GetMoveMachine().Start(new CannonShotState(&player, c.angle));
        const CannonShotState* shot = As<CannonShotState>(player);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->WillHit(), c.willHit) << c.name;
        // A predicted hit leaves the stage at 3 and keeps the cannon pointer; a predicted miss
        // sets stage 6 and clears the pointer at once.
        EXPECT_EQ(player.GetCannonStage(), c.willHit ? 3 : 6) << c.name;
        EXPECT_EQ(player.cannonInstance == nullptr, !c.willHit) << c.name;
        EXPECT_FLOAT_EQ(shot->GetTargetY(), 8.5f);
        EXPECT_FLOAT_EQ(player.GetGravityScale(), Tuning::CannonGravityCoeff);
        EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, 1) << c.name;
        EXPECT_FLOAT_EQ(GetPlayerInputSlot(0).rumble[0].strength, Tuning::RumbleSmallMagnitude);
        Step(&player, 0);
        // NaN compares unequal even to itself, so it has to be asked for with isnan.
        if (std::isnan(c.reachedAboveTarget)) {
            EXPECT_EQ(player.GetMoveState(), c.moveState) << c.name;
            continue;
        }
        // The target beat's contact: the runner put by it, stage 5.
        player.SetPosition(shot->GetTargetX() - 0.5f, shot->GetTargetY() + c.reachedAboveTarget, 0.0f);
        // A known velocity on arrival, so that the bounce back and the knock upwards can be told
        // from what the flight left over.
        player.SetVelocity(10.0f, -3.0f);
        // Stands for the contact with the target beat, which is not part of this test. It
        // overrides stage 6 after a miss as well.
        player.SetCannonStage(5);
        Step(&player, 0);
        EXPECT_EQ(player.GetMoveState(), c.moveState) << c.name;
        if (c.willHit) {
            // The runner was put 0.5 short of the target, so equality shows that it was moved.
            EXPECT_FLOAT_EQ(player.GetPosition().x, shot->GetTargetX()) << "snapped onto the target";
            EXPECT_TRUE(player.runOver);
            // One rumble came from the launch and the second from the impact.
            EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, 2);
            const Vector4 at = player.GetPosition();
            for (int i = 0; i < 10; ++i) Step(&player, 0);
            // Ten steps with gravity at work must not move a runner who has reached the target.
            EXPECT_FLOAT_EQ(player.GetPosition().x, at.x) << "stays";
            EXPECT_FLOAT_EQ(player.GetPosition().y, at.y) << "stays";
            EXPECT_EQ(g_sounds.size(), 0u);
        } else {
            ASSERT_EQ(g_sounds.size(), 1u) << c.name;
            // Any of the four sounds from 39 to 42 will do, so the test does not depend on which
            // one is picked.
            EXPECT_GE(g_sounds[0].eventIndex, SoundIdToEvent(39)) << c.name;
            EXPECT_LE(g_sounds[0].eventIndex, SoundIdToEvent(42)) << c.name;
            EXPECT_FLOAT_EQ(g_sounds[0].volume, 0.65f);
            if (c.moveState == kMoveTargetMissed) {
                EXPECT_FLOAT_EQ(player.GetVelocity().x, -4.26f) << c.name;
            } else {
                // The fall of -3 plus a knock of 16 gives 13; the 2 taken off leaves room for
                // gravity within the step.
                EXPECT_GT(player.GetVelocity().y, -3.0f + 16.0f - 2.0f) << c.name;
            }
            // The stage is still whatever the first contact left, so another step must not resolve
            // the miss a second time and play its sound again.
            Step(&player, 0);
            EXPECT_EQ(g_sounds.size(), 1u) << "resolved once: " << c.name;
        }
    }
}
