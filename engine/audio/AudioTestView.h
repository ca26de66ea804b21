#pragma once
// For tests only: what the audio layer holds, a journal of its calls, and
// faults to inject. Nothing here is called by the layer's users; the journal
// stays off (and empty) until a test turns it on.

#include <cstdint>

#include "engine/audio/AudioHandles.h"
#include "engine/core/DynArray.h"

// One per call of AudioLayer.h, in its order.
enum class AudioCall : uint8_t {
    kSetupMemory,
    kMemoryUse,
    kSystemCreate,
    kSystemMixer,
    kSystemStart,
    kSystemOpenProject,
    kSystemAddBank,
    kSystemRemoveBank,
    kSystemCloseProjects,
    kSystemStep,
    kMixerMakeSamples,
    kSamplesRelease,
    kProjectGroupAt,
    kProjectFindGroup,
    kProjectTakeEvent,
    kGroupDescribe,
    kGroupLoadData,
    kGroupFreeData,
    kEventDescribe,
    kEventStart,
    kEventStop,
    kEventWritePaused,
    kEventReadPaused,
    kEventWriteVolume,
    kEventReadVolume,
    kEventWritePitch,
    kEventReadPitch,
    kEventReadState,
    kEventOwnerGroup,
    kEventVoices,
    kVoiceSetCount,
    kVoiceSetVoice,
    kVoiceSeek,
    kCount,
};

// The call's function name, such as "AudioProjectGroupAt".
const char* GetAudioCallName(AudioCall call);

constexpr int kAudioJournalTextSize = 128;

// What one call was given and answered. args by call: a group call's group
// index (-1 for a stale handle), an event call's event id (-1 likewise), then
// the call's own integer argument (GroupAt: index, cache flag; FindGroup:
// cache flag; TakeEvent: id, mode; OpenProject, MakeSamples: byte count;
// AddBank: replace flag; Start: voice limit; Seek, VoiceAt: event id, the
// value). value: a volume, pitch, paused flag or step in seconds. text: a
// name given (FindGroup, AddBank, RemoveBank).
struct AudioJournalEntry {
    AudioCall call;
    int32_t result;
    int64_t args[2];
    double value;
    char text[kAudioJournalTextSize];
};

struct AudioInstanceView {
    AudioEventHandle handle;
    int32_t eventId;
    int32_t group;  // group index, -1 for none
    bool playing;
    bool paused;
    int32_t positionMs;
    int32_t lengthMs;  // -1: none
    float volume;
    float pitch;
};

struct AudioBankView {
    char name[128];
    char groupName[64];  // the group its samples are for
    AudioSamplesHandle samples;
    int32_t entries;
    uint32_t sampleBytes;
};

struct AudioGroupView {
    bool cached;  // asked to cache its events at least once
    bool dataLoaded;
    AudioSamplesHandle samples;  // the sample set its data came from; null when not loaded
};

// Stops the output, frees everything the layer holds (the system included),
// turns the journal off and empties it, drops queued results and the budget.
// Handles from before stay stale.
void AudioTestReset();

void AudioTestSetJournal(bool on);
const DynArray<AudioJournalEntry>& AudioTestJournal();
void AudioTestClearJournal();

// Every bound instance of every open project, project by project in slot order.
DynArray<AudioInstanceView> AudioTestInstances();
// Added banks in the order added.
DynArray<AudioBankView> AudioTestBanks();
int AudioTestSampleSetCount();
// False for a stale group handle.
bool AudioTestGroup(AudioGroupHandle group, AudioGroupView* out);

// The next calls of that kind answer the queued results in order, one each;
// a queued 0 lets the call run, any other code refuses it with that code.
void AudioTestQueueResult(AudioCall call, int result);
// Sets or clears an instance's error bit; false for a stale handle.
bool AudioTestSetErrorBit(AudioEventHandle event, bool on);
// Takes the instance away from its holder, as a later bind would; false for a stale handle.
bool AudioTestMakeStale(AudioEventHandle event);
