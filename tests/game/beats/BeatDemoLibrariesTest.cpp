// The demo data's two beat libraries, as mkdata writes them, loaded against
// Mesa with their part scenes and effects: what every level needs and what
// the end of a level looks up by name, and a coin made from them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimResource.h"
#include "engine/effects/EffectsResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/levels/AnimatedModel.h"
#include "tests/game/beats/BeatTestKit.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

class BeatDemoLibrariesTest : public DemoDataTest {};

// A missing name gives -1, which matches no type in the wanted table. The caller's comparison then
// fails too, and the null entry is not dereferenced.
int TypeOf(const BeatLibraryResource* library, const char* name) {
    const BeatLibraryEntry* entry = BeatLibrary::FindEntry(library, name);
    if (entry == nullptr) std::printf("FAIL no template %s\n", name);
    return entry != nullptr ? entry->beatTemplate->GetType() : -1;
}

}  // namespace

TEST_F(BeatDemoLibrariesTest, CommonHoldsTheLevelsFrameAndLevel1ItsCoinObstacleAndBossBeats) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        // The four types are registered before the first Load. They are unregistered in reverse
        // order at the end, once both libraries have been released.
        SceneResource::RegisterType();
        AnimResource::RegisterType();
        EffectsResource::RegisterType();
        RegisterBeatLibraryResourceType();
        {
            // Both loads are requested first and pumped together. Entries are looked up only after
            // the loaded check below.
            auto* common = static_cast<BeatLibraryResource*>(ResourceManager::Load("Gameplay/Beats/common.beatlib"));
            auto* level1 = static_cast<BeatLibraryResource*>(ResourceManager::Load("Gameplay/Beats/level1.beatlib"));
            PumpLoads();
            GL_CHECK(common->loaded == 1 && level1->loaded == 1);
            // The type numbers are what GetType returns for each template. The table has 8 rows
            // for common and 5 for level1, all with different names, so together with the entry
            // counts checked below it accounts for the whole content of both libraries. A template
            // added to the demo data needs a new row and a higher count.
            struct Wanted {
                const BeatLibraryResource* library;
                const char* name;
                int type;
            } const wanted[] = {
                {common, "LevelStart", 29},    {common, "LevelEnd", 30},
                {common, "EndCannon", 58},     {common, "EndCannonBase", 31},
                {common, "EndTarget", 59},     {common, "Balloon1", 57},
                {common, "CheckPoint", 33},    {common, "CheckPoint_Companion", 34},
                {level1, "Gold", 18},          {level1, "Obstacle", 21},
                {level1, "BossShot", 61},      {level1, "BossFireball", 62},
                {level1, "BossStrikePad", 63},
            };
            // A mismatch is printed and the loop goes on, so one run lists every wrong row.
            for (const Wanted& w : wanted)
                if (TypeOf(w.library, w.name) != w.type) std::printf("FAIL %s is not type %d\n", w.name, w.type);
            GL_CHECK_EQ(common->GetEntryCount(), 8);
            GL_CHECK_EQ(level1->GetEntryCount(), 5);
            GL_CHECK(common->GetEffects() != nullptr && common->GetEffects()->loaded == 1);
            // A lookup stays inside the library it is given: Gold is one of level1's names, so
            // common must answer null.
            GL_CHECK(BeatLibrary::FindEntry(common, "Gold") == nullptr);

            // The coin's looks are the demo box; its effects the demo ones.
            BeatTemplate* gold = BeatLibrary::FindEntry(level1, "Gold")->beatTemplate;
            // The template comes from level1, yet its idle effect index is compared with a
            // position in common's effects. The activate effect only has to resolve to some index,
            // so 0 passes and a negative one does not.
            GL_CHECK_EQ(gold->GetEffectIndex(kBeatEffectIdle), common->GetEffects()->FindEffect("Smoke"));
            GL_CHECK(gold->GetEffectIndex(kBeatEffectActivate) >= 0);
            std::unique_ptr<BeatInstance> coin(gold->CreateInstance(0, Placement(gold, 5.0f, 1.0f)));
            GL_CHECK(coin->GetCurrentPart() != nullptr);
            GL_CHECK(std::string(coin->GetCurrentPart()->GetRoot()->GetName()) == "gold");
            // The coin was made from a template found in level1, so it is destroyed before that
            // library is released.
            coin.reset();
            level1->Release();
            common->Release();
        }
        UnregisterBeatLibraryResourceType();
        EffectsResource::UnregisterType();
        AnimResource::UnregisterType();
        SceneResource::UnregisterType();
        StopRenderer();
    }));
}
