/*
 * Keeps the cameras in a table that is filled at creation and emptied at destruction, with null
 * standing for no camera.
 */
#include "game/zavuzi/GameCameras.h"

#include "game/zavuzi/GameCamera.h"

namespace {
GameCamera* g_cameras[kCameraCount] = {};
}  // namespace

GameCamera* GetCamera(int index) { return index >= 0 && index < kCameraCount ? g_cameras[index] : nullptr; }

void CreateCameras() {
    for (int i = 0; i < kCameraCount; ++i) {
        GameCamera* camera = new GameCamera(i == 0 ? kBasicCameraKind : kRigCameraKind);
        CameraView* lens = camera->GetLens();
        lens->orthographic = false;
        lens->aspect = 16.0f / 9.0f;
        lens->zNear = 1.0f;
        lens->zFar = 10000.0f;
        // The constructor leaves the view uncomputed, so it is made here, after the lens is set.
        camera->RefreshView();
        g_cameras[i] = camera;
    }
}

void DestroyCameras() {
    for (GameCamera*& camera : g_cameras) {
        if (camera == nullptr) continue;
        // Must come before the delete, which would drop the states without their Exit.
        camera->StopStates();
        delete camera;
        camera = nullptr;
    }
}
