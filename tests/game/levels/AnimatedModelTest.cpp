// Animated models on scenes written with the scene writer, against Mesa (the
// scenes' materials need the renderer): clips gathered into channels by
// name, what Bind starts, the queries at their edges, the play modes and
// SetTime, a channel with more names than records, and bad node records.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimResource.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneMaterial.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneSkeleton.h"
#include "game/levels/AnimatedModel.h"
#include "tests/engine/scene/SceneFileTestSupport.h"
#include "tests/engine/scene/SceneModelTestSupport.h"
#include "tests/support/FatalChild.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoModels.h"

namespace {

// Exercises AnimatedModel from the outside: scenes are built as records in memory, turned into
// bytes, loaded, and then queried through the model and the animation players underneath it. Each
// test runs its body through RunWithGL and judges the ChildResult afterwards, so a table row that
// fails inside the run prints a FAIL line with its label. The parts scene serves all but one of
// the tests, and its clip lengths, loop flags and repeated names are chosen so that each expected
// number points to one clip. Models have to let go of their nodes before the scene is released and
// the renderer stopped.
class AnimatedModelTest : public DemoDataTest {};

// The clips of the parts scene's animation, by index.
enum PartClip {
    // The order has to match the list given to def.animation.clips in PartsScene. These values are
    // used both as clip indices in the node, material and skeleton records and to index the loaded
    // scene's clip array.
    kClipA,          // transform, loops, 40 frames
    kClipB,          // transform, plays once, 20 frames
    kClipMaskB,      // mesh mask "B", loops, 30 frames
    kClipGlowPaint,  // colour "glow" of "paint", loops, 10 frames
    kClipGlowTrim,   // colour "glow" of "trim", plays once, 50 frames
    kClipFade,       // alpha of "glass"
    kClipScroll,     // texture layer 0 of "paint", loops
    kClipWalk,       // bones, loops
    kClipRun,        // bones, plays once
};

AnimClipDef Clip(int type, const char* name, int32_t length, bool loop) {
    AnimClipDef clip = ClipOfType(type, name);
    clip.length = length;
    clip.flags = loop ? static_cast<uint16_t>(kAnimClipLoop) : uint16_t{0};
    clip.framesPerSecond = 60.0f;  // frames of the clip are the model's frames
    return clip;
}

MaterialRecordDef Flat(uint32_t diffuse = 0xFFFFFFFFu) {
    MaterialRecordDef material;
    material.shaderName = "flat.qzshader";
    material.diffuseColor = diffuse;
    return material;
}

// Node 0 "body": transform clips A and B, mesh mask B, and the materials
// "paint" (colour "glow", texture layer "scroll"), "trim" (its own colour
// "glow") and "glass" (alpha "fade", alpha-tested). Node 1 "runner": a
// skeleton with bone clips "walk" and "run", and a transform clip A of its
// own. Node 2: a plain node.
SceneFileDef PartsScene() {
    SceneFileDef def;
    def.models = {DemoModel()};
    def.hasAnimation = true;
    // Clips refer to curves by position in this list, so fade.curve = 1 picks the constant one.
    // Reordering the curves changes what the clips play.
    def.animation.curves = {FrameCurve(), ConstantCurve(0.5f)};
    AnimClipDef a = Clip(3, "A", 40, true);
    a.track.position[0] = 0;
    AnimClipDef b = Clip(3, "B", 20, false);
    b.track.position[1] = 0;
    // It shares the name "B" with a transform clip on purpose: the same name has to resolve to
    // clip 1 in channel 0 and clip 0 in channel 1. The single sample is 64 bytes, so values has to
    // hold valueSize bytes for the one frame listed.
    AnimClipDef mask = Clip(6, "B", 30, true);
    mask.sampled.valueSize = 64;
    mask.sampled.frames = {0};
    mask.sampled.endFrame = 30;
    mask.sampled.values = std::string(64, '\x01');
    AnimClipDef glowPaint = Clip(2, "glow", 10, true);
    glowPaint.vector = {1, 1, 1, 1};
    // Same name as the clip for "paint" but with another length and loop flag, so the tests can
    // tell which of the two a player holds and see that the longer one sets the length of the
    // merged clip.
    AnimClipDef glowTrim = Clip(2, "glow", 50, false);
    glowTrim.vector = {1, 1, 1, 1};
    AnimClipDef fade = Clip(1, "fade", 100, false);
    fade.curve = 1;
    AnimClipDef scroll = Clip(3, "scroll", 100, true);
    scroll.track.position[0] = 0;
    AnimBoneDef bone;
    bone.track.position[0] = 0;
    AnimClipDef walk = Clip(5, "walk", 100, true);
    walk.bones = {bone};
    AnimClipDef run = Clip(5, "run", 100, false);
    run.bones = {bone};
    // Position in this list is the clip's index, so it has to follow PartClip entry by entry.
    def.animation.clips = {a, b, mask, glowPaint, glowTrim, fade, scroll, walk, run};

    MaterialRecordDef glass = Flat();
    // Only "glass" gets an alpha test, which is what lets the binding test expect a polygon offset
    // on this material and none on "paint".
    glass.alphaTest = 4;
    glass.alphaReference = 128;
    // Each pair is a clip index and the anim type it is bound to. As the tests look them up, 3 is
    // the diffuse colour, 5 the alpha and 6 texture layer 0; on nodes 1 is the transform and 10
    // the mesh visibility, and on skeletons 11 is the bones. This is not the numbering of the
    // first argument of Clip: "scroll" is a clip of type 3 bound as 6.
    def.materials = {{"paint", {{kClipGlowPaint, 3}, {kClipScroll, 6}}, Flat(0x80402010u), 0xFFFFFFFFu},
                     {"trim", {{kClipGlowTrim, 3}}, Flat(), 0xFFFFFFFFu},
                     {"glass", {{kClipFade, 5}}, glass, 0xFFFFFFFFu}};
    SceneSkeletonDef rig;
    rig.name = "rig";
    rig.anims = {{kClipWalk, 11}, {kClipRun, 11}};
    rig.bones.resize(1);
    def.skeletons = {rig};

    // "marker" keeps the type PlainNode gives it, so record 2 exists without being a model, and
    // record 3 is the first that does not exist. The fatal test depends on both.
    def.nodes = {PlainNode("body", -1), PlainNode("runner", -1), PlainNode("marker", -1)};
    def.nodes[0].type = 2;
    def.nodes[0].anims = {{kClipA, 1}, {kClipB, 1}, {kClipMaskB, 10}};
    // The order here is the order of GetMaterialEntry: 0 is "paint", 1 is "trim" and 2 is "glass".
    def.nodes[0].model.materials = {{0, {0}}, {1, {}}, {2, {}}};
    def.nodes[1].type = 2;
    // This clip is bound to the node although the node also has a skeleton, so that the binding
    // test can see it left out of channel 0.
    def.nodes[1].anims = {{kClipA, 1}};
    def.nodes[1].model.skeleton = 0;
    return def;
}

// A NaN compares false here, so it counts as a mismatch and not as a match.
bool Near(float actual, float expected) { return std::fabs(actual - expected) < 1e-4f; }

// The player of the object's binding of that anim type.
const AnimPlayer& PlayerOf(const SceneObject* object, uint32_t animType) {
    // The binding is dereferenced without a check, so ask only for an anim type the object has in
    // its scene records. The result refers to the live player, not to a copy.
    return object->FindAnimBinding(animType)->player;
}

// Loads the parts scene under the demo data's renderer, runs body on it, and
// cleans up.
void WithPartsScene(const std::string& dir, const std::function<void(SceneResource*)>& body) {
    // The renderer has to be up before the scene loads, and PumpLoads has to run before the scene
    // is expected to be ready.
    StartRenderer(dir, false);
    std::string bytes = SceneBytes(PartsScene());
    SceneResource* scene = LoadSceneBytes(bytes, "Models/parts.qzscn");
    PumpLoads();
    GL_CHECK(scene->IsReady());
    // Models declared inside body are destroyed when it returns, which puts their release ahead of
    // the scene's and of StopRenderer.
    body(scene);
    scene->Release();
    StopRenderer();
}

}  // namespace

TEST_F(AnimatedModelTest, BindGathersClipsIntoChannelsByNameAndStartsClipZero) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        WithPartsScene(dir, [](SceneResource* scene) {
            AnimatedModel model;
            model.LoadFromScene(scene, 0);
            SceneModelNode* body = model.GetRoot();
            // A count of 1 means the model holds the only reference to its root node.
            GL_CHECK(body != nullptr && body->refCount == 1);
            GL_CHECK(body != nullptr && body->GetMaterialCount() == 3);
            // Channel 0 has transforms A and B, channel 1 the mesh mask, and channel 4 "scroll".
            // Channel 2 covers both colour and alpha clips of the materials: two clips named
            // "glow" and one "fade" make three clips but two names, so the count is 2. Channels 3
            // and 5 get nothing from this scene.
            const uint32_t counts[kAnimatedModelChannelCount] = {2, 1, 2, 0, 1, 0};
            for (uint32_t channel = 0; channel < kAnimatedModelChannelCount; ++channel)
                GL_CHECK_EQ(model.GetClipCount(channel), counts[channel]);
            // Clip numbers count names within one channel, in the order they are met, so "fade" is
            // 1 after "glow". A name known only in another channel gives -1.
            struct Named {
                uint32_t channel;
                const char* name;
                int clip;
            } const named[] = {{0, "A", 0},    {0, "B", 1},    {1, "B", 0},      {1, "A", -1},
                               {2, "glow", 0}, {2, "fade", 1}, {4, "scroll", 0}, {0, "glow", -1}};
            for (const Named& n : named) GL_CHECK_EQ(model.FindClip(n.channel, n.name), n.clip);

            SceneMaterial* paint = body->GetMaterialEntry(0).material;
            SceneMaterial* trim = body->GetMaterialEntry(1).material;
            SceneMaterial* glass = body->GetMaterialEntry(2).material;
            AnimClip* const* clips = scene->animation->clips.Data();
            // Clip 0 of every non-empty channel plays, each binding with its own clip's loop flag.
            struct Started {
                const SceneObject* object;
                uint32_t animType;
                int clip;
                bool looping;
            } const started[] = {{body, kAnimTransform, kClipA, true},
                                 {body, kAnimMeshVisibility, kClipMaskB, true},
                                 {paint, kAnimDiffuseColor, kClipGlowPaint, true},
                                 {trim, kAnimDiffuseColor, kClipGlowTrim, false},
                                 {paint, kAnimTextureLayer0, kClipScroll, true}};
            for (const Started& s : started) {
                const AnimPlayer& player = PlayerOf(s.object, s.animType);
                // Compared by pointer, because the two "glow" clips could not be told apart by
                // name.
                GL_CHECK(player.clip == clips[s.clip]);
                GL_CHECK(player.IsPlaying());
                GL_CHECK_EQ(player.IsLooping(), s.looping);
            }
            // "fade" is clip 1 of channel 2, so its binding exists but is not started along with
            // clip 0.
            GL_CHECK(!PlayerOf(glass, kAnimAlpha).IsPlaying());
            // The empty channels 3 and 5 are left out, as they have no clip 0 to be active.
            for (uint32_t channel : {0u, 1u, 2u, 4u}) GL_CHECK(model.IsClipActive(channel, 0));
            GL_CHECK(!model.IsClipActive(0, 1));
            GL_CHECK(!model.IsClipActive(2, 1));
            GL_CHECK(Near(model.GetClipLength(2, 0), 51.0f));  // the longer "glow", 50 frames + 1

            // Only the alpha-tested material is pulled towards the camera.
            Material* glassMaterial = glass->GetMaterial();
            GL_CHECK(Near(glassMaterial->polygonOffsetFactor, -1.0f) && Near(glassMaterial->polygonOffsetUnits, -1.0f));
            GL_CHECK(Near(paint->GetMaterial()->polygonOffsetFactor, 0.0f));

            // Clip 1 starts in the channels that have two clips only.
            model.Animate(6.0f, false);
            // Moving the players off zero first is what makes the later check meaningful: a
            // channel restarted by SelectClip(1) would read 0 and not 6.
            GL_CHECK(Near(PlayerOf(body, kAnimMeshVisibility).time, 6.0f));
            model.SelectClip(1);
            const AnimPlayer& transform = PlayerOf(body, kAnimTransform);
            GL_CHECK(transform.clip == clips[kClipB] && transform.IsPlaying() && transform.time == 0.0f);
            GL_CHECK(model.IsClipActive(0, 1) && !model.IsClipActive(0, 0));
            GL_CHECK(model.IsClipActive(2, 1) && !model.IsClipActive(2, 0));
            // Channel 2 has two names, so selecting clip 1 switches it from "glow" to "fade", and
            // the alpha player starts at last.
            GL_CHECK(PlayerOf(glass, kAnimAlpha).IsPlaying());
            GL_CHECK(PlayerOf(body, kAnimMeshVisibility).clip == clips[kClipMaskB]);
            GL_CHECK(Near(PlayerOf(body, kAnimMeshVisibility).time, 6.0f));  // left alone
            GL_CHECK(Near(PlayerOf(paint, kAnimTextureLayer0).time, 6.0f));
            GL_CHECK(model.IsClipActive(1, 0) && model.IsClipActive(4, 0));

            // One name over two materials: starting it restarts both.
            model.Animate(3.0f, false);
            // Channel 2 is on "fade" at this point, so this also switches the active clip back to
            // "glow".
            model.PlayClip(2, 0);
            GL_CHECK(PlayerOf(paint, kAnimDiffuseColor).clip == clips[kClipGlowPaint]);
            GL_CHECK(PlayerOf(trim, kAnimDiffuseColor).clip == clips[kClipGlowTrim]);
            GL_CHECK(PlayerOf(paint, kAnimDiffuseColor).time == 0.0f && PlayerOf(trim, kAnimDiffuseColor).time == 0.0f);
            GL_CHECK(PlayerOf(paint, kAnimDiffuseColor).IsPlaying() && PlayerOf(trim, kAnimDiffuseColor).IsPlaying());
            GL_CHECK(model.IsClipActive(2, 0) && !model.IsClipActive(2, 1));

            // With a skeleton, channel 0 holds the bone clips and not the node's own.
            AnimatedModel runner;
            runner.LoadFromScene(scene, 1);
            GL_CHECK_EQ(runner.GetClipCount(0), 2u);
            GL_CHECK_EQ(runner.FindClip(0, "walk"), 0);
            GL_CHECK_EQ(runner.FindClip(0, "run"), 1);
            GL_CHECK_EQ(runner.FindClip(0, "A"), -1);
            for (uint32_t channel = 1; channel < kAnimatedModelChannelCount; ++channel)
                GL_CHECK_EQ(runner.GetClipCount(channel), 0u);
            SceneSkeleton* rig = runner.GetRoot()->GetSkeleton();
            // The bone binding belongs to the skeleton, so the player is looked up there and not
            // on the runner node.
            GL_CHECK(PlayerOf(rig, kAnimBones).clip == clips[kClipWalk] && PlayerOf(rig, kAnimBones).IsLooping());
        });
    }));
}

TEST_F(AnimatedModelTest, QueriesAnswerAtTheirEdgesAndPlayModesSetTheLoop) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        WithPartsScene(dir, [](SceneResource* scene) {
            AnimatedModel model;
            model.LoadFromScene(scene, 0);
            SceneModelNode* body = model.GetRoot();
            // Every answer is turned into a float so that one table can hold them all. The values
            // are computed as the array is initialised, on a freshly bound model. The edges are a
            // clip index equal to the count (2), one at the name limit (64), and channels 6 and 7,
            // which lie past the six that exist. A length is the clip's frames plus one, so A with
            // 40 frames gives 41.
            struct Query {
                const char* what;
                float value;
                float expected;
            } const queries[] = {
                {"FindClip on the empty channel 3", static_cast<float>(model.FindClip(3, "A")), -1.0f},
                {"FindClip with another case", static_cast<float>(model.FindClip(0, "a")), -1.0f},
                {"FindClip on channel 6", static_cast<float>(model.FindClip(6, "A")), -1.0f},
                {"GetClipLength of A", model.GetClipLength(0, 0), 41.0f},
                {"GetClipLength at the count", model.GetClipLength(0, 2), 0.0f},
                {"GetClipLength at 64", model.GetClipLength(0, 64), 0.0f},
                {"GetClipLength on channel 7", model.GetClipLength(7, 0), 0.0f},
                {"GetClipCount of channel 6", static_cast<float>(model.GetClipCount(6)), 0.0f},
                {"IsClipActive at the count", model.IsClipActive(0, 2) ? 1.0f : 0.0f, 0.0f},
                {"GetChannelTime of the empty channel 3", model.GetChannelTime(3), 0.0f},
                {"GetChannelTime of channel 6", model.GetChannelTime(6), 0.0f},
            };
            for (const Query& q : queries)
                if (!Near(q.value, q.expected)) std::printf("FAIL %s is %g, not %g\n", q.what, q.value, q.expected);

            // Each way of starting a clip, then the clip active in channel 0
            // and whether the transform and mesh-mask players loop.
            struct Start {
                const char* what;
                void (*start)(AnimatedModel&);
                int activeClip;
                bool transformLoops;
                bool maskLoops;
            } const starts[] = {
                {"PlayClip A", [](AnimatedModel& m) { m.PlayClip(0, 0); }, 0, true, true},
                {"PlayClipOnce A", [](AnimatedModel& m) { m.PlayClipOnce(0, 0); }, 0, false, true},
                {"PlayClip B", [](AnimatedModel& m) { m.PlayClip(0, 1); }, 1, false, true},
                {"PlayClip past the count", [](AnimatedModel& m) { m.PlayClip(0, 2); }, 1, false, true},
                {"SelectClipLooping 0", [](AnimatedModel& m) { m.SelectClipLooping(0); }, 0, true, true},
                {"SelectClip 0", [](AnimatedModel& m) { m.SelectClip(0); }, 0, false, false},
                {"SelectClipLooping 1", [](AnimatedModel& m) { m.SelectClipLooping(1); }, 1, false, false},
            };
            // The rows run in order on one model, so each starts from the state the row before
            // left. "PlayClip past the count" expects B because the previous row started it. The
            // first four rows touch channel 0 only, so the mask keeps the loop flag it got from
            // Bind. SelectClip(0) then plays both channels once, and SelectClipLooping(1) leaves
            // the mask that way, as channel 1 has no clip 1. SelectClipLooping follows the clip's
            // own flag and does not force a loop: A loops, B does not.
            for (const Start& s : starts) {
                s.start(model);
                // Channel 0 has exactly two clips, so 1 - activeClip is the other one.
                bool active = model.IsClipActive(0, static_cast<uint32_t>(s.activeClip)) &&
                              !model.IsClipActive(0, static_cast<uint32_t>(1 - s.activeClip));
                if (!active) std::printf("FAIL %s: clip %d is not the only active one\n", s.what, s.activeClip);
                if (PlayerOf(body, kAnimTransform).IsLooping() != s.transformLoops)
                    std::printf("FAIL %s: the transform's loop flag\n", s.what);
                if (PlayerOf(body, kAnimMeshVisibility).IsLooping() != s.maskLoops)
                    std::printf("FAIL %s: the mesh mask's loop flag\n", s.what);
            }

            // SetTime reaches every binding of each channel's active clip,
            // wrapping the looping ones and clamping the others.
            model.SelectClipLooping(0);
            SceneMaterial* paint = body->GetMaterialEntry(0).material;
            SceneMaterial* trim = body->GetMaterialEntry(1).material;
            // A looping clip wraps at its frames plus one: at 45, A gives 45 - 41 = 4, the mask 45
            // - 31 = 14 and the paint's "glow" 45 - 4 * 11 = 1. The "glow" of trim and "scroll"
            // are longer than 45 and show the time unchanged. The rows rely on the
            // SelectClipLooping(0) above, since the last start row left B active and the mask not
            // looping.
            struct Timed {
                const char* what;
                const SceneObject* object;
                uint32_t animType;
                float at7;
                float at45;
            } const timed[] = {{"A (40, loops)", body, kAnimTransform, 7.0f, 4.0f},
                               {"mask B (30, loops)", body, kAnimMeshVisibility, 7.0f, 14.0f},
                               {"paint glow (10, loops)", paint, kAnimDiffuseColor, 7.0f, 1.0f},
                               {"trim glow (50)", trim, kAnimDiffuseColor, 7.0f, 45.0f},
                               {"scroll (100, loops)", paint, kAnimTextureLayer0, 7.0f, 45.0f}};
            for (int pass = 0; pass < 2; ++pass) {
                model.SetTime(pass == 0 ? 7.0f : 45.0f);
                for (const Timed& t : timed) {
                    float expected = pass == 0 ? t.at7 : t.at45;
                    float time = PlayerOf(t.object, t.animType).time;
                    if (!Near(time, expected)) std::printf("FAIL %s at %g, not %g\n", t.what, time, expected);
                }
            }
            GL_CHECK(Near(model.GetChannelTime(2), 1.0f));  // the first binding of "glow": paint's
            model.SelectClip(1);
            model.SetTime(30.0f);  // B has 20 frames and does not loop
            // The clamp is at the 20 frames themselves, not at the 21 that GetClipLength would
            // report, and a clip that has run into its end stops playing.
            GL_CHECK(Near(model.GetChannelTime(0), 20.0f));
            GL_CHECK(!PlayerOf(body, kAnimTransform).IsPlaying());

            // The materials' colours and alpha.
            GL_CHECK(model.GetMaterialColor(0) == Color::FromBytes(0x10, 0x20, 0x40, 0x80));
            // The expected colours are the diffuse values of the material records. In the packed
            // 0x80402010 of "paint" the lowest byte comes first, giving 0x10, 0x20, 0x40, 0x80,
            // while 0xFFFFFFFF of "trim" is white. Index 3 is one past the last material and gives
            // a default Color.
            GL_CHECK(model.GetMaterialColor(1) == Color::White());
            GL_CHECK(model.GetMaterialColor(3) == Color());
            // Alpha is given as a byte, so 51 / 255 = 0.2, and it reaches all three materials, not
            // just the alpha-tested one.
            model.SetAlpha(51);
            for (int i = 0; i < 3; ++i) GL_CHECK(Near(body->GetMaterialEntry(i).material->GetMaterial()->alpha, 0.2f));

            // Unbound, nothing is left to answer.
            model.Release();
            // The model held a reference to the node and has dropped it, so body must not be used
            // from here on.
            GL_CHECK(model.GetRoot() == nullptr);
            for (uint32_t channel = 0; channel < kAnimatedModelChannelCount; ++channel) {
                GL_CHECK_EQ(model.GetClipCount(channel), 0u);
                GL_CHECK(model.GetChannelTime(channel) == 0.0f);
            }
            GL_CHECK_EQ(model.FindClip(0, "A"), -1);
            // With no root bound these calls have nothing to act on and must simply return; the
            // run still has to end cleanly.
            model.Animate(1.0f, false);
            model.SelectClip(0);
            model.SetAlpha(0);
            GL_CHECK(model.GetMaterialColor(0) == Color());
        });
    }));
}

TEST_F(AnimatedModelTest, BindingTheBoundNodeKeepsItAndReleaseLetsItGo) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        WithPartsScene(dir, [](SceneResource* scene) {
            // On the heap so that the destructor can be run at a chosen point, with the node's
            // count checked just after it.
            AnimatedModel* model = new AnimatedModel;
            model->LoadFromScene(scene, 0);
            SceneModelNode* body = model->GetRoot();
            model->SelectClip(1);
            // Clip 1 was selected first so that a rebuild shows as a return to clip 0. The model
            // holds the only reference, so dropping the old root before taking the new one would
            // bring the count of this same node to zero. The clip counts staying at 2 show that
            // the lists are cleared and not added to.
            model->Bind(body);
            GL_CHECK(model->GetRoot() == body);
            GL_CHECK_EQ(body->refCount, 1);
            GL_CHECK_EQ(model->GetClipCount(0), 2u);
            GL_CHECK_EQ(model->GetClipCount(2), 2u);
            GL_CHECK(model->IsClipActive(0, 0) && !model->IsClipActive(0, 1));  // rebuilt and restarted
            GL_CHECK(Near(model->GetClipLength(2, 0), 51.0f));

            // Another node replaces it and releases it.
            body->AddRef();
            // The reference the test has just taken keeps body alive once the model moves on, so
            // its count can still be read: 2 before the switch, 1 after.
            AnimatedModel other;
            other.LoadFromScene(scene, 1);
            SceneModelNode* runner = other.GetRoot();
            model->Bind(runner);
            GL_CHECK_EQ(body->refCount, 1);
            // One reference is held by other and one by model; binding null below takes it back to
            // 1.
            GL_CHECK_EQ(runner->refCount, 2);
            GL_CHECK_EQ(model->FindClip(0, "walk"), 0);
            model->Bind(nullptr);
            GL_CHECK(model->GetRoot() == nullptr);
            GL_CHECK_EQ(model->GetClipCount(0), 0u);
            GL_CHECK_EQ(runner->refCount, 1);
            model->Bind(body);
            // The test's own reference plus the model's. Deleting the model has to give back the
            // second, and the Release at the end drops the test's.
            GL_CHECK_EQ(body->refCount, 2);
            delete model;
            GL_CHECK_EQ(body->refCount, 1);
            body->Release();
        });
    }));
}

// 66 transform clips "c00" to "c65" of 10 frames, mesh mask "c65", and a
// second transform clip "c00" of 30 frames.
SceneFileDef CrowdScene() {
    SceneFileDef def;
    def.models = {DemoModel()};
    def.hasAnimation = true;
    def.animation.curves = {FrameCurve()};
    def.nodes = {PlainNode("crowd", -1)};
    def.nodes[0].type = 2;
    // Two names more than a channel keeps, so that "logged once" can be told from "logged for each
    // name left out".
    for (int i = 0; i < 66; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "c%02d", i);
        AnimClipDef clip = Clip(3, name, 10, false);
        clip.track.position[0] = 0;
        def.animation.clips.push_back(clip);
        // The loop number doubles as the clip index, which holds only while these clips are the
        // first ones pushed. The mask and the second "c00" follow as 66 and 67.
        def.nodes[0].anims.push_back({i, 1});
    }
    // Its name is one that channel 0 drops. Finding it as clip 0 of channel 1 shows that the limit
    // applies to each channel separately.
    AnimClipDef mask = Clip(6, "c65", 10, false);
    mask.sampled.valueSize = 64;
    mask.sampled.frames = {0};
    mask.sampled.values = std::string(64, '\x01');
    def.animation.clips.push_back(mask);
    def.nodes[0].anims.push_back({66, 10});
    // Another "c00", longer: its name is among the first 64.
    AnimClipDef again = Clip(3, "c00", 30, false);
    again.track.position[0] = 0;
    def.animation.clips.push_back(again);
    def.nodes[0].anims.push_back({67, 1});
    return def;
}

TEST_F(AnimatedModelTest, AChannelKeepsItsFirst64ClipNamesAndLogsOnce) {
    std::string dir = m_temp.Path();
    // The result is kept in a variable because the log is searched after the run.
    ChildResult r = RunWithGL([&] {
        StartRenderer(dir, false);
        std::string bytes = SceneBytes(CrowdScene());
        SceneResource* scene = LoadSceneBytes(bytes, "Models/crowd.qzscn");
        PumpLoads();
        AnimatedModel model;
        model.LoadFromScene(scene, 0);
        GL_CHECK_EQ(model.GetClipCount(0), 64u);
        // Indices 0 to 63 are taken by "c00" to "c63", so "c63" is the last name kept, and "c64"
        // and "c65" are not found.
        GL_CHECK_EQ(model.FindClip(0, "c63"), 63);
        GL_CHECK_EQ(model.FindClip(0, "c64"), -1);
        GL_CHECK_EQ(model.FindClip(0, "c65"), -1);
        GL_CHECK_EQ(model.FindClip(1, "c65"), 0);
        // The second "c00" still joins clip 0, the longer clip bound there.
        GL_CHECK(Near(model.GetClipLength(0, 0), 31.0f));
        model.SelectClip(63);
        GL_CHECK(model.IsClipActive(0, 63));
        // Marks the end of binding in the output; the log line has to come before it. Flushing
        // puts the marker out at this point, ahead of anything printed during the cleanup.
        std::printf("bound\n");
        std::fflush(stdout);
        // The model lives until the end of the lambda, after the renderer has stopped, so its node
        // has to be released by hand before the scene.
        model.Release();
        scene->Release();
        StopRenderer();
    });
    ExpectCleanGLRun(r);
    const std::string line =
        "AnimatedModel: Models/crowd.qzscn has more than 64 clips in channel 0; the rest are left out";
    size_t first = r.out.find(line);
    EXPECT_NE(first, std::string::npos) << r.out;
    // The search resumes one character past the first hit, so a second copy of the line anywhere
    // later in the output fails the test.
    EXPECT_EQ(r.out.find(line, first + 1), std::string::npos) << "logged more than once:\n" << r.out;
    EXPECT_LT(first, r.out.find("bound\n")) << r.out;
}

TEST_F(AnimatedModelTest, ANodeRecordThatIsNotAModelIsFatal) {
    std::string dir = m_temp.Path();
    // Record 2 is "marker", which exists but is of another type; record 3 is one past the last of
    // the three nodes. The two cases have to give different messages, each naming the record and
    // the scene.
    struct Case {
        uint32_t record;
        const char* message;
    } const cases[] = {{2, "AnimatedModel: node 2 of Models/parts.qzscn is not a model"},
                       {3, "AnimatedModel: no node 3 in Models/parts.qzscn"}};
    for (const Case& c : cases) {
        // Each case gets a run of its own, because the fatal error ends it inside LoadFromScene.
        // The release and StopRenderer in WithPartsScene are therefore not expected to be reached.
        ChildResult r = RunWithGL([&] {
            WithPartsScene(dir, [&](SceneResource* scene) {
                AnimatedModel model;
                model.LoadFromScene(scene, c.record);
            });
        });
        ExpectFatalExit(r, c.message);
    }
}
