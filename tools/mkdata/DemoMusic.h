#pragma once
// The demo's sounds, synthesised: 16-bit samples of a given length at a
// given rate, the same on every run. The music is at 160 beats a minute,
// four beats a bar, over the chords C, A minor, F, G (a bar each); every
// music piece starts on a bar, so pieces started together stay in step.

#include <cstdint>
#include <vector>

constexpr double kDemoBeatsPerMinute = 160.0;
constexpr double kDemoBeatSeconds = 60.0 / kDemoBeatsPerMinute;
constexpr double kDemoBarSeconds = 4 * kDemoBeatSeconds;

// A stem of the level music, stereo (left, right interleaved): layer 0, the
// base, is drums alone; each layer above adds a part to the one below (bass,
// snare, pad, arpeggio, lead), so that layer 5 is the richest.
std::vector<int16_t> DemoStem(int layer, int frames, uint32_t rate);
// A world's ambience under the music, stereo: a drone on the world's own
// note and wind; quiet. Fades in and out over its first and last 40 ms.
std::vector<int16_t> DemoAmbience(int world, int frames, uint32_t rate);
// The rail's beat loop, stereo: a shaker on sixteenths and a rim on beats 2
// and 4, one bar to its repeat.
std::vector<int16_t> DemoBeatLoop(int frames, uint32_t rate);
// A front-end track, stereo: the layered tracks (0 to 7) each mix their own
// choice of the stems' parts over the same chords and beats, so that any two
// started together cross-fade in step.
constexpr int kDemoMenuTrackCount = 8;
std::vector<int16_t> DemoMenuTrack(int track, int frames, uint32_t rate);
// A front-end intro, stereo (0 the splash screen's, 1 the world map's): a
// pad swelling in under hats that thicken towards its end.
std::vector<int16_t> DemoMenuIntro(int intro, int frames, uint32_t rate);
// The unlock and results screens' loop, stereo: an arpeggio over a pad and
// hats, which repeats without a seam every bar.
std::vector<int16_t> DemoMenuLoop(int frames, uint32_t rate);
// A plucked note of MIDI pitch `midi` (60: middle C), mono.
std::vector<int16_t> DemoNote(int midi, int frames, uint32_t rate);

enum class DemoEffect {
    kTick,     // a short high click
    kCountIn,  // a wood block
    kJump,     // a rising chirp
    kBonk,     // a falling thud with a knock
};
// A short effect, mono.
std::vector<int16_t> DemoEffectSound(DemoEffect effect, int frames, uint32_t rate);

// A fading sine of `hertz` on `channels` channels (interleaved).
std::vector<int16_t> DemoFadingTone(double hertz, int frames, int channels, uint32_t rate);

// The MIDI notes of a chord of the note player (0 "C", 1 "F", 2 "G", 3
// "Amin", 4 "Bb", 5 "Bb2"), rising from its root: `index` 0 the root, 1 the
// third, 2 the fifth, 3 the root an octave up, and so on.
int DemoChordNote(int chord, int index);
