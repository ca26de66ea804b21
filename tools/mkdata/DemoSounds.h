#pragma once
// The demo sound project "Sounds/zintaro.fev" and its banks: the 62 groups
// that the game's sound-group slots bind by index (with the chord groups
// "C", "F", "G", "Amin", "Bb", "Bb2" in the places no slot binds, and
// empty spare groups in the rest), an event for every sound id of the
// game's sound-id table, three notes per chord group, and for every group a
// bank "Sounds/<file-name part of the group's name>.fsb" with a tone for
// each of its events.

#include <string>

#include "authoring/AudioBankWriter.h"
#include "authoring/AudioProjectWriter.h"

// Sample rate of the demo banks.
constexpr uint32_t kDemoSoundRate = 22050;

AudioProjectDef DemoSoundProject();
// The bank of one group of a project: for each of the group's events in
// project order, a fading tone as long as the event (one second for an
// event without length), on every channel.
AudioBankDef DemoSoundBank(const AudioProjectDef& project, int group);
// "Sounds/<file-name part>.fsb" of a group name.
std::string DemoSoundBankPath(const std::string& groupName);

// Writes the project and every group's bank below outDir; false with a
// reason in *error.
bool WriteDemoSounds(const std::string& outDir, std::string* error);
