// The world-2 boss on the demo data with the game's boss services: its body
// finds a clip for every set it plays, its effects file every effect it
// makes, and a boss set up again after its level finished loads its body
// once, not on top of the last run's.

#include <gtest/gtest.h>

#include "engine/effects/EffectsResource.h"
#include "engine/resource/ResourceManager.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/NatureBoss.h"
#include "game/levels/play/GameBossServices.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/CharacterAnimator.h"
#include "tests/support/RenderTestRenderer.h"

namespace {
class NatureBossDemoDataTest : public DemoDataTest {};
}  // namespace

TEST_F(NatureBossDemoDataTest, TheBossFindsItsSetsAndEffectsAndLoadsItsBodyOnceWhenSetUpAgain) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        CharacterAnimResource::RegisterType();
        EffectsResource::RegisterType();
        SetBossServices(&GetGameBossServices());
        {
            NatureBoss boss;
            ResourceManager::WaitForAll();
            for (int run = 0; run < 2; ++run) {
                boss.Setup();
                CharacterAnimator* animator = boss.GetAnimator();
                GL_CHECK(animator != nullptr);
                for (int32_t set = 300; set <= 317; ++set)
                    GL_CHECK(animator->GetEntryCount(set) == 1 && animator->GetEntry(set, 0).channel0Clip >= 0);
                for (int slot = 0; slot < kNatureBossEffectCount; ++slot)
                    GL_CHECK(boss.GetEffect(slot).instance != nullptr);
                for (int step = 0; step < 3; ++step) boss.Update(1.0f / 60.0f);
                boss.Finish();
            }
            boss.Abort();
        }
        SetBossServices(nullptr);
        EffectsResource::UnregisterType();
        CharacterAnimResource::UnregisterType();
        StopRenderer();
    }));
}
