/*
 * Restarts a timed ease from the present value, so a new target midway causes no jump.
 */
#include "game/sound/SoundRamp.h"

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
