/*
 * Runs a level whose flat course is shown wound along a spiral. Step samples the path at the
 * player's distance and builds one view transform, and the render passes apply it to the scenery,
 * background and level nodes before drawing them. The path, the base matrices and the scenery list
 * are shared by the file, so one spiral challenge can be current at a time. Start must come before
 * Step, since it generates the path that Step samples.
 */
#include "game/levels/play/SpiralChallenge.h"

#include <cstring>
#include <unordered_map>

#include "engine/math/Quaternion.h"
#include "engine/math/Transform.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneNode.h"
#include "game/bosses/LevelBoss.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/SpiralQueries.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

SpiralChallenge* g_current = nullptr;
DynArray<SpiralPathPoint> g_path;
// Each node's local matrix as it was the first time V was applied to it.
std::unordered_map<SceneNode*, Matrix4> g_baseMatrices;
DynArray<SceneNode*> g_scenery;

// Drops the projective row that the products may leave.
void ClearProjection(Matrix4& m) {
    m.m[3] = 0.0f;
    m.m[7] = 0.0f;
    m.m[11] = 0.0f;
    m.m[15] = 1.0f;
}

// Keeps the node's untouched matrix from the first request. Without it each frame would multiply
// onto the last frame's result and the node would drift away.
const Matrix4& BaseMatrix(SceneNode* node) {
    auto found = g_baseMatrices.find(node);
    if (found == g_baseMatrices.end()) found = g_baseMatrices.emplace(node, node->GetLocalMatrix()).first;
    return found->second;
}

// B x V, or V x B when viewAfter (V after the node's own matrix).
void ApplyTransform(SceneNode* node, const Matrix4& view, bool viewAfter) {
    Matrix4 local;
    if (viewAfter)
        Matrix4::Multiply(local, view, BaseMatrix(node));
    else
        Matrix4::Multiply(local, BaseMatrix(node), view);
    ClearProjection(local);
    node->SetLocalMatrix(local);
}

void AddScenery(const EnvironmentEntry* entry) {
    if (entry == nullptr || entry->sceneNode == nullptr) return;
    // Only direct children are looked at. Those left out keep their own matrices and do not follow
    // the view.
    for (int i = 0; i < entry->sceneNode->GetChildCount(); ++i) {
        SceneNode* child = entry->sceneNode->GetChild(i);
        // Case matters: "SPEC..." is scenery.
        const char* name = child->GetName();
        if (std::strncmp(name, "Spec", 4) != 0 && std::strncmp(name, "spec", 4) != 0) g_scenery.Append(child);
    }
}

}  // namespace

SpiralChallenge::SpiralChallenge(int worldIndex, int levelIndex, const char* backgroundScene)
    : Challenge(worldIndex, levelIndex, backgroundScene) {}

SpiralChallenge::~SpiralChallenge() {
    // A challenge deleted without its End must not stay current.
    if (g_current == this) {
        g_current = nullptr;
        // The queries hold addresses of g_path and of this object's m_transform, so they must be
        // let go before the object is gone.
        SetQueriedSpiral(nullptr, nullptr);
        g_path.Empty();
        g_baseMatrices.clear();
        g_scenery.Empty();
    }
}

void SpiralChallenge::Start() {
    g_current = this;
    SetQueriedSpiral(&g_path, &m_transform);
    Challenge::Start();
    GenerateSpiralPath(g_path, Tuning::FinalBossSpiralRadius, Tuning::FinalBossSpiralLoops, GetSpiralTuningCentre());
    // Matrices kept from an earlier level are dropped, and the next render records each node's
    // current one.
    g_baseMatrices.clear();
}

// The view is updated before the base step. Without an active player the last view stays.
void SpiralChallenge::Step(float dt) {
    const int first = GetFirstActivePlayer();
    const PhysicsPlayer* player = first >= 0 ? GetPlayer(first) : nullptr;
    if (player != nullptr) {
        const float d = player->GetPosition2D().x;
        const float radius = Tuning::FinalBossSpiralRadius;
        // At or before the start of the path the level is shown unturned.
        if (d <= 0.0f) {
            m_transform = Matrix4::Identity;
        } else {
            const SpiralPathPoint point = SampleSpiralPath(g_path, d);
            // How far the path has closed in from its outer radius. With radius 20 and a point at
            // 15, v is 5 and the view is updated; at a point radius of 1 or less, v reaches 19 and
            // the view is kept.
            const float v = radius - point.radius;
            // Near the centre the view would spin: it stays as it was.
            if (v < radius - 1.0f) {
                Quaternion rotation;
                Quaternion::FromAxisAngle(rotation, Vector4(0.0f, 1.0f, 0.0f, 0.0f), point.angle);
                Matrix4 along;
                Matrix4::FromTransform(along, Transform(Vector4(d, 0.0f, -v, 0.0f), rotation));
                const Vector4 centre = GetSpiralTuningCentre();
                Matrix4 toCentre = Matrix4::Identity;
                toCentre.m[12] = -centre.x;
                toCentre.m[13] = -centre.y;
                toCentre.m[14] = -centre.z;
                Matrix4 back = Matrix4::Identity;
                back.m[12] = centre.x;
                back.m[13] = centre.y;
                back.m[14] = centre.z;
                Matrix4 view;
                // The right-hand factor acts first: the centre moves to the origin, the turn and
                // the shift along the path are applied, and then the centre moves back. The turn
                // is thus made around the spiral's centre.
                Matrix4::Multiply(view, along, toCentre);
                Matrix4::Multiply(view, back, view);
                ClearProjection(view);
                m_transform = view;
            }
        }
    }
    Challenge::Step(dt);
}

void SpiralChallenge::End() {
    g_path.Empty();
    g_baseMatrices.clear();
    g_current = nullptr;
    SetQueriedSpiral(nullptr, nullptr);
    Challenge::End();
    g_scenery.Empty();
}

void SpiralChallenge::Finish() {
    m_transform = Matrix4::Identity;
    Challenge::Finish();
}

void SpiralChallenge::Restart(const float* position) {
    const LevelBoss* boss = GetBoss();
    // With a boss checkpoint the player resumes partway along, so the view is kept; otherwise it
    // returns to the start.
    if (boss == nullptr || !boss->HasCheckpoint()) m_transform = Matrix4::Identity;
    Challenge::Restart(position);
}

void SpiralChallenge::Setup() {
    Challenge::Setup();
    // Rebuilt from empty, so a second Setup does not list the same nodes twice.
    g_scenery.Empty();
    AddScenery(m_environment0);
    AddScenery(m_environment1);
}

void SpiralChallenge::RenderLevelScene(RenderScene*) {
    // This also places the scenery of m_environment1, which RenderTiles draws later. This pass
    // must therefore run first, or those nodes would show the previous view.
    for (SceneNode* node : g_scenery) ApplyTransform(node, m_transform, false);
    if (SceneModelNode* root = m_backgroundModel.GetRoot()) {
        ApplyTransform(root, m_transform, false);
        root->RenderSubtree();
    }
    if (m_environment0 != nullptr) m_environment0->Render();
}

void SpiralChallenge::RenderEnvironment(RenderScene*) {
    if (m_midNode != nullptr) {
        ApplyTransform(m_midNode, m_transform, false);
        m_midNode->RenderSubtree();
    }
}

void SpiralChallenge::RenderTiles(int, RenderScene*) {
    if (m_levelNode != nullptr) {
        // The level node takes the view after its own matrix, unlike the scenery, background and
        // middle nodes.
        ApplyTransform(m_levelNode, m_transform, true);
        m_levelNode->RenderSubtree();
    }
    if (m_environment1 != nullptr) m_environment1->Render();
    if (Tuning::DebugCollisionDraw) DrawTileBodies();
}

SpiralChallenge* GetCurrentSpiralChallenge() { return g_current; }

const DynArray<SpiralPathPoint>& GetSpiralPath() { return g_path; }

// Filled by Setup and empty again after End. The list does not own its nodes.
const DynArray<SceneNode*>& GetSpiralScenery() { return g_scenery; }
