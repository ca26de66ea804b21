/*
 * Steers a lens through its states and turns the result into the view that the getters return.
 * Each Update lets the states set the lens, advances the lens, draws the shake and computes the
 * view last, so the view holds all changes of that frame. The shake lives in an offset added when
 * the view is computed and never enters the lens, which is why the unshaken view can be had at any
 * time. An attached node takes over the matrix and, if it is a camera, the projection.
 */
#include "game/zavuzi/GameCamera.h"

#include "engine/scene/SceneCameraNode.h"
#include "engine/scene/SceneNode.h"
#include "game/levels/DebugPlot.h"
#include "game/levels/GameRandom.h"
#include "game/zavuzi/BasicCameraView.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RigCameraView.h"
#include "game/zavuzi/RunInCameraState.h"

namespace {

constexpr float kSwingSeconds = 0.75f;

CameraView* CreateLens(int kind) {
    if (kind != kRigCameraKind) return new BasicCameraView();
    RigCameraView* rig = new RigCameraView();
    // The game's rigs truck along world x and y.
    rig->SetTruckInViewSpace(false);
    return rig;
}

// A draw in [-strength / 2, strength / 2).
float ShakeDraw(float strength) {
    // A draw of 0 gives -strength / 2, and one of 1073741824, half the divisor, gives 0.
    double r = static_cast<double>(GameRand()) / 2147483648.0;
    return static_cast<float>(strength * (r - 0.5));
}

const SceneCameraNode* AsCameraNode(const SceneNode* node) {
    // The type is checked before the cast, because a node of another type has no projection member
    // to read.
    return node != nullptr && node->GetObjectType() == kSceneObjectCamera ? static_cast<const SceneCameraNode*>(node)
                                                                          : nullptr;
}

}  // namespace

GameCamera::GameCamera(int kind) : GameCamera(CreateLens(kind)) {}

GameCamera::GameCamera(CameraView* lens) : m_lens(lens) {}

GameCamera::~GameCamera() {
    // The state machine is a member and is destroyed after this body, when the lens is gone, so a
    // state's destructor must not touch the lens.
    delete m_lens;
    if (m_node != nullptr) m_node->Release();
}

void GameCamera::StartRunIn(Player* player) { m_states.Start(new RunInCameraState(this, player)); }

void GameCamera::Update(float dt) {
    // The states run before the lens so that what they set takes effect in this frame and not the
    // next.
    m_states.Step(dt);
    m_lens->Update(dt);
    // Made here while the debug flag is set; once made it keeps recording.
    if (DebugPlot* plot = GetDebugPlot()) {
        const Vector4 position = m_lens->GetPosition();
        plot->AddCameraPoint(position.x, position.y);
    }
    if (m_shakeTimer.GetRemaining() > 0.0f) {
        m_shakeOffset.x = ShakeDraw(m_shakeStrength);
        m_shakeOffset.y = ShakeDraw(m_shakeStrength);
        m_shakeTimer.Update(dt);
        // The timer stops at exactly 0.
        if (m_shakeTimer.GetRemaining() == 0.0f) {
            // Drops the offset drawn a few lines up; otherwise the view would stay displaced once
            // the shake is over.
            m_shakeOffset = Vector4();
            m_shakeStrength = 0.0f;
            m_shakeTimer.Start(0.0f);
            m_shakeTimer.SetDuration(0.0f);
            RefreshView();
        }
    }
    if (m_node != nullptr) m_node->Update(dt);
    RefreshView();
}

void GameCamera::StopStates() { m_states.Stop(); }

void GameCamera::Shake(float strength, float seconds) {
    m_shakeStrength = strength;
    m_shakeTimer.Start(seconds);
}

void GameCamera::ResetShake() {
    m_shakeOffset = Vector4();
    m_shakeStrength = 0.0f;
    m_shakeTimer.Start(0.0f);
    RefreshView();
}

void GameCamera::RefreshView() {
    m_lens->ComputeView(m_view, Vector4(m_shakeOffset.x, m_shakeOffset.y, m_shakeOffset.z, 0.0f), Quaternion());
}

void GameCamera::SetSceneNode(SceneNode* node) {
    if (node == m_node) return;
    ReplaceReference(m_node, node);
    RefreshView();
}

void GameCamera::SetOrthographic() {
    m_lens->orthographic = true;
    // 17 / 9.5625 is 16 / 9, so both projections show the same shape of picture.
    m_lens->left = -8.5f;
    m_lens->right = 8.5f;
    m_lens->top = 4.78125f;
    m_lens->bottom = -4.78125f;
    m_lens->zNear = 1.0f;
    m_lens->zFar = 10000.0f;
    RefreshView();
}

void GameCamera::SetPerspective() {
    m_lens->orthographic = false;
    m_lens->aspect = 16.0f / 9.0f;
    m_lens->zNear = 1.0f;
    m_lens->zFar = 10000.0f;
    RefreshView();
}

void GameCamera::GetViewMatrix(Matrix4& out) const {
    if (m_node != nullptr) {
        // Any attached node supplies the matrix, even one that is no camera; just the projection
        // falls back to the lens.
        out = m_node->GetUpdatedWorldMatrix();
        return;
    }
    ViewStateToMatrix(out, m_view);
}

void GameCamera::GetProjection(Projection& out) const {
    // A node that is not a camera has no projection: the lens's stands in.
    const SceneCameraNode* cameraNode = AsCameraNode(m_node);
    if (cameraNode != nullptr) {
        out = cameraNode->projection;
        return;
    }
    ComputeViewProjection(out, m_view);
}

void GameCamera::SwingTruck() {
    float x;
    float y;
    m_lens->GetTruck(x, y);
    // Two calls in this order: the first jumps to the mirror with no time, the second eases back.
    // A truck x of 3 goes to -3 and returns to 3.
    m_lens->SetTruck(-x, y, 0.0f);
    m_lens->SetTruck(x, y, kSwingSeconds);
}

Vector4 GameCamera::GetViewPosition() const {
    // Computed into a local view, so m_view keeps its shake.
    CameraViewState view;
    ComputeLensView(view);
    return view.position;
}

void GameCamera::ComputeLensView(CameraViewState& out) const { m_lens->ComputeView(out, Vector4(), Quaternion()); }
