#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kRate = kAudioOutputRate;
constexpr int kRampFrames = 32768;
constexpr int kTickFrames = 2205;  // 50 ms
constexpr double kBuffer = static_cast<double>(kAudioOutputFrames) / kRate;

// Two sounds at the output's rate. "clock" (no length) is a ramp on the left
// only: the left side of the output reads the layer's clock as the mixer
// rendered it, frames since the clock started it (modulo the ramp's length).
// "tick" (50 ms, 4 instances) is a falling ramp from 20000 on the right only:
// a head cut off shows as a first frame below 20000 and fewer frames.
int16_t Tick(int frame) { return static_cast<int16_t>(20000 - 9 * frame); }

class AudioOutputOnset : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        AudioProjectDef project;
        project.groups = {"sfx"};
        project.events = {{1, "clock", 0, -1, 1, 2}, {2, "tick", 0, 50, 4, 2}};
        Open(project);
        AudioBankDef bank;
        bank.groupName = "sfx";
        bank.sampleRate = kRate;
        AudioBankEntryDef clock{1, 2, {}};
        for (int f = 0; f < kRampFrames; ++f) {
            clock.samples.push_back(static_cast<int16_t>(f));
            clock.samples.push_back(0);
        }
        AudioBankEntryDef tick{2, 2, {}};
        for (int f = 0; f < kTickFrames; ++f) {
            tick.samples.push_back(0);
            tick.samples.push_back(Tick(f));
        }
        bank.entries = {clock, tick};
        ASSERT_EQ(AudioSystemAddBank(m_system, "sfx.bank", MakeSamples(bank), false), kAudioOk);
        ASSERT_EQ(AudioGroupLoadData(Group(0)), kAudioOk);
    }
    void TearDown() override {
        StopAudioOutput();
        AudioTest::TearDown();
    }
};

struct Heard {
    int onset;     // output frame of its first sound
    int frames;    // frames that sounded from there
    double clock;  // the layer's clock at the onset, from the ramp
    double speed;  // frames of the bank a frame of output, from the ramp
    int worst;     // the largest difference from the bank's samples
};

// What is wrong with the output of one run (empty when nothing is).
std::string Analyse(const std::string& bytes, const int* starts, size_t count) {
    const int frames = static_cast<int>(bytes.size() / 4);
    auto side = [&](int frame, int channel) {
        const size_t at = 4 * static_cast<size_t>(frame) + 2 * static_cast<size_t>(channel);
        return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
    };
    auto rampFrames = [&](int from, int to) { return (side(to, 0) - side(from, 0) + kRampFrames) % kRampFrames; };
    std::vector<Heard> heard;
    for (int f = 0; f < frames; ++f) {
        if (side(f, 1) == 0 || (f > 0 && side(f - 1, 1) != 0)) continue;
        Heard tick{f, 0, 0.0, 1.0, 0};
        while (f < frames && side(f, 1) != 0) {
            ++tick.frames;
            ++f;
        }
        // The ramp's frames since the clock started (unwrapped near the step
        // below), and its pace: the mixer leans to follow the device's.
        tick.clock = side(tick.onset, 0) / static_cast<double>(kRate);
        tick.speed = tick.frames > 1 ? rampFrames(tick.onset, tick.onset + tick.frames - 1) / (tick.frames - 1.0) : 1.0;
        // Each frame against the bank's sample where the ramp says the mixer was.
        for (int i = 0; i < tick.frames; ++i)
            tick.worst =
                std::max(tick.worst, std::abs(side(tick.onset + i, 1) - Tick(rampFrames(tick.onset, tick.onset + i))));
        heard.push_back(tick);
    }
    std::ostringstream out;
    if (heard.size() != count) {
        out << heard.size() << " ticks heard, " << count << " started";
        return out.str();
    }
    const double wrap = static_cast<double>(kRampFrames) / kRate;
    for (size_t i = 0; i < heard.size(); ++i) {
        const Heard& tick = heard[i];
        const double due = starts[i] * kStep;
        const double at = tick.clock + wrap * std::round((due - tick.clock) / wrap);
        const std::string of = " (the tick of step " + std::to_string(starts[i]) + ")\n";
        if (std::abs(at - due) > kBuffer) out << "heard at " << at << " s, due at " << due << " s" << of;
        if (std::abs(side(tick.onset, 1) - Tick(0)) > 9)
            out << "first sample " << side(tick.onset, 1) << ", not its first " << Tick(0) << of;
        if (std::abs(tick.frames - kTickFrames / tick.speed) > 3)
            out << tick.frames << " frames heard, not its whole length " << kTickFrames / tick.speed << of;
        // Within two frames of the bank's (9 apart): where its first frame
        // falls, and the ramp's rounding. A head 1 ms short is 400 off.
        if (tick.worst > 2 * 9) out << "a sample " << tick.worst << " from the bank's" << of;
    }
    return out.str();
}

// Ticks started in steps of a game loop that steps on real time, on the disk
// driver: each is heard from its first sample at the clock of its step,
// sample for sample the bank's, and for its whole 50 ms (taken at the pace
// the mixer follows: SDL's disk driver takes its buffers a few per cent fast).
TEST_F(AudioOutputOnset, ASoundStartedInAStepIsHeardWholeFromTheClockOfItsStep) {
    TempDir temp;
    const std::string path = temp.Join("out.raw");
    EnvOverride driver("SDL_AUDIODRIVER", "disk");
    EnvOverride file("SDL_DISKAUDIOFILE", path.c_str());
    // Steps that start a tick, once the mixer has found the device's pace:
    // at different places in the device's buffers.
    const int starts[] = {150, 157, 165, 171};
    // The game's loop in small, on time; false when a step that publishes
    // a tick's start came more than 3 ms late (a machine too busy to keep
    // time: what a late step costs is not what this looks at).
    auto play = [&]() {
        bool onTime = true;
        AudioEventHandle clock = Take(1);
        EXPECT_EQ(AudioEventStart(clock), kAudioOk);
        EXPECT_TRUE(StartAudioOutput(m_system));
        const auto begin = std::chrono::steady_clock::now();
        for (int step = 1; step <= starts[3] + 10; ++step) {
            const auto due = begin + std::chrono::microseconds(static_cast<int64_t>(step * kStep * 1e6));
            std::this_thread::sleep_until(due);
            EXPECT_EQ(AudioSystemStep(m_system, kStep), kAudioOk);
            PublishAudioMix();
            // Late when the mix reached the mixer, not when the step woke.
            const bool late = std::chrono::steady_clock::now() - due > std::chrono::milliseconds(3);
            for (int start : starts) {
                if (step == start + 1 && late) onTime = false;
                if (step == start) {
                    EXPECT_EQ(AudioEventStart(Take(2)), kAudioOk);
                }
            }
        }
        // The last tick and a buffer's way past it.
        const uint64_t until = GetAudioOutputCounts().callbacks + 12;
        while (GetAudioOutputCounts().callbacks < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            EXPECT_EQ(AudioSystemStep(m_system, kStep), kAudioOk);
            PublishAudioMix();
        }
        StopAudioOutput();
        EXPECT_EQ(AudioEventStop(clock), kAudioOk);
        return onTime;
    };
    // A run on a busy machine can lose a step's head without a late wake
    // (the mixer thread was the late one): a fault of the output shows in
    // every run, so only a run that is on time and fails three times fails.
    std::string problems;
    int onTimeRuns = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!play()) continue;
        ++onTimeRuns;
        problems = Analyse(ReadFileBytes(path), starts, sizeof starts / sizeof starts[0]);
        if (problems.empty()) return;
    }
    if (onTimeRuns == 0) GTEST_SKIP() << "three runs with late steps: the machine is too busy";
    ADD_FAILURE() << problems;
}

}  // namespace
