/*
 * Gives audio tests a fixture that holds one started system, its mixer and the last project
 * opened, with helpers that turn in-memory definitions into bytes and feed them to the layer. The
 * order of calls matters: SetUp makes the system and the mixer, Open sets the project, and only
 * then can Group, Take and LoadGroup look things up in it. A bank goes from definition to bytes to
 * samples, is added to the system, and then has its group's data loaded.
 */
#pragma once
// A started audio system with a small project, for the layer's tests.
//
// Groups: 0 "sfx/hits", 1 "music/loops", 2 "empty". Events: 10 "kick"
// (hits, 300 ms, 2 instances), 11 "snare" (hits, 100 ms), 20 "loop" (loops,
// no length, 2 channels), 30 "orphan" (no group, 50 ms), 40 "blip" (hits,
// 0 ms).

#include <gtest/gtest.h>

#include <string>

#include "authoring/AudioBankWriter.h"
#include "authoring/AudioProjectWriter.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioTestView.h"
#include "tools/mkdata/DemoSounds.h"

inline AudioProjectDef SmallProject() {
    AudioProjectDef project;
    project.groups = {"sfx/hits", "music/loops", "empty"};
    // Each row is id, name, group index, length in ms, instances, channels. A length of -1 means
    // none at all, which differs from blip's 0 ms.
    project.events = {
        {10, "kick", 0, 300, 2, 1},   {11, "snare", 0, 100, 1, 1}, {20, "loop", 1, -1, 1, 2},
        {30, "orphan", -1, 50, 1, 1}, {40, "blip", 0, 0, 1, 1},
    };
    return project;
}

inline std::string ProjectBytes(const AudioProjectDef& project) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildAudioProject(project, &bytes, &error)) << error;
    return bytes;
}

inline std::string BankBytes(const AudioBankDef& bank) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildAudioBank(bank, &bytes, &error)) << error;
    return bytes;
}

// Borrows the string's storage: the string must outlive the pointer's use and stay unchanged, so
// callers keep the bytes in a named local.
inline const uint8_t* Bytes(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }
inline uint32_t Size(const std::string& bytes) { return static_cast<uint32_t>(bytes.size()); }

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        AudioTestReset();
        StartSystem(256);
    }
    // A fixture that runs the audio output stops it before calling this, so its callback is not
    // mixing during the reset.
    void TearDown() override { AudioTestReset(); }

    // ASSERT leaves only this method, so a failure here does not by itself stop the caller.
    void StartSystem(int voiceLimit) {
        ASSERT_EQ(AudioSystemCreate(&m_system), kAudioOk);
        ASSERT_EQ(AudioSystemMixer(m_system, &m_mixer), kAudioOk);
        ASSERT_EQ(AudioSystemStart(m_system, voiceLimit), kAudioOk);
    }

    // Replaces m_project even when opening fails. EXPECT is used here because ASSERT cannot stand
    // in a function that returns a value.
    AudioProjectHandle Open(const AudioProjectDef& def = SmallProject()) {
        std::string bytes = ProjectBytes(def);
        AudioProjectHandle opened;
        EXPECT_EQ(AudioSystemOpenProject(m_system, Bytes(bytes), Size(bytes), &opened), kAudioOk)
            << AudioLastReadProblem();
        m_project = opened;
        return opened;
    }

    AudioSamplesHandle MakeSamples(const AudioBankDef& bank) {
        std::string bytes = BankBytes(bank);
        AudioSamplesHandle samples;
        EXPECT_EQ(AudioMixerMakeSamples(m_mixer, Bytes(bytes), Size(bytes), &samples), kAudioOk)
            << AudioLastReadProblem();
        return samples;
    }

    // Adds the demo tones of a group of the small project as its bank and loads the group's data.
    AudioSamplesHandle LoadGroup(int group, const char* bankName) {
        // The tones follow SmallProject, not m_project, so the open project needs the same group
        // at this index.
        AudioSamplesHandle samples = MakeSamples(DemoSoundBank(SmallProject(), group));
        EXPECT_EQ(AudioSystemAddBank(m_system, bankName, samples, false), kAudioOk);
        EXPECT_EQ(AudioGroupLoadData(Group(group)), kAudioOk);
        return samples;
    }

    AudioGroupHandle Group(int index) {
        AudioGroupHandle group;
        EXPECT_EQ(AudioProjectGroupAt(m_project, index, false, &group), kAudioOk);
        return group;
    }

    AudioEventHandle Take(int id) {
        AudioEventHandle event;
        EXPECT_EQ(AudioProjectTakeEvent(m_project, id, kAudioTakeInstance, &event), kAudioOk) << id;
        return event;
    }

    // The instance list's entry of a handle; a default view (event id 0) when it is not bound.
    static AudioInstanceView View(const AudioEventHandle& event) {
        for (const AudioInstanceView& view : AudioTestInstances())
            if (view.handle == event) return view;
        return AudioInstanceView{};
    }

    static uint32_t State(const AudioEventHandle& event) {
        uint32_t state = 0;
        EXPECT_EQ(AudioEventReadState(event, &state), kAudioOk);
        return state;
    }

    void Steps(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) ASSERT_EQ(AudioSystemStep(m_system, seconds), kAudioOk);
    }

    AudioSystemHandle m_system;
    AudioMixerHandle m_mixer;
    AudioProjectHandle m_project;
};
