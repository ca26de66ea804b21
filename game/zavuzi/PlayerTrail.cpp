/*
 * Simulates and draws a cloth trail behind a character. A grid of points hangs from its first
 * column, which is pinned along the line between two anchor points on the model. Init builds the
 * points and reads the anchors, and Reset must follow to place the cloth and add its constraints.
 * After that Update moves the pins, stirs and steps the cloth and fades its alpha, and Render
 * turns the current points into triangles. The material is set separately and survives a new Init.
 */
#include "game/zavuzi/PlayerTrail.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector3Ops.h"
#include "engine/math/VerletPoints.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTexture.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/PrimitiveWriter.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TextureHandle.h"
#include "engine/scene/SceneModelNode.h"
#include "game/levels/GameRandom.h"
#include "game/zavuzi/CharacterList.h"

namespace {

constexpr const char* kTrailShaderFile = "texture.qzshader";
constexpr float kTrailDamping = 0.05f;
constexpr int kTrailIterations = 4;
// The batch is opened larger than the mesh needs.
constexpr int kTrailBatchVertices = 400;
// Each grid cell takes 6 indices, so 600 are enough for 100 cells; a larger grid must still fit
// both sizes.
constexpr int kTrailBatchIndices = 600;
// 12 bytes of position, 4 of colour and 8 of texture coordinates, in the order Render writes them.
constexpr int kTrailVertexBytes = 24;
constexpr float kTrailColumnU = 0.05263158f;  // 1 / 19: u runs from 1 at the pin to 0 at the tail
constexpr float kTrailRowV = 0.25f;
// The top byte is left clear for the alpha: 128 gives 0x80FFFFFF.
constexpr uint32_t kTrailWhite = 0x00FFFFFFu;

// Points are numbered row by row, so column 0, the pinned one, has the multiples of kTrailColumns.
int PointIndex(int row, int column) { return row * kTrailColumns + column; }

// u = a draw / 2^31 in [0, 1), then -amplitude (1 - u) + amplitude u.
float FlutterOffset() {
    // A draw of 2^30 gives u = 0.5 and an offset of 0.
    const float u = static_cast<float>(static_cast<double>(GameRand()) * (1.0 / 2147483648.0));
    return -kTrailFlutter * (1.0f - u) + kTrailFlutter * u;
}

Vector4 Translation(const Matrix4& matrix) { return Vector4(matrix.m[12], matrix.m[13], matrix.m[14], 0.0f); }

}  // namespace

PlayerTrail::~PlayerTrail() {
    Release();
    ReleaseMaterial();
}

void PlayerTrail::SetMaterial(int character, int costume) {
    ReleaseMaterial();
    const int blendMode = static_cast<int>(GetCostumeTrailBlendMode(character, costume));
    Material* material = Material::CreateFromShaderFile(kTrailShaderFile, blendMode);
    MaterialTexture* slot = material->AddTexture();
    slot->SetSampler(material->shader, "color");
    TextureHandle* texture = TextureHandle::FromName(GetCostumeTrailTextureName(character, costume));
    slot->SetTexture(texture);
    // Gives back the reference from FromName; from here on the texture depends on the one held by
    // the slot.
    texture->Release();
    material->SetCullMode(0);
    m_material = material;
}

void PlayerTrail::ReleaseMaterial() {
    if (m_material != nullptr) m_material->Release();
    m_material = nullptr;
}

// anchors must hold 32 little-endian bytes: bone A, bone B, then three floats of offset for A and
// three for B. No constraints are made here.
void PlayerTrail::Init(const uint8_t* anchors) {
    Release();
    m_simulation = new VerletSystem(kTrailPointCount);
    for (int row = 0; row < kTrailRows; ++row) {
        for (int column = 0; column < kTrailColumns; ++column)
            m_simulation->AddPoint(Vector4(-kTrailPointSpacing * static_cast<float>(column), 0.0f, 0.0f, 0.0f));
        // Pinned only once the row's points exist; adding them in row order is what makes
        // PointIndex valid.
        m_simulation->PinPoint(PointIndex(row, 0));
    }
    m_simulation->SetDamping(kTrailDamping);
    m_simulation->SetGravity(kTrailGravity);
    m_simulation->SetIterations(kTrailIterations);

    m_anchorBoneA = ReadLE32(anchors);
    m_anchorBoneB = ReadLE32(anchors + 4);
    m_anchorOffsetA = Vector4(ReadLEFloat(anchors + 8), ReadLEFloat(anchors + 12), ReadLEFloat(anchors + 16), 0.0f);
    m_anchorOffsetB = Vector4(ReadLEFloat(anchors + 20), ReadLEFloat(anchors + 24), ReadLEFloat(anchors + 28), 0.0f);
}

void PlayerTrail::Release() {
    delete m_simulation;
    m_simulation = nullptr;
}

Vector4 PlayerTrail::GetAnchorPoint(SceneModelNode* node, uint32_t bone, const Vector4& offset) {
    // The index is unsigned, so a value such as 0xFFFFFFFF also fails the test and falls back to
    // the node's own position. In both cases the offset is added along the world axes, as the
    // matrix's rotation is not applied to it.
    if (bone < static_cast<uint32_t>(node->GetBoneCount()))
        return Add3(Translation(node->GetBoneMatrix(static_cast<int>(bone))), offset);
    return Add3(Translation(node->GetUpdatedWorldMatrix()), offset);
}

// Row 0 lies on b and the last row on a, with the others evenly between.
Vector4 PlayerTrail::RowAnchor(const Vector4& a, const Vector4& b, int row) {
    const float t = static_cast<float>(row) / static_cast<float>(kTrailRows - 1);
    return Add3(Scale3(b, 1.0f - t), Scale3(a, t));
}

void PlayerTrail::Reset(SceneModelNode* node) {
    if (m_simulation == nullptr || node == nullptr) return;
    const Vector4 a = GetAnchorPoint(node, m_anchorBoneA, m_anchorOffsetA);
    const Vector4 b = GetAnchorPoint(node, m_anchorBoneB, m_anchorOffsetB);
    VerletSystem& cloth = *m_simulation;
    // Needed because Reset can run many times on one simulation, and each run adds the full set of
    // constraints again.
    cloth.ClearConstraints();
    for (int row = 0; row < kTrailRows; ++row) {
        const Vector4 pin = RowAnchor(a, b, row);
        for (int column = 0; column < kTrailColumns; ++column) {
            const float back = kTrailPointSpacing * static_cast<float>(column);
            // The cloth starts out straight along negative x, whichever way the model faces.
            cloth.MovePoint(PointIndex(row, column), Vector4(pin.x - back, pin.y, pin.z, 0.0f));
        }
        for (int column = 1; column < kTrailColumns; ++column)
            cloth.AddDistanceConstraint(PointIndex(row, column - 1), PointIndex(row, column));
        // The first row has no row above to be tied to. For the others both ends are already
        // placed when the constraint is added.
        if (row == 0) continue;
        for (int column = 0; column < kTrailColumns; ++column)
            cloth.AddDistanceConstraint(PointIndex(row - 1, column), PointIndex(row, column));
    }
    // Verlet points take their speed from their last move, so without this the jump to the new
    // place would fling the cloth.
    cloth.ResetVelocities();
}

void PlayerTrail::ResetFaded(SceneModelNode* node, int alphaLimit) {
    // Does nothing without a simulation or node, but the fade values below are set all the same.
    // The trail starts invisible and rises towards alphaLimit once enabled.
    Reset(node);
    m_enabled = false;
    m_alpha = 0;
    m_maxAlpha = alphaLimit;
}

void PlayerTrail::SetEnabled(bool enabled, bool snap) {
    m_enabled = enabled;
    // Without snap the alpha is left alone and Fade moves it over the next updates.
    if (snap) m_alpha = enabled ? m_maxAlpha : 0;
}

void PlayerTrail::Update(SceneModelNode* node, float dt) {
    if (m_simulation != nullptr && node != nullptr) {
        const Vector4 a = GetAnchorPoint(node, m_anchorBoneA, m_anchorOffsetA);
        const Vector4 b = GetAnchorPoint(node, m_anchorBoneB, m_anchorOffsetB);
        // A pinned point keeps its weight 0 where it is moved.
        for (int row = 0; row < kTrailRows; ++row) m_simulation->MovePoint(PointIndex(row, 0), RowAnchor(a, b, row));
        // Pins and flutter come before the step, so the constraints pull the other points after
        // them in this same step.
        Flutter();
        m_simulation->Step(dt);
    }
    // Runs even without a simulation or node, and by a fixed amount per call whatever dt is.
    Fade();
}

void PlayerTrail::Flutter() {
    VerletSystem& cloth = *m_simulation;
    // Also keeps the modulo below from dividing by zero.
    if (cloth.count <= 1) return;
    const int k = static_cast<int>(static_cast<uint32_t>(GameRand()) % static_cast<uint32_t>(cloth.count));
    // The first point of each row is pinned.
    if (k % kTrailColumns == 0) return;
    // Separate statements fix the order of the random draws, which is unspecified among function
    // arguments.
    const float dx = FlutterOffset();
    const float dy = FlutterOffset();
    const float dz = FlutterOffset();
    const Vector4& p = cloth.current[k];
    cloth.MovePoint(k, Vector4(p.x + dx, p.y + dy, p.z + dz, p.w));
}

void PlayerTrail::Fade() {
    if (m_enabled && m_alpha < m_maxAlpha) {
        if (m_alpha < -kTrailFadeStep) m_alpha = 0;
        // Capped at the maximum: with a step of 10 and a maximum of 255, 250 goes to 255 and not
        // 260. An alpha already above the maximum is left as it is.
        m_alpha = m_alpha + kTrailFadeStep < m_maxAlpha ? m_alpha + kTrailFadeStep : m_maxAlpha;
    } else if (!m_enabled && m_alpha > 0) {
        m_alpha = m_alpha - kTrailFadeStep > 0 ? m_alpha - kTrailFadeStep : 0;
    }
}

void PlayerTrail::Render() {
    RenderScene* scene = CurrentRenderScene;
    if (m_alpha <= 0 || m_simulation == nullptr || m_material == nullptr || scene == nullptr) return;
    const VerletSystem& cloth = *m_simulation;
    PrimitiveBatch* batch =
        scene->BeginTexturedBatch(m_material, kTrailBatchVertices, kTrailBatchIndices, kPrimitiveIndexedTriangles);
    const uint32_t color = kTrailWhite | static_cast<uint32_t>(m_alpha) << 24;
    // Vertices are written in the order of PointIndex, so the triangles below can use point
    // indexes as vertex indexes.
    for (int row = 0; row < kTrailRows; ++row) {
        for (int column = 0; column < kTrailColumns; ++column) {
            const Vector4& p = cloth.current[PointIndex(row, column)];
            const float xyz[3] = {p.x, p.y, p.z};
            const float uv[2] = {1.0f - static_cast<float>(column) * kTrailColumnU,
                                 static_cast<float>(row) * kTrailRowV};
            uint8_t* to = batch->vertices + static_cast<size_t>(batch->vertexCount) * kTrailVertexBytes;
            // Copied as bytes because the vertex buffer is a plain byte array.
            std::memcpy(to, xyz, sizeof xyz);
            std::memcpy(to + 12, &color, sizeof color);
            std::memcpy(to + 16, uv, sizeof uv);
            ++batch->vertexCount;
        }
    }
    for (int row = 0; row + 1 < kTrailRows; ++row) {
        for (int column = 1; column < kTrailColumns; ++column) {
            // Each cell is split along the diagonal from (row, column - 1) to (row + 1, column),
            // and both triangles wind the same way.
            AddTriangle(batch, PointIndex(row, column - 1), PointIndex(row + 1, column), PointIndex(row, column));
            AddTriangle(batch, PointIndex(row, column - 1), PointIndex(row + 1, column - 1),
                        PointIndex(row + 1, column));
        }
    }
    scene->EndBatch(batch);
}
