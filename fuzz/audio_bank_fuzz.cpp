// Feeds arbitrary bytes to the audio bank reader: a bank is either refused
// with a reason or read into entries that lie inside its sample data; the
// audio layer then makes samples from it, adds it as a bank and loads the
// event data of a project group written to match it, plays its events and
// releases the samples again without an overrun.

#include <cstddef>
#include <cstdint>
#include <string>

#include "authoring/AudioBankWriter.h"
#include "authoring/AudioProjectWriter.h"
#include "engine/audio/AudioBankReader.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioTestView.h"
#include "fuzz/FuzzTarget.h"
#include "tools/mkdata/DemoSounds.h"

namespace {

// Entries beyond this many get no project event: matching them costs the
// fuzzer time, not coverage.
constexpr int kMostMatchedEntries = 256;

void CheckEntries(const AudioBankData& bank) {
    for (int i = 0; i < bank.entries.Num(); ++i) {
        const AudioBankEntry& entry = bank.entries[i];
        uint64_t end =
            static_cast<uint64_t>(entry.sampleOffset) + static_cast<uint64_t>(entry.frames) * entry.channels * 2;
        if (end > bank.sampleBytes || entry.channels < 1 || entry.channels > kAudioMaxChannels) FuzzFinding();
        if (i > 0 && bank.entries[i - 1].eventId >= entry.eventId) FuzzFinding();
        if (FindAudioBankEntry(bank, entry.eventId) != &entry) FuzzFinding();
    }
}

// A project whose only group is the bank's, with an event per entry.
std::string MatchingProject(const AudioBankData& bank) {
    AudioProjectDef project;
    project.groups = {bank.groupName};
    for (const AudioBankEntry& entry : bank.entries)
        project.events.push_back({entry.eventId, "e", 0, static_cast<int32_t>(entry.frames % 5000), 1, entry.channels});
    std::string bytes;
    std::string error;
    if (!BuildAudioProject(project, &bytes, &error)) FuzzFinding();
    return bytes;
}

void Feed(const uint8_t* data, size_t size) {
    AudioBankData bank;
    AudioReadResult result = ReadAudioBank(data, size, &bank);
    if (result.status != AudioReadStatus::kOk) return;
    CheckEntries(bank);

    AudioTestReset();
    AudioSystemHandle system;
    AudioMixerHandle mixer;
    if (AudioSystemCreate(&system) != kAudioOk || AudioSystemStart(system, 256) != kAudioOk ||
        AudioSystemMixer(system, &mixer) != kAudioOk)
        FuzzFinding();
    AudioSamplesHandle samples;
    if (AudioMixerMakeSamples(mixer, data, static_cast<uint32_t>(size), &samples) != kAudioOk) FuzzFinding();
    if (AudioSystemAddBank(system, "fuzz", samples, false) != kAudioOk) FuzzFinding();
    if (bank.entries.Num() <= kMostMatchedEntries) {
        std::string projectBytes = MatchingProject(bank);
        AudioProjectHandle project;
        if (AudioSystemOpenProject(system, reinterpret_cast<const uint8_t*>(projectBytes.data()),
                                   static_cast<uint32_t>(projectBytes.size()), &project) != kAudioOk)
            FuzzFinding();
        AudioGroupHandle group;
        if (AudioProjectGroupAt(project, 0, true, &group) != kAudioOk) FuzzFinding();
        if (AudioGroupLoadData(group) != kAudioOk) FuzzFinding();
        for (const AudioBankEntry& entry : bank.entries) {
            AudioEventHandle event;
            if (AudioProjectTakeEvent(project, entry.eventId, kAudioTakeInstance, &event) != kAudioOk) FuzzFinding();
            AudioEventStart(event);
            uint32_t state = 0;
            if (AudioEventReadState(event, &state) != kAudioOk || (state & kAudioEventReady) == 0) FuzzFinding();
        }
        AudioSystemStep(system, 1.0);
    }
    if (AudioSamplesRelease(samples) != kAudioOk) FuzzFinding();
    if (!AudioTestBanks().IsEmpty()) FuzzFinding();
    AudioTestReset();
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    std::string bytes;
    std::string error;
    AudioProjectDef demo = DemoSoundProject();
    // The chord "C": three mono notes.
    if (BuildAudioBank(DemoSoundBank(demo, 12), &bytes, &error)) seeds.push_back({"chord", bytes});
    AudioBankDef small;
    small.groupName = "a/b";
    small.sampleRate = 8000;
    small.entries = {{5, 2, {1, 2, 3, 4, 5, 6}}, {2, 1, {-1}}, {9, 8, std::vector<int16_t>(16, 7)}, {4, 1, {}}};
    if (BuildAudioBank(small, &bytes, &error)) seeds.push_back({"small", bytes});
}

}  // namespace

ZINTARO_FUZZ_TARGET("audio_bank_fuzz", Feed, Seeds);
