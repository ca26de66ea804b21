// Scene files: the whole file is checked as the scene loader checks it
// before it builds anything (header, tables, records, names, node types,
// parent chains, type data, material records, skeletons), with the embedded
// models checked as the model loader does and the embedded animation read
// and matched against the anim references. Scenes that need no renderer
// (no materials, models or reference nodes) are then loaded, and node trees
// built from their records are updated and walked.

#include "authoring/SceneFileWriter.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimFileReader.h"
#include "engine/anim/AnimResource.h"
#include "engine/anim/AnimSkeletonPose.h"
#include "engine/anim/AnimTransformTrack.h"
#include "engine/core/ByteOrder.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/ModelFileCheck.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneResource.h"
#include "fuzz/FuzzTarget.h"
#include "tools/mkdata/DemoScenes.h"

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

bool NeedsNoRenderer(const uint8_t* data) {
    if (ReadLEI32(data + kSceneMaterialCountAt) != 0 || ReadLEI32(data + kSceneModelCountAt) != 0) return false;
    const uint8_t* nodes = data + ReadLE32(data + kSceneNodesAt);
    int32_t count = ReadLEI32(data + kSceneNodeCountAt);
    for (int32_t i = 0; i < count; ++i)
        if (ReadLE16(nodes + static_cast<size_t>(i) * kSceneNodeRecordSize + kSceneNodeTypeAt) == kSceneRecordReference)
            return false;
    return true;
}

// The checks alone, as the loader makes them on its copy of the scene's
// bytes; true when the file would load. *evaluable: every clip of its
// animation can be evaluated.
bool Checked(const uint8_t* data, size_t size, bool* evaluable) {
    ReadResult result = CheckSceneHeader(data, size);
    if (!result.Ok()) return false;
    size = ReadLE32(data + kSceneSizeAt);
    if (!RunCatchingFatal([&] { result = CheckSceneData(data, data, size, "fuzz.qzscn"); })) return false;
    if (!result.Ok()) return false;
    const uint8_t* table = data + ReadLE32(data + kSceneModelTableAt);
    int32_t models = ReadLEI32(data + kSceneModelCountAt);
    for (int32_t i = 0; i < models; ++i) {
        const uint8_t* model = data + ReadLE32(table + 4 * static_cast<size_t>(i));
        if (!RunCatchingFatal([&] { CheckModelData(model, data, size, "fuzz.qzscn", kMaterialCastsShadows); }))
            return false;
    }
    uint32_t animationAt = ReadLE32(data + kSceneAnimationAt);
    AnimResource* anim = nullptr;
    bool sound = true;
    if (animationAt != 0) {
        ScopedResourceId scope("fuzz.qzanim", kAnimResourceType, kScopedResourceIdTransient);
        anim = new AnimResource(scope.Get());
        sound = ReadAnimData(*anim, data + animationAt, data, size).Ok();
        *evaluable = sound && EveryClipEvaluable(*anim);
    }
    if (sound) sound = CheckSceneAnimRefs(data, anim).Ok();
    if (anim != nullptr) anim->Release();
    return sound;
}

void BuildTrees(const uint8_t* data, size_t size) {
    ScopedResourceId scope("fuzz.qzscn", kSceneResourceType, kScopedResourceIdTransient);
    SceneResource* scene = new SceneResource(scope.Get());
    DataBuffer* buffer =
        DataBuffer::Wrap(reinterpret_cast<char*>(const_cast<uint8_t*>(data)), static_cast<uint32_t>(size));
    scene->Load(buffer);
    buffer->Release();
    // Record 0 and a few others: each build scans every record.
    int count = scene->GetNodeCount();
    for (int i = 0; i < count && i < 6; ++i) {
        SceneNode* tree = SceneNode::CreateFromRecord(scene, scene->GetNodeRecord(i));
        for (float dt : {0.0f, 0.25f, 3.0f}) {
            tree->Update(dt);
            tree->RenderSubtree();
        }
        tree->ResetAnims();
        tree->UpdateWorldTransform();
        SceneNode* clone = tree->Clone();
        clone->Update(0.5f);
        clone->Release();
        tree->Release();
    }
    scene->Release();
}

void Feed(const uint8_t* data, size_t size) {
    // A fresh database for each input: the records of embedded ids under a
    // transient owner are not given back with it.
    static bool started = false;
    if (started) ResourceManager::GetDatabase().Clear();
    ResourceManager::GetDatabase().Init(64);
    started = true;
    bool evaluable = true;
    if (!Checked(data, size, &evaluable)) return;
    if (evaluable && NeedsNoRenderer(data)) BuildTrees(data, size);
}

// Every node kind that needs no renderer, with bindings of the node anim types.
SceneFileDef NodeKinds() {
    SceneFileDef scene;
    SceneNodeDef node;
    node.name = "top";
    scene.nodes.push_back(node);
    const int types[] = {3, 3, 3, 4, 4, 5, 1};
    for (int i = 0; i < 7; ++i) {
        node = SceneNodeDef();
        node.name = "n" + std::to_string(i);
        node.type = types[i];
        node.parent = i == 6 ? 2 : 0;
        node.flags = 8 | 16 | (i == 6 ? 4 | 2 : 0);
        node.transform[0] = static_cast<float>(i);
        node.transform[7] = 2.0f;
        node.light.kind = 1 + i % 3;
        node.camera.perspective = i == 3;
        node.environment.fogEnd = 40.0f;
        scene.nodes.push_back(node);
    }
    scene.hasAnimation = true;
    AnimCurveDef ramp;
    ramp.endFrame = 10;
    ramp.keys = {{0, 0.0f}, {10, 4.0f}};
    scene.animation.curves = {ramp};
    AnimClipDef move;
    move.name = "move";
    move.type = 3;
    move.flags = 3;
    move.length = 10;
    move.track.position[1] = 0;
    AnimClipDef blink;
    blink.name = "blink";
    blink.type = 6;
    blink.flags = 2;
    blink.length = 10;
    blink.sampled.frames = {0, 5};
    blink.sampled.values = std::string("\x01\x00", 2);
    scene.animation.clips = {move, blink};
    scene.nodes[1].anims = {{0, 1}, {1, 2}};
    scene.nodes[7].anims = {{0, 1}};
    scene.lightMasks = {1, 2};
    return scene;
}

// A model node with materials, a skeleton, attachments and vertex weights.
SceneFileDef Skinned() {
    SceneFileDef scene = DemoScene();
    SceneSkeletonDef skeleton;
    skeleton.name = "bones";
    skeleton.bones.resize(2);
    skeleton.bones[1].parent = 0;
    scene.skeletons.push_back(skeleton);
    SceneMaterialDef material;
    material.name = "paint";
    material.material.shaderName = "flat.qzshader";
    material.lightMaskIndex = 0;
    scene.materials.push_back(material);
    scene.lightMasks = {4};
    SceneModelNodeDef& model = scene.nodes[1].model;
    model.skeleton = 0;
    model.materials = {{0, {0}}};
    model.attachments = {{"hand", 1, {0, 1, 0}, {0, 0, 0, 1}}, {"self", -1, {0, 0, 0}, {0, 0, 0, 1}}};
    model.hasVertexWeights = true;
    model.vertexWeights = {{{0}, {1.0f}}, {{0, 1}, {0.5f, 0.5f}}};
    return scene;
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    std::string bytes;
    std::string error;
    if (BuildSceneFile(NodeKinds(), &bytes, &error)) seeds.push_back({"node-kinds", bytes});
    if (BuildSceneFile(DemoScene(), &bytes, &error)) seeds.push_back({"demo", bytes});
    if (BuildSceneFile(Skinned(), &bytes, &error)) seeds.push_back({"skinned", bytes});
    SceneFileDef reference;
    reference.nodes.resize(2);
    reference.nodes[0].name = "top";
    reference.nodes[1].name = "ref";
    reference.nodes[1].type = 6;
    reference.nodes[1].parent = 0;
    reference.nodes[1].reference = "Scenes/demo.qzscn";
    if (BuildSceneFile(reference, &bytes, &error)) seeds.push_back({"reference", bytes});
}

}  // namespace

ZINTARO_FUZZ_TARGET("qzscn_fuzz", Feed, Seeds);
