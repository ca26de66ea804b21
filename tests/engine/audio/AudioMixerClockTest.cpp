#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioMix.h"
#include "engine/audio/AudioMixer.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

// The game's side of a run, simulated on one thread against a device that
// asks for buffers at its own pace: frames of the main loop every 4 to 12 ms
// that run the fixed steps real time asks for (1/60 s each, a snapshot
// published after each), and the device's callbacks.
constexpr double kStep = 1.0 / 60.0;
constexpr int kOutputRate = 44100;
constexpr uint32_t kStemRate = 8000;
constexpr int kStems = 6;
// 160 beats a minute, four to a bar: a bar is 90 steps; a stem is 4 bars.
constexpr int kStepsPerBar = 90;
constexpr double kBeat = 0.375;
constexpr double kStemSeconds = 6.0;

struct Device {
    int bufferFrames;
    double fast;  // the device's clock runs this fraction fast against the game's
};

// The main loop's frames. With vsync a frame begins on the display's
// refresh (`period`) and up to `spread` late; without, each frame lasts
// `shortest` seconds of work and sleep plus up to `spread`.
struct Loop {
    double period;    // 0: free-running
    double shortest;  // free-running
    double spread;
};
constexpr Loop kVsync = {1.0 / 60.0, 0, 0.002};
constexpr Loop kVsyncSlipping = {1.0 / 59.94, 0, 0.002};  // the steps slip through the frames
constexpr Loop kFreeRunning = {0, 0.002, 0.004};

struct RunResult {
    double mostBehind = 0;  // seconds the mixer's clock was behind the latest snapshot's, at worst
    double leastRoom = 1;   // seconds a buffer's last frame was before the latest snapshot's clock, at the least
    bool aligned = true;    // every stem rendered at one position at every callback
    int sixSounding = 0;    // callbacks that rendered the six stems
    int64_t jumps = 0;
    int64_t holds = 0;
    double worstLean = 0;
    int heardFrames = 0;        // frames that came out not silent
    int heardWhileStalled = 0;  // of those, while no steps ran
};

class AudioMixerClock : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        Prepare();
    }

    // Six stereo stems of 4 bars in one group, loaded and bound.
    void Prepare() {
        AudioProjectDef project;
        project.groups = {"stems"};
        AudioBankDef bank;
        bank.groupName = "stems";
        bank.sampleRate = kStemRate;
        const int frames = static_cast<int>(kStemSeconds * kStemRate);
        for (int s = 0; s < kStems; ++s) {
            project.events.push_back({100 + s, "stem" + std::to_string(s), 0, 6000, 1, 2});
            AudioBankEntryDef entry{100 + s, 2, {}};
            entry.samples.resize(2 * static_cast<size_t>(frames));
            for (int f = 0; f < frames; ++f) entry.samples[2 * f] = entry.samples[2 * f + 1] = (f % 64) * 10;
            bank.entries.push_back(entry);
        }
        Open(project);
        ASSERT_EQ(AudioSystemAddBank(m_system, "stems.bank", MakeSamples(bank), false), kAudioOk);
        ASSERT_EQ(AudioGroupLoadData(Group(0)), kAudioOk);
        for (int s = 0; s < kStems; ++s) m_stems[s] = Take(100 + s);
    }

    // The music's bar tick: stems that do not play start, and stems with less
    // than a beat left start again, all in the same step.
    void OnBar() {
        for (AudioEventHandle stem : m_stems) {
            AudioEventInfo info = {};
            ASSERT_EQ(AudioEventDescribe(stem, nullptr, &info), kAudioOk);
            const bool playing = (State(stem) & kAudioEventPlaying) != 0;
            if (playing && kStemSeconds - info.positionMs / 1000.0 >= kBeat) continue;
            ASSERT_EQ(AudioEventStart(stem), kAudioOk);
        }
    }

    // seconds of play; the stems start on the bar after firstBar; no steps
    // run from stallAt for stallFor seconds, after which the missed steps are
    // dropped (catchUp false) or run all at once (catchUp true).
    RunResult Run(const Device& device, const Loop& loop, double seconds, int firstBar = 1, double stallAt = -1,
                  double stallFor = 0, bool catchUp = false) {
        RunResult result;
        AudioMixer mixer(kOutputRate);
        AudioMixSnapshot snapshot = {};
        std::vector<int16_t> buffer(2 * static_cast<size_t>(device.bufferFrames));
        uint32_t seed = 12345;
        double frameAt = 0.0;
        double callbackAt = 0.003;
        const double bufferSeconds = device.bufferFrames / (kOutputRate * (1.0 + device.fast));
        int64_t steps = 0;
        int64_t frame = 0;
        double dropped = 0.0;  // seconds of steps a stall left out
        while (frameAt < seconds || callbackAt < seconds) {
            if (frameAt <= callbackAt) {
                const bool stalled = frameAt >= stallAt && frameAt < stallAt + stallFor;
                if (!stalled) {
                    if (!catchUp && stallAt >= 0 && frameAt >= stallAt + stallFor && dropped == 0.0) dropped = stallFor;
                    while ((steps + 1) * kStep + dropped <= frameAt) {
                        if (steps % kStepsPerBar == 0 && steps / kStepsPerBar >= firstBar) OnBar();
                        EXPECT_EQ(AudioSystemStep(m_system, kStep), kAudioOk);
                        ++steps;
                        const uint64_t sequence = snapshot.sequence + 1;
                        EXPECT_EQ(AudioTakeMixSnapshot(m_system, &snapshot), kAudioOk);
                        snapshot.sequence = sequence;
                    }
                }
                seed = seed * 1103515245u + 12345u;
                const double late = loop.spread * ((seed >> 16) % 1000) / 1000.0;
                ++frame;
                frameAt = loop.period > 0 ? frame * loop.period + late : frameAt + loop.shortest + late;
                continue;
            }
            const bool stalled = stallAt >= 0 && callbackAt >= stallAt && callbackAt < stallAt + stallFor;
            // Where the stems are rendered from, counted unless the render jumps.
            const double behind = snapshot.clock - mixer.Clock();
            // The stems' runs (and the runs a restart ended) at one position.
            bool aligned = true;
            for (int i = 0; i < snapshot.count; ++i)
                for (int j = 0; j < i; ++j)
                    if (snapshot.voices[i].until == snapshot.voices[j].until &&
                        mixer.VoicePosition(snapshot, i) != mixer.VoicePosition(snapshot, j))
                        aligned = false;
            const int64_t jumpsBefore = mixer.Jumps();
            mixer.Render(snapshot, buffer.data(), device.bufferFrames);
            if (mixer.Jumps() == jumpsBefore && snapshot.count >= kStems && !stalled) {
                ++result.sixSounding;
                result.mostBehind = std::max(result.mostBehind, behind);
                result.leastRoom = std::min(result.leastRoom, snapshot.clock - mixer.Clock());
                result.aligned = result.aligned && aligned;
            }
            result.worstLean = std::max(result.worstLean, std::fabs(mixer.Speed() - 1.0));
            // Frames that start a stall may still sound what was due before it.
            const bool deepInStall = stalled && callbackAt >= stallAt + 0.2;
            for (int f = 0; f < device.bufferFrames; ++f) {
                if (buffer[2 * f] == 0 && buffer[2 * f + 1] == 0) continue;
                ++result.heardFrames;
                if (deepInStall) ++result.heardWhileStalled;
            }
            callbackAt += bufferSeconds;
        }
        result.jumps = mixer.Jumps();
        result.holds = mixer.Holds();
        return result;
    }

    AudioEventHandle m_stems[kStems];
};

// Three minutes of stems after a start-up (the output runs from the sound
// system's start, the level's music comes later): they restart together
// every four bars, the device's clock is not the game's (up to 10 % off), and
// its buffers come at their own pace. The mixer follows the layer: it never
// renders past the latest snapshot's clock (what a step starts is heard
// whole), stays within a buffer and three steps behind it, keeps all six at
// one position, and neither jumps after the first setting of its clock nor
// holds.
TEST_F(AudioMixerClock, StemsStayJustBehindTheLayerAndAlignedOnAnyDevicePace) {
    const struct {
        Device device;
        Loop loop;
        double seconds;  // of music, which starts 12 s after the output
        double room;     // the least room allowed: 0 when the steps come on time
        const char* name;
    } runs[] = {
        {{512, 0.0}, kVsync, 180, 0, "512 frames, vsync"},
        {{256, -0.003}, kVsync, 180, 0, "256 frames, the device 0.3 % slow, vsync"},
        {{2048, 0.0}, kVsync, 180, 0, "2048 frames, vsync"},
        // Steps that come late now and then take a few milliseconds off a
        // start that falls there.
        {{1024, 0.003}, kFreeRunning, 180, -0.004, "1024 frames, the device 0.3 % fast, free-running"},
        {{2048, 0.001}, kFreeRunning, 180, -0.004, "2048 frames, the device 0.1 % fast, free-running"},
        // At 59.94 Hz the game's own steps slip a step against real time
        // every 17 s (a frame runs two).
        {{512, 0.0}, kVsyncSlipping, 180, -0.004, "512 frames, vsync slipping"},
        {{512, 0.02}, kVsync, 60, 0, "512 frames, the device 2 % fast"},
        {{512, -0.02}, kVsync, 60, 0, "512 frames, the device 2 % slow"},
        {{512, 0.10}, kVsync, 60, 0, "512 frames, the device 10 % fast"},
        {{512, -0.10}, kVsync, 60, 0, "512 frames, the device 10 % slow"},
        {{1024, 0.10}, kFreeRunning, 60, -0.004, "1024 frames, the device 10 % fast, free-running"},
        {{2048, -0.10}, kFreeRunning, 60, -0.004, "2048 frames, the device 10 % slow, free-running"},
    };
    for (const auto& r : runs) {
        AudioTestReset();
        StartSystem(256);
        Prepare();
        const RunResult run = Run(r.device, r.loop, 12 + r.seconds, 8);
        const double buffer = static_cast<double>(r.device.bufferFrames) / kOutputRate;
        EXPECT_GE(run.leastRoom, r.room) << r.name;
        EXPECT_LE(run.mostBehind, buffer * 1.15 + 3 * kStep) << r.name;
        EXPECT_TRUE(run.aligned) << r.name;
        EXPECT_EQ(run.jumps, 1) << r.name << ": the clock was set once and then followed";
        EXPECT_EQ(run.holds, 0) << r.name;
        EXPECT_LE(run.worstLean, kAudioMixMaxLean + 1e-9) << r.name;
        EXPECT_GT(run.sixSounding, (r.seconds - 2) * kOutputRate * (1 + r.device.fast) / r.device.bufferFrames)
            << r.name;
        EXPECT_GT(run.heardFrames, 0) << r.name;
    }
}

// When the steps stop (a load holds the game), the mix falls silent rather
// than run on past the layer or go over the same ground again; when they
// come back, late or all at once, it takes the layer's clock again.
TEST_F(AudioMixerClock, WhenTheStepsStopItFallsSilentAndTakesUpTheLayersClockAgain) {
    for (bool catchUp : {false, true}) {
        AudioTestReset();
        StartSystem(256);
        Prepare();
        RunResult run = Run({512, 0.0}, kVsync, 30.0, 1, 10.0, 0.5, catchUp);
        const char* name = catchUp ? "missed steps run at once" : "missed steps dropped";
        EXPECT_EQ(run.heardWhileStalled, 0) << name;
        EXPECT_EQ(run.jumps, 2) << name << ": set, then set again after the stall";
        EXPECT_EQ(run.holds, 1) << name;
        EXPECT_LE(run.mostBehind, 512.0 / kOutputRate * 1.15 + 3 * kStep) << name;
        EXPECT_TRUE(run.aligned) << name;
    }
}

}  // namespace
