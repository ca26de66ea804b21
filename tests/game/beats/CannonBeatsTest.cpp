// The end cannon and its target as the runner's cannon states play them
// through the cannon stage and current cannon: the idle turn, the hand-over,
// the shot, the target waiting for the shot and the landing's offset.

#include <gtest/gtest.h>

#include <vector>

#include "game/beats/BeatInstance.h"
#include "game/beats/CannonBeats.h"
#include "game/save/Achievements.h"
#include "game/save/RunRecord.h"
#include "game/sound/SoundId.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/game/beats/LevelEndTestKit.h"

namespace {

// The observer is a free function without access to the fixture, so the numbers it receives are
// collected at file level and must be cleared before each use.
std::vector<int> g_achievements;
void SeeAchievement(int number) { g_achievements.push_back(number); }

class CannonTest : public LevelEndTest {
protected:
    // The player slot, the keyboard flag and the observer live outside the fixture. They are set
    // after the base setup, and TearDown puts them back before the base teardown so that later
    // tests do not inherit them. Slot 0 gets a device, and the landing test counts its rumble.
    void SetUp() override {
        LevelEndTest::SetUp();
        g_achievements.clear();
        SetAchievementObserver(SeeAchievement);
        SetKeyboardInputActive(false);
        GetPlayerInputSlot(0).device = 0;
        GetPlayerInputSlot(0).rumbleCount = 0;
    }
    void TearDown() override {
        GetPlayerInputSlot(0).device = -1;
        GetPlayerInputSlot(0).rumbleCount = 0;
        SetKeyboardInputActive(true);
        SetAchievementObserver(nullptr);
        LevelEndTest::TearDown();
    }
};

}  // namespace

TEST_F(CannonTest, TheCannonTurnsAtIdleAndHandsItselfToTheRunnerEvenWhileHit) {
    BeatInstance* cannon = SpawnNamed("EndCannon", 30.0f, 1.5f);
    EXPECT_EQ(Manager()->GetType58Instance(), cannon);
    // The runner counts as hit for both calls, so a hit guard in either the turn or the hand-over
    // would fail this test. The stage must stay at -1 through the idle turn and become 1 only on
    // activation.
    m_end.hit = true;
    cannon->GetTemplate()->OnIdle(cannon, 0);
    EXPECT_FLOAT_EQ(cannon->GetRotation().z, 135.0f);
    EXPECT_EQ(m_end.cannonStage, -1);
    cannon->GetTemplate()->OnActivate(cannon, 0);
    EXPECT_EQ(m_end.cannonStage, 1);
    EXPECT_EQ(m_end.cannonInstance, cannon);
}

TEST_F(CannonTest, AShotThatNeverLandsCountsAsAMiss) {
    BeatInstance* cannon = SpawnNamed("EndCannon", 30.0f, 1.5f);
    // A valid offset is stored first, so that finding kNoTargetOffset afterwards proves the shot
    // itself cleared it.
    GetRunRecord(0)->SetTargetOffset(0.5f);
    m_end.hit = true;  // the shot is not guarded
    ScriptDraws({2});
    cannon->GetTemplate()->OnSuccess(cannon, 0);
    EXPECT_TRUE(cannon->IsDone());
    EXPECT_EQ(GetRunRecord(0)->GetTargetOffset(), kNoTargetOffset);
    EXPECT_EQ(GetRunRecord(0)->GetTargetRing(), 0);
    EXPECT_FALSE(GetRunRecord(0)->IsPerfectPlus());
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().back().eventIndex, SoundIdToEvent(30));
    EXPECT_FLOAT_EQ(Sounds().back().volume, KeyVolume(20));
    EXPECT_EQ(Sounds().back().timing, SoundTiming::kNow);

    // The runner flying past the target is a miss as well.
    BeatInstance* target = SpawnNamed("EndTarget", 62.0f, 0.0f);
    // The first half left the record without an offset, so it is filled again; otherwise the check
    // below would pass even if OnHit did nothing.
    GetRunRecord(0)->SetTargetOffset(0.5f);
    target->GetTemplate()->OnHit(target, 0);
    EXPECT_EQ(GetRunRecord(0)->GetTargetOffset(), kNoTargetOffset);
}

TEST_F(CannonTest, TheTargetWaitsForTheShotInFlightHoweverCloseTheRunner) {
    BeatInstance* target = SpawnNamed("EndTarget", 40.0f, 0.0f);
    EXPECT_EQ(Manager()->GetType59Instance(), target);
    // Distance per step divided by step time gives the speed at which each Step call moves the
    // runner by kRunnerStep.
    m_end.velocity = b2Vec2(kRunnerStep / kStep, 0.0f);
    // For each stage before the shot the runner starts again from x 0 and comes within half a unit
    // of the target at x 40. The target may not go idle or change its part group on the way.
    for (int stage : {-1, 1, 2}) {
        m_end.cannonStage = static_cast<int8_t>(stage);
        m_end.position.x = 0.0f;
        while (m_end.position.x < 39.5f) {
            m_end.Step(kStep);
            Manager()->Update(kStep);
            ASSERT_FALSE(target->IsIdle()) << "stage " << stage << " at " << m_end.position.x;
            ASSERT_EQ(target->GetCurrentPartGroup(), 0);
        }
    }
    // The runner stays where the last run ended, so the stage is the only thing that changes, and
    // a single update must be enough to turn the target idle.
    m_end.cannonStage = 3;
    Manager()->Update(kStep);
    EXPECT_TRUE(target->IsIdle());
}

TEST_F(CannonTest, ALandingStoresTheSignedOffsetOfTheCentresAndShowsItsRing) {
    struct Case {
        float offset;  // target centre less runner centre
        int ring;
        bool achievement;
    };
    // The ring depends on the size of the offset and not on its sign: -1.0 and 1.5 both give ring
    // 5. The achievement is stricter, given at -1.0 but no longer at 1.5. At 7.0 there is no ring
    // at all.
    const Case cases[] = {{0.9f, 6, true}, {-1.0f, 5, true}, {1.5f, 5, false}, {-3.5f, 3, false}, {7.0f, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // The manager, the shown rings, the sounds and the rumble count carry over between cases,
        // so they are cleared before each landing.
        Manager()->Reset();
        g_achievements.clear();
        Hud::ClearLevelEndShown();
        Sounds().clear();
        GetPlayerInputSlot(0).rumbleCount = 0;
        // The target is 3 high at y 5 (centre 6.5); the runner 1 high (centre 0.5 above its feet).
        BeatInstance* target = SpawnNamed("EndTarget", 30.0f, 5.0f);
        // For offset 0.9 the runner's feet are at 5.1 and its centre at 5.6, which is 0.9 below
        // the target's centre of 6.5. A negative offset puts the runner above the centre.
        m_end.position = b2Vec2(28.0f, 6.0f - c.offset);
        m_end.cannonStage = 3;
        m_end.cannonInstance = target;
        m_end.hit = true;  // the landing is not guarded
        ScriptDraws({3});
        target->GetTemplate()->OnContact(target, 0);
        m_end.hit = false;

        EXPECT_EQ(m_end.cannonStage, 5);
        EXPECT_EQ(m_end.cannonInstance, nullptr);
        // The landing moves the runner from x 28 to 29.5, half a unit short of the target's x, but
        // leaves its height alone, since the height is what the offset measures.
        EXPECT_FLOAT_EQ(m_end.position.x, 29.5f);
        EXPECT_FLOAT_EQ(m_end.position.y, 6.0f - c.offset);
        EXPECT_NEAR(GetRunRecord(0)->GetTargetOffset(), c.offset, 1e-5f);
        EXPECT_EQ(g_achievements, c.achievement ? std::vector<int>{17} : std::vector<int>{});
        // A miss of all rings must show nothing, so the ring number is checked only when one was
        // shown.
        EXPECT_EQ(Hud::GetLevelEndShown().rings, c.ring > 0 ? 1 : 0);
        if (c.ring > 0) {
            EXPECT_EQ(Hud::GetLevelEndShown().ring, c.ring);
        }
        ASSERT_FALSE(Sounds().empty());
        EXPECT_EQ(Sounds().back().eventIndex, SoundIdToEvent(42));
        EXPECT_EQ(Sounds().back().timing, SoundTiming::kDelayed);
        EXPECT_FLOAT_EQ(Sounds().back().delaySeconds, 0.09166667f);
        EXPECT_FLOAT_EQ(Sounds().back().volume, KeyVolume(7));
        EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, 1);
        EXPECT_TRUE(target->IsDone());
    }
}
