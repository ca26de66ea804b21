// Character animation files ("charanim"): the whole file checked as the
// resource's loader checks it before it builds anything (header, clip and
// set tables, every set's clips and box, the embedded scene, the two node
// indices). Files whose scene needs no renderer (models without meshes or
// materials, no scene materials or reference nodes, an animation that reads
// and can be evaluated) and that name no second scene file are then loaded:
// that must succeed with every set inside the clip array, and an animator
// filled from the resource plays every set with bodies in a physics world.

#include <cstring>
#include <vector>

#include "authoring/CharacterAnimWriter.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimFileReader.h"
#include "engine/anim/AnimResource.h"
#include "engine/anim/AnimSkeletonPose.h"
#include "engine/anim/AnimTransformTrack.h"
#include "engine/core/ByteOrder.h"
#include "engine/math/Matrix4.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/ModelFileCheck.h"
#include "engine/render/ModelFormat.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFormat.h"
#include "fuzz/FuzzTarget.h"
#include "game/levels/GameRandom.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/CharacterAnimator.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "tools/mkdata/DemoCharacterAnims.h"

namespace {

// An Euler track with an order outside 0 to 2 is a fatal error by design
// when it is evaluated.
bool Evaluable(const AnimTransformTrack& track) { return track.rotation != nullptr || track.rotationOrder <= 2; }

bool EveryClipEvaluable(const AnimResource& anim) {
    for (const AnimClip* clip : anim.clips) {
        if (clip->track != nullptr && !Evaluable(*clip->track)) return false;
        if (clip->pose != nullptr)
            for (const AnimBone& bone : clip->pose->bones)
                if (!Evaluable(bone.track)) return false;
    }
    return true;
}

// The checked file's scene builds without a renderer and its animation
// plays without a fatal error.
bool LoadsWithoutRenderer(const uint8_t* data, size_t size) {
    const uint8_t* scene = data + ReadLE32(data + kCharacterAnimSceneAt);
    if (ReadLEI32(scene + kSceneMaterialCountAt) != 0) return false;
    const uint8_t* nodes = scene + ReadLE32(scene + kSceneNodesAt);
    int32_t nodeCount = ReadLEI32(scene + kSceneNodeCountAt);
    for (int32_t i = 0; i < nodeCount; ++i)
        if (ReadLE16(nodes + static_cast<size_t>(i) * kSceneNodeRecordSize + kSceneNodeTypeAt) == kSceneRecordReference)
            return false;
    const uint8_t* table = data + ReadLE32(scene + kSceneModelTableAt);
    for (int32_t i = 0; i < ReadLEI32(scene + kSceneModelCountAt); ++i) {
        const uint8_t* model = data + ReadLE32(table + 4 * static_cast<size_t>(i));
        if (!RunCatchingFatal([&] { CheckModelData(model, data, size, "fuzz.charanim", kMaterialCastsShadows); }))
            return false;
        // An embedded model is found by its name, which must end in the field.
        if (std::memchr(model + kModelNameAt, 0, kModelNameSize) == nullptr) return false;
        if (ReadLEI32(model + kModelMeshesAt + 4) != 0 || ReadLEI32(model + kModelMaterialsAt + 4) != 0) return false;
    }
    uint32_t animationAt = ReadLE32(scene + kSceneAnimationAt);
    AnimResource* anim = nullptr;
    bool sound = true;
    if (animationAt != 0) {
        ScopedResourceId scope("fuzz.qzanim", kAnimResourceType, kScopedResourceIdTransient);
        anim = new AnimResource(scope.Get());
        sound = ReadAnimData(*anim, data + animationAt, data, size).Ok() && EveryClipEvaluable(*anim);
    }
    if (sound) sound = CheckSceneAnimRefs(scene, anim).Ok();
    if (anim != nullptr) anim->Release();
    return sound;
}

// A set 30 with clips and no embedded second model names a scene file,
// which the fuzzer does not provide.
bool NamesASceneFile(const uint8_t* data) {
    if (ReadLEI32(data + kCharacterAnimSecondNodeAt) >= 0) return false;
    const uint8_t* sets = data + ReadLE32(data + kCharacterAnimSetsAt);
    for (int32_t i = 0; i < ReadLEI32(data + kCharacterAnimSetCountAt); ++i) {
        const uint8_t* set = sets + static_cast<size_t>(i) * kCharacterSetRecordSize;
        if (ReadLEI32(set + kCharacterSetIdAt) == kCharacterSecondModelSetId &&
            ReadLEI32(set + kCharacterSetClipCountAt) > 0)
            return true;
    }
    return false;
}

int32_t FuzzDraw() {
    static int32_t next = 0;
    next = (next + 337) & 1023;
    return next;
}

void Exercise(CharacterAnimResource& resource) {
    const CharacterClip* first = resource.clips.Data();
    for (const CharacterAnimSet& set : resource.sets)
        if (set.clipCount < 0 || set.clips < first || set.clips + set.clipCount > first + resource.clips.Num())
            FuzzFinding();
    if (resource.mainModel == nullptr) FuzzFinding();

    GameRandomSource previous = SetGameRandomSource(FuzzDraw);
    CreatePhysicsWorld();
    CharacterAnimator animator;
    animator.Load(resource);
    animator.CreateBodies(1, nullptr);
    for (const CharacterAnimSet& set : resource.sets) {
        animator.Play(set.id, 3);
        animator.SetBodiesTransform(1.0f, 2.0f, 0.5f);
        animator.SetTransform(Matrix4());
        animator.Advance(1.0f / 60.0f);
        if (animator.GetCurrentEntry() == nullptr && set.clipCount > 0 && set.id >= 0) FuzzFinding();
        animator.GetCurrentFrame();
    }
    animator.Play(-1, 0);
    DestroyPhysicsWorld();
    animator.ForgetBodies();
    animator.Clear();
    SetGameRandomSource(previous);
}

void Feed(const uint8_t* data, size_t size) {
    // A fresh database each time: the scene's embedded id under a transient
    // owner is not given back with the owner's.
    static bool started = false;
    if (started) ResourceManager::GetDatabase().Clear();
    ResourceManager::GetDatabase().Init(64);
    started = true;
    std::vector<uint8_t> copy(data, data + size);
    bool checked = false;
    if (!RunCatchingFatal([&] { checked = CheckCharacterAnimFile(copy.data(), copy.size(), "fuzz.charanim").Ok(); }))
        return;
    if (!checked || NamesASceneFile(copy.data()) || !LoadsWithoutRenderer(copy.data(), copy.size())) return;

    DataBuffer* buffer = DataBuffer::Wrap(copy.data(), static_cast<uint32_t>(copy.size()));
    ScopedResourceId scope("fuzz.charanim", kCharacterAnimResourceType, kScopedResourceIdTransient);
    auto* resource = new CharacterAnimResource(scope.Get());
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    owners.Append(resource->id);
    bool loaded = RunCatchingFatal([&] { resource->Load(buffer); });
    owners.RemoveIndex(owners.Num() - 1);
    if (!loaded || resource->loaded == 0) FuzzFinding();
    Exercise(*resource);
    resource->Release();
    buffer->Release();
}

// A runner without meshes: a skeleton with a bone clip per set, a second
// model node, boxes on two sets and one set split over two records.
CharanimFileDef RigSeed() {
    CharanimFileDef file;
    file.name = "seed";
    file.effectName = "glow";
    ModelFileDef model;
    model.name = "rig";
    model.hasSkeleton = true;
    model.bones.resize(2);
    file.scene.models = {model};
    file.scene.hasAnimation = true;
    AnimCurveDef curve;
    curve.endFrame = 30;
    curve.keys = {{0, 0.0f}, {30, 1.0f}};
    file.scene.animation.curves = {curve};
    SceneSkeletonDef rig;
    rig.name = "rig";
    rig.bones.resize(2);
    rig.bones[1].parent = 0;
    const char* names[] = {"run", "jump", "kick"};
    for (int i = 0; i < 3; ++i) {
        AnimClipDef clip;
        clip.name = names[i];
        clip.type = 5;
        clip.flags = i == 2 ? 0 : 1;
        clip.length = 30;
        AnimBoneDef bone;
        bone.track.position[1] = 0;
        clip.bones = {bone, bone};
        clip.bones[1].parent = 0;
        file.scene.animation.clips.push_back(clip);
        rig.anims.push_back({i, 11});
    }
    file.scene.skeletons = {rig};
    SceneNodeDef node;
    node.name = "runner";
    node.type = 2;
    node.model.skeleton = 0;
    SceneNodeDef second = node;
    second.name = "second";
    file.scene.nodes = {node, second};
    file.secondNode = 1;
    for (const char* name : names) {
        CharanimClipDef clip;
        clip.name = name;
        file.clips.push_back(clip);
    }
    CharanimSetDef run;
    run.id = 1;
    run.clipCount = 2;
    run.hasBox = 1;
    run.centre[1] = 0.9f;
    run.size[0] = 0.6f;
    run.size[1] = 1.8f;
    CharanimSetDef kick = run;
    kick.id = 7;
    kick.firstClip = 2;
    kick.clipCount = 1;
    CharanimSetDef again = run;
    again.hasBox = 0;
    again.clipCount = 1;
    CharanimSetDef reserved = again;
    reserved.id = 30;
    file.sets = {run, kick, again, reserved};
    return file;
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    std::string bytes;
    std::string error;
    if (BuildCharanimFile(DemoCharacterAnim(0), &bytes, &error)) seeds.push_back({"demo", bytes});
    CharanimFileDef rig = RigSeed();
    if (BuildCharanimFile(rig, &bytes, &error)) seeds.push_back({"rig", bytes});
    rig.clipsAt = 400;  // tables after a gap, sets first
    rig.setsAt = 200;
    if (BuildCharanimFile(rig, &bytes, &error)) seeds.push_back({"placed", bytes});
}

}  // namespace

ZINTARO_FUZZ_TARGET("charanim_fuzz", Feed, Seeds);
