#include "game/sound/SoundRamp.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

}  // namespace

SoundRamp SoundRamp::At(float value) {
    SoundRamp ramp;
    ramp.from = value;
    ramp.to = value;
    ramp.current = value;
    return ramp;
}

void SoundRamp::Set(float value, float seconds) {
    elapsed = 0.0f;
    if (seconds != 0.0f) {
        duration = seconds;
        from = current;
        to = value;
        return;
    }
    duration = 0.0f;
    from = value;
    to = value;
    current = value;
}

void SoundRamp::Ease(float dt) {
    elapsed += dt;
    if (elapsed < duration) {
        current = from + (to - from) * (0.5f + 0.5f * std::sin(kPi * elapsed / duration - kHalfPi));
        return;
    }
    current = to;
}
