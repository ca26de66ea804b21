// Scripted runs through the states that take the runner over: two fans (the
// second ending on a rail above it), a boost with a jump inside it, a held
// dance chain, and perfect runs that end in the end cannon, one fired into
// the target and one fired straight up from the top of the sweep.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/save/RunRecord.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/CannonAimingState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerMoveState.h"
#include "game/zavuzi/PlayerStatus.h"
#include "tests/game/levels/play/ReplayKit.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// A floor from x -20 to 400, its top at y 0; the run begins at x 0.
ReplayLevel FloorLevel() {
    ReplayLevel level;
    level.library.tiles = {BoxTile(-20.0f, -1.0f, 400.0f, 0.0f)};
    level.tiles = {{0, 0.0f, 0.0f}};
    level.end = b2Vec2(300.0f, 0.0f);
    return level;
}

// What the checks read of each step.
struct StepFacts {
    int move;
    float x, y, vx, vy;
    float gravityScale;
    int cannonStage;
};

class TakeoverReplayTest : public ReplayTest {
protected:
    // The dance and cannon sets with the runner's box, as a character has
    // them: without a box in flight the shot would pass through the target.
    void GiveSets(Player& player) override {
        ReplayTest::GiveSets(player);
        CharacterAnimator& animator = player.GetAnimator();
        const b2Vec2 centre(0.0f, (kRunnerBox.y0 + kRunnerBox.y1) * 0.5f);
        for (int set : {kAnimDance, kAnimCannonIn, kAnimCannonOut, kAnimTargetImpact})
            animator.AddEntryWithBox(set, "Set", 1.0f, true, kRunnerBox, centre);
        animator.NormaliseWeights();
        animator.Play(kAnimRun, 0);
    }
    void StartRun(Player&) override { m_facts.clear(); }
    // The velocity, the cannon stage and, while aiming, the cannon's angle.
    std::string TraceColumns(int, Player& player) override {
        const auto* aim = dynamic_cast<const CannonAimingState*>(player.GetMoveMachine().GetCurrent());
        char columns[96];
        std::snprintf(columns, sizeof(columns), " vx %.4f vy %.4f stage %d aim %.4f", player.GetVelocity().x,
                      player.GetVelocity().y, player.GetCannonStage(),
                      aim != nullptr ? aim->GetAngle() * 180.0f / kPi : -1.0f);
        return columns;
    }
    void OnStep(int, Player& player) override {
        m_facts.push_back(StepFacts{player.GetMoveState(), player.GetPosition().x, player.GetPosition().y,
                                    player.GetVelocity().x, player.GetVelocity().y, player.GetGravityScale(),
                                    player.GetCannonStage()});
    }

    // The steps from..to-1 of the last run.
    std::vector<StepFacts> Steps(int from, int to) const {
        return std::vector<StepFacts>(m_facts.begin() + from, m_facts.begin() + to);
    }
    // The first step of the last run from `from` on whose fact holds; -1 for none.
    template <typename F>
    int FirstStep(int from, F holds) const {
        for (int i = from; i < static_cast<int>(m_facts.size()); ++i)
            if (holds(m_facts[i])) return i;
        return -1;
    }

    std::vector<StepFacts> m_facts;
};

}  // namespace

TEST_F(TakeoverReplayTest, TwoFansLiftToTheirHeightsAndTheSecondEndsOnARail) {
    ReplayLevel level = FloorLevel();
    level.beats = {{"FanLow", 12.0f, 0.0f}, {"FanHigh", 36.0f, 0.0f}};
    // Above the high fan's top (6), within reach as the lift ends.
    level.rails = {{b2Vec2(33.0f, 7.5f), b2Vec2(60.0f, 7.5f)}};
    ReplayScript script;
    script.steps = 700;
    const ReplayRun run = PlayReplay("fan_lift", level, script);

    ASSERT_EQ(run.CountState("FanLift"), 2) << run.StateNames();
    EXPECT_EQ(run.hits, 0);
    const int lows[2] = {run.StepOfState("FanLift", 0), run.StepOfState("FanLift", 1)};
    const float tops[2] = {Tuning::FanWrinsMaxHeight, Tuning::FanBossMaxHeight};
    const char* after[2] = {"Running", "RailHanging"};
    for (int n = 0; n < 2; ++n) {
        size_t i = 0;
        while (i < run.states.size() && run.states[i].step != lows[n]) ++i;
        ASSERT_LT(i + 1, run.states.size());
        EXPECT_EQ(run.states[i + 1].name, after[n]) << "fan " << n << ": " << run.StateNames();
        float top = -1.0f;
        float lastY = -1.0f;
        for (const StepFacts& f : Steps(lows[n], run.states[i + 1].step)) {
            EXPECT_EQ(f.move, kMoveFanLift);
            EXPECT_GE(f.y, lastY) << "the lift only rises, fan " << n;
            lastY = f.y;
            top = f.y > top ? f.y : top;
        }
        EXPECT_NEAR(top, tops[n], 1e-3f) << "fan " << n << " on the floor at y 0";
    }
}

TEST_F(TakeoverReplayTest, ABoostDoublesTheSpeedForABarWithAGlidingJumpInside) {
    ReplayLevel level = FloorLevel();
    level.beats = {{"Boost", 12.0f, 0.0f}};
    ReplayScript script;
    script.steps = 520;
    script.held = {{0, 0}, {360, kInputJump}, {385, 0}};  // held on the way down: a glide
    const ReplayRun run = PlayReplay("boost_jump", level, script);

    EXPECT_EQ(run.StateNames(), "RunningIn>Starting>Running>Boost>Running");
    EXPECT_EQ(run.hits, 0);
    const int from = run.StepOfState("Boost");
    const int to = run.StepOfState("Running", 1);
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    int doubled = 0;
    int airborne = 0;
    bool glided = false;
    for (const StepFacts& f : Steps(from, to)) {
        doubled += f.vx == 2.0f * MoveRunSpeed() ? 1 : 0;
        if (f.move == kMoveBoostAir) {
            ++airborne;
            EXPECT_EQ(f.vx, 2.0f * MoveRunSpeed()) << "the jump keeps the boost";
            glided = glided || (f.vy < 0.0f && f.gravityScale == Tuning::GravityGlideCoeff);
        }
    }
    // A bar at 160 BPM is 90 steps; the boost lasts it less 1/120 s, and the
    // run speed is back on the step after the timer runs out.
    EXPECT_GE(doubled, 89);
    EXPECT_LE(doubled, 91);
    EXPECT_GT(airborne, 10) << "the jump inside the boost";
    EXPECT_TRUE(glided);
    EXPECT_EQ(m_facts[to - 1].move, kMoveBoostGround) << "landed before the boost ended";
    EXPECT_EQ(m_facts[to].vx, MoveRunSpeed()) << "the run speed back";
}

TEST_F(TakeoverReplayTest, AHeldDanceChainPaysOnceWhenItsLastDanceEnds) {
    ReplayLevel level = FloorLevel();
    ReplayScript script;
    script.steps = 450;
    script.held = {{0, 0}, {300, kInputDance}, {355, 0}};  // held into the third dance
    const ReplayRun run = PlayReplay("dance_chain", level, script);

    EXPECT_EQ(run.StateNames(), "RunningIn>Starting>Running>Dancing>Dancing>Dancing>Running");
    const int32_t multiplier = Runner().GetMode()->GetRecord()->GetScoreMultiplier();
    EXPECT_EQ(run.score, Tuning::DanceScoreBonus * 4 * multiplier) << "the third dance's bonus, once";
    EXPECT_EQ(Hud::GetShown(0).danceBonusCount, 1);
    EXPECT_EQ(Hud::GetShown(0).popupCount, 1);
    // Each dance about a beat (22.5 steps), handing over a little early.
    for (int n = 0; n < 2; ++n) {
        const int length = run.StepOfState("Dancing", n + 1) - run.StepOfState("Dancing", n);
        EXPECT_GE(length, 19) << "dance " << n;
        EXPECT_LE(length, 23) << "dance " << n;
    }
}

namespace {

// A perfect run: one gold piece taken in the top mode. Past the level end
// the cannon, its base and the target stand where the end beat puts them.
class CannonReplayTest : public TakeoverReplayTest {
protected:
    static constexpr float kCannonX = 68.0f;  // the end beat's x + "Cannon - Dist Past End"
    static constexpr float kTargetX = kCannonX + 32.0f;

    BeatLibraryDef BeatRecords() const override {
        BeatLibraryDef library = ReplayBeatLibrary();
        BeatLibraryRecordDef gold;
        gold.name = "Gold";
        gold.type = 18;
        gold.sceneLists = {"none.yet", "none.yet", "none.yet", "none.yet"};
        library.records.push_back(gold);
        return library;
    }
    // As a level's start does: the run record counts only this level's
    // gold, and the last run's finish at the end beat is forgotten. Climbing
    // to the top mode would take a level's worth of beats.
    void StartRun(Player& player) override {
        TakeoverReplayTest::StartRun(player);
        player.GetRunRecord()->ResetForLevel();
        player.GetRunRecord()->SetGoldTotal(1);
        SetPlayerFinished(0, false);
        player.GetMode()->SetModeQuiet(kTopModeLevel);
    }
    // The end beat's finish would keep the next test's dances from paying.
    void EndRun(Player&) override { SetPlayerFinished(0, false); }
    static ReplayLevel CannonLevel() {
        ReplayLevel level = FloorLevel();
        level.beats = {{"Gold", 10.0f, 0.5f},
                       {"LevelEnd", 20.0f, 0.0f},
                       {"EndCannon", kCannonX, 1.5f},
                       {"EndCannonBase", kCannonX, 0.0f},
                       {"EndTarget", kTargetX, 0.0f}};
        level.end = b2Vec2(22.0f, 0.0f);
        return level;
    }
    // The cannon's own timings, the same whichever way the shot goes.
    void ExpectTheCannonStages(const ReplayRun& run) {
        ASSERT_TRUE(Tuning::CannonDebugEnable) << "at its default";
        ASSERT_FALSE(Tuning::CannonDebugAlways) << "at its default";
        EXPECT_TRUE(Runner().GetRunRecord()->IsPerfect());
        const std::string names = run.StateNames();
        EXPECT_NE(names.find("LevelEnd>Running>CannonPuppet>CannonAiming>CannonShot"), std::string::npos) << names;
        const int puppet = run.StepOfState("CannonPuppet");
        const int inside = FirstStep(puppet, [](const StepFacts& f) { return f.cannonStage == 2; });
        const int turned = FirstStep(puppet, [](const StepFacts& f) { return f.cannonStage == 3; });
        ASSERT_GT(inside, puppet);
        ASSERT_GT(turned, inside);
        EXPECT_NEAR(inside - puppet, (0.375f + 0.1875f) * 60.0f, 2.0f) << "approach and jump-in";
        EXPECT_NEAR(turned - inside, 1.75f * 60.0f, 2.0f) << "inside, then the turn";
        // The aiming state is current from the step after the wait runs out.
        EXPECT_NEAR(run.StepOfState("CannonAiming") - turned, 3.0f * 60.0f + 1.0f, 1.0f) << "the wait";
        // From the step after the jump-in lands it.
        for (const StepFacts& f : Steps(inside + 1, turned)) {
            EXPECT_EQ(f.x, kCannonX) << "held in the cannon";
            EXPECT_EQ(f.y, 1.5f) << "held in the cannon";
        }
    }
};

}  // namespace

TEST_F(CannonReplayTest, APerfectRunEndsInTheCannonFiredIntoTheTarget) {
    ReplayScript script;
    script.steps = 1000;
    // About a sixth of the way up the sweep: low enough to meet the target.
    script.held = {{0, 0}, {952, kInputJump}, {955, 0}};
    const ReplayRun run = PlayReplay("cannon_hit", CannonLevel(), script);
    ExpectTheCannonStages(run);

    const int shot = run.StepOfState("CannonShot");
    ASSERT_GT(shot, 0);
    EXPECT_EQ(m_facts[shot].cannonStage, 3) << "predicted to hit";
    const int impact = FirstStep(shot, [](const StepFacts& f) { return f.cannonStage == 5; });
    ASSERT_GT(impact, shot) << "the target reached";
    for (const StepFacts& f : Steps(impact, script.steps)) {
        EXPECT_EQ(f.move, kMoveTargetImpact);
        EXPECT_EQ(f.x, kTargetX) << "on the target";
        EXPECT_EQ(f.y, m_facts[impact].y) << "stays";
    }
    EXPECT_TRUE(Runner().runOver);
}

TEST_F(CannonReplayTest, AShotFromTheTopOfTheSweepIsAMissAtOnce) {
    ReplayScript script;
    script.steps = 1200;
    // Fired on the step the sweep reaches 90 degrees: straight up, a little backwards.
    script.held = {{0, 0}, {1020, kInputJump}, {1023, 0}};
    const ReplayRun run = PlayReplay("cannon_top", CannonLevel(), script);
    ExpectTheCannonStages(run);

    const int shot = run.StepOfState("CannonShot");
    ASSERT_GT(shot, 0);
    EXPECT_EQ(m_facts[shot].cannonStage, 6) << "a miss from its launch";
    EXPECT_LE(m_facts[shot].vx, 0.0f);
    EXPECT_GT(m_facts[shot].vy, 80.0f);
    for (const StepFacts& f : Steps(shot, script.steps)) {
        EXPECT_NE(f.cannonStage, 5);
        EXPECT_NE(f.move, kMoveTargetImpact);
    }
    EXPECT_EQ(run.states.back().name, "CannonShot") << "the shot lasts until the level ends";
}
