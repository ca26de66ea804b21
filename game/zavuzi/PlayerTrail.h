#pragma once
// The ribbon of cloth a runner trails in the top mode: a Verlet cloth of 5
// rows by 20 points whose first column hangs between two anchor points on the
// character's model, drawn as a textured mesh that fades in and out. Row 0
// hangs from anchor B, row 4 from anchor A, the rows between on the line
// from B to A. Each player embeds one; main thread only.
//
// World units. The simulation lives from Init to Release, the material from
// SetMaterial to ReleaseMaterial; every call is safe without either.

#include <cstdint>

#include "engine/math/Vector4.h"

class Material;
class SceneModelNode;
class VerletSystem;

constexpr int kTrailRows = 5;
constexpr int kTrailColumns = 20;
constexpr int kTrailPointCount = kTrailRows * kTrailColumns;
// Opacity gained or lost per Update.
constexpr int kTrailFadeStep = 8;
// The point spacing along -x from a row's pin, at rest and as laid out.
constexpr float kTrailPointSpacing = 0.25f;
// The random push of one point per Update, at most this far on each axis.
constexpr float kTrailFlutter = 0.05f;

// The gravity of every trail.
constexpr Vector4 kTrailGravity(0.0f, -0.5f, 0.0f, 0.0f);

class PlayerTrail {
public:
    // Empty: no simulation, no material, disabled, alpha 0, maximum alpha 255.
    PlayerTrail() = default;
    // Releases the simulation and the material reference.
    ~PlayerTrail();
    PlayerTrail(const PlayerTrail&) = delete;
    PlayerTrail& operator=(const PlayerTrail&) = delete;

    // A new material on "texture.qzshader" with the costume's trail blend
    // mode, its trail texture on the sampler "color" and no face culling; the
    // old one is released first. Needs the renderer started; a costume
    // outside the character list names no texture, which is fatal as any
    // name of no known type is.
    void SetMaterial(int character, int costume);
    void ReleaseMaterial();
    // A new cloth of 100 points in rows along -x, each row's first point
    // pinned, and the 32-byte anchor block of the character animation file
    // (bone A, bone B, offset A, offset B; little-endian).
    void Init(const uint8_t* anchors);
    // Deletes the simulation.
    void Release();

    // Lays the cloth out again at the anchors of node's pose, with fresh row
    // and column constraints and no velocity. Nothing without a simulation
    // or a node.
    void Reset(SceneModelNode* node);
    // Reset, then hidden: disabled, alpha 0 and the given maximum alpha.
    void ResetFaded(SceneModelNode* node, int alphaLimit);
    // With snap the alpha jumps to its end (maximum alpha or 0) at once.
    void SetEnabled(bool enabled, bool snap);
    // Once per frame, dt in seconds: pins to the anchors, one random point
    // (GameRand) pushed unless pinned, the cloth stepped, then the fade by
    // kTrailFadeStep towards the maximum alpha when enabled, 0 when not.
    // The cloth part needs a simulation and a node; the fade always runs.
    void Update(SceneModelNode* node, float dt);
    // Queues the mesh in the current render scene: 100 vertices in point
    // order, white with the alpha, and two triangles per quad between rows.
    // Nothing at alpha 0 or below, without a simulation, a material or a
    // current scene.
    void Render();

    // The bone's world position plus offset for a bone below node's bone
    // count, else the node's world position plus offset.
    static Vector4 GetAnchorPoint(SceneModelNode* node, uint32_t bone, const Vector4& offset);

    const VerletSystem* GetSimulation() const { return m_simulation; }
    Material* GetMaterial() const { return m_material; }
    bool IsEnabled() const { return m_enabled; }
    int GetAlpha() const { return m_alpha; }
    int GetMaxAlpha() const { return m_maxAlpha; }

private:
    // Where row r's pin goes: (1 - r/4) B + (r/4) A.
    static Vector4 RowAnchor(const Vector4& a, const Vector4& b, int row);
    void Flutter();
    void Fade();

    VerletSystem* m_simulation = nullptr;  // owned
    Material* m_material = nullptr;        // one reference
    bool m_enabled = false;
    int32_t m_alpha = 0;
    int32_t m_maxAlpha = 255;
    uint32_t m_anchorBoneA = 0;
    uint32_t m_anchorBoneB = 0;
    Vector4 m_anchorOffsetA;
    Vector4 m_anchorOffsetB;
};
