#include "tools/mkdata/DemoSounds.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "game/sound/SoundIdTable.h"

namespace {

constexpr int kGroupCount = 62;
constexpr int kCommonGroup = 6;
constexpr int kFirstWorldGroup = 7;
constexpr int kResultsGroup = 22;
constexpr int kCreditsGroup = 23;
constexpr int kFrontEndGroup = 24;
constexpr int kBootGroup = 42;
constexpr int kSplashGroup = 61;
constexpr int kFirstChordGroup = 12;
const char* const kChords[] = {"C", "F", "G", "Amin", "Bb", "Bb2"};
constexpr int kChordCount = 6;
constexpr int kFirstNoteEvent = 1100;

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
    for (int c = 0; c <= 6; ++c) names[54 + c] = Numbered("cutscene", c);
    names[kSplashGroup] = "zintaro/splash";
    return names;
}

// The group of a sound by the screens and levels that play it; the rest
// sound everywhere.
int GroupOfSound(int sound) {
    if (sound >= 211 && sound <= 215) return kFirstWorldGroup + sound - 211;
    switch (sound) {
        case 168:
        case 181:
        case 182:
            return kSplashGroup;
        case 169:
            return kBootGroup;
        case 10:
        case 167:
        case 206:
            return kFrontEndGroup;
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

// Ambience, the base stem and the beat loop run until stopped.
bool IsLoop(int sound) { return (sound >= 211 && sound <= 215) || sound == 34 || sound == 46; }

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
        event.group = GroupOfSound(sound);
        if (IsLoop(sound)) {
            event.lengthMs = -1;
            event.instances = 1;
            event.channels = 2;
        } else {
            event.lengthMs = 120 + (sound * 37 % 9) * 30;
            event.instances = 4;
            event.channels = 1;
        }
        project.events.push_back(event);
    }
    for (int c = 0; c < kChordCount; ++c) {
        for (int n = 0; n < 3; ++n) {
            AudioEventDef note;
            note.id = kFirstNoteEvent + c * 10 + n;
            note.name = std::string(kChords[c]) + "_note" + std::to_string(n);
            note.group = kFirstChordGroup + c;
            note.lengthMs = 400;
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
        const int frames = static_cast<int>(static_cast<int64_t>(event.lengthMs < 0 ? 1000 : event.lengthMs) *
                                            static_cast<int64_t>(kDemoSoundRate) / 1000);
        const double hertz = 220.0 * std::pow(2.0, (event.id % 24) / 12.0);
        entry.samples.reserve(static_cast<size_t>(frames * event.channels));
        for (int f = 0; f < frames; ++f) {
            double fade = 1.0 - static_cast<double>(f) / frames;
            double value = 8000.0 * fade * std::sin(6.283185307179586 * hertz * f / kDemoSoundRate);
            for (int c = 0; c < event.channels; ++c) entry.samples.push_back(static_cast<int16_t>(std::lround(value)));
        }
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
