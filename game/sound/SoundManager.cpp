/*
 * Creates, steps and tears down the game's one sound object. Create and Destroy work on the single
 * global pointer, and Update moves the delayed starts, music, playing cues, sound system, volume
 * ramps and beat loop on by one step, in that order. Stops, fades and pauses walk the same cue
 * pool that Update steps.
 */
#include "game/sound/SoundManager.h"

#include "game/sound/SoundSystem.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

SoundManager* g_soundManager = nullptr;

constexpr int kMusicCategory = 2;
constexpr int kEffectsCategory = 1;

}  // namespace

SoundManager::SoundManager()
    : m_musicVolume(SoundRamp::At(Tuning::SoundMusicVolume)),
      m_masterVolume(SoundRamp::At(Tuning::SoundMasterVolume)),
      m_effectsVolume(SoundRamp::At(Tuning::SoundSfxVolume)) {
    // The hold arrays have no initialisers, so they get their first values here, before any clock
    // can flush them.
    ClearHolds();
    ListenTo(GetMenuClock());
}

SoundManager::~SoundManager() {
    // The clocks outlive the manager: they must not keep our callbacks.
    ClearHolds();
    ListenTo(nullptr);
}

void SoundManager::Create() {
    if (g_soundManager != nullptr) return;
    g_soundManager = new SoundManager;
    StartSoundSystem();
    g_soundManager->m_musicPlayer.Init();
}

void SoundManager::Destroy() {
    if (g_soundManager == nullptr) return;
    g_soundManager->m_musicPlayer.Shutdown();
    // StopAll reaches the manager through the global pointer, so it has to run before the delete
    // and the reset below.
    StopAll();
    delete g_soundManager;
    g_soundManager = nullptr;
    ShutdownSoundSystem();
}

SoundManager* SoundManager::Instance() { return g_soundManager; }

SoundManager* GetSoundManager() { return g_soundManager; }

void SoundManager::StopAll() {
    SoundManager* manager = g_soundManager;
    if (manager == nullptr) return;
    // Emptied first, so that no later tick starts a cue that was still waiting.
    manager->ClearHolds();
    for (SoundCue& cue : manager->m_pool)
        if (cue.IsPlaying()) cue.Stop();
    manager->StopMusic();
}

void SoundManager::FadeOutEvent(int eventIndex, int frames) {
    if (eventIndex < 0) return;
    // Frames count as sixtieths of a second: 30 frames give a fade of 0.5 s.
    const float seconds = static_cast<float>(frames) / 60.0f;
    for (SoundCue& cue : m_pool)
        if (cue.IsPlaying() && cue.GetEventId() == eventIndex) cue.FadeOut(seconds);
}

void SoundManager::FadeOutSounds(int frames) {
    const float seconds = static_cast<float>(frames) / 60.0f;
    for (SoundCue& cue : m_pool)
        if (cue.IsPlaying()) cue.FadeOut(seconds);
}

void SoundManager::PauseAll() {
    for (SoundCue& cue : m_pool) cue.GetEvent().SetPaused(true);
    PauseMusic();
}

void SoundManager::ResumeAll() {
    ResumeMusic();
    for (SoundCue& cue : m_pool) cue.GetEvent().SetPaused(false);
}

void SoundManager::Update(float dt) {
    // Delayed starts go first, so a cue that falls due now is already among the playing cues
    // stepped below.
    StartDelayed();
    m_musicPlayer.Update(dt);
    for (SoundCue& cue : m_pool)
        if (cue.IsPlaying()) cue.Update(dt);
    UpdateSoundSystem();
    m_musicVolume.Ease(dt);
    m_effectsVolume.Ease(dt);
    m_categoryZeroVolume.Ease(dt);
    if (m_ambience.cue.GetEvent().CanDrive()) m_ambience.Update(dt);
    // The master volume follows its tuning value and cannot be faded.
    m_masterVolume = SoundRamp::At(Tuning::SoundMasterVolume);
    UpdateBeatLoop(dt);
}

float SoundManager::GetCategoryVolume(int category) const {
    switch (category) {
        case kMusicCategory:
            return m_musicVolume.current;
        case kEffectsCategory:
            return m_effectsVolume.current;
        case 0:
            return m_categoryZeroVolume.current;
        default:
            return 1.0f;
    }
}
