#pragma once
// The game's cameras as the beats read them: camera 0 follows the level's
// environment, camera 1 + n is player n's. What a camera shows is held here
// as set by its owner: the view position (the point the camera tracks; its x
// is the camera x of the beats' range tests) and the view its lens computes.
// Main thread only.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

constexpr int kCameraCount = 5;

// What the lens sees: the eye, its orientation (the view looks along the
// rotated z axis, with the rotated x axis to its right) and the view angle,
// the largest angle from the view direction (radians) that is still in view.
struct CameraView {
    Vector4 eye;
    Quaternion orientation{0.0f, 0.0f, 0.0f, 1.0f};
    float viewAngle = 0.0f;
};

class GameCamera {
public:
    const Vector4& GetViewPosition() const { return m_viewPosition; }
    void SetViewPosition(const Vector4& position) { m_viewPosition = position; }
    // The lens's view of the current camera state.
    CameraView ComputeView() const { return m_view; }
    void SetView(const CameraView& view) { m_view = view; }

private:
    Vector4 m_viewPosition;
    CameraView m_view;
};

// Camera 0..4; null out of range.
GameCamera* GetCamera(int index);
// Player n's camera index, n + 1.
inline int GetPlayerCameraIndex(int playerIndex) { return playerIndex + 1; }
// Player 0..3's camera; null out of range.
inline GameCamera* GetPlayerCamera(int playerIndex) {
    return playerIndex >= 0 && playerIndex < kCameraCount - 1 ? GetCamera(GetPlayerCameraIndex(playerIndex)) : nullptr;
}
