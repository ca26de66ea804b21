#pragma once
// A level that winds around a centre: while it is started, a spiral path
// (SpiralPath.h) lives in one global table, and one view transform V,
// recomputed every fixed step from the leading player's distance, is
// applied to the level scene, the mid layer, the background and the
// environment scenery before they are drawn. The beats of the level ask the
// same path and transform through SpiralQueries.h. The tuning group
// "FinalBoss" gives the radius, the loops and the centre. Only one spiral
// challenge is started at a time. Main thread only.

#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"
#include "game/levels/SpiralPath.h"
#include "game/levels/SpiralQueries.h"
#include "game/levels/play/Challenge.h"

class SpiralChallenge : public Challenge {
public:
    // As the base; V the identity.
    SpiralChallenge(int worldIndex, int levelIndex, const char* backgroundScene);
    // No longer the current spiral challenge.
    ~SpiralChallenge() override;

    // Becomes the current spiral challenge, starts as the base, then makes
    // the path and forgets the nodes' base matrices.
    void Start() override;
    // V from the first active player's x: the identity while it is 0 or
    // less, kept while the radius there is 1 or less or no player is active.
    void Step(float dt) override;
    // The path and the base matrices emptied, no current spiral challenge,
    // the base's End, the scenery list emptied.
    void End() override;
    // V the identity, then the base's.
    void Finish() override;
    // V the identity unless the boss reports a checkpoint (no boss: none),
    // then the base's.
    void Restart(const float* position) override;
    // The base's, then the scenery list: the direct children of both
    // environment entries' scenes whose names begin neither "Spec" nor "spec".
    void Setup() override;
    // V applied to the scenery, background, mid layer and level node (see
    // the .cpp), which are drawn without the culling trees.
    void RenderLevelScene(RenderScene* renderer) override;
    void RenderEnvironment(RenderScene* renderer) override;
    void RenderTiles(int playerIndex, RenderScene* renderer) override;

    const Matrix4& GetTransform() const { return m_transform; }
    void SetTransform(const Matrix4& transform) { m_transform = transform; }

private:
    Matrix4 m_transform = Matrix4::Identity;
};

// The started spiral challenge, or null.
SpiralChallenge* GetCurrentSpiralChallenge();
// The current path (empty outside a started spiral challenge).
const DynArray<SpiralPathPoint>& GetSpiralPath();
// The environment scenery that V moves.
const DynArray<SceneNode*>& GetSpiralScenery();
