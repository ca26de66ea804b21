#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/os/Memory.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// A square wave of 8000 at 22,050 Hz, `frames` long, on `channels` channels.
std::vector<int16_t> Square(int frames, int channels) {
    std::vector<int16_t> samples;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>((f / 25) % 2 == 0 ? 8000 : -8000));
    return samples;
}

// The output on a small project: group 0 "sfx" with 1 "hum" (stereo, no
// length) and 2 "blip" (mono, 200 ms, 4 instances).
class AudioOutput : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        AudioProjectDef project;
        project.groups = {"sfx"};
        project.events = {{1, "hum", 0, -1, 1, 2}, {2, "blip", 0, 200, 4, 1}};
        Open(project);
        m_samples = AddBank("sfx.bank");
    }
    void TearDown() override {
        StopAudioOutput();
        AudioTest::TearDown();
    }

    AudioSamplesHandle AddBank(const char* name) {
        AudioBankDef bank;
        bank.groupName = "sfx";
        bank.entries = {{1, 2, Square(1000, 2)}, {2, 1, Square(4410, 1)}};
        AudioSamplesHandle samples = MakeSamples(bank);
        EXPECT_EQ(AudioSystemAddBank(m_system, name, samples, true), kAudioOk);
        EXPECT_EQ(AudioGroupLoadData(Group(0)), kAudioOk);
        return samples;
    }

    // The game's loop in small: a step and a publish every 1/60 s until the
    // callback has run `callbacks` more times (at most 20 s). False on time-out.
    bool StepUntilCallbacks(uint64_t callbacks) {
        const uint64_t until = GetAudioOutputCounts().callbacks + callbacks;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (GetAudioOutputCounts().callbacks < until) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            AudioSystemStep(m_system, kStep);
            PublishAudioMix();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return true;
    }

    AudioSamplesHandle m_samples;
};

TEST_F(AudioOutput, OpensOnTheDummyDriverRunsItsCallbackAndClosesCleanly) {
    EnvOverride driver("SDL_AUDIODRIVER", "dummy");
    for (int round = 0; round < 2; ++round) {
        CapturedLog log;
        ASSERT_TRUE(StartAudioOutput(m_system)) << CapturedLog::Text();
        EXPECT_TRUE(StartAudioOutput(m_system)) << "running already";
        EXPECT_EQ(CapturedLog::Lines(), std::vector<std::string>{"audio: 44100 Hz, 512 frames a buffer (dummy)"});
        EXPECT_TRUE(IsAudioOutputRunning());
        EXPECT_TRUE(IsAudioDeviceOpen());

        AudioEventHandle hum = Take(1);
        ASSERT_EQ(AudioEventStart(hum), kAudioOk);
        ASSERT_TRUE(StepUntilCallbacks(10));
        const AudioOutputCounts counts = GetAudioOutputCounts();
        EXPECT_GT(counts.sounding, 0u) << "the callback mixed what the main thread published";
        EXPECT_GT(counts.published, 0u);

        StopAudioOutput();
        EXPECT_FALSE(IsAudioOutputRunning());
        EXPECT_FALSE(IsAudioDeviceOpen());
        const uint64_t stopped = GetAudioOutputCounts().callbacks;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(GetAudioOutputCounts().callbacks, stopped) << "no callback after the stop";
        const uint64_t published = GetAudioOutputCounts().published;
        PublishAudioMix();
        EXPECT_EQ(GetAudioOutputCounts().published, published) << "publishing while stopped does nothing";
        StopAudioOutput();
        ASSERT_EQ(AudioEventStop(hum), kAudioOk);
    }
}

// No driver, or a driver whose device does not open: one line, and the game
// goes on with the output stopped.
TEST_F(AudioOutput, WithoutADeviceTheGameRunsSilentWithOneLogLine) {
    TempDir temp;
    const std::string missing = temp.Join("no/such/dir/out.raw");
    const struct {
        const char* name;
        const char* driver;
        const char* file;
    } cases[] = {
        {"no such driver", "nosuchdriver", nullptr},
        {"a disk device that cannot be written", "disk", missing.c_str()},
    };
    for (const auto& c : cases) {
        EnvOverride driver("SDL_AUDIODRIVER", c.driver);
        EnvOverride file("SDL_DISKAUDIOFILE", c.file);
        CapturedLog log;
        EXPECT_FALSE(StartAudioOutput(m_system)) << c.name;
        ASSERT_EQ(CapturedLog::Lines().size(), 1u) << c.name << ":\n" << CapturedLog::Text();
        const std::string& line = CapturedLog::Lines()[0];
        EXPECT_EQ(line.rfind("audio: ", 0), 0u) << line;
        EXPECT_NE(line.find("; the game runs silent"), std::string::npos) << line;
        EXPECT_FALSE(IsAudioOutputRunning()) << c.name;
        EXPECT_FALSE(IsAudioDeviceOpen()) << c.name;
        ASSERT_EQ(AudioSystemStep(m_system, kStep), kAudioOk);
        PublishAudioMix();
        EXPECT_EQ(GetAudioOutputCounts().published, 0u) << c.name;
        StopAudioOutput();
    }
}

// The disk driver writes what the callback mixed: a sound that plays gives
// samples, the same sound at volume 0 gives silence.
TEST_F(AudioOutput, TheDiskDriverRecordsAPlayedSoundAndSilenceForAMutedOne) {
    for (float volume : {1.0f, 0.0f}) {
        TempDir temp;
        const std::string path = temp.Join("out.raw");
        EnvOverride driver("SDL_AUDIODRIVER", "disk");
        EnvOverride file("SDL_DISKAUDIOFILE", path.c_str());
        AudioEventHandle hum = Take(1);
        ASSERT_EQ(AudioEventWriteVolume(hum, volume), kAudioOk);
        ASSERT_EQ(AudioEventStart(hum), kAudioOk);
        ASSERT_TRUE(StartAudioOutput(m_system));
        ASSERT_TRUE(StepUntilCallbacks(30));
        StopAudioOutput();

        const std::string bytes = ReadFileBytes(path);
        ASSERT_GE(bytes.size(), 30u * kAudioOutputFrames * 4) << volume;
        int sounding = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            if (bytes[i] != 0 || bytes[i + 1] != 0) ++sounding;
        if (volume > 0.0f)
            EXPECT_GT(sounding, 10 * kAudioOutputFrames) << "the sound reached the file";
        else
            EXPECT_EQ(sounding, 0) << "a muted sound is silence";
        ASSERT_EQ(AudioEventStop(hum), kAudioOk);
    }
}

// The main thread starts, stops and changes sounds, swaps the bank (its old
// samples freed while the callback may still read them) and publishes while
// SDL's thread mixes. Under ThreadSanitizer any unguarded access shows.
TEST_F(AudioOutput, MixesOnTheAudioThreadWhileTheMainThreadChangesTheLayer) {
    EnvOverride driver("SDL_AUDIODRIVER", "dummy");
    AudioEventHandle hum = Take(1);
    ASSERT_EQ(AudioEventStart(hum), kAudioOk);
    AudioSamplesHandle samples = m_samples;
    ASSERT_TRUE(StartAudioOutput(m_system));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int swaps = 0;
    for (int i = 0; GetAudioOutputCounts().sounding < 60 || swaps < 6; ++i) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the callback stopped mixing";
        AudioEventHandle blip = Take(2);
        ASSERT_EQ(AudioEventStart(blip), kAudioOk);
        ASSERT_EQ(AudioEventWritePitch(blip, (i % 9 - 4) * 0.5f), kAudioOk);
        ASSERT_EQ(AudioEventWriteVolume(hum, (i % 4) * 0.25f), kAudioOk);
        ASSERT_EQ(AudioEventWritePaused(hum, i % 7 == 0), kAudioOk);
        if (i % 10 == 9) {
            // The new samples replace the old under the same bank name, the
            // group's data are loaded from them, and the old ones go.
            AudioSamplesHandle next = AddBank("sfx.bank");
            ASSERT_EQ(AudioSamplesRelease(samples), kAudioOk);
            ASSERT_EQ(AudioGroupLoadData(Group(0)), kAudioOk);
            ASSERT_EQ(AudioEventStart(hum), kAudioOk);
            samples = next;
            ++swaps;
        }
        ASSERT_EQ(AudioSystemStep(m_system, kStep), kAudioOk);
        PublishAudioMix();
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 == 0 ? 12 : 2));
    }
    StopAudioOutput();
    EXPECT_EQ(AudioTestSampleSetCount(), 1);
}

// Once the output runs, neither the callback nor the main thread's step and
// publish allocate: the counter of every allocation of the process stands.
TEST_F(AudioOutput, NeitherTheCallbackNorThePublishAllocates) {
    EnvOverride driver("SDL_AUDIODRIVER", "dummy");
    AudioEventHandle hum = Take(1);
    AudioEventHandle blip = Take(2);
    ASSERT_EQ(AudioEventStart(hum), kAudioOk);
    ASSERT_EQ(AudioEventStart(blip), kAudioOk);
    ASSERT_TRUE(StartAudioOutput(m_system));
    ASSERT_TRUE(StepUntilCallbacks(5));
    const uint64_t before = GetAllocationCallCount();
    const uint64_t sounding = GetAudioOutputCounts().sounding;
    const bool ran = StepUntilCallbacks(20);
    const uint64_t after = GetAllocationCallCount();
    ASSERT_TRUE(ran);
    EXPECT_EQ(after, before);
    EXPECT_GT(GetAudioOutputCounts().sounding, sounding) << "the callback mixed meanwhile";
}

}  // namespace
