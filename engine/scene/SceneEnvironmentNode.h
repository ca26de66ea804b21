#pragma once
// A node that sets the current render scene's ambient colours and fog when
// it is drawn. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/scene/SceneNode.h"

// Environment type data of a scene file: packed ambient colour at 0, packed
// fog colour at 4, f32 fog start at 8 and fog end at 12.
constexpr size_t kSceneEnvironmentDataSize = 16;

class SceneEnvironmentNode : public SceneNode {
public:
    // Ambient 0.2, 0.2, 0.2, 1; directional ambient 0.1, 0.1, 0.1, 1; no fog
    // (colour, start and end 0).
    explicit SceneEnvironmentNode(const char* name);
    static SceneEnvironmentNode* Create(const char* name) { return new SceneEnvironmentNode(name); }

    void SetAmbientColor(float r, float g, float b, float a);
    void SetDirectionalAmbientColor(float r, float g, float b, float a);
    // color: four floats r, g, b, a.
    void SetFog(bool enabled, const float color[4], float start, float end);
    // The values that a scene file's type data describe: the directional
    // ambient becomes 0, 0, 0, 0, and fog is on when start and end differ.
    void SetFromData(const uint8_t* typeData);

    // The node of a scene's node record of this kind, built from its type
    // data; the caller owns the returned reference.
    static SceneEnvironmentNode* CreateFromRecord(SceneResource* scene, const uint8_t* record);

    uint32_t GetObjectType() const override { return kSceneObjectEnvironment; }
    SceneEnvironmentNode* Clone() const override;
    // Ambient, directional ambient and the fog switch on the current render
    // scene; the fog range and colour too when fog is on.
    void Render() override;

    float ambientColor[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float directionalAmbientColor[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    float fogColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    uint32_t fogEnabled = 0;
};
