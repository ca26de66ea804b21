#pragma once
// What the audio layer shows of the game's sounds, for the sound tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioResult.h"
#include "engine/audio/AudioTestView.h"

// The fixed step the game runs its sound on.
constexpr float kSoundStep = 1.0f / 60.0f;

// The layer's view of the instance a handle names; false when none.
inline bool FindSoundInstance(AudioEventHandle handle, AudioInstanceView* out) {
    for (const AudioInstanceView& view : AudioTestInstances())
        if (view.handle == handle) {
            *out = view;
            return true;
        }
    return false;
}

inline AudioInstanceView SoundInstance(AudioEventHandle handle) {
    AudioInstanceView view = {};
    EXPECT_TRUE(FindSoundInstance(handle, &view)) << "no bound instance for the handle";
    return view;
}

// The calls journalled since the journal went on, without memory reads.
inline std::vector<AudioCall> SoundCalls() {
    std::vector<AudioCall> calls;
    for (const AudioJournalEntry& entry : AudioTestJournal())
        if (entry.call != AudioCall::kMemoryUse) calls.push_back(entry.call);
    return calls;
}

inline std::string SoundCallNames(const std::vector<AudioCall>& calls) {
    std::string names;
    for (AudioCall call : calls) names += std::string(GetAudioCallName(call)) + " ";
    return names;
}

// The line a failing layer call logs.
inline std::string SoundErrorLine(int code) {
    return "FMOD error " + std::to_string(code) + ": " + GetAudioResultText(code);
}
