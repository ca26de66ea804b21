/*
 * Covers the hand-over of raw pointers: a challenge lets go of its boss when it ends, and the
 * world picked by the global index holds the challenge set on it.
 */
#include "game/bosses/GearsBoss.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"

#include <gtest/gtest.h>

TEST(ChallengeBossTest, EndAbortsTheBossBeforeDeletingIt) {
    Challenge challenge(4, 19, nullptr);
    // With no boss set the answer is already true, and a boss that was set but not started keeps
    // it so.
    EXPECT_TRUE(challenge.IsBossDone());
    auto* boss = new GearsBoss();
    challenge.SetBoss(boss);
    EXPECT_EQ(challenge.GetBoss(), boss);
    EXPECT_TRUE(challenge.IsBossDone());
    challenge.End();
    EXPECT_EQ(challenge.GetBoss(), nullptr);
}

TEST(ChallengeBossTest, TheCurrentWorldOwnsItsChallenge) {
    CreateWorlds();
    SetCurrentWorldIndex(-1);
    EXPECT_EQ(GetCurrentWorld(), nullptr);
    SetCurrentWorldIndex(5);
    ASSERT_NE(GetCurrentWorld(), nullptr);
    EXPECT_TRUE(GetCurrentWorld()->IsRetro());
    EXPECT_STREQ(GetCurrentWorld()->GetName(), "Retro");
    GetCurrentWorld()->SetChallenge(new Challenge(5, 0, nullptr));
    EXPECT_EQ(GetCurrentWorld()->GetChallenge()->GetWorldIndex(), 5);
    EXPECT_EQ(GetWorld(7), nullptr);
    DestroyWorlds();
    // The index is still 5 here, yet the lookup gives null once the worlds are gone.
    EXPECT_EQ(GetCurrentWorld(), nullptr);
    SetCurrentWorldIndex(-1);
}
