#include "game/bosses/BossFactory.h"

#include "game/bosses/CyberBoss.h"
#include "game/bosses/GearsBoss.h"
#include "game/bosses/NatureBoss.h"
#include "game/bosses/SkyBoss.h"
#include "game/bosses/StandInBoss.h"
#include "game/bosses/WatersBoss.h"

#include <gtest/gtest.h>

#include <memory>

TEST(BossFactoryTest, OnlyLevel19OfTheMainWorldsHasABossOfItsWorld) {
    for (int world = -1; world <= 7; ++world) {
        // Levels 18 and 20 and worlds -1 and 5 lie just outside the accepted values, so a limit
        // that is off by one shows.
        for (int level : {-1, 0, 18, 19, 20}) {
            std::unique_ptr<LevelBoss> boss(CreateBossForLevel(world, level));
            bool expected = level == 19 && world >= 0 && world <= 4;
            ASSERT_EQ(boss != nullptr, expected) << "world " << world << " level " << level;
            if (boss) {
                EXPECT_EQ(boss->GetWorldIndex(), world);
            }
        }
    }
}

TEST(BossFactoryTest, ACastToAnotherWorldsBossGivesNull) {
    std::unique_ptr<LevelBoss> boss(CreateBossForLevel(3, 19));
    EXPECT_NE(BossOfWorld<CyberBoss>(boss.get()), nullptr);
    EXPECT_EQ(BossOfWorld<GearsBoss>(boss.get()), nullptr);
    EXPECT_EQ(BossOfWorld<SkyBoss>(boss.get()), nullptr);
    EXPECT_EQ(BossOfWorld<CyberBoss>(nullptr), nullptr);
}

TEST(BossFactoryTest, TheStandInRecordsItsCallsAndKeepsItsCheckpoint) {
    StandInBoss boss(GearsBoss::kWorldIndex);
    EXPECT_FALSE(boss.HasCheckpoint());
    boss.Setup();
    boss.SaveCheckpoint();
    // With a checkpoint saved, one Reset logs two entries, Reset and RestoreCheckpoint. Five calls
    // thus give six entries; Update is counted apart.
    boss.Reset();
    boss.ClearCheckpoint();
    boss.Reset();
    boss.Update(1.0f / 60.0f);
    EXPECT_TRUE(boss.IsDone());
    const char* expected[] = {"Setup", "SaveCheckpoint", "Reset", "RestoreCheckpoint", "ClearCheckpoint", "Reset"};
    ASSERT_EQ(boss.GetCalls().Num(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(boss.GetCalls()[i], expected[i]);
    }
    EXPECT_EQ(boss.GetUpdateCount(), 1);
}
