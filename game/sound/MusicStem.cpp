#include "game/sound/MusicStem.h"

#include <cmath>
#include <new>

void MusicStem::Set(int32_t eventIndex, float base) {
    event = eventIndex;
    baseVolume = base;
    // A cue cannot be assigned: a fresh one takes the old one's place.
    cue.~SoundCue();
    new (&cue) SoundCue(true);
    fade = SoundRamp();
}

void MusicStem::Start() {
    if (event < 0) return;
    cue.Prepare(event);
    cue.SetVolume(0.0f, 0.0f);
    cue.Update(0.0f);
}

float MusicStem::GetVolume() const { return std::sqrt(fade.current > 0.0f ? fade.current : 0.0f) * baseVolume; }

void MusicStem::Update(float dt) {
    fade.Ease(dt);
    if (event < 0) return;
    cue.SetVolume(GetVolume(), 0.0f);
    cue.Update(dt);
}
