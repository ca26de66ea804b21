#pragma once
// The base of a game camera's states: each steers its camera's lens to
// follow one player and picks its successor from what the player does.

#include "game/zavuzi/StateMachineState.h"

class GameCamera;

// Camera state ids as the states write them into their camera.
enum CameraStateId : int {
    kCameraStateNone = 0,
    kCameraStateRunIn = 2,
};

class CameraState : public StateMachineState {
public:
    // camera and the player index 0..3 are not owned.
    CameraState(GameCamera* camera, int playerIndex) : m_camera(camera), m_playerIndex(playerIndex) {}

    // A new state of the same class for the same camera and player, or null.
    virtual CameraState* Clone() const = 0;

    GameCamera* GetGameCamera() const { return m_camera; }
    int GetPlayerIndex() const { return m_playerIndex; }

private:
    GameCamera* m_camera;
    int m_playerIndex;
};
