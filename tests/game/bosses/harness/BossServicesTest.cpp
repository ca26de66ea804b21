// The game's own boss services: a boss's rumble and camera writes reach the
// runner's pad queue and camera, and with no active player nothing is
// touched (no player index -1 reaches the slots or the cameras).

#include <gtest/gtest.h>

#include "game/bosses/BossServices.h"
#include "game/levels/play/GameBossServices.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/bossharness/DrillBoss.h"

namespace {

// Each slot has a pad of its own and no player is active at the start, so a rumble sent to the
// wrong player would show in that slot's count. The slots, cameras and services are global, and
// TearDown puts them back for the tests that follow.
class BossServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetBossServices(&GetGameBossServices());
        CreateCameras();
        SetKeyboardInputActive(false);
        for (int slot = 0; slot < kPlayerCount; ++slot) {
            GetPlayerInputSlot(slot).device = slot;
            GetPlayerInputSlot(slot).rumbleCount = 0;
            DeactivatePlayer(slot);
        }
    }
    void TearDown() override {
        for (int slot = 0; slot < kPlayerCount; ++slot) {
            GetPlayerInputSlot(slot).device = -1;
            GetPlayerInputSlot(slot).rumbleCount = 0;
            DeactivatePlayer(slot);
        }
        SetKeyboardInputActive(true);
        DestroyCameras();
        SetBossServices(nullptr);
    }
};

}  // namespace

TEST_F(BossServicesTest, AHitReachesTheFirstActiveRunnersPadAndCameraOnly) {
    struct Case {
        const char* what;
        int active;  // the one active player, -1 for none
    };
    for (const Case& c : {Case{"player 2 alone", 2}, Case{"no player", -1}}) {
        for (int slot = 0; slot < kPlayerCount; ++slot) GetPlayerInputSlot(slot).rumbleCount = 0;
        // The player is activated before the boss is made, and the boss must then report that
        // player as its runner, or -1 if nobody is active.
        if (c.active >= 0) ActivatePlayer(c.active);
        DrillBoss boss;
        ASSERT_EQ(boss.GetRunnerIndex(), c.active) << c.what;
        boss.TakeHit();
        boss.SetRunnerCameraScriptedFor(true);
        // With player 2 active, slot 2 has one rumble and its camera a shake of 0.4, and the
        // others have nothing. With no player, every slot and camera stays untouched.
        for (int player = 0; player < kPlayerCount; ++player) {
            bool runner = player == c.active;
            EXPECT_EQ(GetPlayerInputSlot(player).rumbleCount, runner ? 1 : 0) << c.what << ", player " << player;
            EXPECT_EQ(GetPlayerCamera(player)->GetShakeStrength(), runner ? 0.4f : 0.0f)
                << c.what << ", player " << player;
            EXPECT_EQ(GetPlayerCamera(player)->IsScripted(), runner) << c.what << ", player " << player;
        }
        if (c.active >= 0) DeactivatePlayer(c.active);
        // New cameras drop the shake and the scripted flag that the first case left on player 2's
        // camera; the second case expects none.
        DestroyCameras();
        CreateCameras();
    }
}
