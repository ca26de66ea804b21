// The demo boss level's files as the game reads them: the level with its
// boss beats, the beats in the world's library, and the boss's bodies and
// effects, which a Sky boss on the game's services finds and plays.

#include <set>
#include <string>

#include "engine/effects/EffectsResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatTemplate.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/SkyBoss.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/play/GameBossServices.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/CharacterAnimator.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// Loads the demo level and its beat library with the game's loader and checks their contents, then
// lets a SkyBoss find its own resources through the game's services. The renderer and the resource
// types have to be ready before the first load. The services are set before the boss is built and
// cleared only after its block has destroyed it, with the renderer stopped last.
class SkyBossDataTest : public DemoDataTest {};

}  // namespace

TEST_F(SkyBossDataTest, TheDemoBossLevelHoldsItsBeatsAndTheBossFindsItsBodiesAndEffects) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        EffectsResource::RegisterType();
        SceneResource::RegisterType();
        CharacterAnimResource::RegisterType();
        RegisterChallengeResourceType();
        RegisterBeatLibraryResourceType();

        auto* level = static_cast<ChallengeResource*>(ResourceManager::LoadNow("Gameplay/Level1/1-20.challenge"));
        std::multiset<std::string> names;
        // The names are copied into the set, so they can still be counted after the level is
        // released.
        for (int i = 0; i < level->GetObjectCount(); ++i) names.insert(level->GetObject(i).name);
        level->Release();
        GL_CHECK_EQ(names.count("CheckPoint"), 1u);
        GL_CHECK_EQ(names.count("BossFireball"), 3u);  // one a strike
        GL_CHECK_EQ(names.count("BossStrikePad"), 1u);
        GL_CHECK(names.count("BossShot") >= 3u);
        GL_CHECK_EQ(names.count("LevelEnd"), 1u);

        auto* beats = static_cast<BeatLibraryResource*>(ResourceManager::LoadNow("Gameplay/Beats/level1.beatlib"));
        PumpLoads();
        const struct {
            const char* name;
            int32_t type;
        } kinds[] = {{"BossShot", 61}, {"BossFireball", 62}, {"BossStrikePad", 63}};
        for (const auto& kind : kinds) {
            const BeatLibraryEntry* entry = BeatLibrary::FindEntry(beats, kind.name);
            GL_CHECK(entry != nullptr);
            // The null check above only records a failure and goes on, so this guard keeps a
            // missing entry from being dereferenced.
            if (entry != nullptr) GL_CHECK_EQ(entry->beatTemplate->GetType(), kind.type);
        }
        beats->Release();

        SetBossServices(&GetGameBossServices());
        {
            SkyBoss boss;
            PumpLoads();
            boss.Setup();
            for (int slot = 0; slot < kSkyEffectCount; ++slot) GL_CHECK(boss.GetEffect(slot).instance != nullptr);
            // The plane's sets are the body's shifted by a fixed offset: body set 100 goes with
            // plane set 114, and 113 with 127.
            for (int32_t set = 100; set <= 113; ++set) {
                GL_CHECK_EQ(boss.GetAnimator()->GetEntryCount(set), 1);
                GL_CHECK_EQ(boss.GetPlaneAnimator()->GetEntryCount(set + SkyBoss::kPlaneSetOffset), 1);
            }
            GL_CHECK_EQ(boss.GetPlaneAnimator()->GetEntryCount(13), 1);
            // Every set the fight plays, on the real animators.
            for (int stateId = kSkyEntrance; stateId <= kSkyDefeated; ++stateId)
                for (int32_t phase = 3; phase >= 0; --phase) {
                    // Phase and state both go in before the selection because the set depends on
                    // the two together: trailing plays 101 in phase 3 but 102 in phase 2. Nothing
                    // is compared here; the sets only have to play without spoiling the GL run.
                    boss.phase = phase;
                    boss.SetStateId(stateId);
                    boss.SelectAnimation();
                    boss.Update(1.0f / 60.0f);
                }
            boss.Abort();
        }
        SetBossServices(nullptr);
        StopRenderer();
    }));
}
