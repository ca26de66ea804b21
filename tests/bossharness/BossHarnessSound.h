#pragma once
// The sound manager a boss harness needs, on a data directory of the demo
// sound project and its banks (every event cut to 10 ms): the file
// requests, the resource manager, the game's resource pools, the game beat
// clock and the sound manager, started and stopped in that order.

#include <string>

// Writes the sound data under dir (which must exist) and starts everything;
// false with the reason when a file cannot be written.
bool StartBossHarnessSound(const std::string& dir, std::string* error);
// Stops what the start started.
void StopBossHarnessSound();
