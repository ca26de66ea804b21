// The world-1 boss on the demo data with the game's boss services: its body
// finds a clip for every set it plays, and its effects file every effect it
// makes, so that its level shows it.

#include <gtest/gtest.h>

#include "engine/effects/EffectsResource.h"
#include "engine/resource/ResourceManager.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/WatersBoss.h"
#include "game/levels/play/GameBossServices.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/CharacterAnimator.h"
#include "tests/support/RenderTestRenderer.h"

namespace {
class WatersBossDemoDataTest : public DemoDataTest {};
}  // namespace

TEST_F(WatersBossDemoDataTest, TheBossFindsItsSetsAndEffectsInTheDemoData) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        CharacterAnimResource::RegisterType();
        EffectsResource::RegisterType();
        SetBossServices(&GetGameBossServices());
        {
            WatersBoss boss;
            ResourceManager::WaitForAll();
            boss.Setup();
            CharacterAnimator* animator = boss.GetAnimator();
            GL_CHECK(animator != nullptr);
            for (int32_t set = 200; set <= 207; ++set)
                GL_CHECK(animator->GetEntryCount(set) == 1 && animator->GetEntry(set, 0).channel0Clip >= 0);
            for (int slot = 0; slot < kWatersBossEffectCount; ++slot)
                GL_CHECK(boss.GetEffect(slot).instance != nullptr);
            EffectsResource* effects = boss.GetEffectsResource();
            GL_CHECK(effects != nullptr && effects->FindEffect("waterSplash") >= 0);
            boss.Update(0.0f);
            boss.Abort();
        }
        SetBossServices(nullptr);
        EffectsResource::UnregisterType();
        CharacterAnimResource::UnregisterType();
        StopRenderer();
    }));
}
