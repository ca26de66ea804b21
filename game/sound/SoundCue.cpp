/*
 * Takes one event through the cue's states and works out how loud it is. Prepare, PlayEvent and
 * FadeOut set the state and the ramp targets; Update then eases the ramps, polls the event, hands
 * it volume and pitch and settles the state from what the poll found. A fade therefore makes no
 * progress without regular updates.
 */
#include "game/sound/SoundCue.h"

#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"

namespace {

// A fading cue is cut once this quiet, a little before its fade ends.
constexpr float kFadeCutVolume = 0.1f;

}  // namespace

SoundCue::SoundCue(bool music) : m_event(music) { m_event.Poll(); }

SoundCue::~SoundCue() {
    if (IsPlaying()) Stop();
}

void SoundCue::Apply() {
    m_event.SetVolume(GetEffectiveVolume());
    m_event.SetPitch(m_pitch.current);
}

void SoundCue::Prepare(int eventIndex) {
    m_event.Reset();
    m_requestedEvent = eventIndex;
    m_event.Bind(eventIndex);
    Apply();
    m_state = kSoundCuePrepared;
    // Polled last, so that the event's flags already describe the new instance when the cue is
    // asked about it before its first Update.
    m_event.Poll();
}

void SoundCue::Play() {
    m_event.Play();
    m_state = kSoundCuePlaying;
}

void SoundCue::PlayEvent(int eventIndex) {
    if (m_state != kSoundCuePrepared) {
        m_requestedEvent = eventIndex;
        m_event.Bind(eventIndex);
        Apply();
    }
    m_event.Play();
    m_state = kSoundCuePlaying;
}

void SoundCue::SetPaused(bool paused) { m_event.SetPaused(paused); }

void SoundCue::FadeOut(float seconds) {
    if (seconds > 0.0f) {
        m_volume.Set(0.0f, seconds);
        m_state = kSoundCueFadingOut;
        return;
    }
    Stop();
}

void SoundCue::Stop() {
    m_event.Stop();
    m_state = kSoundCueDone;
}

void SoundCue::Restart() {
    m_event.Restart();
    m_state = kSoundCuePlaying;
}

void SoundCue::SetVolume(float volume, float seconds) { m_volume.Set(volume, seconds); }

void SoundCue::SetPitch(float pitch, float seconds) { m_pitch.Set(pitch, seconds); }

float SoundCue::GetEffectiveVolume() const {
    if (Tuning::SoundDisable) return 0.0f;
    float global = 1.0f;
    if (const SoundManager* manager = SoundManager::Instance())
        global =
            manager->GetMuteFactor() * manager->GetMasterVolume() * manager->GetCategoryVolume(m_event.GetCategory());
    // With mute factor 1, master 0.5, category 0.8 and an own volume of 0.5 the result is 0.2.
    return global * m_volume.current;
}

bool SoundCue::IsPlaying() const {
    if (m_state == kSoundCueIdle || m_state == kSoundCueDone || !m_event.IsPlaying()) return false;
    // Music runs until stopped, whatever length its event reports.
    return m_event.IsMusic() || m_event.GetLength() > m_event.GetElapsed();
}

void SoundCue::Update(float dt) {
    m_volume.Ease(dt);
    m_pitch.Ease(dt);
    m_event.Poll();
    if (!m_event.IsFinished()) {
        const float volume = GetEffectiveVolume();
        if (m_event.CanDrive()) {
            m_event.SetVolume(volume);
            m_event.SetPitch(m_pitch.current);
        }
        // The test uses the effective volume: where the global factors multiply to 0.4, the cut
        // comes once the own volume drops below 0.25, and with sound disabled at the first update
        // of the fade.
        if (m_state == kSoundCueFadingOut && volume < kFadeCutVolume) {
            m_event.Stop();
            m_state = kSoundCueDone;
        }
        if (m_event.IsFinished() || (m_state == kSoundCuePlaying && !m_event.IsStarted())) m_state = kSoundCueDone;
        m_event.Advance(dt);
        if (!m_event.IsFinished()) return;
    }
    // Reached when the event is finished; an idle cue keeps its state, so it still reads as not
    // yet used.
    if (m_state != kSoundCueIdle) m_state = kSoundCueDone;
}
