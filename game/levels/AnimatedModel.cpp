/*
 * Binds a model node and builds the per-channel clip records that playback runs on. LoadFromScene
 * and Bind both end in BindNode, which swaps the node reference, clears the old records, gathers
 * clips from the node, its skeleton and its materials, and starts clip 0 of each channel that
 * received any. The records hold plain pointers to bindings owned by the scene objects, so they
 * mean something only while m_scene keeps the tree alive.
 */
#include "game/levels/AnimatedModel.h"

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/core/Str.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneMaterial.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneResource.h"
#include "engine/scene/SceneSkeleton.h"

namespace {

constexpr uint32_t kTransformChannel = 0;
constexpr uint32_t kMeshMaskChannel = 1;
constexpr uint32_t kMaterialColorChannel = 2;
constexpr uint32_t kTextureLayerChannel = 4;

}  // namespace

AnimatedModel::AnimatedModel() {
    for (auto& channel : m_clips) {
        for (AnimatedModelClip& record : channel) {
            record.name[0] = '\0';
            record.active = 0;
        }
    }
    // The counts have no initializer in the class and EmptyChannels loops up to them, so they must
    // be zero before the first Release.
    for (uint32_t& count : m_clipCounts) count = 0;
}

AnimatedModel::~AnimatedModel() {
    Release();
    // Release has set the counts to zero and emptied only the records in use, so this walks all 64
    // records to reach storage kept from earlier, larger binds.
    for (auto& channel : m_clips)
        for (AnimatedModelClip& record : channel) record.bindings.Clear();
}

void AnimatedModel::LoadFromScene(SceneResource* scene, uint32_t recordIndex) {
    if (recordIndex >= static_cast<uint32_t>(scene->GetNodeCount()))
        FatalError("AnimatedModel: no node %u in %s", recordIndex, scene->GetName());
    SceneNode* node = SceneNode::CreateFromRecord(scene, scene->GetNodeRecord(static_cast<int>(recordIndex)));
    // Scene files are outside input: the record may describe another kind.
    if (node->GetObjectType() != kSceneObjectModelNode)
        FatalError("AnimatedModel: node %u of %s is not a model", recordIndex, scene->GetName());
    BindNode(static_cast<SceneModelNode*>(node), scene->GetName());
    // BindNode took its own reference, so giving up the one from creation leaves the model as the
    // holder.
    node->Release();
}

void AnimatedModel::Bind(SceneModelNode* node) { BindNode(node, node != nullptr ? node->GetName() : ""); }

void AnimatedModel::BindNode(SceneModelNode* node, const char* sceneName) {
    // The new reference first: the node bound already must not go.
    if (node != nullptr) node->AddRef();
    Release();
    if (node == nullptr) return;
    m_scene = node;
    // One flag serves all channels, so a bind that overflows two of them still logs a single line.
    m_reportedOverflow = false;

    if (SceneSkeleton* skeleton = node->GetSkeleton())
        GatherClips(kTransformChannel, skeleton, kAnimBones, sceneName);
    else
        GatherClips(kTransformChannel, node, kAnimTransform, sceneName);
    GatherClips(kMeshMaskChannel, node, kAnimMeshVisibility, sceneName);
    for (int i = 0; i < node->GetMaterialCount(); ++i) {
        SceneMaterial* material = node->GetMaterialEntry(i).material;
        // These three share a channel: a name carried by the diffuse, ambient and alpha bindings
        // becomes one clip with three entries.
        GatherClips(kMaterialColorChannel, material, kAnimDiffuseColor, sceneName);
        GatherClips(kMaterialColorChannel, material, kAnimAmbientColor, sceneName);
        GatherClips(kMaterialColorChannel, material, kAnimAlpha, sceneName);
        GatherClips(kTextureLayerChannel, material, kAnimTextureLayer0, sceneName);
        GatherClips(kTextureLayerChannel, material, kAnimTextureLayer0 + 1, sceneName);
        // Alpha-tested surfaces are drawn pulled towards the camera.
        Material* render = material->GetMaterial();
        if (render->alphaTest != 0) render->SetPolygonOffset(-1.0f, -1.0f);
    }

    for (uint32_t channel = 0; channel < kAnimatedModelChannelCount; ++channel) {
        if (m_clipCounts[channel] == 0) continue;
        for (const AnimatedModelBinding& entry : m_clips[channel][0].bindings) {
            entry.binding->Stop();
            entry.binding->Play(entry.binding->GetClip(static_cast<int>(entry.clip)));
        }
        for (uint32_t clip = 0; clip < m_clipCounts[channel]; ++clip) m_clips[channel][clip].active = clip == 0;
    }
}

void AnimatedModel::Release() {
    if (m_scene != nullptr) m_scene->Release();
    m_scene = nullptr;
    // The entries are plain pointers and indices, so emptying them after the node has gone follows
    // none of them.
    EmptyChannels();
}

void AnimatedModel::EmptyChannels() {
    for (uint32_t channel = 0; channel < kAnimatedModelChannelCount; ++channel) {
        for (uint32_t clip = 0; clip < m_clipCounts[channel]; ++clip) {
            // The old name stays in the record, but FindClip stops at the count and GatherClips
            // overwrites the name on reuse.
            m_clips[channel][clip].bindings.Empty();
            m_clips[channel][clip].active = 0;
        }
        m_clipCounts[channel] = 0;
    }
}

void AnimatedModel::GatherClips(uint32_t channel, SceneObject* object, uint32_t animType, const char* sceneName) {
    AnimBinding* binding = object->FindAnimBinding(animType);
    if (binding == nullptr) return;
    uint32_t& count = m_clipCounts[channel];
    for (int i = 0; i < binding->GetClipCount(); ++i) {
        const char* name = binding->GetClip(i)->name;
        int found = FindClip(channel, name);
        // A binding's clip index and the channel's can differ: after one binding brings "idle" and
        // "run" as 0 and 1, a second whose clip 0 is "run" joins record 1 with entry.clip 0.
        if (found < 0) {
            // The records are inline: a scene with more names keeps the first ones.
            if (count == kAnimatedModelClipsPerChannel) {
                if (!m_reportedOverflow)
                    LogMessage("AnimatedModel: %s has more than %u clips in channel %u; the rest are left out",
                               sceneName, kAnimatedModelClipsPerChannel, channel);
                m_reportedOverflow = true;
                // Goes on instead of leaving the loop, because a later clip whose name already has
                // a record must still be added to it.
                continue;
            }
            found = static_cast<int>(count++);
            AnimatedModelClip& record = m_clips[channel][found];
            StrCopyOrDie(record.name, name, kAnimatedModelClipNameSize);
            record.active = 0;
        }
        m_clips[channel][found].bindings.Append(AnimatedModelBinding{binding, static_cast<uint32_t>(i)});
    }
}
