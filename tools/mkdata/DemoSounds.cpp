#include "tools/mkdata/DemoSounds.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "game/sound/SoundIdTable.h"
#include "tools/mkdata/DemoMusic.h"

namespace {

constexpr int kGroupCount = 73;
constexpr int kCommonGroup = 6;
constexpr int kFirstWorldGroup = 7;
constexpr int kResultsGroup = 22;
constexpr int kCreditsGroup = 23;
constexpr int kFrontEndGroup = 24;
constexpr int kBootGroup = 42;
constexpr int kSplashGroup = 61;
constexpr int kFirstChordGroup = 12;
// The commercials' groups, which the screen loads by name: one a product,
// then the intro jingle's.
constexpr int kFirstProductGroup = 62;
const char* const kProductGroups[] = {"ProdBacon", "ProdBrine",  "ProdBurger", "ProdSorrel",  "ProdGrinds",
                                      "ProdGrit",  "ProdTolbek", "ProdWumble", "ProdKravnit", "ProdTurtle"};
constexpr int kProductGroupCount = 10;
constexpr int kProductIntroGroup = kFirstProductGroup + kProductGroupCount;
constexpr int kProductIntroSound = 170;
constexpr int kFirstProductSound = 171;
const char* const kChords[] = {"C", "F", "G", "Amin", "Bb", "Bb2"};
constexpr int kChordCount = 6;
constexpr int kFirstNoteEvent = 1100;
// The cutscenes' music, one in each cutscene group.
constexpr int kFirstCutsceneGroup = 54;
constexpr int kFirstCutsceneMusic = 216;
constexpr int kLastCutsceneMusic = 222;
constexpr int kCutsceneMusicMs = 3000;

std::string Numbered(const char* stem, int number) {
    char text[48];
    std::snprintf(text, sizeof text, "zintaro/%s%d", stem, number);
    return text;
}

std::vector<std::string> GroupNames() {
    std::vector<std::string> names(kGroupCount);
    for (int i = 0; i < kGroupCount; ++i) names[i] = Numbered("spare", i);
    for (int i = 0; i <= 5; ++i) names[i] = Numbered("shared", i);
    names[kCommonGroup] = "zintaro/common";
    for (int w = 0; w < 5; ++w) names[kFirstWorldGroup + w] = Numbered("world", w);
    for (int c = 0; c < kChordCount; ++c) names[kFirstChordGroup + c] = kChords[c];
    names[kResultsGroup] = "zintaro/results";
    names[kCreditsGroup] = "zintaro/credits";
    names[kFrontEndGroup] = "zintaro/frontend";
    names[25] = "zintaro/extras";
    names[kBootGroup] = "zintaro/boot";
    for (int p = 0; p <= 10; ++p) names[43 + p] = Numbered("pack", p);
    for (int c = 0; c <= 6; ++c) names[kFirstCutsceneGroup + c] = Numbered("cutscene", c);
    names[kSplashGroup] = "zintaro/splash";
    for (int p = 0; p < kProductGroupCount; ++p) names[kFirstProductGroup + p] = kProductGroups[p];
    names[kProductIntroGroup] = "ProdIntro";
    return names;
}

// The group of a sound by the screens and levels that play it; the rest
// sound everywhere.
int GroupOfSound(int sound) {
    if (sound >= 211 && sound <= 215) return kFirstWorldGroup + sound - 211;
    if (sound >= kFirstCutsceneMusic && sound <= kLastCutsceneMusic)
        return kFirstCutsceneGroup + sound - kFirstCutsceneMusic;
    // The front-end tracks load with the menus; the interface sounds sound
    // everywhere (the pause overlay plays them too).
    if (sound >= 183 && sound <= 192) return kFrontEndGroup;
    if (sound >= kFirstProductSound && sound < kFirstProductSound + kProductGroupCount)
        return kFirstProductGroup + sound - kFirstProductSound;
    switch (sound) {
        case kProductIntroSound:
            return kProductIntroGroup;
        case 168:
        case 181:
        case 182:
            return kSplashGroup;
        case 169:
            return kBootGroup;
        case 10:
            return kFrontEndGroup;
        // The menu loop plays on the unlock and results screens, after the
        // menus' group was released.
        case 167:
        case 0:
        case 127:
        case 128:
        case 203:
            return kResultsGroup;
        case 210:
            return kCreditsGroup;
        default:
            return kCommonGroup;
    }
}

// The five music layers above the base stem, in the common group.
constexpr int kFirstLayerEvent = 1200;
constexpr int kLayerCount = 5;
// A layer and a world's ambience last four bars; the base stem and the beat
// loop have no length (they run until stopped) and repeat one bar.
constexpr int kFourBarsMs = 6000;
constexpr int kNoteMs = 400;

// The sound ids whose notes the note player picks by chord (the rows of
// kChords' order) and mode level 1 to 5: a note each, and a pair each.
constexpr int kModeNoteSounds[kChordCount] = {86, 91, 96, 71, 76, 81};
constexpr int kAlternatingNoteSounds[kChordCount] = {127, 147, 157, 107, 117, 137};

// The front-end tracks' sounds in the order of DemoMenuTrack, and the two intros.
constexpr int kMenuTrackSounds[kDemoMenuTrackCount] = {183, 184, 186, 188, 189, 190, 192, 191};
constexpr int kMenuIntroSounds[2] = {187, 185};
constexpr int kMenuLoopSound = 167;
// The tracks last four bars, the intros two, the loop one.
constexpr int kTwoBarsMs = 3000;
constexpr int kBarMs = 1500;

enum class Role { kTone, kBaseStem, kLayer, kAmbience, kBeatLoop, kNote, kEffect, kMenuTrack, kMenuIntro, kMenuLoop };

struct SoundRole {
    Role role = Role::kTone;
    int index = 0;  // layer 1 to 5, world, MIDI note, effect
    int lengthMs = 0;
};

SoundRole RoleOfSound(int sound) {
    SoundRole role;
    if (sound == 34) return {Role::kBaseStem, 0, -1};
    if (sound == 46) return {Role::kBeatLoop, 0, -1};
    if (sound >= 211 && sound <= 215) return {Role::kAmbience, sound - 211, kFourBarsMs};
    if (sound >= kFirstCutsceneMusic && sound <= kLastCutsceneMusic) return {Role::kTone, 0, kCutsceneMusicMs};
    for (int t = 0; t < kDemoMenuTrackCount; ++t)
        if (sound == kMenuTrackSounds[t]) return {Role::kMenuTrack, t, kFourBarsMs};
    for (int i = 0; i < 2; ++i)
        if (sound == kMenuIntroSounds[i]) return {Role::kMenuIntro, i, kTwoBarsMs};
    if (sound == kMenuLoopSound) return {Role::kMenuLoop, 0, kBarMs};
    switch (sound) {
        case 7:
        case 49:
        case 55:
            return {Role::kEffect, static_cast<int>(DemoEffect::kBonk), 300};
        case 8:
            return {Role::kEffect, static_cast<int>(DemoEffect::kTick), 60};
        case 32:
        case 51:
            return {Role::kEffect, static_cast<int>(DemoEffect::kCountIn), 150};
        case 52:
            return {Role::kEffect, static_cast<int>(DemoEffect::kJump), 200};
        default:
            break;
    }
    for (int c = 0; c < kChordCount; ++c) {
        // Level l's note rises through the chord; its pair is two chord notes from there.
        const int mode = sound - kModeNoteSounds[c];
        if (mode >= 0 && mode < 5) return {Role::kNote, DemoChordNote(c, mode), kNoteMs};
        const int pair = sound - kAlternatingNoteSounds[c];
        if (pair >= 0 && pair < 10) return {Role::kNote, DemoChordNote(c, pair / 2 + pair % 2 + 1), kNoteMs};
    }
    role.lengthMs = 120 + (sound * 37 % 9) * 30;
    return role;
}

// The role of an event of the demo project by its id; a tone for any other.
SoundRole RoleOfEvent(int32_t eventId) {
    if (eventId >= kFirstLayerEvent && eventId < kFirstLayerEvent + kLayerCount)
        return {Role::kLayer, eventId - kFirstLayerEvent + 1, kFourBarsMs};
    if (eventId >= kFirstNoteEvent && eventId < kFirstNoteEvent + 10 * kChordCount && eventId % 10 < 3)
        return {Role::kNote, DemoChordNote((eventId - kFirstNoteEvent) / 10, eventId % 10), kNoteMs};
    for (int sound = 0; sound < kSoundIdCount; ++sound)
        if (kSoundIdEvents[sound] == eventId) return RoleOfSound(sound);
    return SoundRole();
}

bool IsStereo(Role role) {
    return role == Role::kBaseStem || role == Role::kLayer || role == Role::kAmbience || role == Role::kBeatLoop ||
           role == Role::kMenuTrack || role == Role::kMenuIntro || role == Role::kMenuLoop;
}

// The samples of one event: `frames` frames on `channels` channels.
std::vector<int16_t> EventSamples(const AudioEventDef& event, int frames) {
    const SoundRole role = RoleOfEvent(event.id);
    // The synthesised sounds have their own channels; an event of another
    // project with that id and other channels gets the tone.
    const Role kind =
        role.role != Role::kTone && IsStereo(role.role) != (event.channels == 2) ? Role::kTone : role.role;
    switch (kind) {
        case Role::kBaseStem:
            return DemoStem(0, frames, kDemoSoundRate);
        case Role::kLayer:
            return DemoStem(role.index, frames, kDemoSoundRate);
        case Role::kAmbience:
            return DemoAmbience(role.index, frames, kDemoSoundRate);
        case Role::kBeatLoop:
            return DemoBeatLoop(frames, kDemoSoundRate);
        case Role::kNote:
            return DemoNote(role.index, frames, kDemoSoundRate);
        case Role::kEffect:
            return DemoEffectSound(static_cast<DemoEffect>(role.index), frames, kDemoSoundRate);
        case Role::kMenuTrack:
            return DemoMenuTrack(role.index, frames, kDemoSoundRate);
        case Role::kMenuIntro:
            return DemoMenuIntro(role.index, frames, kDemoSoundRate);
        case Role::kMenuLoop:
            return DemoMenuLoop(frames, kDemoSoundRate);
        case Role::kTone:
            break;
    }
    return DemoFadingTone(220.0 * std::pow(2.0, (event.id % 24) / 12.0), frames, event.channels, kDemoSoundRate);
}

// Frames of an event's samples: its length, or for one without length a
// bar when it is music, else a second.
int EventFrames(const AudioEventDef& event) {
    int64_t ms = event.lengthMs;
    if (ms < 0) {
        const Role role = RoleOfEvent(event.id).role;
        ms = role == Role::kBaseStem || role == Role::kBeatLoop ? static_cast<int64_t>(kDemoBarSeconds * 1000) : 1000;
    }
    return static_cast<int>(ms * static_cast<int64_t>(kDemoSoundRate) / 1000);
}

}  // namespace

AudioProjectDef DemoSoundProject() {
    AudioProjectDef project;
    project.groups = GroupNames();
    for (int sound = 0; sound < kSoundIdCount; ++sound) {
        AudioEventDef event;
        event.id = kSoundIdEvents[sound];
        char name[32];
        std::snprintf(name, sizeof name, "sound%03d", sound);
        event.name = name;
        const SoundRole role = RoleOfSound(sound);
        // Notes play in levels, also those whose ids a screen shares.
        event.group = role.role == Role::kNote ? kCommonGroup : GroupOfSound(sound);
        event.lengthMs = role.lengthMs;
        const bool music = IsStereo(role.role);
        event.instances = music ? 1 : 4;
        event.channels = music ? 2 : 1;
        project.events.push_back(event);
    }
    for (int layer = 1; layer <= kLayerCount; ++layer) {
        AudioEventDef stem;
        stem.id = kFirstLayerEvent + layer - 1;
        stem.name = "stem" + std::to_string(layer);
        stem.group = kCommonGroup;
        stem.lengthMs = kFourBarsMs;
        stem.instances = 1;
        stem.channels = 2;
        project.events.push_back(stem);
    }
    for (int c = 0; c < kChordCount; ++c) {
        for (int n = 0; n < 3; ++n) {
            AudioEventDef note;
            note.id = kFirstNoteEvent + c * 10 + n;
            note.name = std::string(kChords[c]) + "_note" + std::to_string(n);
            note.group = kFirstChordGroup + c;
            note.lengthMs = kNoteMs;
            note.instances = 2;
            project.events.push_back(note);
        }
    }
    return project;
}

AudioBankDef DemoSoundBank(const AudioProjectDef& project, int group) {
    AudioBankDef bank;
    bank.groupName = project.groups[static_cast<size_t>(group)];
    bank.sampleRate = kDemoSoundRate;
    for (const AudioEventDef& event : project.events) {
        if (event.group != group) continue;
        AudioBankEntryDef entry;
        entry.eventId = event.id;
        entry.channels = event.channels;
        entry.samples = EventSamples(event, EventFrames(event));
        bank.entries.push_back(entry);
    }
    return bank;
}

std::string DemoSoundBankPath(const std::string& groupName) {
    size_t slash = groupName.rfind('/');
    return "Sounds/" + (slash == std::string::npos ? groupName : groupName.substr(slash + 1)) + ".fsb";
}

bool WriteDemoSounds(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Sounds";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    AudioProjectDef project = DemoSoundProject();
    if (!WriteAudioProject(dir + "/zintaro.fev", project, error)) return false;
    std::set<std::string> paths;
    for (size_t g = 0; g < project.groups.size(); ++g) {
        std::string path = DemoSoundBankPath(project.groups[g]);
        if (!paths.insert(path).second) {
            *error = "two groups share the bank " + path;
            return false;
        }
        if (!WriteAudioBank(outDir + "/" + path, DemoSoundBank(project, static_cast<int>(g)), error)) return false;
    }
    return true;
}
