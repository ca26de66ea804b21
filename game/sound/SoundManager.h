#pragma once
// The game's one sound object. Until the audio layer exists it plays
// nothing: it holds the music and effects volumes that the options set and
// stops what it would play. Main thread only.

#include "game/sound/SoundRamp.h"

class SoundManager {
public:
    // Makes the one manager, the volumes at their tuning values ("Sound -
    // Music Volume", "Sound - SFX Volume"); nothing when it exists.
    static void Create();
    // Stops everything and deletes the manager; nothing when there is none.
    static void Destroy();
    // Null outside Create ... Destroy.
    static SoundManager* Instance();
    // Stops every playing sound; nothing without a manager.
    static void StopAll();

    SoundRamp& GetMusicVolume() { return m_musicVolume; }
    SoundRamp& GetSfxVolume() { return m_sfxVolume; }

private:
    SoundManager();

    SoundRamp m_musicVolume;
    SoundRamp m_sfxVolume;
};

// The same as SoundManager::Instance.
SoundManager* GetSoundManager();
