#pragma once
// The audio layer started on a small project of its own, put where the
// game's sound code finds it, without the resource manager: for tests of the
// event wrapper and the cues. No sound manager exists, so a cue's loudness
// is its own volume.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/AudioProjectWriter.h"
#include "engine/audio/AudioInspect.h"
#include "engine/audio/AudioLayer.h"
#include "game/sound/SoundSystem.h"
#include "game/tuning/TuningValues.h"
#include "tests/support/CapturedLog.h"

// The fixed step the game runs its sound on.
constexpr float kSoundStep = 1.0f / 60.0f;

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

    // The layer's view of the instance a handle names; false when none.
    static bool FindInstance(AudioEventHandle handle, AudioInstanceView* out) {
        for (const AudioInstanceView& view : AudioTestInstances())
            if (view.handle == handle) {
                *out = view;
                return true;
            }
        return false;
    }
    static AudioInstanceView Instance(AudioEventHandle handle) {
        AudioInstanceView view = {};
        EXPECT_TRUE(FindInstance(handle, &view)) << "no bound instance for the handle";
        return view;
    }
    // The calls journalled since the journal went on, without memory reads.
    static std::vector<AudioCall> Calls() {
        std::vector<AudioCall> calls;
        for (const AudioJournalEntry& entry : AudioTestJournal())
            if (entry.call != AudioCall::kMemoryUse) calls.push_back(entry.call);
        return calls;
    }
    static std::string CallNames(const std::vector<AudioCall>& calls) {
        std::string names;
        for (AudioCall call : calls) names += std::string(GetAudioCallName(call)) + " ";
        return names;
    }
    static std::string ErrorLine(int code) {
        return "FMOD error " + std::to_string(code) + ": " + GetAudioResultText(code);
    }

    bool m_savedDisable = false;
};
