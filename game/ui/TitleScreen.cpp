/*
 * Waits for a press, fades out and switches to the main menu, with the mode of the fade as its
 * only state. Start sets the fade back to steady, resets the cameras and starts the sound. Update
 * advances the fade before it looks at the mode, and RenderOverlay draws the prompt with the fade
 * above it.
 */
#include "game/ui/TitleScreen.h"

#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/SceneModelNode.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/FrameSound.h"
#include "game/ui/ScreenDrawing.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/TextLabel.h"
#include "game/zavuzi/BasicCameraView.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

constexpr int32_t kTitleFadeStep = 8;
constexpr float kColorStepSeconds = 0.1f;
// The model stands this far into the screen from where its scene puts it.
constexpr float kModelDepth = 75.0f;
constexpr int kTitleSoundFadeFrames = 30;
constexpr int kOrthographicCamera = 5;

// Puts the camera at the origin without rotation. Its states are stopped before the lens is set,
// and the closing update runs on the new pose with no time passing.
void ResetFrontEndCamera(GameCamera& camera) {
    camera.StopStates();
    CameraView* lens = camera.GetLens();
    // A basic view has a position and rotation of its own to clear; any other lens is snapped to
    // the origin instead.
    if (auto* basic = dynamic_cast<BasicCameraView*>(lens)) {
        basic->SetBasicPosition(Vector4(0.0f, 0.0f, 0.0f, 0.0f));
        basic->SetBasicRotation(Quaternion());
    } else {
        lens->Snap(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f);
        lens->SetRotation(Quaternion());
    }
    camera.Update(0.0f);
}

bool WasButtonPressedByAnyPlayer() {
    for (int i = 0; i < GetMaxPlayers(); ++i)
        if (IsPlayerActive(i) && WasAnyButtonPressed(i)) return true;
    return false;
}

}  // namespace

TitleScreen::TitleScreen() : MenuScreen(kMenuTitle), m_fade(kFadeSteady, kTitleFadeStep, Color::Black()) {
    m_colorStep.Init();
}

// The period is set once here; each Start only restarts the cycle.
void TitleScreen::Init() { m_colorStep.SetPeriod(kColorStepSeconds); }

void TitleScreen::Start() {
    // Alpha 0 leaves the picture uncovered, also after an earlier visit that ended in black.
    m_fade.SetColor(Color(0, 0, 0, 0));
    m_fade.SetMode(kFadeSteady);
    if (SceneModelNode* root = m_model.GetRoot()) {
        // Column 3 of the local matrix is the translation. The shift is relative: z 10 becomes
        // -65, and a second run on the same root would push it another 75.
        const Vector4 at = root->GetLocalMatrix().GetColumn(3);
        root->SetPosition(Vector4(at.x, at.y, at.z - kModelDepth, 1.0f));
    }
    if (GameCamera* camera = GetCamera(0)) ResetFrontEndCamera(*camera);
    if (GameCamera* camera = GetCamera(kOrthographicCamera)) camera->SetOrthographic();
    m_colorStep.Restart();
    if (SoundManager* sound = GetSoundManager()) sound->PlaySound(SoundIdToEvent(kTitleSound), 1.0f);
}

void TitleScreen::Stop() { m_model.Release(); }

void TitleScreen::Update(float dt) {
    // The menu music may have stepped the sound manager this frame already.
    UpdateSoundInStep(dt);
    m_colorStep.Update(dt);
    m_fade.Update();
    if (m_fade.GetMode() == kFadeSteady) {
        // The update with 0 that follows Start still sees the input of the
        // last step before the screen started: only this screen's steps count.
        if (dt > 0.0f && WasButtonPressedByAnyPlayer()) {
            if (SoundManager* sound = GetSoundManager())
                sound->FadeOutEvent(SoundIdToEvent(kTitleSound), kTitleSoundFadeFrames);
            // Leaving the steady mode also ends the check for presses, so the sound's fade is
            // started once per visit.
            m_fade.SetMode(kFadeOut);
        }
    } else if (m_fade.GetMode() == kFadeOut && m_fade.IsDone()) {
        // Reached only from the fade-out mode, so a steady fade that counts as done cannot switch
        // screens.
        SwitchToScreen(kMenuMainMenu);
    }
}

void TitleScreen::RenderOverlay(bool) {
    if (GameCamera* camera = GetCamera(0)) {
        ::RenderScene view;
        camera->GetProjection(view.projection);
        Matrix4 world;
        camera->GetViewMatrix(world);
        view.Begin(world);
        view.End();
    }
    ::RenderScene overlay;
    overlay.ClearLights();
    SetScreenProjection(overlay.projection);
    overlay.Begin(Matrix4::Identity);
    {
        TextLabel label;
        SetupProportionalLabel(label, 16.0f);
        // This replaces the whole flag word. A prompt 200 wide starts at x 540, and y stays the
        // unshifted 626.
        label.SetFlags(kLabelCentredOnX);
        label.SetColor(251, 218, 0, 255);
        label.SetPosition(640.0f, 626.0f, -1.0f);
        label.Draw("Press any button");
    }
    // Drawn after the label so that the fade-out covers the prompt too, and before End because it
    // belongs to the same scene.
    m_fade.Draw();
    overlay.End();
}
