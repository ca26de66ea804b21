#pragma once
// The level's music, a member of the sound manager. It plays nothing yet:
// its start, step and end are there for the manager to call.

class MusicPlayer {
public:
    // When the sound manager is made.
    void Init() {}
    // Once per sound-manager update, before the pool cues.
    void Update(float dt) { (void)dt; }
    // When the sound manager is destroyed, first.
    void Shutdown() {}
};
