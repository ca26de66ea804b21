/*
 * Plays a boss's looping cue at a volume that fades. Each step restarts an ended cue, advances the
 * envelope and multiplies its value by the level volume, so a fade begun before a step is heard in
 * it.
 */
#include "game/bosses/BossAmbientLoop.h"

#include <cmath>

#include "game/sound/SoundCue.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

void BossEnvelope::FadeTo(float target, float seconds) {
    duration = seconds;
    elapsed = 0.0f;
    from = current;
    to = target;
}

void BossEnvelope::Advance(float dt) {
    elapsed += dt;
    // With a 2 second fade from 0 to 1, 0.5 seconds gives about 0.15 and 1 second gives 0.5. A
    // duration of 0 fails this test, so nothing divides by it.
    if (elapsed < duration) {
        current = from + (to - from) * (0.5f + 0.5f * std::sin(kPi * elapsed / duration - kPi / 2.0f));
    } else {
        current = to;
    }
}

BossAmbientLoop::~BossAmbientLoop() { delete m_cue; }

void BossAmbientLoop::Step(float dt) {
    if (dt <= 0.0f) return;
    if (m_cue != nullptr) {
        m_cue->Update(dt);
        if (!m_cue->IsPlaying()) m_cue->Restart();
    }
    m_envelope.Advance(dt);
    const SoundManager* manager = GetSoundManager();
    // Without a sound manager the loop still steps, at volume 0.
    m_volume = (manager != nullptr ? manager->GetLevelVolume(m_volumeKey) : 0.0f) * m_envelope.current;
    if (m_cue == nullptr) {
        m_cue = new SoundCue(true);
        m_cue->SetVolume(m_volume, 0.0f);
        m_cue->PlayEvent(SoundIdToEvent(m_loopSound));
    } else {
        m_cue->SetVolume(m_volume, 0.0f);
    }
}

void BossAmbientLoop::Pause() {
    if (m_cue != nullptr) m_cue->SetPaused(true);
}

void BossAmbientLoop::Resume() {
    if (m_cue != nullptr) m_cue->SetPaused(false);
}

void BossAmbientLoop::StopIfPlaying() {
    if (m_cue != nullptr && m_cue->IsPlaying()) m_cue->Stop();
}

void BossAmbientLoop::Clear() {
    StopIfPlaying();
    delete m_cue;
    m_cue = nullptr;
    m_envelope = BossEnvelope();
    m_volume = 0.0f;
}
