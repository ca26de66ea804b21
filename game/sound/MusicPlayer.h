#pragma once
// The level's music, a member of the sound manager. It plays nothing yet:
// its start, step and end are there for the manager to call.

#include <cstdint>

class MusicPlayer {
public:
    // When the sound manager is made.
    void Init() {}
    // Once per sound-manager update, before the pool cues.
    void Update(float dt) { (void)dt; }
    // When the sound manager is destroyed, first.
    void Shutdown() {}
    // The music's value for key at music level 0..5; 1 (audible) until the
    // music is loaded.
    float GetLevelValue(int key, uint32_t level) const {
        (void)key;
        (void)level;
        return 1.0f;
    }
    // The music level the stems follow, 0..5.
    uint32_t GetMusicLevel() const { return 0; }
};
