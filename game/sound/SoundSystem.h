#pragma once
// The game's side of the event-audio layer: starts the layer with the sound
// project "Sounds/zintaro.fev" (which binds the sound-group slots and starts
// loading slot 0's bank) and its output to the sound device, steps its clock
// once per fixed step, and names events for the debug display. The slots and banks are in SoundGroup.h.
// Main thread only.

#include <cstdint>

#include "engine/audio/AudioHandles.h"

class SoundBankResource;
class SoundProjectResource;

constexpr int kSoundGroupCount = 36;
constexpr uint32_t kSoundProjectResourceType = 107;
constexpr uint32_t kSoundBankResourceType = 108;
constexpr int kSoundDebugNameSize = 512;

struct SoundSystemState {
    AudioSystemHandle system;  // made by the project's load
    AudioMixerHandle mixer;    // the system's sample side: bank bytes become samples there
    AudioProjectHandle project;
    AudioGroupHandle groups[kSoundGroupCount];   // bound by the project's load; null: did not bind
    SoundBankResource* banks[kSoundGroupCount];  // one reference each; null while a slot holds no bank
    SoundProjectResource* projectResource;       // one reference, from start to shutdown
    char debugName[kSoundDebugNameSize];
};

SoundSystemState& GetSoundSystemState();

// Registers the project (107, "fev") and bank (108, "fsb") resource types,
// logs "loading sound project...", loads the project at once and holds it,
// then logs "...done" and starts the layer's output to the sound device
// (StartAudioOutput: one log line; silent without a device). Fatal as
// SoundProjectResource::Load. Called once by the sound manager's creation.
void StartSoundSystem();
// Stops the output, releases every slot's bank and the project, forgets the
// layer's handles and the slots' groups, unregisters both types.
void ShutdownSoundSystem();
// Steps the layer's clock by one fixed step (1/60 s) and publishes what
// sounds to the output; once per sound-manager update.
void UpdateSoundSystem();

// "[%d] %s/%s" (index, group name, event name), "[%d] %s" for an event
// without group, "<err fm id>" for a negative index, "<err fm ev>" for one
// the project lacks. The text is overwritten by the next call.
const char* GetEventDebugName(int eventIndex);
