// The frame's depth-of-field focus against hand-computed values: the
// distance along the camera's forward axis to the runner at the focus
// depth, whatever way the camera faces, and the ranges by level; and the
// camera the in-game screen takes it from.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/scene/SceneCameraNode.h"
#include "engine/scene/SceneNode.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/PostEffects.h"
#include "game/ui/DepthOfFieldFocus.h"
#include "game/ui/GameScreenServices.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "tests/support/ChildProcess.h"

namespace {

// A camera at (x, y, z) whose forward (z) axis is (fx, 0, fz), unit length.
Matrix4 CameraAt(float x, float y, float z, float fx, float fz) {
    Matrix4 camera = Matrix4::Identity;
    camera.m[0] = fz;
    camera.m[2] = -fx;
    camera.m[8] = fx;
    camera.m[10] = fz;
    camera.m[12] = x;
    camera.m[13] = y;
    camera.m[14] = z;
    return camera;
}

}  // namespace

TEST(DepthOfFieldFocus, TheDistanceRunsAlongTheCameraToTheRunnerAtTheFocusDepth) {
    SceneNode scenery("scenery");
    EnvironmentEntry environment = {};
    environment.sceneNode = &scenery;
    environment.focusZ = 20.0f;
    environment.focusRange = 35.0f;
    Projection projection;
    projection.SetPerspective(0.8f, 16.0f / 9.0f, 0.5f, 900.0f);

    const struct {
        const char* what;
        Matrix4 camera;
        int world;
        float distance;
        float range;
    } cases[] = {
        // Runner (5, 1) at z 20, the camera 10 behind z 0: 30 ahead.
        {"facing +z", CameraAt(0.0f, 2.0f, -10.0f, 0.0f, 1.0f), 0, 30.0f, 35.0f},
        // Only the forward component counts, not the runner's x or y.
        {"facing +z, beside the runner", CameraAt(40.0f, -7.0f, -10.0f, 0.0f, 1.0f), 2, 30.0f, 35.0f},
        // Facing +x from x -3: the runner is 8 ahead whatever its depth.
        {"facing +x", CameraAt(-3.0f, 2.0f, 50.0f, 1.0f, 0.0f), 1, 8.0f, 35.0f},
        // Facing (0.6, 0.8) from the origin: 0.6 * 5 + 0.8 * 20.
        {"turned", CameraAt(0.0f, 0.0f, 0.0f, 0.6f, 0.8f), 3, 19.0f, 35.0f},
        {"behind the camera", CameraAt(0.0f, 0.0f, 40.0f, 0.0f, 1.0f), 0, -20.0f, 35.0f},
        {"world 4 keeps all in focus", CameraAt(0.0f, 2.0f, -10.0f, 0.0f, 1.0f), 4, 30.0f, 1000000.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DepthOfFieldFocus focus =
            ComputeDepthOfFieldFocus(c.camera, projection, 5.0f, 1.0f, &environment, c.world);
        EXPECT_FLOAT_EQ(focus.zNear, 0.5f);
        EXPECT_FLOAT_EQ(focus.zFar, 900.0f);
        EXPECT_NEAR(focus.distance, c.distance, 1e-4f);
        EXPECT_FLOAT_EQ(focus.range, c.range);
    }
}

TEST(DepthOfFieldFocus, ALevelWithoutEnvironmentSceneryFocusesAtZeroOverOneHundred) {
    Projection projection;
    projection.SetPerspective(0.8f, 1.0f, 1.0f, 500.0f);
    EnvironmentEntry bare = {};
    bare.focusZ = 20.0f;
    bare.focusRange = 35.0f;
    for (const EnvironmentEntry* environment :
         {static_cast<const EnvironmentEntry*>(nullptr), static_cast<const EnvironmentEntry*>(&bare)}) {
        const DepthOfFieldFocus focus =
            ComputeDepthOfFieldFocus(CameraAt(0.0f, 0.0f, -10.0f, 0.0f, 1.0f), projection, 5.0f, 1.0f, environment, 4);
        EXPECT_FLOAT_EQ(focus.distance, 0.0f);
        EXPECT_FLOAT_EQ(focus.range, 100.0f);
        EXPECT_FLOAT_EQ(focus.zFar, 500.0f);
    }
}

// The in-game screen focuses the frame with player 0's camera, whose view
// the depth pass reads: not with camera 0, the level camera that draws the
// far background (here on a node with a projection of its own).
TEST(DepthOfFieldFocus, TheFrameIsFocusedWithPlayerZerosCamera) {
    ChildResult r = RunInChild([] {
        CreateCameras();
        SceneCameraNode* sky = SceneCameraNode::Create("skyCamera");
        sky->projection.SetPerspective(1.0f, 16.0f / 9.0f, 0.5f, 1000.0f);
        GetCamera(0)->SetSceneNode(sky);
        GetLiveGameScreenServices().SetDepthOfFieldFocus();
        Projection player;
        GetPlayerCamera(0)->GetProjection(player);
        const float* params = GetDepthOfFieldParams();
        std::printf("near %g far %g, player 0's camera %g %g\n", static_cast<double>(params[0]),
                    static_cast<double>(params[1]), static_cast<double>(player.zNear),
                    static_cast<double>(player.zFar));
        const bool fromPlayer = params[0] == player.zNear && params[1] == player.zFar && params[0] != 0.5f;
        GetCamera(0)->SetSceneNode(nullptr);
        sky->Release();
        DestroyCameras();
        std::exit(fromPlayer ? 0 : 1);
    });
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}
