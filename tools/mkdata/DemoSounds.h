#pragma once
// The demo sound project "Sounds/zintaro.fev" and its banks: the 62 groups
// that the game's sound-group slots bind by index (with the chord groups
// "C", "F", "G", "Amin", "Bb", "Bb2" in the places no slot binds, and
// empty spare groups in the rest), then the commercials' groups that are
// loaded by name, "ProdBacon" to "ProdTurtle" with the product's sound (171
// to 180) and "ProdIntro" with the jingle (170), an event for every sound id of the
// game's sound-id table, five music layers 1200 to 1204 "stem1" to "stem5"
// in the common group, three notes per chord group, and for every group a
// bank "Sounds/<file-name part of the group's name>.fsb" with the samples of
// each of its events (DemoMusic.h): the base stem (sound 34) and the layers
// at 160 BPM in step, the worlds' ambience (211 to 215), the beat loop (46),
// the notes of the six chords for the mode levels (the note player's sound
// ids) and of the chord groups, the count-in (32, 51), tick (8), jump (52)
// and bonk (7, 49, 55), the front-end tracks (183 to 192: eight layers of
// four bars in step and two intros of two bars, in the menus' group), the
// menu loop (167, a bar, in the results group), and a fading tone for the
// rest (the interface sounds 204 to 206 among them, in the common group):
// three seconds of it for each cutscene's music (216 to 222, in the groups
// "cutscene0" to "cutscene6").

#include <string>

#include "authoring/AudioBankWriter.h"
#include "authoring/AudioProjectWriter.h"

// Sample rate of the demo banks.
constexpr uint32_t kDemoSoundRate = 22050;

AudioProjectDef DemoSoundProject();
// The bank of one group of a project: for each of the group's events in
// project order, its samples as long as the event (for one without length a
// bar of the base stem or the beat loop, else one second), on every
// channel. An event the demo does not know (by id and channels) gets a
// fading tone.
AudioBankDef DemoSoundBank(const AudioProjectDef& project, int group);
// "Sounds/<file-name part>.fsb" of a group name.
std::string DemoSoundBankPath(const std::string& groupName);

// Writes the project and every group's bank below outDir; false with a
// reason in *error.
bool WriteDemoSounds(const std::string& outDir, std::string* error);
