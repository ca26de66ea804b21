#include "game/sound/SoundManager.h"

#include "game/sound/SoundSystem.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatClock.h"
#include "game/zavuzi/GameBeatClock.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

SoundManager* g_soundManager = nullptr;

constexpr int kMusicCategory = 2;
constexpr int kEffectsCategory = 1;
// The loops' fade when the music stops.
constexpr float kLoopStopSeconds = 0.083333336f;

// Level L plays stem L; a level outside 0..5 plays the base stem.
int StemOfLevel(int level) {
    const int magnitude = level < 0 ? -level : level;
    return magnitude < kMusicStemCount ? magnitude : 0;
}
int LevelOfStem(int stem) { return stem >= 0 && stem < kMusicStemCount ? stem : 0; }

}  // namespace

SoundManager::SoundManager()
    : m_musicVolume(SoundRamp::At(Tuning::SoundMusicVolume)),
      m_masterVolume(SoundRamp::At(Tuning::SoundMasterVolume)),
      m_effectsVolume(SoundRamp::At(Tuning::SoundSfxVolume)) {
    ClearHolds();
}

SoundManager::~SoundManager() {
    // The game clock outlives the manager: it must not keep our callbacks.
    RemoveBeatCallbacks();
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
    manager->ClearHolds();
    for (SoundCue& cue : manager->m_pool)
        if (cue.IsPlaying()) cue.Stop();
    manager->StopMusic();
}

void SoundManager::FadeOutEvent(int eventIndex, int frames) {
    if (eventIndex < 0) return;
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
    StartDelayed();
    m_musicPlayer.Update(dt);
    for (SoundCue& cue : m_pool)
        if (cue.IsPlaying()) cue.Update(dt);
    UpdateSoundSystem();
    m_musicVolume.Ease(dt);
    m_effectsVolume.Ease(dt);
    m_categoryZeroVolume.Ease(dt);
    // The master volume follows its tuning value and cannot be faded.
    m_masterVolume = SoundRamp::At(Tuning::SoundMasterVolume);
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

void SoundManager::StartLevelMusic() {
    BeatClock* clock = GetGameBeatClock();
    if (clock == nullptr) return;
    clock->AddBeatListener(&m_beatCallback);
    clock->AddHalfBeatListener(&m_halfBeatCallback);
    clock->AddQuarterBeatListener(&m_quarterBeatCallback);
}

void SoundManager::StopLevelMusic() { RemoveBeatCallbacks(); }

void SoundManager::RemoveBeatCallbacks() {
    BeatClock* clock = GetGameBeatClock();
    if (clock == nullptr) return;
    clock->RemoveBeatListener(&m_beatCallback);
    clock->RemoveHalfBeatListener(&m_halfBeatCallback);
    clock->RemoveQuarterBeatListener(&m_quarterBeatCallback);
}

int SoundManager::ComputeMusicLevel() {
    int level = 1;
    for (int p = 0; p < kMaxPlayers; ++p) {
        const PlayerMode* mode = IsPlayerActive(p) ? GetPlayerMode(p) : nullptr;
        if (mode != nullptr && mode->level > static_cast<uint32_t>(level)) level = static_cast<int>(mode->level);
    }
    if (m_forcedMusicLevel != 0) level = m_forcedMusicLevel;
    m_musicLevel = level;
    return level;
}

void SoundManager::SyncMusicLevelIfLayered() {
    m_forcedMusicLevel = 0;
    const int level = ComputeMusicLevel();
    const int playing = LevelOfStem(m_musicPlayer.GetTargetStem());
    if (playing >= 1 && playing != level) m_musicPlayer.SwitchStem(StemOfLevel(level));
}

void SoundManager::StopMusic() {
    m_musicPlayer.StopStems();
    for (SoundCue* loop : {&m_spareLoop, &m_beatLoop})
        if (loop->IsPlaying()) loop->FadeOut(kLoopStopSeconds);
}

void SoundManager::PauseMusic() {
    m_musicPlayer.PauseStems();
    for (SoundCue* loop : {&m_spareLoop, &m_beatLoop})
        if (loop->IsPlaying()) loop->GetEvent().SetPaused(true);
}

void SoundManager::ResumeMusic() {
    m_musicPlayer.ResumeStems();
    for (SoundCue* loop : {&m_spareLoop, &m_beatLoop})
        if (loop->IsPlaying()) loop->GetEvent().SetPaused(false);
}
