// The level's animation and its three render passes.

#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneNode.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/LevelRails.h"
#include "game/levels/SceneQuadtree.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/Worlds.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsWorld.h"

namespace {

// Fill and outline colours that DrawTileBodies passes for each tile's physics body.
constexpr uint32_t kTileBodyFill = 0xff2d4b69u;
constexpr uint32_t kTileBodyOutline = 0xff2d2d69u;
// Neither world 1 nor a boss level draws the rails' debug view.
constexpr int kNoRailDebugWorld = 1;

// 60 frames a second; a long pause counts as one frame.
float DeltaToFrames(float dt) {
    // A dt of 0.05 gives 3 frames. A dt of 0.2 gives 12, which is over 10 and becomes 1, so a
    // stall does not make the models jump ahead.
    const float frames = dt * 60.0f;
    return frames > 10.0f ? 1.0f : frames;
}

void RenderEntry(EnvironmentEntry* entry) {
    if (entry != nullptr) entry->Render();
}

}  // namespace

// The models advance in frames, while the nodes and the environment entries take dt in seconds.
// The limit in DeltaToFrames therefore applies to the models alone.
void Challenge::Animate(float dt) {
    const float frames = DeltaToFrames(dt);
    m_backgroundModel.Animate(frames, false);
    if (m_midNode != nullptr) m_midNode->Update(dt);
    if (m_levelNode != nullptr) {
        m_levelNode->Update(dt);
    } else {
        // The tile models matter only without a level node, since RenderTiles draws that node in
        // their place.
        for (int i = 0; i < m_tileCount; ++i) m_tiles[i].model.Animate(frames, false);
    }
    if (m_environment0 != nullptr) m_environment0->Animate(dt);
    if (m_environment1 != nullptr) m_environment1->Animate(dt);
}

void Challenge::RenderLevelScene(RenderScene*) {
    if (SceneModelNode* root = m_backgroundModel.GetRoot()) root->RenderSubtree();
    RenderEntry(m_environment0);
}

void Challenge::RenderEnvironment(RenderScene*) {
    // The tree is preferred when there is one; the plain node is the fallback, drawn whole. Having
    // neither is allowed.
    if (m_midTree != nullptr)
        m_midTree->Render();
    else if (m_midNode != nullptr)
        m_midNode->RenderSubtree();
    RenderEntry(m_environment1);
}

void Challenge::RenderTiles(int playerIndex, RenderScene*) {
    // One source draws the tiles: the tree, else the level node, else each tile's own model.
    if (m_nearTree != nullptr) {
        m_nearTree->Render();
    } else if (m_levelNode != nullptr) {
        m_levelNode->RenderSubtree();
    } else {
        for (int i = 0; i < m_tileCount; ++i)
            if (SceneModelNode* root = m_tiles[i].model.GetRoot()) root->RenderSubtree();
    }
    // The debug shapes come after the tiles in this pass.
    if (Tuning::DebugCollisionDraw) {
        DrawTileBodies();
        if (GetCurrentWorldIndex() != kNoRailDebugWorld && m_levelIndex != kBossLevelIndex)
            DrawRailsDebug(GetLevelRailList(), playerIndex);
    }
    RenderEntry(m_environment1);
}

void Challenge::DrawTileBodies() const {
    for (int i = 0; i < m_tileCount; ++i) PhysicsWorld::DebugDrawBody(m_tiles[i].body, kTileBodyFill, kTileBodyOutline);
}
