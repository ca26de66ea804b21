/*
 * Turns the node records of a loaded scene into a tree of live nodes. The factory picks a builder
 * by the record's type, then finds the node's children by scanning the record table for parent
 * indices and calls itself for each one. The caller owns the returned reference, while inside the
 * tree each parent keeps its children alive.
 */
#include "engine/core/ByteOrder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Transform.h"
#include "engine/platform/os/FatalError.h"
#include "engine/scene/SceneCameraNode.h"
#include "engine/scene/SceneEnvironmentNode.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneLight.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneReferenceNode.h"
#include "engine/scene/SceneResource.h"

void SceneNode::InitFromRecord(SceneResource* scene, const uint8_t* record) {
    // Replaces the whole flag word, so flags set on the node before this call are lost.
    m_flags = ReadLE32(record + kSceneNodeFlagsAt);
    // Ten floats in a row: a vector at bytes 0 to 11, a quaternion at 12 to 27 and a second vector
    // at 28 to 39.
    const uint8_t* t = record + kSceneNodeTransformAt;
    Transform transform(Vector4(ReadLEFloat(t), ReadLEFloat(t + 4), ReadLEFloat(t + 8), 0.0f),
                        Quaternion(ReadLEFloat(t + 12), ReadLEFloat(t + 16), ReadLEFloat(t + 20), ReadLEFloat(t + 24)),
                        Vector4(ReadLEFloat(t + 28), ReadLEFloat(t + 32), ReadLEFloat(t + 36), 0.0f));
    transform.ToMatrix(m_fileMatrix);
    MarkDirty();
    LoadAnims(scene, record);
}

SceneNode* SceneNode::CreateFromRecord(SceneResource* scene, const uint8_t* record) {
    const char* name = reinterpret_cast<const char*>(record);
    uint16_t type = ReadLE16(record + kSceneNodeTypeAt);
    SceneNode* node = nullptr;
    switch (type) {
        case kSceneRecordPlain:
            node = new SceneNode(name);
            node->InitFromRecord(scene, record);
            break;
        case kSceneRecordModel:
            node = SceneModelNode::CreateFromRecord(scene, record);
            break;
        case kSceneRecordLight:
            node = SceneLight::CreateFromRecord(scene, record);
            break;
        case kSceneRecordCamera:
            node = SceneCameraNode::CreateFromRecord(scene, record);
            break;
        case kSceneRecordEnvironment:
            node = SceneEnvironmentNode::CreateFromRecord(scene, record);
            break;
        case kSceneRecordReference:
            node = SceneReferenceNode::CreateFromRecord(scene, record);
            break;
        default:
            FatalError("SceneNode: invalid object type %d", type);
    }

    // The load refused parent chains that loop, so the recursion ends.
    int self = scene->GetNodeIndex(record);
    for (int i = 0; i < scene->GetNodeCount(); ++i) {
        const uint8_t* other = scene->GetNodeRecord(i);
        // The parent index is signed: 0xFFFF reads as -1, which equals no record's index, so such
        // a node becomes nobody's child.
        if (static_cast<int16_t>(ReadLE16(other + kSceneNodeParentAt)) != self) continue;
        SceneNode* child = CreateFromRecord(scene, other);
        node->AddChild(child);
        // Drops the creation reference; the parent's own reference now keeps the child.
        child->Release();
    }
    return node;
}
