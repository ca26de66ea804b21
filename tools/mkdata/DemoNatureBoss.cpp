/*
 * Builds a demo boss in memory and writes it out as an animation file and an effects file. One
 * table of sets drives both halves of the animation: WalkerScene makes a scene clip from each row,
 * and DemoNatureBossAnim makes a set record and a named clip from the same row, so a row's
 * position is what links them. Clips refer to curves, emitters to particle systems and effects to
 * emitters by index, which makes the order of the push_back calls part of the data.
 * WriteDemoNatureBoss makes the folders before it writes either file.
 */
#include "tools/mkdata/DemoNatureBoss.h"

#include <filesystem>
#include <system_error>

#include "engine/anim/AnimFormat.h"
#include "engine/effects/EffectsFormat.h"
#include "tools/mkdata/DemoMenuParts.h"
#include "tools/mkdata/DemoModels.h"

namespace {

// The two tables below, the model's bones, the rig and the bones of each clip share this count and
// order. A value left out of a table would become zero, quietly hanging that bone on the trunk or
// giving it no offset.
constexpr int kBoneCount = 3;  // trunk, left arm, right arm
constexpr int kBoneParents[kBoneCount] = {-1, 0, 0};
constexpr float kBoneOffsetY[kBoneCount] = {0.0f, 1.5f, 1.5f};

// One row gives one clip; loop chooses the clip's curve as well as its loop flag.
struct BossSet {
    int id;
    const char* clip;
    bool loop;
};

// Intro; keeping pace by phase; attack and throw moves; firing; recoil;
// rise and slam; the spare set.
constexpr BossSet kSets[] = {
    {300, "Intro", true},    {301, "Pace3", true},    {302, "Pace2", true},   {303, "Pace1", true},
    {304, "Attack3", false}, {305, "Attack2", false}, {306, "Throw3", false}, {307, "Throw2", false},
    {308, "Throw1", false},  {309, "Fire2", true},    {310, "Fire3", true},   {311, "Fire1", true},
    {312, "Recoil2", false}, {313, "Recoil1", false}, {314, "Slam3", false},  {315, "Slam2", false},
    {316, "Slam1", false},   {317, "Spare", true},
};

// The last key equals the first, so a repeat has no jump at the seam. Swing(0.5f, 30) goes from
// -0.5 at frame 0 to 0.5 at 15 and back to -0.5 at 30. The halving is integer division, so an odd
// length would peak half a frame early.
AnimCurveDef Swing(float amplitude, int frames) {
    AnimCurveDef curve;
    curve.type = kAnimCurveLinear;
    curve.endFrame = frames;
    curve.keys = {{0, -amplitude}, {frames / 2, amplitude}, {frames, -amplitude}};
    return curve;
}

// The arms swing by the curve; the trunk holds.
AnimClipDef ArmClip(const char* name, bool loop, int curve) {
    AnimClipDef clip;
    clip.name = name;
    clip.type = kAnimClipPose;
    clip.flags = loop ? static_cast<uint16_t>(kAnimClipLoop) : uint16_t{0};
    clip.length = 30;
    clip.framesPerSecond = 60.0f;
    for (int b = 0; b < kBoneCount; ++b) {
        AnimBoneDef bone;
        bone.parent = kBoneParents[b];
        // Both arms take the same curve index and so move in step. The trunk keeps its default
        // track but is still pushed, or the arms would slip to positions 0 and 1 and no longer
        // match the rig.
        if (b != 0) {
            bone.track.useEuler = true;
            bone.track.euler[2] = curve;
        }
        clip.bones.push_back(bone);
    }
    return clip;
}

SceneFileDef WalkerScene() {
    SceneFileDef scene;
    ModelFileDef model = DemoModel();
    model.name = "Boss3";
    model.hasSkeleton = true;
    model.bones.resize(kBoneCount);
    scene.models.push_back(model);

    SceneSkeletonDef rig;
    rig.name = "boss3Rig";
    for (int b = 0; b < kBoneCount; ++b) {
        SceneBoneDef bone;
        bone.parent = kBoneParents[b];
        bone.rest[1] = kBoneOffsetY[b];
        rig.bones.push_back(bone);
    }
    scene.hasAnimation = true;
    // The looping sets swing the arms wide; the one-shot moves jerk them.
    scene.animation.curves = {Swing(0.5f, 30), Swing(0.9f, 10)};
    int clip = 0;
    for (const BossSet& set : kSets) {
        // The index follows the order of the curves above: 0 is the 30-frame swing, 1 the 10-frame
        // one, which has its last key a third of the way into the 30-frame clip.
        scene.animation.clips.push_back(ArmClip(set.clip, set.loop, set.loop ? 0 : 1));
        rig.anims.push_back({clip++, 11});
    }
    // push_back copies the rig, so it must come after the bones and anims are filled in.
    scene.skeletons.push_back(rig);

    SceneNodeDef body;
    body.name = "Boss3";
    body.type = 2;
    body.model.model = 0;
    body.model.skeleton = 0;
    scene.nodes.push_back(body);
    return scene;
}

// A burst of count particles of system from a ring of radius, at speed.
EmitterDef Burst(int system, int count, float radius, float speed) {
    EmitterDef burst;
    burst.shape = kEmitterRing;
    burst.particleSystem = system;
    burst.count = count;
    burst.flags = kEmitterStartBurst | kEmitterRandomRotation;
    burst.extents[0] = radius;
    burst.duration = 0.1f;
    burst.radialSpeed = speed;
    burst.cullRadius = 4.0f;
    return burst;
}

}  // namespace

CharanimFileDef DemoNatureBossAnim() {
    CharanimFileDef file;
    file.name = "Boss3";
    file.scene = WalkerScene();
    file.mainNode = 0;
    for (const BossSet& set : kSets) {
        CharanimSetDef record;
        record.id = set.id;
        // Read before the clip is pushed, so it is the index that clip is about to get: 0 for set
        // 300, 4 for set 304. The scene's clips were pushed from the same table, so the numbers
        // agree.
        record.firstClip = static_cast<int32_t>(file.clips.size());
        record.clipCount = 1;
        CharanimClipDef clip;
        clip.name = set.clip;
        clip.loop = set.loop ? 1u : 0u;
        file.clips.push_back(clip);
        file.sets.push_back(record);
    }
    return file;
}

EffectsFileDef DemoNatureBossEffects() {
    EffectsFileDef def;

    ParticleSystemDef leaves;
    leaves.name = "leaves";
    leaves.capacity = 48;
    leaves.lifetime = 0.8f;
    leaves.lifetimeVariance = 0.2f;
    leaves.startSize[0] = leaves.startSize[1] = 0.3f;
    leaves.endSize[0] = leaves.endSize[1] = 0.6f;
    leaves.alpha = 0.9f;
    leaves.drag = 1.0f;
    leaves.acceleration[1] = -4.0f;
    leaves.colors = {{Rgba(120, 220, 90, 230), Rgba(60, 140, 40, 0)}};
    // Pushed first, the leaves are system 0, which the shot and the saw use; the sparks become
    // system 1, which the kick uses.
    def.particleSystems.push_back(leaves);

    ParticleSystemDef sparks;
    sparks.name = "sparks";
    sparks.capacity = 32;
    sparks.lifetime = 0.5f;
    sparks.startSize[0] = sparks.startSize[1] = 0.2f;
    sparks.endSize[0] = sparks.endSize[1] = 0.05f;
    sparks.drag = 1.5f;
    sparks.colors = {{Rgba(255, 240, 120, 255), Rgba(255, 80, 0, 0)}};
    def.particleSystems.push_back(sparks);

    // The shot's flash and the kick's sparks.
    def.emitters.push_back(Burst(0, 12, 0.3f, 3.0f));
    def.emitters.push_back(Burst(1, 16, 0.5f, 5.0f));
    // The saw: a stream of chips off the body for as long as it lives.
    EmitterDef saw;
    saw.shape = kEmitterSphere;
    saw.particleSystem = 0;
    saw.count = 2;
    saw.flags = kEmitterLoop;
    saw.extents[0] = saw.extents[1] = saw.extents[2] = 0.5f;
    saw.rate = 16.0f;
    saw.duration = 1.0f;
    saw.baseVelocity[0] = -2.0f;
    saw.cullRadius = 4.0f;
    def.emitters.push_back(saw);

    // The numbers are positions in def.emitters: 0 the burst of leaves, 1 the burst of sparks, 2
    // the saw. An emitter inserted ahead of these would shift them.
    def.effects = {{"BossShoot", {0}}, {"BossKick", {1}}, {"BossSaw", {2}}};
    return def;
}

bool WriteDemoNatureBoss(const std::string& outDir, std::string* error) {
    for (const char* sub : {"/Models/Characters", "/Effects/Beats"}) {
        const std::string dir = outDir + sub;
        std::error_code created;
        // This overload reports a failure through the error code, and a folder that already exists
        // is not a failure, so the tool can run again over its own output.
        std::filesystem::create_directories(dir, created);
        if (created) {
            *error = "cannot create " + dir;
            return false;
        }
    }
    // The && stops at the first failure: the effects are not tried if the animation fails, and
    // nothing here removes the animation file if the effects fail.
    return WriteCharanimFile(outDir + "/Models/Characters/Boss3.charanim", DemoNatureBossAnim(), error) &&
           WriteEffectsFile(outDir + "/Effects/Beats/level3.qzefx", DemoNatureBossEffects(), error);
}
