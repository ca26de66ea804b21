/*
 * Holds ambient and fog values in a scene node and hands them to the current render scene when the
 * node is rendered. The values come from the setters, from a scene file's type data or from the
 * node being cloned. Setting them touches only the node, so a change takes effect at its next
 * Render.
 */
#include "engine/scene/SceneEnvironmentNode.h"

#include "engine/core/ByteOrder.h"
#include "engine/math/FloatCompare.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/ScenePackedColor.h"

namespace {

void SetFour(float out[4], float r, float g, float b, float a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

}  // namespace

SceneEnvironmentNode::SceneEnvironmentNode(const char* nodeName) : SceneNode(nodeName) {}

void SceneEnvironmentNode::SetAmbientColor(float r, float g, float b, float a) { SetFour(ambientColor, r, g, b, a); }

void SceneEnvironmentNode::SetDirectionalAmbientColor(float r, float g, float b, float a) {
    SetFour(directionalAmbientColor, r, g, b, a);
}

void SceneEnvironmentNode::SetFog(bool enabled, const float color[4], float start, float end) {
    fogEnabled = enabled ? 1 : 0;
    SetFour(fogColor, color[0], color[1], color[2], color[3]);
    fogStart = start;
    fogEnd = end;
}

void SceneEnvironmentNode::SetFromData(const uint8_t* data) {
    ScenePackedColor ambient(ReadLE32(data + 0));
    SetAmbientColor(ambient.r, ambient.g, ambient.b, ambient.a);
    // The type data hold no directional ambient, so the constructor's 0.1 default is replaced by
    // zero here.
    SetDirectionalAmbientColor(0.0f, 0.0f, 0.0f, 0.0f);
    ScenePackedColor fog(ReadLE32(data + 4));
    SetFour(fogColor, fog.r, fog.g, fog.b, fog.a);
    fogStart = ReadLEFloat(data + 8);
    fogEnd = ReadLEFloat(data + 12);
    // The data have no fog switch: start 0 and end 0 mean off, start 10 and end 200 mean on.
    fogEnabled = NearlyEqual(fogStart, fogEnd) ? 0 : 1;
}

SceneEnvironmentNode* SceneEnvironmentNode::Clone() const {
    SceneEnvironmentNode* node = new SceneEnvironmentNode(name);
    node->CopyFrom(*this);
    // A field added to this class must be copied here too, or clones keep its default.
    for (int i = 0; i < 4; ++i) {
        node->ambientColor[i] = ambientColor[i];
        node->directionalAmbientColor[i] = directionalAmbientColor[i];
        node->fogColor[i] = fogColor[i];
    }
    node->fogStart = fogStart;
    node->fogEnd = fogEnd;
    node->fogEnabled = fogEnabled;
    return node;
}

void SceneEnvironmentNode::Render() {
    RenderScene* scene = CurrentRenderScene;
    if (scene == nullptr) return;
    scene->SetAmbientColor(ambientColor[0], ambientColor[1], ambientColor[2], ambientColor[3]);
    scene->SetDirectionalAmbientColor(directionalAmbientColor[0], directionalAmbientColor[1],
                                      directionalAmbientColor[2], directionalAmbientColor[3]);
    // Written in both cases, so a node without fog turns off the fog that an earlier node turned
    // on.
    scene->SetFogEnabled(fogEnabled != 0);
    if (fogEnabled == 0) return;
    scene->SetFogRange(fogStart, fogEnd);
    scene->SetFogColor(fogColor[0], fogColor[1], fogColor[2], fogColor[3]);
}
