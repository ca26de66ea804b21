#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/sound/SoundGroup.h"
#include "game/sound/SoundIdTable.h"
#include "tools/mkdata/DemoMusic.h"
#include "tools/mkdata/DemoSounds.h"

namespace {

struct Samples {
    int channels = 0;
    std::vector<int16_t> values;
    double Seconds() const { return channels == 0 ? 0.0 : values.size() / channels / double(kDemoSoundRate); }
};

// Every event's samples in the demo banks, by event id.
std::map<int32_t, Samples> DemoSamples() {
    const AudioProjectDef project = DemoSoundProject();
    std::map<int32_t, Samples> all;
    for (size_t g = 0; g < project.groups.size(); ++g)
        for (const AudioBankEntryDef& entry : DemoSoundBank(project, static_cast<int>(g)).entries)
            all[entry.eventId] = {entry.channels, entry.samples};
    return all;
}

double Rms(const Samples& s) {
    double sum = 0;
    for (int16_t v : s.values) sum += double(v) * v;
    return s.values.empty() ? 0.0 : std::sqrt(sum / s.values.size());
}

int Peak(const Samples& s) {
    int peak = 0;
    for (int16_t v : s.values) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

// Seconds at which the first channel's level jumps (a hit begins), from 10 ms windows.
std::vector<double> Onsets(const Samples& s) {
    const int window = kDemoSoundRate / 100;
    const int frames = static_cast<int>(s.values.size()) / s.channels;
    std::vector<double> level;
    for (int start = 0; start + window <= frames; start += window) {
        double sum = 0;
        for (int f = start; f < start + window; ++f) sum += std::abs(s.values[static_cast<size_t>(f * s.channels)]);
        level.push_back(sum / window);
    }
    std::vector<double> onsets;
    for (size_t i = 1; i < level.size(); ++i)
        if (level[i] > 2.0 * level[i - 1] + 300) onsets.push_back(i * 0.01);
    return onsets;
}

// Crossings of zero a second: rises with the pitch.
double Crossings(const Samples& s) {
    int crossings = 0;
    for (size_t i = 1; i < s.values.size(); ++i)
        if ((s.values[i - 1] < 0) != (s.values[i] < 0)) ++crossings;
    return crossings / s.Seconds();
}

// The base stem (sound 34) and the five layers: stereo, whole bars, their
// hits on the beats of 160 BPM (the same beats in all six), each layer at
// least as full as the one below it, none clipped.
TEST(SoundDemoMusic, TheBaseStemAndFiveLayersAreInStepAtTheBeat) {
    std::map<int32_t, Samples> all = DemoSamples();
    const int32_t stems[] = {kSoundIdEvents[34], 1200, 1201, 1202, 1203, 1204};
    double below = 0;
    for (int layer = 0; layer < 6; ++layer) {
        ASSERT_EQ(all.count(stems[layer]), 1u) << "layer " << layer;
        const Samples& stem = all[stems[layer]];
        EXPECT_EQ(stem.channels, 2) << layer;
        const double bars = stem.Seconds() / kDemoBarSeconds;
        EXPECT_NEAR(bars, std::round(bars), 1e-6) << "layer " << layer << " is not whole bars";
        EXPECT_GE(bars, 1.0) << layer;
        int offBeat = 0;
        int onBeat = 0;
        for (double at : Onsets(stem)) {
            const double beats = at / kDemoBeatSeconds;
            // Windows of 10 ms: a hit shows within two of its beat.
            if (std::fabs(beats - std::round(beats)) * kDemoBeatSeconds <= 0.02)
                ++onBeat;
            else if (layer == 0)
                ++offBeat;
        }
        // The first beat has no window before it; in the fuller layers the
        // other parts hide a kick now and then.
        const int beats = static_cast<int>(std::round(bars * 4)) - 1;
        EXPECT_GE(onBeat, layer == 0 ? beats : beats * 3 / 4) << "layer " << layer << ": hits on the beats";
        EXPECT_EQ(offBeat, 0) << "the base stem hits only on beats";
        const double rms = Rms(stem);
        EXPECT_GE(rms, below) << "layer " << layer << " is fuller than the one below";
        below = rms;
        EXPECT_LT(Peak(stem), 32000) << layer;
    }
}

// Each chord has a note for every mode level, rising with the level, and a
// pair each; the ambience, the beat loop and the effects sound.
TEST(SoundDemoMusic, NotesForEveryChordAndModeLevelAmbienceAndEffectsSound) {
    std::map<int32_t, Samples> all = DemoSamples();
    const int modeNotes[6] = {86, 91, 96, 71, 76, 81};
    const int pairs[6] = {127, 147, 157, 107, 117, 137};
    for (int chord = 0; chord < 6; ++chord) {
        double lower = 0;
        for (int level = 1; level <= 5; ++level) {
            const Samples& note = all[kSoundIdEvents[modeNotes[chord] + level - 1]];
            ASSERT_EQ(note.channels, 1) << chord << "/" << level;
            EXPECT_GT(Rms(note), 500) << chord << "/" << level;
            EXPECT_GT(Crossings(note), lower) << "chord " << chord << ", level " << level << " rises";
            lower = Crossings(note);
            for (int alternate = 0; alternate < 2; ++alternate)
                EXPECT_GT(Rms(all[kSoundIdEvents[pairs[chord] + 2 * (level - 1) + alternate]]), 500)
                    << chord << "/" << level << "/" << alternate;
        }
        for (int n = 0; n < 3; ++n) EXPECT_GT(Rms(all[1100 + chord * 10 + n]), 500) << chord << "/" << n;
    }
    const struct {
        const char* name;
        int sound;
    } sounds[] = {{"bonk", 7}, {"tick", 8}, {"count-in", 32}, {"jump", 52}, {"retro bonk", 49}, {"retro count-in", 51}};
    for (const auto& s : sounds) {
        const Samples& effect = all[kSoundIdEvents[s.sound]];
        EXPECT_GT(Peak(effect), 8000) << s.name;
        EXPECT_LE(effect.Seconds(), 0.3) << s.name << " is short";
    }
    const int musicPeak = Peak(all[1204]);
    for (int world = 0; world < 5; ++world) {
        const Samples& ambience = all[kSoundIdEvents[211 + world]];
        EXPECT_EQ(ambience.channels, 2) << world;
        EXPECT_GT(Rms(ambience), 100) << world;
        EXPECT_LT(Peak(ambience), musicPeak / 2) << "world " << world << "'s ambience stays under the music";
    }
    EXPECT_GT(Rms(all[kSoundIdEvents[46]]), 300) << "the beat loop";
}

// The front end's music loads with the menus' sound group: eight layered
// tracks of one length in whole bars, so that started together they loop
// together, and two shorter intros; the menu loop lies in the results
// screens' group and the interface sounds in the one loaded all the time.
TEST(SoundDemoMusic, FrontEndTracksLoopAndInterfaceSoundsAreAudibleInTheirGroups) {
    const AudioProjectDef project = DemoSoundProject();
    std::map<int32_t, Samples> all = DemoSamples();
    auto groupOf = [&](int sound) {
        for (const AudioEventDef& event : project.events)
            if (event.id == kSoundIdEvents[sound]) return event.group;
        return -2;
    };
    auto bars = [](const Samples& s) { return s.Seconds() / kDemoBarSeconds; };
    const int menuGroup = kSoundGroups[6].groupIndex;
    const int layered[] = {183, 184, 186, 188, 189, 190, 191, 192};
    const double length = all[kSoundIdEvents[183]].Seconds();
    std::vector<std::vector<int16_t>> seen;
    for (int sound : layered) {
        const Samples& track = all[kSoundIdEvents[sound]];
        EXPECT_EQ(groupOf(sound), menuGroup) << sound;
        EXPECT_EQ(track.channels, 2) << sound;
        EXPECT_DOUBLE_EQ(track.Seconds(), length) << sound << " has the layers' length";
        EXPECT_NEAR(bars(track), std::round(bars(track)), 1e-6) << sound << " is not whole bars";
        EXPECT_GT(Rms(track), 1000) << sound;
        EXPECT_LT(Peak(track), 32000) << sound;
        for (const std::vector<int16_t>& other : seen) EXPECT_NE(track.values, other) << sound << " is a copy";
        seen.push_back(track.values);
    }
    for (int sound : {185, 187}) {
        const Samples& intro = all[kSoundIdEvents[sound]];
        EXPECT_EQ(groupOf(sound), menuGroup) << sound;
        EXPECT_EQ(intro.channels, 2) << sound;
        EXPECT_LT(intro.Seconds(), length) << sound << " is shorter than the layers";
        EXPECT_NEAR(bars(intro), std::round(bars(intro)), 1e-6) << sound;
        EXPECT_GE(bars(intro), 1.0) << sound;
        EXPECT_GT(Rms(intro), 500) << sound;
    }
    const Samples& loop = all[kSoundIdEvents[167]];
    EXPECT_EQ(groupOf(167), kSoundGroups[27].groupIndex);
    EXPECT_NEAR(bars(loop), std::round(bars(loop)), 1e-6);
    EXPECT_GT(Rms(loop), 500);
    for (int sound : {204, 205, 206}) {
        EXPECT_EQ(groupOf(sound), kSoundGroups[0].groupIndex) << sound;
        EXPECT_GT(Peak(all[kSoundIdEvents[sound]]), 4000) << sound;
    }
}

}  // namespace
