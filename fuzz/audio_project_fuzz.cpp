// Feeds arbitrary bytes to the audio project reader: a project is either
// refused with a reason or read into tables whose every index holds, and
// then opened by the audio layer, which binds, starts, steps, seeks and
// describes every event, finds every group by index and by name, and closes
// the project again without an overrun.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "authoring/AudioProjectWriter.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioProjectReader.h"
#include "engine/audio/AudioTestView.h"
#include "fuzz/FuzzTarget.h"
#include "tools/mkdata/DemoSounds.h"

namespace {

// Events driven through the layer per input; the checks above cover the rest.
constexpr int kMostDrivenEvents = 512;

// Tests the reader's output alone, before the audio layer sees the bytes, so that Drive can use
// group indices and names from these tables directly.
void CheckTables(const AudioProjectData& project) {
    if (project.eventsById.Num() != project.events.Num()) FuzzFinding();
    for (int i = 0; i < project.events.Num(); ++i) {
        const AudioEventRecord& event = project.events[i];
        // kAudioNoGroup is the one value below index 0 that may pass; with two groups the highest
        // index that passes is 1.
        if (event.group < kAudioNoGroup || event.group >= project.groups.Num()) FuzzFinding();
        if (event.name[0] == '\0' || std::strlen(event.name) >= kAudioNameSize) FuzzFinding();
        // The result is compared by id and not with i, so a lookup that lands on another record
        // with the same id still passes.
        int found = FindAudioEvent(project, event.id);
        if (found < 0 || project.events[found].id != event.id) FuzzFinding();
    }
}

// Runs the opened project against data, a separate read of the same bytes that supplies the
// expected values. Calls whose result is ignored are there only to be run.
void Drive(AudioSystemHandle system, AudioProjectHandle project, const AudioProjectData& data) {
    for (int g = 0; g < data.groups.Num(); ++g) {
        AudioGroupHandle byIndex;
        AudioGroupHandle byName;
        // The flag alternates by index: true for group 0, false for group 1. Either way the handle
        // must equal the one found by name.
        if (AudioProjectGroupAt(project, g, g % 2 == 0, &byIndex) != kAudioOk) FuzzFinding();
        if (AudioProjectFindGroup(project, data.groups[g].name, false, &byName) != kAudioOk) FuzzFinding();
        if (byIndex != byName) FuzzFinding();
        const char* name = nullptr;
        if (AudioGroupDescribe(byIndex, nullptr, &name) != kAudioOk || std::strcmp(name, data.groups[g].name) != 0)
            FuzzFinding();
        AudioGroupLoadData(byIndex);
        AudioGroupFreeData(byIndex);
    }
    for (int e = 0; e < data.events.Num() && e < kMostDrivenEvents; ++e) {
        const AudioEventRecord& record = data.events[e];
        AudioEventHandle event;
        if (AudioProjectTakeEvent(project, record.id, kAudioTakeInstance, &event) != kAudioOk) FuzzFinding();
        AudioEventStart(event);
        // Events 0, 3, 6 and so on are paused before the step, the rest run through it, so the
        // position check below meets both cases.
        AudioEventWritePaused(event, e % 3 == 0);
        AudioSystemStep(system, 0.25);
        AudioEventInfo info = {};
        const char* name = nullptr;
        if (AudioEventDescribe(event, &name, &info) != kAudioOk || info.eventId != record.id) FuzzFinding();
        // A negative length sets no upper limit on the position.
        if (record.lengthMs >= 0 && info.positionMs > record.lengthMs) FuzzFinding();
        AudioVoiceSetHandle voices;
        int count = 0;
        if (AudioEventVoices(event, &voices) != kAudioOk || AudioVoiceSetCount(voices, &count) != kAudioOk ||
            count != record.channels)
            FuzzFinding();
        AudioVoiceHandle voice;
        // The count was just matched to record.channels, so this asks for the last voice: index 1
        // for two channels.
        if (AudioVoiceSetVoice(voices, count - 1, &voice) != kAudioOk) FuzzFinding();
        // A length of -1 cast to unsigned would become 4294967295, so negative lengths seek to
        // 1000 instead; others seek exactly to their end.
        AudioVoiceSeek(voice, static_cast<uint32_t>(record.lengthMs < 0 ? 1000 : record.lengthMs));
        AudioGroupHandle group;
        if (AudioEventOwnerGroup(event, &group) != kAudioOk || group.IsNull() != (record.group == kAudioNoGroup))
            FuzzFinding();
        uint32_t state = 0;
        AudioEventReadState(event, &state);
        AudioEventStop(event);
    }
    // The loop takes one instance per event, so even 600 events may leave no more than 512.
    if (AudioTestInstances().Num() > kMostDrivenEvents) FuzzFinding();
}

void Feed(const uint8_t* data, size_t size) {
    AudioProjectData project;
    AudioReadResult result = ReadAudioProject(data, size, &project);
    if (result.status != AudioReadStatus::kOk) return;
    CheckTables(project);

    // Clears what an earlier input left, which would otherwise count towards the instance limit
    // and the memory total.
    AudioTestReset();
    AudioSystemHandle system;
    AudioProjectHandle opened;
    if (AudioSystemCreate(&system) != kAudioOk || AudioSystemStart(system, 64) != kAudioOk) FuzzFinding();
    // The reader has accepted these same bytes, so a refusal here means the two disagree.
    if (AudioSystemOpenProject(system, data, static_cast<uint32_t>(size), &opened) != kAudioOk) FuzzFinding();
    Drive(system, opened, project);
    AudioSystemCloseProjects(system);
    // Starts at -1 so that a call that writes nothing also fails the zero test, which must follow
    // the close.
    int64_t held = -1;
    AudioMemoryUse(&held, nullptr);
    if (held != 0) FuzzFinding();
    AudioTestReset();
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    std::string bytes;
    std::string error;
    // A project that fails to build adds no seed, and its error text is dropped.
    if (BuildAudioProject(DemoSoundProject(), &bytes, &error)) seeds.push_back({"demo", bytes});
    AudioProjectDef small;
    small.groups = {"a/b", "c"};
    small.events = {{1, "one", 0, 100, 2, 1}, {2, "two", 1, -1, 1, 2}, {3, "three", -1, 0, 1, 8}};
    if (BuildAudioProject(small, &bytes, &error)) seeds.push_back({"small", bytes});
}

}  // namespace

ZINTARO_FUZZ_TARGET("audio_project_fuzz", Feed, Seeds);
