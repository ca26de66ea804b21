#pragma once
// One music stem: an event played by a music cue at sqrt(fade) x base
// volume, so that a crossfade of two stems keeps the power constant. The
// music player holds six; the sound manager's world stem and the menu music
// use one each. Main thread only.

#include <cstdint>

#include "game/sound/SoundCue.h"
#include "game/sound/SoundRamp.h"

struct MusicStem {
    MusicStem() = default;
    MusicStem(const MusicStem&) = delete;
    MusicStem& operator=(const MusicStem&) = delete;

    // event (-1: no stem) and base volume, a fresh music cue (the old one is
    // stopped if it still plays) and the fade all 0.
    void Set(int32_t eventIndex, float base);
    // With an event: prepared (bound, paused) and silent.
    void Start();
    // One ease of the fade by dt; with an event, the cue's volume from it and
    // the cue's update.
    void Update(float dt);
    // sqrt(fade) x base volume.
    float GetVolume() const;

    int32_t event = -1;
    float baseVolume = 1.0f;
    SoundCue cue{true};
    SoundRamp fade;
};
