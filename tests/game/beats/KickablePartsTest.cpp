// The kickable beat's parts against Mesa (its models need the renderer):
// every scene of a group becomes a part, and a bonk shows the next damaged
// variant near the end of its clip.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "authoring/PackageTocWriter.h"
#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimResource.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/KickableBeats.h"
#include "game/levels/AnimatedModel.h"
#include "game/zavuzi/PlayerSlots.h"
#include "tests/engine/scene/SceneFileTestSupport.h"
#include "tests/engine/scene/SceneModelTestSupport.h"
#include "tests/game/beats/BeatTestKit.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoModels.h"

namespace {

// The demo box on a model node named name, with a 40-frame transform clip.
SceneFileDef DamageScene(const char* name) {
    SceneFileDef def;
    def.models = {DemoModel()};
    def.hasAnimation = true;
    def.animation.curves = {FrameCurve()};
    AnimClipDef clip = ClipOfType(3, "damage");
    clip.length = 40;
    clip.framesPerSecond = 60.0f;
    clip.track.position[1] = 0;
    def.animation.clips = {clip};
    // The node carries the scene's own name, so RootName can tell which file a part was built
    // from.
    def.nodes = {PlainNode(name, -1)};
    def.nodes[0].type = 2;
    def.nodes[0].anims = {{0, kAnimTransform}};
    return def;
}

// A missing part gives a plain word instead of null, since std::string must not be built from a
// null pointer; the comparison then simply fails.
const char* RootName(const AnimatedModel* part) { return part != nullptr ? part->GetRoot()->GetName() : "(none)"; }

class KickablePartsTest : public DemoDataTest {};

}  // namespace

TEST_F(KickablePartsTest, EveryVariantIsAPartAndABonkShowsTheNextNearItsClipsEnd) {
    std::string dir = m_temp.Path();
    std::string error;
    for (const char* name : {"whole", "dented", "broken", "kicked"})
        ASSERT_TRUE(WriteSceneFile(dir + "/Scenes/" + name + ".qzscn", DamageScene(name), &error)) << error;
    ASSERT_TRUE(WritePackageToc(dir, &error)) << error;
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        SceneResource::RegisterType();
        AnimResource::RegisterType();
        StandInRunner runner(0);
        SetPlayer(0, &runner);
        {
            // The inner block destroys the beat first and then its template, as locals go in
            // reverse order, while the renderer and the resource types still exist.
            BeatTemplateArgs args = UnitBeatArgs("kickable");
            // The semicolons split list 1 into three scenes and so three parts of group 1; list 3
            // gives group 3 a single part.
            args.sceneLists[1] = "Scenes/whole.qzscn;Scenes/dented.qzscn;Scenes/broken.qzscn";
            args.sceneLists[3] = "Scenes/kicked.qzscn";
            BeatType23Template kickable(args);
            PumpLoads();
            std::unique_ptr<BeatInstance> beat(kickable.CreateInstance(0, Placement(&kickable, 3.0f, 0.0f)));
            GL_CHECK_EQ(beat->GetPartCount(1), 3);
            GL_CHECK_EQ(beat->GetPartCount(3), 1);
            GL_CHECK(std::string(RootName(beat->GetCurrentPart())) == "whole");

            // The clip's length counts 41 frames: the first bonk shows 10
            // before its end, every later one 20.
            const char* const looks[] = {"dented", "broken", "broken"};
            // 41 - 10 gives 31 and 41 - 20 gives 21. The third look repeats "broken" because the
            // last variant has no successor.
            const float times[] = {31.0f, 21.0f, 21.0f};
            for (int bonk = 0; bonk < 3; ++bonk) {
                // Cleared on each pass, so the check after the contact proves that this bonk hit
                // the runner, not an earlier one.
                runner.hit = false;
                kickable.OnContact(beat.get(), 0);
                GL_CHECK(runner.hit);
                GL_CHECK_EQ(beat->GetCurrentPartGroup(), 1);
                GL_CHECK(std::string(RootName(beat->GetCurrentPart())) == looks[bonk]);
                GL_CHECK(beat->GetCurrentPart()->GetChannelTime(0) == times[bonk]);
                // Reset makes the beat ready for another contact but keeps how far the damage has
                // gone: the second bonk shows "broken", not "dented" again.
                beat->Reset();
            }
            runner.hit = false;
            kickable.OnKick(beat.get(), 0);
            GL_CHECK(std::string(RootName(beat->GetCurrentPart())) == "kicked");
        }
        // The slot holds a pointer to the local runner, so it is emptied before the runner goes
        // out of scope.
        SetPlayer(0, nullptr);
        AnimResource::UnregisterType();
        SceneResource::UnregisterType();
        StopRenderer();
    }));
}
