/*
 * Logs a failed audio-layer result and returns nothing, so a caller that cannot go on without a
 * handle has to test that handle itself, as the project's load does.
 */
#include "game/sound/SoundResult.h"

#include "engine/audio/AudioLayer.h"
#include "engine/platform/os/Log.h"

namespace {

void ReadSoundMemory() {
    int64_t current = 0;
    int64_t peak = 0;
    AudioMemoryUse(&current, &peak);
}

}  // namespace

void CheckSoundResult(int result) {
    ReadSoundMemory();
    if (result != kAudioOk) LogMessage("FMOD error %d: %s", result, GetAudioResultText(result));
}

void CheckSoundEventResult(int result, int eventIndex) {
    ReadSoundMemory();
    if (result != kAudioOk) LogMessage("FMOD error %d: %s (cue %d)", result, GetAudioResultText(result), eventIndex);
}
