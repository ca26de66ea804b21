#pragma once
// Pieces for the boss beat tests: the family fixture with player 0's slot
// on a gamepad (so rumbles are queued), a boss of each world in the level,
// and whether a boss was told anything at all.

#include "game/bosses/NatureBoss.h"
#include "game/bosses/SkyBoss.h"
#include "game/bosses/WatersBoss.h"
#include "tests/game/beats/BeatFamilyTestKit.h"

constexpr float kBossTestRunSpeed = 4.0f * 160.0f / 60.0f;

class BossBeatTest : public BeatFamilyTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new boss of the world in that world's boss level (owned by the challenge).
    SkyBoss* PlaySkyLevel();
    WatersBoss* PlayWatersLevel();
    NatureBoss* PlayNatureLevel();
    static int Rumbles();
    // The recorded sounds with that timing.
    static std::vector<SoundPlayRequest> SoundsTimed(SoundTiming timing);
};

// Any signal field off its start value, or any operation called.
bool IsTouched(const SkyBoss& boss);
bool IsTouched(const WatersBoss& boss);
bool IsTouched(const NatureBoss& boss);
