#include "engine/scene/SceneCameraNode.h"

#include "engine/core/ByteOrder.h"

SceneCameraNode::SceneCameraNode(const char* nodeName) : SceneNode(nodeName) {}

void SceneCameraNode::SetProjectionFromData(const uint8_t* data) {
    float fovY = ReadLEFloat(data + 0);
    float aspect = ReadLEFloat(data + 4);
    float left = ReadLEFloat(data + 8);
    float right = ReadLEFloat(data + 12);
    float bottom = ReadLEFloat(data + 16);
    float top = ReadLEFloat(data + 20);
    float zNear = ReadLEFloat(data + 24);
    float zFar = ReadLEFloat(data + 28);
    if (ReadLE32(data + 32) != 0) {
        projection.SetPerspective(fovY, aspect, zNear, zFar);
        return;
    }
    // The file's fields go in their stored order; the builder takes its
    // third bound as the top, so the field at 16 becomes the top edge.
    projection.SetOrthographic(left, right, bottom, top, zNear, zFar);
}

SceneCameraNode* SceneCameraNode::Clone() const {
    SceneCameraNode* node = new SceneCameraNode(name);
    node->CopyFrom(*this);
    node->projection = projection;
    return node;
}
