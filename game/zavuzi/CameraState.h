#pragma once
// The base of a game camera's states: each steers its camera's lens to
// follow one player and picks its successor from what the player does. The
// player's move state drives the camera; the camera never touches the
// player except to take over its pending checkpoint.

#include "game/zavuzi/clock/StateMachineState.h"

class GameCamera;
class Player;
struct CameraPresetTuning;

// Camera state ids as the states write them into their camera; 5, 8 and 17
// have a name and no state.
enum CameraStateId : int {
    kCameraStateNone = 0,
    kCameraStateStart = 1,
    kCameraStateRunIn = 2,
    kCameraStateRun = 3,
    kCameraStateJump = 4,
    kCameraStateSlide = 5,
    kCameraStateFalling = 6,
    kCameraStateLoop = 7,
    kCameraStateRailHang = 8,
    kCameraStateRailRun = 9,
    kCameraStateFan = 10,
    kCameraStateEnd = 11,
    kCameraStateTransport = 12,
    kCameraStateBonkPause = 13,
    kCameraStateCheckpoint = 14,
    kCameraStateCannonAim = 15,
    kCameraStateCannonShot = 16,
    kCameraStateDebug = 17,
};

// The debug overlay's name of an id: "Start" for 1 .. "Debug" for 17,
// "" for 0 and any id outside 1..17; never null.
const char* GetCameraStateName(int id);

// What the shared transition rules look at, read from the player and camera.
struct CameraRuleFacts {
    bool runOver;
    int cannonStage;  // -1 none
    int moveState;
    int stateId;  // the camera's current id
    float velocityY;
    bool hit;
    bool bossLevel;
    bool hasCheckpoint;  // a pending checkpoint
    float checkpointX;
    float playerX;
};

// Answers whether the landing probe met ground or a wall below a falling
// runner; only asked when the falling rule needs it.
using LandingFoundFn = bool (*)(void* context);

// The camera state id the shared rules choose (kCameraStateNone for none);
// the first rule that applies wins, a rule whose id test fails lets the
// search go on.
int ChooseCameraRule(const CameraRuleFacts& facts, LandingFoundFn landingFound, void* context);

class CameraState : public StateMachineState {
public:
    // camera and player are not owned and outlive the state.
    CameraState(GameCamera* camera, Player* player) : m_player(player), m_camera(camera) {}

    // A new state of the same class for the same camera and player, or null.
    virtual CameraState* Clone() const = 0;

    // The shared transition rules: a new state, or null when none applies.
    // The checkpoint rule takes the player's pending checkpoint over with
    // one more reference.
    CameraState* ChooseNext();

    GameCamera* GetGameCamera() const { return m_camera; }
    Player* GetPlayer() const { return m_player; }

protected:
    // Loads preset into CurrentCameraSettings: the interpolation beats become
    // seconds at "Timing - LevelBPM".
    static void LoadPreset(const CameraPresetTuning& preset);
    // Loads preset with a fixed interpolation time in seconds.
    static void LoadPreset(const CameraPresetTuning& preset, float seconds);
    // ApplyCameraSettings on the state's camera.
    void Apply() const;

private:
    Player* m_player;
    GameCamera* m_camera;
};
