// Feeds arbitrary bytes to the animation reader: a file is either refused
// with a reason or built into tables whose every clip evaluates without an
// overrun, at frames inside, between and far outside its keys.

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimFileReader.h"
#include "engine/anim/AnimResource.h"
#include "engine/anim/AnimSampledTrack.h"
#include "engine/anim/AnimSkeletonPose.h"
#include "engine/anim/AnimTransformTrack.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "fuzz/FuzzTarget.h"
#include "tools/mkdata/DemoAnims.h"

namespace {

// An Euler track with an order outside 0 to 2 is a fatal error by design.
bool Evaluable(const AnimTransformTrack& track) { return track.rotation != nullptr || track.rotationOrder <= 2; }

void EvaluateClip(AnimClip& clip, float frame) {
    switch (clip.clipType) {
        case kAnimClipCurve:
            clip.curve->Evaluate(frame);
            break;
        case kAnimClipVector:
        case kAnimClipVectorAlt:
            clip.vector->Evaluate(frame);
            break;
        case kAnimClipTrack:
            if (Evaluable(*clip.track)) {
                Transform out;
                clip.track->Evaluate(out, frame);
            }
            break;
        case kAnimClipVectorList:
            for (const AnimVectorCurve& vector : *clip.vectors) vector.Evaluate(frame);
            break;
        case kAnimClipPose: {
            for (const AnimBone& bone : clip.pose->bones)
                if (!Evaluable(bone.track)) return;
            DynArray<Matrix4> matrices;
            clip.pose->EvaluateMatrices(matrices, frame, Matrix4());
            DynArray<Transform> transforms;
            Transform root;
            root.SetIdentity();
            clip.pose->EvaluateTransforms(transforms, frame + 1.0f, root);
            break;
        }
        case kAnimClipSampled: {
            int32_t whole = std::fabs(frame) < 2e9f ? static_cast<int32_t>(frame) : INT32_MIN;
            uint8_t value[64];
            clip.sampled->GetValue(value, sizeof value, whole);
            clip.sampled->GetValue64(whole == INT32_MIN ? INT32_MAX : -whole);
            break;
        }
    }
}

void Feed(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        ResourceManager::GetDatabase().Init(16);
        started = true;
    }
    ScopedResourceId scope("fuzz.qzanim", kAnimResourceType, kScopedResourceIdTransient);
    AnimResource* anim = new AnimResource(scope.Get());
    ReadResult result = ReadAnimData(*anim, data, data, size);
    if (result.Ok()) {
        const float frames[] = {-1.0f, 0.0f, 0.5f, 3.7f, 17.0f, -1e9f, 1e9f, NAN};
        for (AnimClip* clip : anim->clips)
            for (float frame : frames) RunCatchingFatal([&] { EvaluateClip(*clip, frame); });
    }
    // The transient id goes back to the database with the resource.
    anim->Release();
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    std::string bytes;
    std::string error;
    if (BuildAnimFile(DemoAnimation(), &bytes, &error)) seeds.push_back({"demo", bytes});
}

}  // namespace

ZINTARO_FUZZ_TARGET("anim_fuzz", Feed, Seeds);
