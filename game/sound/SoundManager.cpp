#include "game/sound/SoundManager.h"

#include "game/tuning/TuningValues.h"

namespace {
SoundManager* g_soundManager = nullptr;
}  // namespace

SoundManager::SoundManager() {
    m_musicVolume.Set(Tuning::SoundMusicVolume, 0.0f);
    m_sfxVolume.Set(Tuning::SoundSfxVolume, 0.0f);
}

void SoundManager::Create() {
    if (g_soundManager == nullptr) g_soundManager = new SoundManager;
}

void SoundManager::Destroy() {
    StopAll();
    delete g_soundManager;
    g_soundManager = nullptr;
}

SoundManager* SoundManager::Instance() { return g_soundManager; }

// Nothing plays yet, so there is nothing to stop.
void SoundManager::StopAll() {}

SoundManager* GetSoundManager() { return g_soundManager; }
