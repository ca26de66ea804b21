// Building the tables of a "qzanim" file (curves of every type, quaternion
// curves, transform-track and skeleton-pose clips) against a copy of the
// same bytes.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/AnimFileWriter.h"
#include "bench/support/PairedTiming.h"
#include "engine/anim/AnimFileReader.h"
#include "engine/anim/AnimFormat.h"
#include "engine/anim/AnimResource.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"

namespace {

constexpr int kCurves = 300;
// The first half of these serve the track clips and the second half the pose's bones, so kBones
// must stay at or below kQuatCurves / 2 or a bone would index past the last curve.
constexpr int kQuatCurves = 60;
constexpr int kKeys = 60;
constexpr int kBones = 30;

AnimFileDef BuildAnim() {
    AnimFileDef anim;
    for (int c = 0; c < kCurves; ++c) {
        AnimCurveDef curve;
        // Types cycle through 1 to 5, which gives 60 curves of each.
        curve.type = 1 + c % 5;
        curve.endFrame = kKeys * 2;
        for (int k = 0; k < kKeys; ++k) {
            AnimKeyDef key;
            key.frame = k * 2;
            // Spreads the values over 0.0 to 9.9 and shifts them from curve to curve: k = 3, c = 5
            // gives 116 % 100 = 16, so 1.6.
            key.value = static_cast<float>((k * 37 + c) % 100) / 10.0f;
            key.inTangent = 0.5f;
            key.outTangent = -0.5f;
            key.mode = static_cast<uint32_t>(k % 5);
            curve.keys.push_back(key);
        }
        anim.curves.push_back(curve);
    }
    for (int q = 0; q < kQuatCurves; ++q) {
        AnimQuatCurveDef curve;
        curve.endFrame = kKeys * 2;
        // The squares 0.36 and 0.64 add up to 1, so each key is a unit quaternion.
        for (int k = 0; k < kKeys; ++k) curve.keys.push_back({k * 2, 0.0f, 0.6f, 0.0f, 0.8f});
        anim.quatCurves.push_back(curve);
    }
    // Clips 0-29: a transform track each; clip 30: a pose of 30 bones.
    for (int t = 0; t < kQuatCurves / 2; ++t) {
        AnimClipDef clip;
        clip.name = "track" + std::to_string(t);
        clip.type = kAnimClipTrack;
        clip.length = kKeys * 2;
        // Tracks start nine curves apart; t = 29 takes curves 261 to 263, still below kCurves
        // without wrapping.
        for (int axis = 0; axis < 3; ++axis) clip.track.position[axis] = (t * 9 + axis) % kCurves;
        clip.track.rotation = t;
        anim.clips.push_back(clip);
    }
    AnimClipDef pose;
    pose.name = "pose";
    pose.type = kAnimClipPose;
    pose.length = kKeys * 2;
    for (int b = 0; b < kBones; ++b) {
        AnimBoneDef bone;
        // The bones form one chain, each hanging from the one before; bone 0 gets -1.
        bone.parent = b - 1;
        for (int axis = 0; axis < 3; ++axis) bone.track.position[axis] = (b * 3 + axis + 100) % kCurves;
        // Bones take quaternion curves 30 to 59, after the tracks' 0 to 29.
        bone.track.rotation = kQuatCurves / 2 + b;
        pose.bones.push_back(bone);
    }
    anim.clips.push_back(pose);
    return anim;
}

void BM_LoadAnim(benchmark::State& state) {
    std::string file;
    std::string error;
    if (!BuildAnimFile(BuildAnim(), &file, &error)) std::abort();
    const auto* data = reinterpret_cast<const uint8_t*>(file.data());
    // Sized before the loop, so the copy being compared does not allocate.
    std::vector<uint8_t> copy(file.size());
    ResourceManager::GetDatabase().Init(64);
    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state,
            [&] {
                // The id, the resource's allocation and its release belong to the load's side of
                // the comparison, along with the reading.
                ScopedResourceId scope("bench.qzanim", kAnimResourceType, kScopedResourceIdTransient);
                auto* anim = new AnimResource(scope.Get());
                ReadResult result = ReadAnimData(*anim, data, data, file.size());
                if (!result.Ok()) std::abort();
                anim->Release();
            },
            [&] {
                std::memcpy(copy.data(), data, file.size());
                // Nothing reads the copy, so this barrier keeps the compiler from dropping the
                // memcpy.
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, file.size());
    ResourceManager::GetDatabase().Clear();
}

}  // namespace

// With manual time the result is what SetIterationTime receives, not the whole loop body, which
// also runs the plain copy.
BENCHMARK(BM_LoadAnim)->UseManualTime()->Unit(benchmark::kMicrosecond);
