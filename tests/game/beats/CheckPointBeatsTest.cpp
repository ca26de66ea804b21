// Checkpoints and their companions: the save on a touch, the saved one
// touched again, the skip bonus, the boss level of world 1, which companion
// comes along, the pending checkpoint and the look kept across a restart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/beats/BeatInstance.h"
#include "game/beats/CheckPointBeats.h"
#include "game/bosses/StandInBoss.h"
#include "game/save/RunRecord.h"
#include "game/sound/SoundId.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/PlayerMode.h"
#include "tests/game/beats/LevelEndTestKit.h"

namespace {

// Calls the checkpoint templates' OnContact, OnHit and OnIdle by hand on spawned instances and
// checks what each leaves behind in m_end, the sound list, the HUD and the spawn queue. m_end is
// both input and output: its hit flag, runner position and saved checkpoint decide what a call
// does, and its save counter and pending checkpoint show the result, so it must be set up before
// the call. A companion takes two steps, since spawning a checkpoint only queues a request that
// SpawnDueRequests later turns into an instance.
class CheckPointTest : public LevelEndTest {
protected:
    // The checkpoint at (28, 0) of width 1: passed once the runner is beyond 28.2333.
    BeatInstance* Gate() { return SpawnNamed("Gate", 28.0f, 0.0f); }
};

}  // namespace

TEST_F(CheckPointTest, ATouchSavesThePlayersAndTheBosssCheckpointAndTheSavedOneOnlyBecomesDone) {
    auto* boss = new StandInBoss(0);
    PlayLevel(0, 19, boss);
    BeatInstance* gate = Gate();
    m_end.hit = true;
    // The guarded touch must leave the gate unused, because the same instance is touched again
    // below and still has to save.
    gate->GetTemplate()->OnContact(gate, 0);
    EXPECT_EQ(m_end.checkpointSaves, 0) << "guarded";

    m_end.hit = false;
    gate->GetTemplate()->OnContact(gate, 0);
    EXPECT_EQ(m_end.checkpointSaves, 1);
    EXPECT_FLOAT_EQ(m_end.checkpoint.x, 28.0f);
    // Asserted rather than expected, since the next line indexes the first call.
    ASSERT_EQ(boss->GetCalls().Num(), 1);
    EXPECT_STREQ(boss->GetCalls()[0], "SaveCheckpoint");
    EXPECT_TRUE(gate->IsDone());
    EXPECT_TRUE(gate->IsSuccess());
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(13));
    EXPECT_FLOAT_EQ(Sounds()[0].volume, KeyVolume(13));
    EXPECT_EQ(Sounds()[0].timing, SoundTiming::kBeat);

    // After a restart from it, a touch only sets it done.
    gate->Reset();
    // Reset clears only the instance's done state; m_end still holds the checkpoint saved at x 28,
    // which is how the next touch meets an already saved one.
    EXPECT_FALSE(gate->IsDone());
    gate->GetTemplate()->OnContact(gate, 0);
    EXPECT_TRUE(gate->IsDone());
    // Success tells the two touches apart: both end done, but only the one that saved is a
    // success.
    EXPECT_FALSE(gate->IsSuccess());
    EXPECT_EQ(m_end.checkpointSaves, 1);
    EXPECT_EQ(boss->GetCalls().Num(), 1);
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(CheckPointTest, ASkipPaysItsBonusOnceUnmultipliedAndWorldOnesBossLevelSavesFirst) {
    // The pass line is the right edge less a margin, 28.5 - 0.2667 = 28.2333, so a runnerX of 28.2
    // falls just short and 28.3 lies just beyond.
    struct Case {
        const char* name;
        int world;
        int level;
        float runnerX;
        bool alreadySaved;
        int saves;
        int32_t score;
    };
    const int32_t skip = Tuning::XScoreBonusCheckpointSkip;
    const Case cases[] = {
        {"not yet passed", 0, 3, 28.2f, false, 0, 0},
        {"passed", 0, 3, 28.3f, false, 0, skip},
        {"world 1's boss level saves, so no bonus", 1, 19, 28.3f, false, 1, 0},
        {"world 1's boss level, the saved one", 1, 19, 28.3f, true, 0, skip},
        {"world 1, another level", 1, 3, 28.3f, false, 0, skip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayLevel(c.world, c.level);
        // All cases share one fixture, so whatever the expectations below read or count is cleared
        // here before each one.
        Manager()->Reset();
        GetRunRecord(0)->ResetForLevel();
        GetPlayerMode(0)->level = kTopModeLevel;  // the bonus is not multiplied
        Hud::ClearLevelEndShown();
        Hud::ClearShown();
        Sounds().clear();
        m_end.checkpointSaves = 0;
        // Only this flag differs between the cases; the position written next is the gate's own,
        // so a set flag makes this gate the saved one.
        m_end.checkpointSet = c.alreadySaved;
        m_end.checkpoint = b2Vec2(28.0f, 0.0f);
        m_end.position = b2Vec2(c.runnerX, 0.0f);
        BeatInstance* gate = Gate();
        gate->GetTemplate()->OnHit(gate, 0);
        // The second sweep must add nothing: a repeated bonus would double the score, and in the
        // boss level a second call must neither save again nor pay.
        gate->GetTemplate()->OnHit(gate, 0);
        EXPECT_EQ(m_end.checkpointSaves, c.saves);
        EXPECT_EQ(Score(), c.score);
        const bool paid = c.score > 0;
        EXPECT_EQ(Hud::GetLevelEndShown().checkpoints, paid ? 1 : 0);
        // The popup shows the plain bonus, matching the score, although the top mode is active.
        EXPECT_EQ(Hud::GetShown(0).popupPoints, paid ? skip : 0);
        if (paid) {
            EXPECT_EQ(gate->GetCurrentPartIndex(), 1);
            ASSERT_FALSE(Sounds().empty());
            EXPECT_EQ(Sounds().back().eventIndex, SoundIdToEvent(9));
            // The skip sound takes its volume from key 14, not from its own number 9, unlike the
            // touch sound, which uses 13 for both.
            EXPECT_FLOAT_EQ(Sounds().back().volume, KeyVolume(14));
        }
        // Paying and saving both finish the gate; only the runner still short of the pass line
        // leaves it open.
        EXPECT_EQ(gate->IsDone(), paid || c.saves > 0);
    }
}

TEST_F(CheckPointTest, TheCompanionComesAlongWhenItsTemplateExistsTheNameFitsAndThePairAllowsIt) {
    SpawnNamed("CheckPoint", 28.0f, 1.0f);
    // The companion's name is the checkpoint's with "_Companion" added, and the request carries
    // the checkpoint's own position.
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0].name, "CheckPoint_Companion");
    EXPECT_FLOAT_EQ(Queue()[0].x, 28.0f);
    EXPECT_FLOAT_EQ(Queue()[0].y, 1.0f);
    Manager()->SpawnDueRequests();
    ASSERT_NE(Manager()->GetCheckpointInstance(), nullptr);
    EXPECT_EQ(Manager()->GetCheckpointInstance()->GetTemplate()->GetType(), 34);

    // No template of that name, and a name with no room for "_Companion": none, and no error.
    Manager()->Reset();
    SpawnNamed("Gate", 28.0f, 0.0f);
    // This name has 22 characters, so the 10 of the suffix would bring it to 32. "Gate" above
    // covers the other reason, a name that fits but has no companion template.
    SpawnNamed("CheckPointWithLongName", 40.0f, 0.0f);
    EXPECT_TRUE(Queue().empty());

    // In the world where it stands in for the character, that character brings none.
    PlayLevel(2, 3);
    SpawnNamed("CheckPoint", 28.0f, 0.0f);
    EXPECT_EQ(Queue().size(), 1u) << "character 0 has a companion in world 2";
    struct Pair {
        uint32_t character;
        int world;
        bool suppressed;
    };
    // Both halves of the pair must match: character 4 is suppressed in world 2 but not in world 0,
    // and world 2 does not suppress character 0.
    const Pair pairs[] = {{2, 0, true}, {3, 1, true},  {4, 2, true},  {6, 3, true},
                          {7, 4, true}, {4, 0, false}, {0, 2, false}, {2, 1, false}};
    for (const Pair& p : pairs)
        EXPECT_EQ(IsCheckPointCompanionSuppressed(p.character, p.world), p.suppressed) << p.character << " " << p.world;
}

TEST_F(CheckPointTest, CompanionScalesFollowTheirNames) {
    EXPECT_FLOAT_EQ(GetCheckPointCompanionScale("CheckPoint3_Companion"), 0.85f);
    // The lower-case spelling shows that the name match ignores case.
    EXPECT_FLOAT_EQ(GetCheckPointCompanionScale("checkpoint2_companion"), 0.75f);
    EXPECT_FLOAT_EQ(GetCheckPointCompanionScale("CheckPoint_Companion"), 0.8333333f);
    // A companion name without a scale of its own falls back to 1.
    EXPECT_FLOAT_EQ(GetCheckPointCompanionScale("CheckPoint6_Companion"), 1.0f);
}

TEST_F(CheckPointTest, ComingNearMakesItThePendingCheckpointAndARestartKeepsItDoneFree) {
    BeatInstance* gate = Gate();
    gate->GetTemplate()->OnIdle(gate, 0);
    EXPECT_EQ(m_end.pendingCheckpoint, gate);
    // Cleared so that the idle call after the touch has to set it afresh, this time for a gate
    // that is done.
    m_end.pendingCheckpoint = nullptr;
    gate->GetTemplate()->OnContact(gate, 0);
    gate->GetTemplate()->OnIdle(gate, 0);
    EXPECT_EQ(m_end.pendingCheckpoint, gate) << "the saved one is still handed to the camera";

    // The manager keeps checkpoints active over a restart and resets them.
    Manager()->RestoreForRestart(28.0f);
    EXPECT_EQ(Manager()->GetActiveList(), gate);
    // The touch above had set it done, so this shows the restart's reset and not merely an
    // untouched flag.
    EXPECT_FALSE(gate->IsDone());
}
