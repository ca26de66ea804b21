#pragma once
// The demo level's music file "Music/demo.mus": the five layers of the demo
// sound project (events 1200 to 1204) as the stems of sections 1 to 5, the
// chords of the demo music (C, A minor, F, G, a bar each) as every
// section's sequence, per section the six chords with the three notes of
// each chord group (events 1100 + 10 x chord + note, each note followed by
// the other two), and a level value for every key the game asks for.

#include <string>
#include <vector>

#include "authoring/MusicFileWriter.h"

constexpr char kDemoLevelMusicFile[] = "Music/demo.mus";

// The level-value keys the demo music holds.
std::vector<int> DemoLevelMusicKeys();
MusicFileDef DemoLevelMusic();
// Writes it below outDir; false with a reason in *error.
bool WriteDemoLevelMusic(const std::string& outDir, std::string* error);
