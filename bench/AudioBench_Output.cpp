// The whole output path on the demo's sounds (six stems, eight notes at
// their pitches, sixteen effects, some started again as they run): a step
// of the layer, the snapshot the main thread publishes after it, and one
// callback's render by the mixer (its clock, its runs and what stopped
// before), against a plain loop that sums the same voices into the same
// buffer. And, on a simulated run of a game that steps on vsync against a
// device of 512-frame buffers, the delay from a sound released on its beat
// to its first sample in the output, beside the limit of one buffer and
// one step.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "authoring/AudioBankWriter.h"
#include "authoring/AudioProjectWriter.h"
#include "bench/support/PairedTiming.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioMix.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioTestView.h"
#include "engine/platform/os/Memory.h"
#include "game/sound/SoundIdTable.h"
#include "tools/mkdata/DemoSounds.h"

namespace {

constexpr int kCommonGroup = 6;
constexpr int kFrames = kAudioOutputFrames;
constexpr double kBuffer = static_cast<double>(kFrames) / kAudioOutputRate;
constexpr double kStep = 1.0 / 60.0;

void Check(int result) {
    if (result != kAudioOk) std::abort();
}

struct DemoSounds {
    AudioSystemHandle system;
    std::vector<AudioEventHandle> effects;  // notes first
};

// The layer with the demo project and its common bank; the six stems,
// eight notes (pitched a semitone apart) and sixteen effects started.
DemoSounds StartDemo(int notes, int effects) {
    AudioProjectDef demo = DemoSoundProject();
    std::string project;
    std::string bank;
    std::string error;
    if (!BuildAudioProject(demo, &project, &error) || !BuildAudioBank(DemoSoundBank(demo, kCommonGroup), &bank, &error))
        std::abort();
    AudioTestReset();
    DemoSounds sounds;
    AudioMixerHandle mixer;
    AudioProjectHandle opened;
    AudioGroupHandle group;
    AudioSamplesHandle samples;
    Check(AudioSystemCreate(&sounds.system));
    Check(AudioSystemMixer(sounds.system, &mixer));
    Check(AudioSystemStart(sounds.system, 256));
    Check(AudioSystemOpenProject(sounds.system, reinterpret_cast<const uint8_t*>(project.data()),
                                 static_cast<uint32_t>(project.size()), &opened));
    Check(AudioProjectGroupAt(opened, kCommonGroup, true, &group));
    Check(AudioMixerMakeSamples(mixer, reinterpret_cast<const uint8_t*>(bank.data()),
                                static_cast<uint32_t>(bank.size()), &samples));
    Check(AudioSystemAddBank(sounds.system, "common.fsb", samples, false));
    Check(AudioGroupLoadData(group));

    std::vector<int32_t> ids;
    for (const AudioEventDef& event : demo.events)
        if (event.group == kCommonGroup && event.channels == 1 && event.lengthMs >= 300) ids.push_back(event.id);
    if (static_cast<int>(ids.size()) < notes + effects) std::abort();
    for (int i = 0; i < notes + effects; ++i) {
        AudioEventHandle effect;
        Check(AudioProjectTakeEvent(opened, ids[static_cast<size_t>(i)], kAudioTakeInstance, &effect));
        Check(AudioEventStart(effect));
        Check(AudioEventWriteVolume(effect, 0.2f));
        if (i < notes) Check(AudioEventWritePitch(effect, i / 12.0f));
        sounds.effects.push_back(effect);
    }
    const int32_t stems[] = {kSoundIdEvents[34], 1200, 1201, 1202, 1203, 1204};
    for (int32_t id : stems) {
        AudioEventHandle stem;
        Check(AudioProjectTakeEvent(opened, id, kAudioTakeInstance, &stem));
        Check(AudioEventStart(stem));
        Check(AudioEventWriteVolume(stem, 0.3f));
    }
    return sounds;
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

// A step as long as a buffer, so that the mixer's clock and the layer's keep together round by round.
void BM_OutputPath(benchmark::State& state) {
    DemoSounds sounds = StartDemo(8, 16);
    auto* snapshot = new AudioMixSnapshot();
    AudioMixer mixer(kAudioOutputRate);
    std::vector<int16_t> out(2 * kFrames);
    std::vector<int32_t> acc(2 * kFrames);
    uint64_t allocations = 0;
    int64_t round = 0;
    int64_t voices = 0;
    PairedTiming timing;
    for (auto _ : state) {
        // Notes and effects that ended start again, and one a round before
        // its end: the runs they ended are mixed too.
        for (size_t i = 0; i < sounds.effects.size(); ++i) {
            uint32_t bits = 0;
            Check(AudioEventReadState(sounds.effects[i], &bits));
            if ((bits & kAudioEventPlaying) == 0 || static_cast<int64_t>(i) == round % 24)
                Check(AudioEventStart(sounds.effects[i]));
        }
        timing.Round(
            state,
            [&] {
                const uint64_t before = GetAllocationCallCount();
                Check(AudioSystemStep(sounds.system, kBuffer));
                Check(AudioTakeMixSnapshot(sounds.system, snapshot));
                snapshot->sequence = static_cast<uint64_t>(round) + 1;
                mixer.Render(*snapshot, out.data(), kFrames);
                allocations += GetAllocationCallCount() - before;
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            },
            [&] {
                PlainSum(*snapshot, out.data(), acc.data());
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            });
        voices += snapshot->count;
        ++round;
    }
    timing.Report(state, 0);
    state.counters["voices"] = round > 0 ? static_cast<double>(voices) / round : 0.0;
    state.counters["jumps"] = static_cast<double>(mixer.Jumps());
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("the output path allocated");
    delete snapshot;
    AudioTestReset();
}

// Sixty seconds of a game on vsync (frames 1/60 s apart, up to 2 ms late,
// each running the steps real time asks for and publishing after each)
// against a device that takes 512 frames every 11.6 ms. At 160 beats a
// minute a sound is held (started and paused) a third of a beat before its
// beat and released in the step of the beat, as the sound manager's flush
// does. The delay runs from that step to the time of its first frame in the
// device's buffer (the callback that mixes it, plus the frame's place in
// the buffer); "callback" counts to the callback alone.
void BM_BeatToFirstSample(benchmark::State& state) {
    DemoSounds sounds = StartDemo(1, 0);
    const AudioEventHandle held = sounds.effects[0];
    auto* snapshot = new AudioMixSnapshot();
    std::vector<int16_t> out(2 * kFrames);
    double worst = 0.0;
    double sum = 0.0;
    double worstCallback = 0.0;
    double sumCallback = 0.0;
    int beats = 0;
    int cut = 0;
    for (auto _ : state) {
        AudioMixer mixer(kAudioOutputRate);
        const double beat = 0.375;
        uint32_t seed = 12345;
        double frameAt = 0.0;
        double callbackAt = 0.004;
        int64_t steps = 0;
        int64_t frame = 0;
        int64_t nextBeat = 8;      // beats from 3 s on: the mixer has found its pace
        double releasedAt = -1.0;  // real time of the step that released the sound
        double startClock = 0.0;   // the layer's clock it starts at
        bool heard = true;
        while (callbackAt < 63.0) {
            if (frameAt <= callbackAt) {
                while ((steps + 1) * kStep <= frameAt) {
                    Check(AudioSystemStep(sounds.system, kStep));
                    ++steps;
                    const uint64_t sequence = snapshot->sequence + 1;
                    Check(AudioTakeMixSnapshot(sounds.system, snapshot));
                    snapshot->sequence = sequence;
                    const double clock = steps * kStep;
                    // The step nearest the beat releases it; a third of a beat before, it is held.
                    if (std::fabs(clock - (nextBeat - 1.0 / 3.0) * beat) < kStep / 2) {
                        Check(AudioEventStart(held));
                        Check(AudioEventWritePaused(held, true));
                    }
                    if (std::fabs(clock - nextBeat * beat) < kStep / 2) {
                        Check(AudioEventWritePaused(held, false));
                        releasedAt = frameAt;
                        startClock = clock;
                        heard = false;
                        ++nextBeat;
                    }
                }
                seed = seed * 1103515245u + 12345u;
                ++frame;
                frameAt = frame * kStep + 0.002 * ((seed >> 16) % 1000) / 1000.0;
                continue;
            }
            const double from = mixer.Clock();
            mixer.Render(*snapshot, out.data(), kFrames);
            const double secondsPerFrame = mixer.Speed() / kAudioOutputRate;
            // The first callback whose snapshot holds the release and whose frames reach its start.
            if (!heard && snapshot->clock > startClock + kStep / 2 && from + kFrames * secondsPerFrame > startClock) {
                if (from > startClock) ++cut;
                const double at = std::max(0.0, std::ceil((startClock - from) / secondsPerFrame));
                const double delay = callbackAt + at / kAudioOutputRate - releasedAt;
                worst = std::max(worst, delay);
                worstCallback = std::max(worstCallback, callbackAt - releasedAt);
                sumCallback += callbackAt - releasedAt;
                sum += delay;
                ++beats;
                heard = true;
            }
            callbackAt += kBuffer;
        }
        state.SetIterationTime(1.0);
    }
    state.counters["delay_ms"] = beats > 0 ? 1000.0 * sum / beats : 0.0;
    state.counters["delay_max_ms"] = 1000.0 * worst;
    state.counters["callback_ms"] = beats > 0 ? 1000.0 * sumCallback / beats : 0.0;
    state.counters["callback_max_ms"] = 1000.0 * worstCallback;
    state.counters["limit_ms"] = 1000.0 * (kBuffer + kStep);
    state.counters["beats"] = beats;
    state.counters["heads_cut"] = cut;
    delete snapshot;
    AudioTestReset();
}

}  // namespace

BENCHMARK(BM_OutputPath)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BeatToFirstSample)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
