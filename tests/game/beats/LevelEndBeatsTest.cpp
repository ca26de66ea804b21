// The beats that frame a level: the start marker's effect on reaching it and
// after a bonk's restart, the end beat's sequence by world and exit, the
// balloons, reaching the end (score, finish, exit, completion) and the
// cannon base's registration.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/beats/BeatInstance.h"
#include "game/beats/LevelEndBeats.h"
#include "game/levels/EffectPools.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/sound/SoundId.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerStatus.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/beats/LevelEndTestKit.h"

namespace {

int Count(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const std::string& s : names) n += s == name ? 1 : 0;
    return n;
}

// The queue's entries of that name.
std::vector<QueuedBeat> Named(const std::vector<QueuedBeat>& queue, const std::string& name) {
    std::vector<QueuedBeat> named;
    for (const QueuedBeat& beat : queue)
        if (beat.name == name) named.push_back(beat);
    return named;
}

// Makes player 0's run perfect: the level's one coin taken in the top mode.
void MakePerfect() {
    RunRecord* record = GetRunRecord(0);
    // One coin in total and one taken leaves none missed; together with the top mode this meets
    // both conditions of a perfect run.
    record->SetGoldTotal(1);
    record->SetGold(1);
    GetPlayerMode(0)->level = kTopModeLevel;
}

}  // namespace

// Takes the marker through an approach from a distance, a restart without a bonk and one after a
// bonk, counting the effects spawned so far at each stage.
TEST_F(LevelEndTest, TheStartMarkerFiresOnReachingItAndAgainAfterABonksRestart) {
    BeatInstance* start = SpawnNamed("LevelStart", 40.0f, 0.0f);
    // Distance per step over time per step, so each m_end.Step moves the runner by kRunnerStep.
    m_end.velocity = b2Vec2(kRunnerStep / kStep, 0.0f);
    float firedAt = -1.0f;
    for (int i = 0; i < 600 && m_end.position.x < 44.0f; ++i) {
        m_end.Step(kStep);
        Manager()->Update(kStep);
        if (firedAt < 0.0f && Count(PooledEffects(), "ChallengeStart") > 0) firedAt = 40.0f - m_end.position.x;
    }
    // firedAt was read after a whole step, so it may fall short of the true reach by up to one
    // runner step, which is the tolerance.
    EXPECT_NEAR(firedAt, 4.0f * Tuning::BeatsDistanceIdle, kRunnerStep);
    EXPECT_EQ(Count(PooledEffects(), "ChallengeStart"), 1) << "once however long the runner stays in reach";
    EXPECT_TRUE(start->IsDone());

    // A restart without a bonk waits for the runner to come again; after a bonk it fires at once.
    start->Reset();
    start->Update(kStep);
    EXPECT_EQ(Count(PooledEffects(), "ChallengeStart"), 1);
    m_end.hit = true;
    // The flag is up only during Reset and down again before the update, so it is Reset that has
    // to remember the bonk.
    start->Reset();
    m_end.hit = false;
    start->Update(kStep);
    EXPECT_EQ(Count(PooledEffects(), "ChallengeStart"), 2);
}

// In an ordinary world the first end must queue the cannon, its base, its target and the balloons,
// and a second end only balloons, because the manager already holds the first three. Retro worlds
// queue nothing.
TEST_F(LevelEndTest, TheEndBeatSpawnsItsWorldsSequenceUnlessTheManagerHoldsIt) {
    struct Case {
        int world;
        const char* prefix;  // null: a retro world spawns nothing
        const char* balloon;
    };
    const Case cases[] = {
        {0, "End", "Balloon1"}, {3, "End", "Balloon1"}, {4, "OX", "OXBalloon"}, {5, nullptr, ""}, {6, nullptr, ""}};
    const float d = Tuning::CannonDistPastEnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        PlayLevel(c.world, 3);
        // Clears the cannon, base and target registered by the previous case; otherwise this end
        // would queue balloons alone.
        Manager()->Reset();
        ScriptDraws(std::vector<int32_t>(200, 1));  // every balloon place taken, at 1.5
        BeatInstance* end = SpawnNamed("LevelEnd", 10.0f, 2.0f);
        EXPECT_EQ(Manager()->GetEndSequenceInstance(), end);
        std::vector<QueuedBeat> queue = Queue();
        if (c.prefix == nullptr) {
            EXPECT_TRUE(queue.empty());
            continue;
        }
        // Three cannon pieces and 21 balloon places, one unit apart from 4 to 24 past the end: x
        // 14 to 34.
        ASSERT_EQ(queue.size(), 3u + 21u);
        const std::string prefix = c.prefix;
        EXPECT_EQ(queue[0].name, prefix + "Cannon");
        EXPECT_FLOAT_EQ(queue[0].x, 10.0f + d);
        // The cannon sits 1.5 above the end, 2 + 1.5, while its base stays at the end's own
        // height.
        EXPECT_FLOAT_EQ(queue[0].y, 3.5f);
        EXPECT_EQ(queue[1].name, prefix + "CannonBase");
        EXPECT_FLOAT_EQ(queue[1].x, 10.0f + d);
        EXPECT_FLOAT_EQ(queue[1].y, 2.0f);
        EXPECT_EQ(queue[2].name, prefix + "Target");
        EXPECT_FLOAT_EQ(queue[2].x, 10.0f + d + Tuning::CannonDistToTarget);
        std::vector<QueuedBeat> balloons = Named(queue, c.balloon);
        ASSERT_EQ(balloons.size(), 21u);
        EXPECT_FLOAT_EQ(balloons.front().x, 14.0f);
        EXPECT_FLOAT_EQ(balloons.back().x, 34.0f);
        EXPECT_FLOAT_EQ(balloons.front().y, 3.5f);

        // Once spawned they are registered, and a later end brings only balloons.
        Manager()->SpawnDueRequests();
        EXPECT_NE(Manager()->GetType58Instance(), nullptr);
        EXPECT_NE(Manager()->GetCannonBaseInstance(), nullptr);
        EXPECT_NE(Manager()->GetType59Instance(), nullptr);
        SpawnNamed("LevelEnd", 60.0f, 2.0f);
        EXPECT_EQ(Named(Queue(), c.balloon).size(), Queue().size());
        EXPECT_EQ(Queue().size(), 21u);
    }
}

// The script is read place by place: a first draw decides whether the place is taken, and only a
// taken place uses a second one for its height. So 1, 0 takes place 4 at height 0, and the lone 4
// skips place 7.
TEST_F(LevelEndTest, BalloonsTakeThreePlacesInFourAtThreeHeights) {
    // Place 4: height 0; 5: height 1; 6: height 2; 7: skipped; then every draw 0 skips.
    ScriptDraws({1, 0, 2, 1, 3, 2, 4});
    SpawnNamed("LevelEnd", 10.0f, 2.0f);
    std::vector<QueuedBeat> balloons = Named(Queue(), "Balloon1");
    ASSERT_EQ(balloons.size(), 3u);
    const float xs[] = {14.0f, 15.0f, 16.0f};
    // Heights 0, 1 and 2 stand 0.5, 1.5 and 3 above the end's y of 2.
    const float ys[] = {2.5f, 3.5f, 5.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(balloons[i].x, xs[i]);
        EXPECT_FLOAT_EQ(balloons[i].y, ys[i]);
    }
}

// The places run from 4 past the end and stop before 13: x 14 to 22, nine balloons and no cannon
// pieces.
TEST_F(LevelEndTest, AnAlternateEndBringsBalloonsOnlyUpToThirteenPast) {
    ScriptDraws(std::vector<int32_t>(200, 1));
    BeatInstance* exit = SpawnNamed("SecretEnd", 10.0f, 0.0f);
    EXPECT_EQ(Manager()->GetAlternateEndSequenceInstance(), exit);
    EXPECT_EQ(Manager()->GetEndSequenceInstance(), nullptr);
    std::vector<QueuedBeat> queue = Queue();
    ASSERT_EQ(queue.size(), 9u);
    EXPECT_EQ(Named(queue, "Balloon1").size(), 9u);
    EXPECT_FLOAT_EQ(queue.front().x, 14.0f);
    EXPECT_FLOAT_EQ(queue.back().x, 22.0f);
}

// Touches the end once per case and checks what follows. In an ordinary world the level completes
// at once only for a single player with no cannon shot to come; the shot comes when the cannon is
// enabled and either forced or earned by a perfect run. The retro world completes even with two
// players and a perfect run.
TEST_F(LevelEndTest, ReachingTheEndScoresFinishesAndCompletesOnlyWithoutACannonShotForOnePlayer) {
    struct Case {
        const char* name;
        int world;
        int players;
        bool perfect;
        bool cannonEnabled;
        bool cannonAlways;
        bool completes;
    };
    const Case cases[] = {
        {"one player, not perfect", 0, 1, false, true, false, true},
        {"perfect: the cannon follows", 0, 1, true, true, false, false},
        {"perfect, cannon disabled", 0, 1, true, false, false, true},
        {"cannon forced", 0, 1, false, true, true, false},
        {"two players", 0, 2, false, true, false, false},
        {"retro world, two players, perfect", 5, 2, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayLevel(c.world, 3);
        Manager()->Reset();
        // The record, mode, finish flag, HUD and effect state outlive a case, so each is put back
        // before the next.
        GetRunRecord(0)->ResetForLevel();
        GetPlayerMode(0)->level = kStartModeLevel;
        SetPlayerFinished(0, false);
        Hud::ClearLevelEndShown();
        ClearEffectPools();
        Sounds().clear();
        Tuning::CannonDebugEnable = c.cannonEnabled;
        Tuning::CannonDebugAlways = c.cannonAlways;
        if (c.players == 2) ActivatePlayer(1);
        if (c.perfect) MakePerfect();
        // Worked out after MakePerfect has changed the mode and before the contact scores, so that
        // it reflects the state the contact starts from. The perfect bonus is added on top without
        // a multiplier.
        const int32_t bonus = GetRunRecord(0)->GetMultipliedPoints(Tuning::XScoreBonusChallengeEnd);

        BeatInstance* end = SpawnNamed("LevelEnd", 10.0f, 0.0f);
        end->GetTemplate()->OnContact(end, 0);
        DeactivatePlayer(1);

        const bool retro = c.world == 5;
        // The perfect bonus only for a perfect run (the results take it off only then).
        EXPECT_EQ(Score(), bonus + (c.perfect ? Tuning::XScoreBonusPerfect : 0));
        EXPECT_TRUE(end->IsDone());
        EXPECT_TRUE(IsPlayerFinished(0));
        EXPECT_EQ(GetCurrentWorld()->IsLevelComplete(), c.completes);
        EXPECT_EQ(Count(PooledEffects(), "ChallengeComplete"), retro ? 0 : 1);
        EXPECT_EQ(Hud::GetLevelEndShown().outros, retro ? 0 : 1);
        ASSERT_FALSE(Sounds().empty());
        EXPECT_EQ(Sounds().back().eventIndex, SoundIdToEvent(retro ? 57 : 209));
        EXPECT_FLOAT_EQ(Sounds().back().volume, KeyVolume(retro ? 608 : 15));
        EXPECT_EQ(Sounds().back().timing, SoundTiming::kHalfBeat);
    }
}

// The exit level and world come from whichever end succeeds first; a later end leaves them alone
// but still brings the cannon, base and target to its own position.
TEST_F(LevelEndTest, TheFirstEndReachedKeepsItsExitAndTheSequenceMovesWithTheEnd) {
    BeatInstance* exit = SpawnNamed("SecretEnd", 10.0f, 0.0f);
    BeatInstance* end = SpawnNamed("LevelEnd", 20.0f, 0.0f);
    // The cannon, base and target have to be in play, not just queued, for the end to move them.
    Manager()->SpawnDueRequests();
    exit->GetTemplate()->OnSuccess(exit, 0);
    EXPECT_EQ(World::GetExitLevel(), 6);
    EXPECT_EQ(World::GetExitWorld(), 2);
    EXPECT_TRUE(IsAlternateExitTaken());

    end->SetPosition(Vector4(30.0f, 1.0f, 0.0f, 0.0f), true);
    end->GetTemplate()->OnSuccess(end, 0);
    EXPECT_EQ(World::GetExitLevel(), 6);
    EXPECT_EQ(World::GetExitWorld(), 2);
    EXPECT_TRUE(IsAlternateExitTaken());
    const float d = Tuning::CannonDistPastEnd;
    // The end moved to (30, 1) after they were spawned, so the cannon follows to 30 + d and 1 +
    // 1.5 = 2.5.
    EXPECT_FLOAT_EQ(Manager()->GetType58Instance()->GetPosition().x, 30.0f + d);
    EXPECT_FLOAT_EQ(Manager()->GetType58Instance()->GetPosition().y, 2.5f);
    EXPECT_FLOAT_EQ(Manager()->GetCannonBaseInstance()->GetPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(Manager()->GetType59Instance()->GetPosition().x, 30.0f + d + Tuning::CannonDistToTarget);

    // The ordinary end alone: its level, the current world, no alternate exit.
    World::SetExitLevel(-1);
    SetAlternateExitTaken(false);
    BeatInstance* again = SpawnNamed("LevelEnd", 40.0f, 0.0f);
    again->GetTemplate()->OnSuccess(again, 0);
    EXPECT_EQ(World::GetExitLevel(), 1);
    EXPECT_EQ(World::GetExitWorld(), 2) << "word 1 of 0 leaves the world as it was";
    EXPECT_FALSE(IsAlternateExitTaken());
}

TEST_F(LevelEndTest, OnlyTheEndCannonBasesRegisterAndAGuardedTouchLeavesThemAlone) {
    SpawnNamed("OtherBase", 5.0f, 0.0f);
    EXPECT_EQ(Manager()->GetCannonBaseInstance(), nullptr);
    for (const char* name : {"EndCannonBase", "OXCannonBase"}) {
        Manager()->Reset();
        BeatInstance* base = SpawnNamed(name, 5.0f, 0.0f);
        EXPECT_EQ(Manager()->GetCannonBaseInstance(), base) << name;
        // With the runner's hit flag up the contact is ignored; once it is down, OnHit finishes
        // the base.
        m_end.hit = true;
        base->GetTemplate()->OnContact(base, 0);
        EXPECT_FALSE(base->IsDone());
        m_end.hit = false;
        base->GetTemplate()->OnHit(base, 0);
        EXPECT_TRUE(base->IsDone());
    }
}
