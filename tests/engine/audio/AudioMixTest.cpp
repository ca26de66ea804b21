/*
 * Checks the mixing of voices into 16-bit stereo at two levels. The first tests build voices by
 * hand from small sample arrays, mix them in one call and compare every output value. The fixture
 * tests go through the audio system instead: events are bound, started and stepped, a snapshot
 * copies out what sounds at the system's clock, and the same mixing function renders it. Places in
 * time are written in frames and turned into seconds at the call, so expected samples can be
 * counted off by hand.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioMix.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

constexpr uint32_t kRate = 8000;
// The engine's times are in seconds; multiplying a frame count by this gives them. At 8,000 Hz, 1
// ms is 8 frames.
constexpr double kFrame = 1.0 / kRate;

// Samples are interleaved: with 2 channels, {1, -1, 2, -2} is two frames.
struct Pcm {
    std::vector<int16_t> values;
    uint16_t channels = 1;
};

// The voice points into `pcm` and owns nothing, so the Pcm must outlive every mix of that voice.
// Pass a named object, not a temporary.
AudioMixVoice VoiceOf(const Pcm& pcm, double positionFrames = 0.0, float volume = 1.0f, float rate = 1.0f,
                      bool loops = false) {
    AudioMixVoice voice = {};
    voice.samples = pcm.values.data();
    voice.frames = static_cast<uint32_t>(pcm.values.size() / pcm.channels);
    voice.channels = pcm.channels;
    voice.loops = loops;
    voice.sampleRate = kRate;
    // Position is where the voice stands at the mix's clock zero, in seconds. A negative one means
    // that it begins later: -2 frames leaves two silent frames before the first sample.
    voice.position = positionFrames * kFrame;
    voice.volume = volume;
    voice.rate = rate;
    // Bounds this wide leave the start and end to the samples themselves; RunOf narrows them.
    voice.from = -kAudioMixSounding;
    voice.until = kAudioMixSounding;
    return voice;
}

// The voice as a run that sounds only from `from` to `until` frames of the clock.
AudioMixVoice RunOf(AudioMixVoice voice, double from, double until) {
    // The beginning belongs to the run and the end does not: a run from 1 to 3 sounds at frames 1
    // and 2. That lets one run end at the very frame where the next begins without a gap or a
    // doubled frame.
    voice.from = from * kFrame;
    voice.until = until * kFrame;
    return voice;
}

// Stereo frames as "L/R L/R ...", for messages that show which side is wrong.
std::string Frames(const std::vector<int16_t>& stereo) {
    std::string text;
    // Testing i + 1 keeps an empty vector or an odd last value from being read past the end;
    // size() - 1 would wrap round on empty.
    for (size_t i = 0; i + 1 < stereo.size(); i += 2)
        text += std::to_string(stereo[i]) + "/" + std::to_string(stereo[i + 1]) + " ";
    return text;
}

std::vector<int16_t> Mix(const std::vector<AudioMixVoice>& voices, int frames, double offsetFrames = 0.0,
                         double secondsPerFrame = kFrame) {
    // Filled with a value that is not silence, so a frame the mixer leaves unwritten shows up as
    // 12345 where the case expects 0.
    std::vector<int16_t> out(2 * static_cast<size_t>(frames), 12345);
    MixAudioVoices(voices.data(), static_cast<int>(voices.size()), offsetFrames * kFrame, secondsPerFrame, out.data(),
                   frames);
    return out;
}

// Mono values on both sides.
std::vector<int16_t> Both(const std::vector<int16_t>& mono) {
    std::vector<int16_t> stereo;
    for (int16_t v : mono) {
        stereo.push_back(v);
        stereo.push_back(v);
    }
    return stereo;
}

// Known samples in, exact samples out: at the output's rate, at whole
// frames, every value is the sum of samples times volumes.
TEST(AudioMixVoices, SumKnownSamplesExactly) {
    const Pcm mono{{100, -200, 300, 400}};
    const Pcm stereo{{1, -1, 2, -2, 3, -3}, 2};
    // With `other` this goes past both ends of the range: 30000 + 10000 = 40000 clips to 32767 and
    // -40000 to -32768, while 100 + 100 stays 200.
    const Pcm loud{{30000, -30000, 100}};
    const Pcm other{{10000, -10000, 100}};
    // Each value is its frame's number plus one. With the offset at 1, voices at 0 and 1 read 2,
    // 3, 4 and 3, 4, 5, which gives 5, 7, 9.
    const Pcm count{{1, 2, 3, 4, 5}};
    // Steps of 10 make interpolation visible: position 5.5 gives 55. At 7.5 there is no next
    // sample, so the last one holds at 70, and at 8 the voice has ended.
    const Pcm ramp{{0, 10, 20, 30, 40, 50, 60, 70}};
    const Pcm wide{{1, 2, 3, 4, 5, 6, 7, 8}, 4};
    struct Case {
        const char* name;
        // These voices point into the constants above, which therefore have to stay alive until
        // the loop below is done.
        std::vector<AudioMixVoice> voices;
        int frames;
        std::vector<int16_t> expected;
        double offsetFrames;
        // The output's frame length. At kFrame / 2 each output frame moves half a sample on, so
        // `ramp` reads 0, 5, 10, 15, 20.
        double secondsPerFrame;
    } cases[] = {
        {"mono sounds on both sides, then ends", {VoiceOf(mono)}, 6, Both({100, -200, 300, 400, 0, 0}), 0, kFrame},
        {"stereo keeps its sides", {VoiceOf(stereo)}, 4, {1, -1, 2, -2, 3, -3, 0, 0}, 0, kFrame},
        {"of more channels the first two sound", {VoiceOf(wide)}, 2, {1, 2, 5, 6}, 0, kFrame},
        {"volume scales", {VoiceOf(mono, 0, 0.5f)}, 4, Both({50, -100, 150, 200}), 0, kFrame},
        {"voices add up and clip", {VoiceOf(loud), VoiceOf(other)}, 3, Both({32767, -32768, 200}), 0, kFrame},
        {"a voice part-way in", {VoiceOf(count, 2)}, 4, Both({3, 4, 5, 0}), 0, kFrame},
        {"a voice not begun waits", {VoiceOf(count, -2)}, 4, Both({0, 0, 1, 2}), 0, kFrame},
        {"the offset moves every voice on", {VoiceOf(count), VoiceOf(count, 1)}, 3, Both({5, 7, 9}), 1, kFrame},
        {"a loop repeats", {VoiceOf(count, 3, 1.0f, 1.0f, true)}, 7, Both({4, 5, 1, 2, 3, 4, 5}), 0, kFrame},
        {"a loop far on wraps", {VoiceOf(count, 5 * 1000 + 1, 1.0f, 1.0f, true)}, 2, Both({2, 3}), 0, kFrame},
        {"an octave up takes every other sample",
         {VoiceOf(ramp, 0, 1.0f, 2.0f)},
         5,
         Both({0, 20, 40, 60, 0}),
         0,
         kFrame},
        {"an octave down goes half-way between samples",
         {VoiceOf(ramp, 5, 1.0f, 0.5f)},
         7,
         Both({50, 55, 60, 65, 70, 70, 0}),
         0,
         kFrame},
        {"samples at half the output's rate", {VoiceOf(ramp)}, 5, Both({0, 5, 10, 15, 20}), 0, kFrame / 2},
        {"volume 0 adds nothing", {VoiceOf(loud, 0, 0.0f), VoiceOf(mono)}, 2, Both({100, -200}), 0, kFrame},
        {"a run sounds from its beginning to its end",
         {RunOf(VoiceOf(count), 1, 3)},
         5,
         Both({0, 2, 3, 0, 0}),
         0,
         kFrame},
        {"a run that ended where the next began: every frame once",
         {RunOf(VoiceOf(count), -10, 2), RunOf(VoiceOf(mono, -2), 2, kAudioMixSounding / kFrame)},
         4,
         Both({1, 2, 100, -200}),
         0,
         kFrame},
        {"the run's ends move with the offset", {RunOf(VoiceOf(count, 2), 0, 3)}, 3, Both({4, 5, 0}), 1, kFrame},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> out = Mix(c.voices, c.frames, c.offsetFrames, c.secondsPerFrame);
        EXPECT_EQ(out, c.expected) << c.name << ": " << Frames(out);
    }
}

// The mix is summed in chunks: a long voice must run on across them without
// a lost or doubled frame, also from a place that is not a chunk's.
TEST(AudioMixVoices, RunOnAcrossChunks) {
    Pcm ramp;
    // Each sample is its own index, so a frame lost or doubled shifts everything after it. 3000
    // fits in 16 bits and leaves room for 2,000 frames from either start.
    for (int i = 0; i < 3000; ++i) ramp.values.push_back(static_cast<int16_t>(i));
    for (double start : {0.0, 37.0}) {
        std::vector<int16_t> out = Mix({VoiceOf(ramp, start)}, 2000);
        int wrong = 0;
        for (int f = 0; f < 2000; ++f)
            if (out[2 * f] != f + start || out[2 * f + 1] != f + start) ++wrong;
        EXPECT_EQ(wrong, 0) << "from " << start << ": frame 255 " << out[510] << ", 256 " << out[512];
    }
}

// A project of known samples at 8,000 Hz: group 0 "tones" holds 1 "count"
// (mono, 1 s, samples 1 to 16), 2 "short" (mono, 1 ms: 8 of its 16 samples
// sound), 3 "loop" (stereo, no length); 4 "loose" has no group.
class AudioMixSnapshotTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        AudioProjectDef project;
        project.groups = {"tones"};
        // The fifth value is how many instances the event has, the last its channels. A second
        // Take of "loop" relies on there being one instance to take over.
        project.events = {{1, "count", 0, 1000, 2, 1},
                          {2, "short", 0, 1, 1, 1},
                          {3, "loop", 0, -1, 1, 2},
                          {4, "loose", -1, 1000, 1, 1}};
        Open(project);
        AudioBankDef bank;
        bank.groupName = "tones";
        bank.sampleRate = kRate;
        std::vector<int16_t> count;
        // The values are 100 to 1600, so a voice at position n sounds (n + 1) * 100: position 3
        // gives 400.
        for (int i = 1; i <= 16; ++i) count.push_back(static_cast<int16_t>(i * 100));
        // Event 4 gets no entry, so it can play but has no samples to mix.
        bank.entries = {{1, 1, count}, {2, 1, count}, {3, 2, {1, -1, 2, -2, 3, -3}}};
        m_samples = MakeSamples(bank);
        ASSERT_EQ(AudioSystemAddBank(m_system, "tones.bank", m_samples, false), kAudioOk);
        ASSERT_EQ(AudioGroupLoadData(Group(0)), kAudioOk);
    }

    // Takes a fresh snapshot into the one member, so a reference from an earlier call shows the
    // new contents. EXPECT is used because ASSERT cannot return from a function with a result.
    AudioMixSnapshot& Snapshot() {
        EXPECT_EQ(AudioTakeMixSnapshot(m_system, &m_snapshot), kAudioOk);
        return m_snapshot;
    }
    // The snapshot rendered at its own clock, at the bank's rate.
    // From offsetFrames of the bank after it: before it, what the layer
    // stopped is still heard up to where it stopped.
    std::vector<int16_t> Render(int frames, double offsetFrames = 0.0) {
        AudioMixSnapshot& snapshot = Snapshot();
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        MixAudioVoices(snapshot.voices, snapshot.count, offsetFrames * kFrame, kFrame, out.data(), frames);
        return out;
    }
    // Steps the clock by whole frames of the bank.
    void StepFrames(int frames) { ASSERT_EQ(AudioSystemStep(m_system, frames * kFrame), kAudioOk); }

    AudioSamplesHandle m_samples;
    AudioMixSnapshot m_snapshot = {};
};

TEST_F(AudioMixSnapshotTest, HoldsTheInstancesThatSoundAsTheLayerHasThem) {
    AudioEventHandle count = Take(1);
    AudioEventHandle loop = Take(3);
    AudioEventHandle loose = Take(4);
    EXPECT_EQ(Snapshot().count, 0) << "bound, not started";
    ASSERT_EQ(AudioEventStart(count), kAudioOk);
    ASSERT_EQ(AudioEventStart(loop), kAudioOk);
    ASSERT_EQ(AudioEventStart(loose), kAudioOk);
    ASSERT_EQ(AudioEventWriteVolume(count, 0.5f), kAudioOk);
    ASSERT_EQ(AudioEventWritePitch(loop, -1.0f), kAudioOk);
    StepFrames(4);
    StepFrames(2);

    const AudioMixSnapshot& snapshot = Snapshot();
    // The clock adds up both steps, 4 + 2 frames, while `step` is the last one alone.
    EXPECT_DOUBLE_EQ(snapshot.clock, 6 * kFrame);
    EXPECT_DOUBLE_EQ(snapshot.step, 2 * kFrame);
    ASSERT_EQ(snapshot.count, 2) << "the event without group has no samples";
    const AudioMixVoice& first = snapshot.voices[0];
    EXPECT_EQ(first.frames, 16u);
    EXPECT_EQ(first.channels, 1);
    EXPECT_FALSE(first.loops);
    EXPECT_EQ(first.sampleRate, kRate);
    EXPECT_DOUBLE_EQ(first.position, 6 * kFrame);
    EXPECT_EQ(first.volume, 0.5f);
    EXPECT_EQ(first.rate, 1.0f);
    EXPECT_EQ(first.samples[0], 100);
    const AudioMixVoice& second = snapshot.voices[1];
    EXPECT_EQ(second.frames, 3u);
    EXPECT_EQ(second.channels, 2);
    EXPECT_TRUE(second.loops);
    // Six frames at rate 2^-1 = 0.5 make 3, which is the loop's whole length: the snapshot gives
    // the position unwrapped and the mix does the wrapping.
    EXPECT_DOUBLE_EQ(second.position, 3 * kFrame) << "half speed an octave down";
    EXPECT_EQ(second.rate, 0.5f);
    EXPECT_EQ(second.samples[1], -1);
}

// What the layer says of an instance is what the mix does: pauses, stops,
// ends, restarts, volume, freed data and stale instances.
TEST_F(AudioMixSnapshotTest, PausesStopsEndsAndRestartsAreTheLayers) {
    AudioEventHandle count = Take(1);
    ASSERT_EQ(AudioEventStart(count), kAudioOk);
    StepFrames(3);
    EXPECT_EQ(Render(4), Both({400, 500, 600, 700}));

    ASSERT_EQ(AudioEventWritePaused(count, true), kAudioOk);
    StepFrames(2);
    EXPECT_EQ(Render(2), Both({0, 0})) << "paused";
    // The clock is at 5 and the pause fell at 3. Four frames back is clock 1, so positions 1 and 2
    // sound and the frame at 3 is silent.
    EXPECT_EQ(Render(3, -4), Both({200, 300, 0})) << "heard up to its pause";
    ASSERT_EQ(AudioEventWritePaused(count, false), kAudioOk);
    StepFrames(1);
    EXPECT_EQ(Render(2), Both({500, 600})) << "goes on where it paused";
    // It went on at clock 5 from position 3, and the clock is now 6, so one frame back is 400
    // again.
    EXPECT_EQ(Render(2, -1), Both({400, 500})) << "from the clock it went on at, once";
    EXPECT_EQ(Render(1, -2), Both({0})) << "the paused time is silent";

    ASSERT_EQ(AudioEventWriteVolume(count, 0.0f), kAudioOk);
    EXPECT_EQ(Render(2), Both({0, 0})) << "silent";
    ASSERT_EQ(AudioEventWriteVolume(count, 2.0f), kAudioOk);
    // Still at position 4, as rendering does not step the clock: 500 * 2 = 1000.
    EXPECT_EQ(Render(1), Both({1000}));
    ASSERT_EQ(AudioEventWriteVolume(count, 1.0f), kAudioOk);

    ASSERT_EQ(AudioEventStart(count), kAudioOk);
    StepFrames(1);
    EXPECT_EQ(Render(2), Both({200, 300})) << "started again from its beginning";
    ASSERT_EQ(AudioEventStop(count), kAudioOk);
    EXPECT_EQ(Render(2, -1), Both({100, 0})) << "stopped, heard up to the stop";

    // Its 1 ms is 8 of the 16 samples: the rest never sound, and at its
    // length the layer ends it.
    AudioEventHandle shortOne = Take(2);
    ASSERT_EQ(AudioEventStart(shortOne), kAudioOk);
    StepFrames(5);
    EXPECT_EQ(Render(4), Both({600, 700, 800, 0}));
    StepFrames(3);
    // Started at clock 7, it ended 8 frames later at 15, where the clock now stands. Four frames
    // back is its position 4.
    EXPECT_EQ(Render(5, -4), Both({500, 600, 700, 800, 0})) << "ended, heard to its end";
    ASSERT_EQ(AudioEventStart(shortOne), kAudioOk);
    ASSERT_EQ(AudioEventWritePaused(shortOne, true), kAudioOk);
    EXPECT_EQ(Render(5, -4), Both({500, 600, 700, 800, 0})) << "held again at once, it keeps the run before";

    // Freed event data, then a bind that takes the only instance over.
    AudioEventHandle loop = Take(3);
    ASSERT_EQ(AudioEventStart(loop), kAudioOk);
    StepFrames(4);
    // Position 4 in a loop of 3 frames wraps to 1, the frame 2/-2.
    EXPECT_EQ(Render(2), (std::vector<int16_t>{2, -2, 3, -3})) << "the loop's fifth frame is its second";
    ASSERT_EQ(AudioGroupFreeData(Group(0)), kAudioOk);
    EXPECT_EQ(Snapshot().count, 0) << "the group's data are freed";
    ASSERT_EQ(AudioGroupLoadData(Group(0)), kAudioOk);
    ASSERT_EQ(AudioEventStart(loop), kAudioOk);
    StepFrames(1);
    AudioEventHandle taken = Take(3);
    EXPECT_EQ(AudioEventReadState(loop, nullptr), kAudioErrorInvalidHandle) << "the first handle is stale";
    EXPECT_EQ(Render(1), Both({0})) << "the instance was bound again and is idle";
    ASSERT_EQ(AudioEventStart(taken), kAudioOk);
    // No step is needed for a start to be heard: it stands at position 0 at the present clock.
    EXPECT_EQ(Render(1), (std::vector<int16_t>{1, -1}));

    // Samples released with their bank take the voice away.
    ASSERT_EQ(AudioSamplesRelease(m_samples), kAudioOk);
    EXPECT_EQ(Snapshot().count, 0) << "nor its runs kept";
    AudioMixSnapshot stale = {};
    EXPECT_EQ(AudioTakeMixSnapshot(AudioSystemHandle(), &stale), kAudioErrorInvalidHandle);
    EXPECT_EQ(stale.count, 0);
}

TEST_F(AudioTest, InstancesPastTheSnapshotsRoomAreCountedAsDropped) {
    AudioTestReset();
    StartSystem(1024);
    AudioProjectDef crowd;
    crowd.groups = {"tones"};
    // 300 has to stay above kAudioMixMaxVoices, or nothing is dropped and the count below falls
    // short.
    for (int i = 0; i < 300; ++i) crowd.events.push_back({1000 + i, "n" + std::to_string(i), 0, 1000, 1, 1});
    AudioBankDef bank;
    bank.groupName = "tones";
    bank.sampleRate = kRate;
    for (const AudioEventDef& event : crowd.events) bank.entries.push_back({event.id, 1, {7}});
    Open(crowd);
    ASSERT_EQ(AudioSystemAddBank(m_system, "tones.bank", MakeSamples(bank), false), kAudioOk);
    ASSERT_EQ(AudioGroupLoadData(Group(0)), kAudioOk);
    // The clock is not stepped after these starts, so even events of a single sample still stand
    // at position 0 when the snapshot is taken.
    for (const AudioEventDef& event : crowd.events) ASSERT_EQ(AudioEventStart(Take(event.id)), kAudioOk);
    AudioMixSnapshot snapshot = {};
    ASSERT_EQ(AudioTakeMixSnapshot(m_system, &snapshot), kAudioOk);
    EXPECT_EQ(snapshot.count, kAudioMixMaxVoices);
    EXPECT_EQ(snapshot.dropped, 300 - kAudioMixMaxVoices);
}

}  // namespace
