// The world-4 boss's demo files as the game reads them: a Gears boss on the
// game's services finds every set of its body, binds both beams and makes
// its shot effect; a shot places the beam it shows above the body.

#include "engine/effects/EffectsResource.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneResource.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/GearsBoss.h"
#include "game/levels/play/GameBossServices.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/CharacterAnimator.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

class GearsBossDataTest : public DemoDataTest {};

}  // namespace

TEST_F(GearsBossDataTest, TheBossFindsItsSetsBeamsAndShotEffectInTheDemoData) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        EffectsResource::RegisterType();
        SceneResource::RegisterType();
        CharacterAnimResource::RegisterType();
        SetBossServices(&GetGameBossServices());
        {
            GearsBoss boss;
            PumpLoads();
            boss.Setup();
            GL_CHECK(boss.GetShootEffect().instance != nullptr);
            for (int32_t set = 500; set <= 508; ++set) GL_CHECK_EQ(boss.GetAnimator()->GetEntryCount(set), 1);
            for (int beam = 0; beam < kGearsBeamCount; ++beam) GL_CHECK(boss.GetBeam(beam).GetRoot() != nullptr);
            for (int stateId : {kGearsIntro, kGearsRunning, kGearsLanding, kGearsRestart, kGearsHit, kGearsDefeated}) {
                boss.SetStateAnimated(stateId);
                boss.Update(1.0f / 60.0f);
            }
            boss.position = Vector4(10.0f, 3.0f, 0.0f, 0.0f);
            boss.activeBeam = 1;
            boss.beamVisible = true;
            boss.Update(0.0f);
            const Matrix4& placed = boss.GetBeam(1).GetRoot()->GetLocalMatrix();
            GL_CHECK_EQ(placed.m[12], boss.position.x);
            GL_CHECK_EQ(placed.m[13], boss.position.y + GearsBoss::kBeamLift);
            boss.Abort();
        }
        SetBossServices(nullptr);
        StopRenderer();
    }));
}
