#include "tools/mkdata/DemoCharacterAnims.h"

#include <filesystem>
#include <system_error>

#include "engine/anim/AnimFormat.h"
#include "tools/mkdata/DemoModels.h"

namespace {

constexpr int kBoneCount = 13;
constexpr int kLeftFoot = 5;
constexpr int kRightFoot = 12;
// hips; spine, head; left thigh, shin, foot; left arm, forearm; right arm,
// forearm; right thigh, shin, foot.
constexpr int kBoneParents[kBoneCount] = {-1, 0, 1, 0, 3, 4, 1, 6, 1, 8, 0, 10, 11};
constexpr float kBoneOffsetY[kBoneCount] = {1.0f,  0.3f,  0.4f,  -0.1f, -0.45f, -0.45f, 0.25f,
                                            -0.3f, 0.25f, -0.3f, -0.1f, -0.45f, -0.45f};

struct DemoSet {
    int id;
    const char* clip;
    bool loop;
    bool hasBox;
    float centre[2];
    float size[2];
};

// The player's sets; a box stands where the runner meets beats, the ground
// and the rails with it (the ground and the rails are felt only through a
// box): on top of a rail the runner's, hanging below it a box under the
// hands. The carried, hidden and unused sets have none.
constexpr DemoSet kSets[] = {
    {0, "StartPose", true, false, {0, 0}, {0, 0}},
    {1, "Run", true, true, {0.0f, 0.9f}, {0.6f, 1.8f}},
    {2, "Jump", false, true, {0.0f, 1.0f}, {0.6f, 1.6f}},
    {3, "Hit", false, true, {0.0f, 0.9f}, {0.6f, 1.8f}},
    {4, "Float", true, true, {0.0f, 1.0f}, {0.6f, 1.6f}},
    {5, "Transport", true, false, {0, 0}, {0, 0}},
    {6, "Slide", true, true, {0.1f, 0.4f}, {1.2f, 0.8f}},
    {7, "Kick", false, true, {0.5f, 0.9f}, {1.0f, 0.8f}},
    {8, "SuperJump", false, true, {0.0f, 1.0f}, {0.6f, 1.6f}},
    {11, "Block", false, true, {0.3f, 1.0f}, {0.8f, 1.6f}},
    {12, "Fly", true, true, {0.0f, 1.0f}, {0.6f, 1.6f}},
    {13, "SlideJump", false, true, {0.0f, 0.8f}, {0.8f, 1.2f}},
    {14, "SlideKick", false, true, {0.6f, 0.4f}, {1.2f, 0.6f}},
    {15, "RailGrind", true, true, {0.0f, 0.9f}, {0.6f, 1.8f}},
    {16, "RailGrindUp", true, true, {0.0f, 0.9f}, {0.6f, 1.8f}},
    {17, "RailGrindDown", true, true, {0.0f, 0.9f}, {0.6f, 1.8f}},
    {18, "RailDropDown", false, true, {0.0f, -0.9f}, {0.6f, 1.8f}},
    {19, "RailHang", true, true, {0.0f, -0.9f}, {0.6f, 1.8f}},
    {20, "RailHangUp", true, true, {0.0f, -0.9f}, {0.6f, 1.8f}},
    {21, "RailHangDown", true, true, {0.0f, -0.9f}, {0.6f, 1.8f}},
    {22, "RailPullUp", false, true, {0.0f, -0.9f}, {0.6f, 1.8f}},
    {23, "RailTuck", true, false, {0, 0}, {0, 0}},
    {24, "RailDuck", true, false, {0, 0}, {0, 0}},
    {25, "JumpKick", false, true, {0.4f, 1.1f}, {1.0f, 1.2f}},
    {26, "Dance", true, true, {0.0f, 0.9f}, {0.6f, 1.8f}},
    {27, "CannonIn", false, false, {0, 0}, {0, 0}},
    // The cannon's flight meets the target through its box.
    {28, "CannonOut", false, true, {0.0f, 1.0f}, {0.6f, 1.6f}},
};

AnimCurveDef Swing(float amplitude) {
    AnimCurveDef curve;
    curve.type = kAnimCurveLinear;
    curve.endFrame = 30;
    curve.keys = {{0, -amplitude}, {15, amplitude}, {30, -amplitude}};
    return curve;
}

// A pose clip over the 13 bones: the legs swing by the curve, the rest hold.
AnimClipDef PoseClip(const char* name, bool loop, int curve) {
    AnimClipDef clip;
    clip.name = name;
    clip.type = kAnimClipPose;
    clip.flags = loop ? static_cast<uint16_t>(kAnimClipLoop) : uint16_t{0};
    clip.length = 30;
    clip.framesPerSecond = 60.0f;
    for (int b = 0; b < kBoneCount; ++b) {
        AnimBoneDef bone;
        bone.parent = kBoneParents[b];
        if (b == 3 || b == 10) {
            bone.track.useEuler = true;
            bone.track.euler[0] = curve;
        }
        clip.bones.push_back(bone);
    }
    return clip;
}

SceneFileDef RunnerScene(const char* name) {
    SceneFileDef scene;
    ModelFileDef model = DemoModel();
    model.name = name;
    model.hasSkeleton = true;
    model.bones.resize(kBoneCount);
    scene.models.push_back(model);

    SceneSkeletonDef rig;
    rig.name = "runnerRig";
    for (int b = 0; b < kBoneCount; ++b) {
        SceneBoneDef bone;
        bone.parent = kBoneParents[b];
        bone.rest[1] = kBoneOffsetY[b];
        rig.bones.push_back(bone);
    }
    scene.hasAnimation = true;
    scene.animation.curves = {Swing(0.8f), Swing(0.3f)};
    int clip = 0;
    for (const DemoSet& set : kSets) {
        // Running sets swing the legs wide, the others gently.
        scene.animation.clips.push_back(PoseClip(set.clip, set.loop, set.loop ? 0 : 1));
        rig.anims.push_back({clip++, 11});
    }
    // The dance has a second move, picked one time in four.
    scene.animation.clips.push_back(PoseClip("DanceSpin", true, 0));
    rig.anims.push_back({clip++, 11});
    scene.skeletons.push_back(rig);

    SceneNodeDef runner;
    runner.name = name;
    runner.type = 2;
    runner.model.model = 0;
    runner.model.skeleton = 0;
    scene.nodes.push_back(runner);
    return scene;
}

}  // namespace

CharanimFileDef DemoCharacterAnim(int costume) {
    CharanimFileDef file;
    file.name = costume == 0 ? "MarshalGlimmer" : "MarshalGlimmerNight";
    file.effectName = costume == 0 ? "glow" : "sparks";
    file.scene = RunnerScene(file.name.c_str());
    file.mainNode = 0;
    file.scale = 0.9f;
    file.anchorBones[0] = kLeftFoot;
    file.anchorBones[1] = kRightFoot;
    // The rig's feet share one place, so the ribbon's top edge is lifted to
    // hip height above the left foot: it hangs from there down to the right foot.
    file.anchorOffsets[0][1] = 0.9f;
    file.anchorOffsets[0][2] = 0.1f;
    file.anchorOffsets[1][2] = 0.1f;
    for (const DemoSet& set : kSets) {
        CharanimSetDef record;
        record.id = set.id;
        record.firstClip = static_cast<int32_t>(file.clips.size());
        record.clipCount = 1;
        record.hasBox = set.hasBox ? 1u : 0u;
        record.centre[0] = set.centre[0];
        record.centre[1] = set.centre[1];
        record.size[0] = set.size[0];
        record.size[1] = set.size[1];
        CharanimClipDef clip;
        clip.name = set.clip;
        clip.weight = 3.0f;
        clip.loop = set.loop ? 1u : 0u;
        file.clips.push_back(clip);
        if (set.id == 26) {
            CharanimClipDef spin = clip;
            spin.name = "DanceSpin";
            spin.weight = 1.0f;
            file.clips.push_back(spin);
            record.clipCount = 2;
        }
        file.sets.push_back(record);
    }
    return file;
}

bool WriteDemoCharacterAnims(const std::string& outDir, std::string* error) {
    const std::string dir = outDir + "/Characters";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteCharanimFile(dir + "/MarshalGlimmer.charanim", DemoCharacterAnim(0), error) &&
           WriteCharanimFile(dir + "/MarshalGlimmerNight.charanim", DemoCharacterAnim(1), error);
}
