// One callback buffer (512 frames at 44,100 Hz) mixed from the demo's
// sounds: 64 effects (mono, 22,050 Hz, at pitches from an octave down to an
// octave up) and the six stems (stereo), as the audio thread mixes them,
// against a plain loop that sums the same samples into the same buffer
// (every voice read frame by frame at its own rate, no steps between
// samples, one volume). Neither side allocates: the allocation counter is
// checked around the engine's rounds.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "authoring/AudioBankWriter.h"
#include "authoring/AudioProjectWriter.h"
#include "bench/support/PairedTiming.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioMix.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioTestView.h"
#include "engine/platform/os/Memory.h"
#include "game/sound/SoundIdTable.h"
#include "tools/mkdata/DemoSounds.h"

namespace {

constexpr int kCommonGroup = 6;
constexpr int kFrames = kAudioOutputFrames;
constexpr int kEffects = 64;

void Check(int result) {
    if (result != kAudioOk) std::abort();
}

// The layer with the demo project and its common bank, 64 effects and the
// six stems started, one step on; the snapshot the callback would mix.
AudioMixSnapshot* PlayingSnapshot() {
    AudioProjectDef demo = DemoSoundProject();
    std::string project;
    std::string bank;
    std::string error;
    if (!BuildAudioProject(demo, &project, &error) || !BuildAudioBank(DemoSoundBank(demo, kCommonGroup), &bank, &error))
        std::abort();
    AudioTestReset();
    AudioSystemHandle system;
    AudioMixerHandle mixer;
    AudioProjectHandle opened;
    AudioGroupHandle group;
    AudioSamplesHandle samples;
    Check(AudioSystemCreate(&system));
    Check(AudioSystemMixer(system, &mixer));
    Check(AudioSystemStart(system, 256));
    Check(AudioSystemOpenProject(system, reinterpret_cast<const uint8_t*>(project.data()),
                                 static_cast<uint32_t>(project.size()), &opened));
    Check(AudioProjectGroupAt(opened, kCommonGroup, true, &group));
    Check(AudioMixerMakeSamples(mixer, reinterpret_cast<const uint8_t*>(bank.data()),
                                static_cast<uint32_t>(bank.size()), &samples));
    Check(AudioSystemAddBank(system, "common.fsb", samples, false));
    Check(AudioGroupLoadData(group));

    // The longest effects of the group, four instances each.
    std::vector<const AudioEventDef*> effects;
    for (const AudioEventDef& event : demo.events)
        if (event.group == kCommonGroup && event.channels == 1 && event.lengthMs >= 300) effects.push_back(&event);
    if (effects.size() < kEffects / 4) std::abort();
    for (int i = 0; i < kEffects; ++i) {
        AudioEventHandle effect;
        Check(AudioProjectTakeEvent(opened, effects[static_cast<size_t>(i / 4)]->id, kAudioTakeInstance, &effect));
        Check(AudioEventStart(effect));
        Check(AudioEventWriteVolume(effect, 0.2f));
        Check(AudioEventWritePitch(effect, (i % 9 - 4) * 0.25f));
    }
    const int32_t stems[] = {kSoundIdEvents[34], 1200, 1201, 1202, 1203, 1204};
    for (int32_t id : stems) {
        AudioEventHandle stem;
        Check(AudioProjectTakeEvent(opened, id, kAudioTakeInstance, &stem));
        Check(AudioEventStart(stem));
        Check(AudioEventWriteVolume(stem, 0.3f));
    }
    Check(AudioSystemStep(system, 1.0 / 60.0));
    auto* snapshot = new AudioMixSnapshot();
    Check(AudioTakeMixSnapshot(system, snapshot));
    if (snapshot->count != kEffects + 6) std::abort();
    return snapshot;
}

// The limit: each voice's samples summed into a buffer of ints, one frame
// of its samples per frame of output, then clipped.
void PlainSum(const AudioMixSnapshot& snapshot, int16_t* out, int32_t* acc) {
    std::fill(acc, acc + 2 * kFrames, 0);
    for (int v = 0; v < snapshot.count; ++v) {
        const AudioMixVoice& voice = snapshot.voices[v];
        const int volume = static_cast<int>(voice.volume * 256.0f);
        const int16_t* from = voice.samples;
        const int frames = std::min<int>(kFrames, static_cast<int>(voice.frames));
        if (voice.channels == 1) {
            for (int f = 0; f < frames; ++f) {
                const int value = from[f] * volume;
                acc[2 * f] += value;
                acc[2 * f + 1] += value;
            }
        } else {
            for (int f = 0; f < frames; ++f) {
                acc[2 * f] += from[2 * f] * volume;
                acc[2 * f + 1] += from[2 * f + 1] * volume;
            }
        }
    }
    for (int s = 0; s < 2 * kFrames; ++s) out[s] = static_cast<int16_t>(std::clamp(acc[s] >> 8, -32768, 32767));
}

void BM_MixOneBuffer(benchmark::State& state) {
    AudioMixSnapshot* snapshot = PlayingSnapshot();
    std::vector<int16_t> out(2 * kFrames);
    std::vector<int32_t> acc(2 * kFrames);
    const double secondsPerFrame = 1.0 / kAudioOutputRate;
    // The buffers of the effects' first 30 ms, over and over: every voice sounds in every round.
    double offset = 0.0;
    uint64_t allocations = 0;
    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state,
            [&] {
                const uint64_t before = GetAllocationCallCount();
                MixAudioVoices(snapshot->voices, snapshot->count, offset, secondsPerFrame, out.data(), kFrames);
                allocations += GetAllocationCallCount() - before;
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            },
            [&] {
                PlainSum(*snapshot, out.data(), acc.data());
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            });
        offset += kFrames * secondsPerFrame;
        if (offset > 0.03) offset = 0.0;
    }
    timing.Report(state, 0);
    state.counters["voices"] = snapshot->count;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("the mix allocated");
    delete snapshot;
    AudioTestReset();
}

}  // namespace

BENCHMARK(BM_MixOneBuffer)->UseManualTime()->Unit(benchmark::kMicrosecond);
