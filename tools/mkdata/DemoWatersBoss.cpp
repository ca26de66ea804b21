/*
 * Builds the swimmer boss's animated character and the world's particle effects in memory, then
 * writes each to its own file. One table of sets drives both halves of the character: SwimmerScene
 * makes a pose clip and a rig entry for each row, and DemoWatersBossAnim makes a set record and a
 * named clip for the same row, so the two clip lists agree by position. The effects are tied
 * together by position too: an effect names emitters by index, and an emitter names its particle
 * system by index. WriteDemoWatersBoss creates the folders first and stops at the first failure.
 */
#include "tools/mkdata/DemoWatersBoss.h"

#include <filesystem>
#include <system_error>

#include "engine/anim/AnimFormat.h"
#include "engine/effects/EffectsFormat.h"
#include "tools/mkdata/DemoMenuParts.h"
#include "tools/mkdata/DemoModels.h"

namespace {

constexpr int kBoneCount = 3;  // body, tail, fin
// Runs parallel to kBoneOffsetX. The root has parent -1, and tail and fin both hang from bone 0,
// so a parent comes before its children.
constexpr int kBoneParents[kBoneCount] = {-1, 0, 0};
constexpr float kBoneOffsetX[kBoneCount] = {0.0f, -1.2f, 0.3f};

// One row of kSets. The row's position is also its clip index in the scene and in the character
// file, so reordering rows moves both together.
struct BossSet {
    int id;
    const char* clip;
    bool loop;
};

// Entrance, swimming, dip, surfacing, sinking, rail, hit, defeat.
constexpr BossSet kSets[] = {
    {200, "Enter", true}, {201, "Swim", true}, {202, "Dip", false}, {203, "Surface", false},
    {204, "Sink", false}, {205, "Rail", true}, {206, "Hit", false}, {207, "Defeat", false},
};

// One full swing that ends on the value it starts from, so a repeat does not jump. Beat(0.6f, 30)
// has keys -0.6 at frame 0, 0.6 at 15 and -0.6 at 30.
AnimCurveDef Beat(float amplitude, int frames) {
    AnimCurveDef curve;
    curve.type = kAnimCurveLinear;
    curve.endFrame = frames;
    curve.keys = {{0, -amplitude}, {frames / 2, amplitude}, {frames, -amplitude}};
    return curve;
}

// The tail beats by the curve; body and fin hold.
AnimClipDef TailClip(const char* name, bool loop, int curve) {
    AnimClipDef clip;
    clip.name = name;
    clip.type = kAnimClipPose;
    clip.flags = loop ? static_cast<uint16_t>(kAnimClipLoop) : uint16_t{0};
    clip.length = 30;
    clip.framesPerSecond = 60.0f;
    for (int b = 0; b < kBoneCount; ++b) {
        AnimBoneDef bone;
        bone.parent = kBoneParents[b];
        // Bone 1 is the tail in the tables above; the others get a track with no curve set here.
        if (b == 1) {
            bone.track.useEuler = true;
            // An index into scene.animation.curves, which SwimmerScene fills.
            bone.track.euler[1] = curve;
        }
        clip.bones.push_back(bone);
    }
    return clip;
}

SceneFileDef SwimmerScene() {
    SceneFileDef scene;
    ModelFileDef model = DemoModel();
    model.name = "Boss2";
    model.hasSkeleton = true;
    // The model must have as many bones as the rig built below.
    model.bones.resize(kBoneCount);
    scene.models.push_back(model);

    SceneSkeletonDef rig;
    rig.name = "boss2Rig";
    for (int b = 0; b < kBoneCount; ++b) {
        SceneBoneDef bone;
        bone.parent = kBoneParents[b];
        bone.rest[0] = kBoneOffsetX[b];
        rig.bones.push_back(bone);
    }
    scene.hasAnimation = true;
    // Swimming beats the tail wide; the one-shot sets twitch it.
    scene.animation.curves = {Beat(0.6f, 30), Beat(0.2f, 10)};
    int clip = 0;
    for (const BossSet& set : kSets) {
        // Looping sets take curve 0, whose 30 frames fill the clip; the one-shots take curve 1,
        // which ends at frame 10 of 30.
        scene.animation.clips.push_back(TailClip(set.clip, set.loop, set.loop ? 0 : 1));
        rig.anims.push_back({clip++, 11});
    }
    // push_back stores a copy, so the rig goes in only after its bones and anims are filled.
    scene.skeletons.push_back(rig);

    SceneNodeDef body;
    body.name = "Boss2";
    body.type = 2;
    // Both indices point at the single model and the single skeleton pushed above.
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

CharanimFileDef DemoWatersBossAnim() {
    CharanimFileDef file;
    file.name = "Boss2";
    file.scene = SwimmerScene();
    file.mainNode = 0;
    for (const BossSet& set : kSets) {
        CharanimSetDef record;
        record.id = set.id;
        // Read before the clip is pushed, so the size is the index that clip will get: set 203,
        // the fourth row, gets firstClip 3.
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

// Push order matters here: spray is system 0 and sparks system 1, and the emitters are numbered 0
// to 4 as they are added. Inserting one in the middle shifts the indices used after it.
EffectsFileDef DemoWatersBossEffects() {
    EffectsFileDef def;

    ParticleSystemDef spray;
    spray.name = "spray";
    spray.capacity = 48;
    spray.lifetime = 0.7f;
    spray.lifetimeVariance = 0.2f;
    spray.startSize[0] = spray.startSize[1] = 0.3f;
    spray.endSize[0] = spray.endSize[1] = 0.8f;
    spray.alpha = 0.8f;
    spray.drag = 0.8f;
    spray.acceleration[1] = -6.0f;
    spray.colors = {{Rgba(200, 230, 255, 220), Rgba(120, 180, 255, 0)}};
    def.particleSystems.push_back(spray);

    ParticleSystemDef sparks;
    sparks.name = "sparks";
    sparks.capacity = 32;
    sparks.lifetime = 0.5f;
    sparks.startSize[0] = sparks.startSize[1] = 0.2f;
    sparks.endSize[0] = sparks.endSize[1] = 0.05f;
    sparks.drag = 1.5f;
    sparks.colors = {{Rgba(255, 240, 120, 255), Rgba(255, 80, 0, 0)}};
    def.particleSystems.push_back(sparks);

    // The rail's wake: a short spray thrown up behind the body.
    def.emitters.push_back(Burst(0, 10, 0.4f, 2.0f));
    // The fan: a stream of spray under the body, for as long as it swims.
    EmitterDef fan;
    fan.shape = kEmitterSphere;
    fan.particleSystem = 0;
    fan.count = 2;
    fan.flags = kEmitterLoop;
    fan.extents[0] = fan.extents[1] = fan.extents[2] = 0.5f;
    fan.rate = 20.0f;
    fan.duration = 1.0f;
    fan.baseVelocity[0] = -3.0f;
    fan.cullRadius = 4.0f;
    def.emitters.push_back(fan);
    // The shot's flash and the kick's sparks.
    def.emitters.push_back(Burst(1, 8, 0.2f, 3.0f));
    def.emitters.push_back(Burst(1, 16, 0.5f, 5.0f));
    // The splash of a body or a barrel falling in.
    def.emitters.push_back(Burst(0, 24, 1.0f, 4.0f));

    // Each number is an emitter's position in def.emitters: 0 is the wake, 1 the fan, 2 the flash,
    // 3 the kick and 4 the splash.
    def.effects = {{"BossRail", {0}}, {"BossFan", {1}}, {"BossShoot", {2}}, {"BossKick", {3}}, {"waterSplash", {4}}};
    return def;
}

bool WriteDemoWatersBoss(const std::string& outDir, std::string* error) {
    for (const char* sub : {"/Models/Characters", "/Effects/Beats"}) {
        const std::string dir = outDir + sub;
        // With an error code the call reports failure here instead of throwing, and a folder that
        // already exists is no error.
        std::error_code created;
        std::filesystem::create_directories(dir, created);
        if (created) {
            *error = "cannot create " + dir;
            return false;
        }
    }
    // The effects file is tried only once the character file is written; if it then fails, the
    // character file stays on disk.
    return WriteCharanimFile(outDir + "/Models/Characters/Boss2.charanim", DemoWatersBossAnim(), error) &&
           WriteEffectsFile(outDir + "/Effects/Beats/level2.qzefx", DemoWatersBossEffects(), error);
}
