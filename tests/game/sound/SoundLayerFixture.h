#pragma once
// The audio layer started on a small project of its own, put where the
// game's sound code finds it, without the resource manager: for tests of the
// event wrapper and the cues. No sound manager exists, so a cue's loudness
// is its own volume.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/AudioProjectWriter.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioTestView.h"
#include "game/sound/SoundSystem.h"
#include "game/tuning/TuningValues.h"
#include "tests/game/sound/SoundTestView.h"
#include "tests/support/CapturedLog.h"

class SoundLayerTest : public testing::Test {
protected:
    // Events without group, so that they are ready without a bank.
    static constexpr int kShort = 10;    // 500 ms
    static constexpr int kLoose = 11;    // no length, two channels
    static constexpr int kLong = 12;     // a minute
    static constexpr int kOther = 13;    // 500 ms
    static constexpr int kUnknown = 99;  // not in the project

    void SetUp() override {
        AudioTestReset();
        m_savedDisable = Tuning::SoundDisable;
        AudioProjectDef project;
        project.groups = {"fixture"};
        project.events = {{kShort, "short", -1, 500, 4, 1},
                          {kLoose, "loose", -1, -1, 4, 2},
                          {kLong, "long", -1, 60000, 8, 1},
                          {kOther, "other", -1, 500, 4, 1}};
        std::string bytes;
        std::string error;
        ASSERT_TRUE(BuildAudioProject(project, &bytes, &error)) << error;
        SoundSystemState& state = GetSoundSystemState();
        ASSERT_EQ(AudioSystemCreate(&state.system), kAudioOk);
        ASSERT_EQ(AudioSystemStart(state.system, 256), kAudioOk);
        ASSERT_EQ(AudioSystemOpenProject(state.system, reinterpret_cast<const uint8_t*>(bytes.data()),
                                         static_cast<uint32_t>(bytes.size()), &state.project),
                  kAudioOk);
    }
    void TearDown() override {
        Tuning::SoundDisable = m_savedDisable;
        AudioTestReset();
        SoundSystemState& state = GetSoundSystemState();
        state.system = AudioSystemHandle();
        state.project = AudioProjectHandle();
    }

    static bool FindInstance(AudioEventHandle handle, AudioInstanceView* out) { return FindSoundInstance(handle, out); }
    static AudioInstanceView Instance(AudioEventHandle handle) { return SoundInstance(handle); }
    static std::vector<AudioCall> Calls() { return SoundCalls(); }
    static std::string CallNames(const std::vector<AudioCall>& calls) { return SoundCallNames(calls); }
    static std::string ErrorLine(int code) { return SoundErrorLine(code); }

    bool m_savedDisable = false;
};
