#pragma once
// Character animation files for the resource and animator tests, written
// with the project's writer and loaded without a renderer: the models have
// a skeleton but no meshes or materials.
//
// The rig scene: node 0 "hero", a model whose skeleton has the bone clips
// "run", "sprint", "jump" and "kick" (channel 0, 100 frames each; "kick"
// plays once by its own flag) and whose own mesh-visibility clips are
// "run" and "blink" (channel 1); node 1 "wings", a second model with the
// bone clip "flap"; node 2 "marker", a plain node.

#include <gtest/gtest.h>

#include <string>

#include "authoring/CharacterAnimWriter.h"
#include "engine/anim/AnimFormat.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "game/zavuzi/CharacterAnimResource.h"

enum RigClip { kRigRun, kRigSprint, kRigJump, kRigKick, kRigMaskRun, kRigMaskBlink, kRigFlap };

inline AnimClipDef RigBoneClip(const char* name, bool loop) {
    AnimClipDef clip;
    clip.name = name;
    clip.type = kAnimClipPose;
    clip.flags = loop ? static_cast<uint16_t>(kAnimClipLoop) : uint16_t{0};
    clip.length = 100;
    clip.framesPerSecond = 60.0f;
    AnimBoneDef bone;
    bone.track.position[0] = 0;
    clip.bones = {bone};
    return clip;
}

inline AnimClipDef RigMaskClip(const char* name) {
    AnimClipDef clip;
    clip.name = name;
    clip.type = kAnimClipSampled;
    clip.flags = kAnimClipLoop;
    clip.length = 100;
    clip.framesPerSecond = 60.0f;
    clip.sampled.valueSize = 64;
    clip.sampled.frames = {0};
    clip.sampled.endFrame = 100;
    clip.sampled.values = std::string(64, '\x01');
    return clip;
}

inline SceneNodeDef RigNode(const char* name, int type, int parent) {
    SceneNodeDef node;
    node.name = name;
    node.type = type;
    node.parent = parent;
    return node;
}

// A model with a one-bone skeleton and nothing to draw.
inline ModelFileDef RigModel(const char* name) {
    ModelFileDef model;
    model.name = name;
    model.hasSkeleton = true;
    model.bones.resize(1);
    return model;
}

inline SceneFileDef RigScene() {
    SceneFileDef scene;
    scene.models = {RigModel("hero"), RigModel("wings")};
    scene.hasAnimation = true;
    AnimCurveDef frames;
    frames.type = kAnimCurveLinear;
    frames.endFrame = 100;
    frames.keys = {{0, 0.0f}, {100, 100.0f}};
    scene.animation.curves = {frames};
    scene.animation.clips = {RigBoneClip("run", true),   RigBoneClip("sprint", true), RigBoneClip("jump", true),
                             RigBoneClip("kick", false), RigMaskClip("run"),          RigMaskClip("blink"),
                             RigBoneClip("flap", true)};
    SceneSkeletonDef heroRig;
    heroRig.name = "heroRig";
    heroRig.bones.resize(1);
    heroRig.anims = {{kRigRun, 11}, {kRigSprint, 11}, {kRigJump, 11}, {kRigKick, 11}};
    SceneSkeletonDef wingRig;
    wingRig.name = "wingRig";
    wingRig.bones.resize(1);
    wingRig.anims = {{kRigFlap, 11}};
    scene.skeletons = {heroRig, wingRig};

    SceneNodeDef hero = RigNode("hero", 2, -1);
    hero.model.model = 0;
    hero.model.skeleton = 0;
    hero.anims = {{kRigMaskRun, 10}, {kRigMaskBlink, 10}};
    SceneNodeDef wings = RigNode("wings", 2, -1);
    wings.model.model = 1;
    wings.model.skeleton = 1;
    scene.nodes = {hero, wings, RigNode("marker", 1, -1)};
    return scene;
}

inline CharanimClipDef RigClipRecord(const std::string& name, float weight, uint32_t loop = 1) {
    CharanimClipDef clip;
    clip.name = name;
    clip.weight = weight;
    clip.loop = loop;
    return clip;
}

inline CharanimSetDef RigSet(int32_t id, int32_t first, int32_t count) {
    CharanimSetDef set;
    set.id = id;
    set.firstClip = first;
    set.clipCount = count;
    return set;
}

inline CharanimSetDef RigBoxSet(int32_t id, int32_t first, int32_t count, float cx, float cy, float w, float h) {
    CharanimSetDef set = RigSet(id, first, count);
    set.hasBox = 1;
    set.centre[0] = cx;
    set.centre[1] = cy;
    set.size[0] = w;
    set.size[1] = h;
    return set;
}

// The rig scene with no clips or sets; the tests add theirs.
inline CharanimFileDef RigFile() {
    CharanimFileDef file;
    file.name = "hero";
    file.effectName = "glow";
    file.scene = RigScene();
    return file;
}

inline std::string CharanimBytes(const CharanimFileDef& file) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildCharanimFile(file, &bytes, &error)) << error;
    return bytes;
}

// Loads the bytes as the resource name would be loaded by the resource
// manager: with the resource on the owner stack. Needs a resource database.
inline CharacterAnimResource* LoadCharanimBytes(const std::string& bytes, const char* name = "hero.charanim") {
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* record = database.AllocRecord(name);
    auto* resource = new CharacterAnimResource(MakeResourceId(kCharacterAnimResourceType, database.GetIndex(record)));
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    owners.Append(resource->id);
    resource->Load(data);
    owners.RemoveIndex(owners.Num() - 1);
    data->Release();
    return resource;
}
