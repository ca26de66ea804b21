// A sound bank made into the audio layer's samples, added as a bank and its
// group's event data loaded (then released again), against a copy of the
// same bytes. The bank is the demo data's largest, "zintaro/common": 240
// events, 6.0 MB of music, notes, effects and tones.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/AudioBankWriter.h"
#include "authoring/AudioProjectWriter.h"
#include "bench/support/PairedTiming.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioTestView.h"
#include "tools/mkdata/DemoSounds.h"

namespace {

constexpr int kCommonGroup = 6;

void BM_LoadAudioBank(benchmark::State& state) {
    AudioProjectDef demo = DemoSoundProject();
    std::string project;
    std::string bank;
    std::string error;
    if (!BuildAudioProject(demo, &project, &error) || !BuildAudioBank(DemoSoundBank(demo, kCommonGroup), &bank, &error))
        std::abort();
    const auto* bytes = reinterpret_cast<const uint8_t*>(bank.data());
    const auto size = static_cast<uint32_t>(bank.size());
    std::vector<uint8_t> copy(bank.size());

    AudioTestReset();
    AudioSystemHandle system;
    AudioMixerHandle mixer;
    AudioProjectHandle opened;
    AudioGroupHandle group;
    if (AudioSystemCreate(&system) != kAudioOk || AudioSystemMixer(system, &mixer) != kAudioOk ||
        AudioSystemStart(system, 256) != kAudioOk ||
        AudioSystemOpenProject(system, reinterpret_cast<const uint8_t*>(project.data()),
                               static_cast<uint32_t>(project.size()), &opened) != kAudioOk ||
        AudioProjectGroupAt(opened, kCommonGroup, true, &group) != kAudioOk)
        std::abort();

    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state,
            [&] {
                AudioSamplesHandle samples;
                if (AudioMixerMakeSamples(mixer, bytes, size, &samples) != kAudioOk ||
                    AudioSystemAddBank(system, "common.fsb", samples, false) != kAudioOk ||
                    AudioGroupLoadData(group) != kAudioOk)
                    std::abort();
                AudioGroupFreeData(group);
                AudioSystemRemoveBank(system, "common.fsb");
                AudioSamplesRelease(samples);
            },
            [&] {
                std::memcpy(copy.data(), bytes, size);
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, size);
    AudioTestReset();
}

}  // namespace

BENCHMARK(BM_LoadAudioBank)->UseManualTime()->Unit(benchmark::kMicrosecond);
