#pragma once
// The event-audio layer: a system that opens sound projects (groups of
// events, AudioProjectFormat.h), makes sample sets from bank bytes
// (AudioBankFormat.h), adds them as named banks and loads a group's event
// data from its bank, binds instances of events and plays them on a clock
// that its caller steps. It knows nothing of any game. What sounds is mixed
// into the sound device by the output (AudioOutput.h, AudioMix.h).
//
// Every call returns a result code (AudioResult.h): 0 on success; 36 for a
// null or stale handle; another code for a refused call, which then changes
// nothing and leaves its out handles null. Main thread only; one system
// exists at a time, and it lives until the process ends.
//
// Events: an event has a set number of instances. Binding one takes a free
// instance or else the oldest bound one, whose handle is then stale. A bound
// instance is idle at position 0, volume 1, pitch 0. Start makes it playing
// (kAudioEventPlaying) at position 0; a paused instance stays playing; the
// position (how far into its sound it is) advances only while it plays
// unpaused, by the seconds of each AudioSystemStep times 2^pitch; an event
// with a length stops when its position reaches it; one without length never
// ends, its samples repeating. Freeing a group's event data stops the
// instances of its events.
//
// The system's clock is the sum of its steps; the caller steps it once per
// fixed step of the game, and the output (AudioOutput.h) follows it.

#include <cstdint>

#include "engine/audio/AudioHandles.h"
#include "engine/audio/AudioResult.h"

// State bits of an event instance.
constexpr uint32_t kAudioEventReady = 0x1;    // its group's event data are loaded (or it has no group)
constexpr uint32_t kAudioEventLoading = 0x2;  // its group's event data are not loaded; it plays silent
constexpr uint32_t kAudioEventError = 0x4;    // the instance is faulty
constexpr uint32_t kAudioEventPlaying = 0x8;  // started and not stopped or ended; paused counts

constexpr float kAudioMinPitch = -4.0f;
constexpr float kAudioMaxPitch = 4.0f;

// Modes of AudioProjectTakeEvent.
constexpr int kAudioTakeInstance = 1;  // bind an instance to play
constexpr int kAudioTakeInfo = 4;      // describe the event only; binds nothing

struct AudioEventInfo {
    int32_t eventId;
    int32_t positionMs;  // 0 for an info-only handle
    int32_t lengthMs;    // -1: the event has no length
    int32_t channels;
};

// Memory: the bytes the layer holds for projects and sample sets.
// budgetBytes above 0 refuses (kAudioErrorOutOfMemory) what would hold more;
// 0 sets no budget. Callable at any time.
int AudioSetupMemory(int64_t budgetBytes);
// Current and peak bytes held; either pointer may be null.
int AudioMemoryUse(int64_t* currentBytes, int64_t* peakBytes);

// The system. Create refuses a second one (kAudioErrorSystemExists).
int AudioSystemCreate(AudioSystemHandle* out);
int AudioSystemMixer(AudioSystemHandle system, AudioMixerHandle* out);
// voiceLimit 1 to 65536: the most voices (channels) that playing instances may hold.
int AudioSystemStart(AudioSystemHandle system, int voiceLimit);
// Reads and checks a project from size bytes at data; nothing points into
// them afterwards. Needs a started system. Bad bytes: kAudioErrorBadProject
// (AudioLastReadProblem says why).
int AudioSystemOpenProject(AudioSystemHandle system, const uint8_t* data, uint32_t size, AudioProjectHandle* out);
// Adds samples as the bank of that name (1 to 127 characters). A taken name
// is refused (kAudioErrorBankExists) unless replace is set.
int AudioSystemAddBank(AudioSystemHandle system, const char* name, AudioSamplesHandle samples, bool replace);
// Forgets the bank of that name; the samples stay until released.
int AudioSystemRemoveBank(AudioSystemHandle system, const char* name);
// Closes every open project: their groups, events and instances go stale.
int AudioSystemCloseProjects(AudioSystemHandle system);
// Advances the clock by seconds (0 or more, finite).
int AudioSystemStep(AudioSystemHandle system, double seconds);

// Checks a bank's bytes and copies its samples into a new sample set. Bad
// bytes: kAudioErrorBadBank (AudioLastReadProblem says why).
int AudioMixerMakeSamples(AudioMixerHandle mixer, const uint8_t* data, uint32_t size, AudioSamplesHandle* out);
// Frees a sample set; banks that name it are removed and groups loaded from
// it lose their event data.
int AudioSamplesRelease(AudioSamplesHandle samples);

int AudioProjectGroupAt(AudioProjectHandle project, int index, bool cacheEvents, AudioGroupHandle* out);
int AudioProjectFindGroup(AudioProjectHandle project, const char* name, bool cacheEvents, AudioGroupHandle* out);
// mode kAudioTakeInstance or kAudioTakeInfo.
int AudioProjectTakeEvent(AudioProjectHandle project, int eventId, int mode, AudioEventHandle* out);

// The group's index and name (valid while its project is open); either pointer may be null.
int AudioGroupDescribe(AudioGroupHandle group, int* index, const char** name);
// Loads the group's event data from the added bank whose group name is the
// group's; that bank must hold exactly the group's events, with their
// channels. Loading loaded data does nothing.
int AudioGroupLoadData(AudioGroupHandle group);
// Stops the instances of the group's events and frees its event data.
int AudioGroupFreeData(AudioGroupHandle group);

// The event's name (valid while its project is open) and its info; either
// pointer may be null.
int AudioEventDescribe(AudioEventHandle event, const char** name, AudioEventInfo* info);
int AudioEventStart(AudioEventHandle event);
// Idle again: not playing, not paused; the position stays.
int AudioEventStop(AudioEventHandle event);
int AudioEventWritePaused(AudioEventHandle event, bool paused);
int AudioEventReadPaused(AudioEventHandle event, bool* paused);
// Volume 0 or more, a factor of the samples. Pitch in octaves from the
// recorded pitch, kAudioMinPitch to kAudioMaxPitch: 0 plays at the recorded
// rate, 1 an octave up at twice it, -1 an octave down at half.
int AudioEventWriteVolume(AudioEventHandle event, float volume);
int AudioEventReadVolume(AudioEventHandle event, float* volume);
int AudioEventWritePitch(AudioEventHandle event, float pitch);
int AudioEventReadPitch(AudioEventHandle event, float* pitch);
// kAudioEvent* bits.
int AudioEventReadState(AudioEventHandle event, uint32_t* state);
// The event's group; a null handle (and 0) for an event without one.
int AudioEventOwnerGroup(AudioEventHandle event, AudioGroupHandle* out);
// The instance's voices, one per channel of its event.
int AudioEventVoices(AudioEventHandle event, AudioVoiceSetHandle* out);
int AudioVoiceSetCount(AudioVoiceSetHandle voices, int* count);
int AudioVoiceSetVoice(AudioVoiceSetHandle voices, int index, AudioVoiceHandle* out);
// Moves the voice's instance to positionMs (not past the event's length).
int AudioVoiceSeek(AudioVoiceHandle voice, uint32_t positionMs);

// Why the last refused project or bank bytes were refused; empty before any was.
const char* AudioLastReadProblem();
