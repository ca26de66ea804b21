// The world-3 boss's demo files as the game reads them: a Cyber boss on the
// game's services finds its machine's sets, its rider's and its five effects.

#include "engine/effects/EffectsResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneResource.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/CyberBoss.h"
#include "game/levels/play/GameBossServices.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/CharacterAnimator.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

class CyberBossDataTest : public DemoDataTest {};

}  // namespace

TEST_F(CyberBossDataTest, TheBossFindsItsMachinesAndItsRidersSetsAndItsEffectsInTheDemoData) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        EffectsResource::RegisterType();
        SceneResource::RegisterType();
        CharacterAnimResource::RegisterType();
        SetBossServices(&GetGameBossServices());
        {
            CyberBoss boss;
            PumpLoads();
            boss.Setup();
            for (int slot = 0; slot < kCyberBossEffectCount; ++slot) GL_CHECK(boss.GetEffect(slot).instance != nullptr);
            // Every set the machine plays, on the real animator.
            for (int stateId = 2; stateId <= 12; ++stateId) {
                GL_CHECK_EQ(boss.GetAnimator()->GetEntryCount(CyberBoss::AnimationSetFor(stateId)), 1);
                boss.SetStateAnimated(stateId);
                boss.Update(1.0f / 60.0f);
            }
            // And every set the rider plays.
            for (int stateId = -1; stateId <= 8; ++stateId)
                GL_CHECK_EQ(boss.rider.GetAnimator()->GetEntryCount(CyberBossRider::SetFor(stateId)), 1);
            boss.rider.SelectSet(412);
            boss.Update(1.0f / 60.0f);
            boss.Abort();
        }
        SetBossServices(nullptr);
        StopRenderer();
    }));
}
