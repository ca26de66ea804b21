// The rail beat against the world-1 boss itself: the beat's requests take
// the swimming boss to the rail and send it on its run at the beat's
// velocity, and a kick strikes it.

#include <gtest/gtest.h>

#include "game/beats/BossBeats.h"
#include "game/bosses/WatersBoss.h"
#include "game/sound/SoundManager.h"
#include "tests/game/beats/BossBeatTestKit.h"

namespace {

class WatersBossBeats : public BossBeatTest {};

const char kBarrel[] = "a barrel of the level, never followed";

}  // namespace

TEST_F(WatersBossBeats, TheRailBeatTakesTheSwimmingBossToTheRailOnItsRunAndAKickStrikesIt) {
    auto& rail = Own<BeatType64Template>(UnitBeatArgs());
    WatersBoss* boss = PlayWatersLevel();
    // Its barrels are there already: the entrance spawns none.
    boss->introBarrels[0] = reinterpret_cast<BeatInstance*>(const_cast<char*>(kBarrel));
    boss->Setup();
    boss->Update(11.0f);  // the entrance
    boss->Update(3.0f);   // the rise
    boss->Update(2.0f);
    boss->Update(0.0f);
    ASSERT_EQ(boss->GetStateId(), kWatersSwimming);

    BeatInstance* beat = MakeBeat(&rail, boss->position.x + 20.0f, 0.0f);
    const Vector4 v(-2.0f, 0.0f, 0.0f, 0.0f);
    beat->SetVelocity3(v);
    int calledAt = -1;
    int runAt = -1;
    for (int step = 0; step < 120 && runAt < 0; ++step) {
        rail.UpdateInstance(beat, kStep);
        boss->Update(kStep);
        if (calledAt < 0 && boss->GetStateId() == kWatersRail) calledAt = step;
        if (runAt < 0 && boss->velocity == v) runAt = step;
    }
    ASSERT_GE(calledAt, 0) << "the beat's call took the boss to the rail";
    ASSERT_GT(runAt, calledAt) << "its run started on the beat's second request";
    EXPECT_EQ(boss->railRequest, 2);
    EXPECT_NEAR(boss->position.y, -11.5f, 1e-4f);
    // Called a lead plus 1 ahead at the closing speed, run at its x.
    const float closing = WatersBoss::RunSpeed() + 2.0f;
    EXPECT_NEAR(static_cast<float>(runAt - calledAt) * closing * kStep, closing * 22.5f / 60.0f + 1.0f,
                2.0f * closing * kStep);

    rail.OnKick(MakeBeat(&rail, boss->position.x, 0.0f), 0);
    boss->Update(kStep);
    boss->Update(kStep);
    EXPECT_EQ(boss->GetStateId(), kWatersHit);
    EXPECT_EQ(boss->phase, 3);
    EXPECT_FALSE(boss->struck);
    EXPECT_EQ(boss->railRequest, 0);
    EXPECT_EQ(GetSoundManager()->GetMusicLevel(), 3);
    boss->Abort();
}
