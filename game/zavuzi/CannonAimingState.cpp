/*
 * Swings the end cannon between its two tuned angles until the player presses jump. Enter resets
 * the sweep and starts its sound, Update moves a 0 to 1 position back and forth and derives the
 * angle from it, and Next hands the latest angle to the shot. Exit fades the sound and lets go of
 * it.
 */
#include "game/zavuzi/CannonAimingState.h"

#include <cmath>

#include "game/levels/AnimatedModel.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/ButtonIcons.h"
#include "game/zavuzi/CannonShotState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerPopups.h"

namespace {
constexpr float kPi = 3.14159265358979f;
// A sweep beat is 22.5 steps of 1/60 s, not the level's beat.
constexpr float kSweepBeatSeconds = 22.5f / 60.0f;
constexpr int kSweepSound = 48;
constexpr float kSweepVolume = 0.5f;
constexpr float kSweepFadeSeconds = 0.375f;
constexpr float kPopupSeconds = 2.0f;
constexpr float kPopupOffsetX = 100.0f;
constexpr float kPopupOffsetY = -50.0f;
}  // namespace

bool CannonAimingState::Enter() {
    m_angle = 0.0f;
    m_sweep = 0.0f;
    m_direction = 1.0f;
    const int index = m_player->GetIndex();
    if (m_cannon != nullptr) {
        m_cannon->SetRotation(Vector4(0.0f, 0.0f, 0.0f, 0.0f));
        const Vector4 at = m_cannon->GetPosition();
        AddPlayerPopupText(index, kPopupSeconds, "", GetButtonIcon(0),
                           Vector4(at.x + kPopupOffsetX, at.y + kPopupOffsetY, 0.0f, 0.0f), 0.0f, 1.0f, 0);
    }
    if (m_cannonBase != nullptr) {
        if (AnimatedModel* model = m_cannonBase->GetCurrentPart()) model->PlayClip(0, 0);
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        m_sweepCue = sound->PlaySound(SoundIdToEvent(kSweepSound), kSweepVolume);
    }
    return true;
}

void CannonAimingState::Update(float dt) {
    // With 4 beats per sweep, one way takes 4 * 0.375 = 1.5 seconds, so a step of 1/60 s adds
    // about 0.011.
    m_sweep += dt * m_direction / (Tuning::CannonBeatsPerSweep * kSweepBeatSeconds);
    // Clamping to the end before turning round discards the overshoot, so a long step cannot push
    // the angle past its limits.
    if (m_sweep >= 1.0f && m_direction > 0.0f) {
        m_sweep = 1.0f;
        m_direction = -1.0f;
    } else if (m_sweep <= 0.0f && m_direction < 0.0f) {
        m_sweep = 0.0f;
        m_direction = 1.0f;
    }
    // A sine ease slows the cannon near both ends: sweep 0 gives 0, 0.25 about 0.15, 0.5 gives 0.5
    // and 1 gives 1.
    const float e = 0.5f + 0.5f * std::sin(m_sweep * kPi - kPi / 2.0f);
    const float degrees = (1.0f - e) * Tuning::CannonAngleMin + e * Tuning::CannonAngleMax;
    m_angle = degrees * kPi / 180.0f;
    // The beat is rotated in degrees, while m_angle keeps radians for the shot.
    if (m_cannon != nullptr) m_cannon->SetRotation(Vector4(0.0f, 0.0f, degrees, 0.0f));
    // Restarted just before it ends, so the sweep sound loops without a gap.
    if (m_sweepCue != nullptr && m_sweepCue->SyncRemainingTime() < 1.5f * dt) m_sweepCue->Restart();
}

StateMachineState* CannonAimingState::Next() {
    const int index = m_player->GetIndex();
    if (!WasJumpPressed(index)) return nullptr;
    if (m_cannon != nullptr) m_cannon->Succeed(index);
    return new CannonShotState(m_player, m_angle);
}

void CannonAimingState::Exit() {
    if (m_sweepCue != nullptr) m_sweepCue->FadeOut(kSweepFadeSeconds);
    // The sound manager owns the cue, so it is only forgotten here, not deleted.
    m_sweepCue = nullptr;
}
