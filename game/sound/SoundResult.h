#pragma once
// The test that follows every audio-layer call whose result matters: the
// layer's memory use is read, and a failure is logged with the layer's text
// for its code; the game then goes on.

// Logs "FMOD error %d: %s" when result is not 0.
void CheckSoundResult(int result);
// Logs "FMOD error %d: %s (cue %d)" with the event index when result is not 0.
void CheckSoundEventResult(int result, int eventIndex);
