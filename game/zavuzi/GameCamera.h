#pragma once
// A game camera: it owns a lens, keeps the view the lens last computed,
// may be attached to a scene camera node that then supplies its matrices,
// shakes on request, and runs a machine of camera states that steer its
// lens while a level is played. There are eight, made at start-up
// (GameCameras.h): camera 0 with the basic lens for the front end and the
// level scene, cameras 1 to 7 with rig lenses, 1 to 4 being the players'.
// Main thread only; cameras are used between CreateCameras and DestroyCameras.

#include <cstdint>

#include "engine/core/CountdownTimer.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/math/Vector4.h"
#include "game/levels/PlayerFacts.h"
#include "game/zavuzi/CameraView.h"
#include "game/zavuzi/CameraViewState.h"
#include "game/zavuzi/clock/StateMachine.h"

class Player;
class SceneNode;

constexpr int kCameraCount = 8;
// Cameras 1 to 4 follow players 0 to 3.

// The kinds a camera is made as: the basic lens (camera 0) or a rig lens.
constexpr int kBasicCameraKind = 0;
constexpr int kRigCameraKind = 1;

class GameCamera {
public:
    // Kind 1: a rig lens that trucks along world x and y; any other kind:
    // the basic lens. The view is not computed yet.
    explicit GameCamera(int kind);
    // Around the given lens, which the camera owns (never null).
    explicit GameCamera(CameraView* lens);
    // Deletes the states without their Exit and the lens, and releases the node.
    ~GameCamera();
    GameCamera(const GameCamera&) = delete;
    GameCamera& operator=(const GameCamera&) = delete;

    // A fresh Run In state following player (not owned, not null) is entered
    // at once; whatever ran before is dropped without its Exit.
    void StartRunIn(Player* player);
    // One step of dt seconds: the states, the lens, the debug plot's camera
    // point, the shake, an attached node, then the view again with the shake
    // offset.
    void Update(float dt);
    // Ends the states: the current one's Exit, then both deleted.
    void StopStates();

    // Shakes the view for seconds by up to strength / 2 each way in x and y;
    // a shake under way starts over. 0 seconds does nothing.
    void Shake(float strength, float seconds);
    // Stops any shake and recomputes the view.
    void ResetShake();
    // The view again from the lens, with the shake offset and no extra rotation.
    void RefreshView();

    // While a node is attached (it must be a scene camera node), the view
    // matrix and the projection are the node's. The camera holds a
    // reference to it; null detaches. Re-attaching the same node does nothing.
    void SetSceneNode(SceneNode* node);
    SceneNode* GetSceneNode() const { return m_node; }
    // The orthographic 17 by 9.5625 rectangle, or the 16:9 perspective lens;
    // near 1 and far 10000 either way. The view is recomputed.
    void SetOrthographic();
    void SetPerspective();

    // The camera's world matrix (camera to world): the node's, brought up to
    // date, or the view's.
    void GetViewMatrix(Matrix4& out) const;
    // The node's own projection, or the view's.
    void GetProjection(Projection& out) const;
    // Jumps the truck to its mirror in x and eases back over 0.75 s.
    void SwingTruck();

    CameraView* GetLens() const { return m_lens; }
    // The view as last computed (shake included).
    const CameraViewState& GetView() const { return m_view; }
    // Where the lens's view stands without the shake: what the beats and the
    // rails measure against.
    Vector4 GetViewPosition() const;
    // The lens's view with no offset and no extra rotation.
    void ComputeLensView(CameraViewState& out) const;

    const Vector4& GetShakeOffset() const { return m_shakeOffset; }
    float GetShakeStrength() const { return m_shakeStrength; }
    const CountdownTimer& GetShakeTimer() const { return m_shakeTimer; }

    StateMachine& GetStates() { return m_states; }
    // The id of the current camera state, written by the states' Enter; 0
    // before any.
    int32_t GetStateId() const { return m_stateId; }
    void SetStateId(int32_t id) { m_stateId = id; }
    // While set, ApplyCameraSettings leaves the lens alone; camera beats
    // still steer it.
    bool IsScripted() const { return m_scripted; }
    void SetScripted(bool scripted) { m_scripted = scripted; }

private:
    SceneNode* m_node = nullptr;  // a held reference, or null
    CameraView* m_lens;           // owned
    CameraViewState m_view;
    Vector4 m_shakeOffset;
    float m_shakeStrength = 0.0f;
    CountdownTimer m_shakeTimer;
    StateMachine m_states;
    int32_t m_stateId = 0;
    bool m_scripted = false;
};

// Camera 0..7; null out of range, before CreateCameras and after DestroyCameras.
GameCamera* GetCamera(int index);
// Player n's camera index, n + 1.
inline int GetPlayerCameraIndex(int playerIndex) { return playerIndex + 1; }
// Player 0..3's camera (cameras 1 to 4); null for another index.
inline GameCamera* GetPlayerCamera(int playerIndex) {
    return playerIndex >= 0 && playerIndex < kPlayerCount ? GetCamera(GetPlayerCameraIndex(playerIndex)) : nullptr;
}
