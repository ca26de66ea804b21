// The factory's builders of the light, camera and environment nodes.

#include "engine/core/ByteOrder.h"
#include "engine/scene/SceneCameraNode.h"
#include "engine/scene/SceneEnvironmentNode.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneLight.h"
#include "engine/scene/SceneResource.h"

namespace {

const uint8_t* TypeData(SceneResource* scene, const uint8_t* record) {
    // The stored offset counts from the start of the scene's data, not from the record.
    return scene->GetData() + ReadLE32(record + kSceneNodeTypeDataAt);
}

const char* RecordName(const uint8_t* record) { return reinterpret_cast<const char*>(record); }

}  // namespace

SceneLight* SceneLight::CreateFromRecord(SceneResource* scene, const uint8_t* record) {
    // The light is built from the type data first because the constructor takes it; the flags,
    // file matrix and bindings follow.
    SceneLight* node = new SceneLight(RecordName(record), CreateLightFromData(TypeData(scene, record)));
    node->InitFromRecord(scene, record);
    return node;
}

SceneCameraNode* SceneCameraNode::CreateFromRecord(SceneResource* scene, const uint8_t* record) {
    SceneCameraNode* node = new SceneCameraNode(RecordName(record));
    node->InitFromRecord(scene, record);
    // Only the projection comes from the type data; the state common to all nodes was read from
    // the record itself. The reference from creation passes to the caller.
    node->SetProjectionFromData(TypeData(scene, record));
    return node;
}

SceneEnvironmentNode* SceneEnvironmentNode::CreateFromRecord(SceneResource* scene, const uint8_t* record) {
    SceneEnvironmentNode* node = new SceneEnvironmentNode(RecordName(record));
    node->InitFromRecord(scene, record);
    // The environment's own settings are read from the type data, after the common node state.
    node->SetFromData(TypeData(scene, record));
    return node;
}
