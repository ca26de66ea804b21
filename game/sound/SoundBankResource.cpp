/*
 * Turns the bytes of a bank file into samples that the audio system holds under the resource's
 * name, and takes them out again on destruction. Load makes the samples, adds the bank, then loads
 * the group's event data; the destructor undoes these steps in reverse. Results go to
 * CheckSoundResult, and a failing step does not end the load.
 */
#include "game/sound/SoundBankResource.h"

#include <climits>

#include "engine/audio/AudioLayer.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceDatabase.h"
#include "game/sound/SoundResult.h"
#include "game/sound/SoundSystem.h"

namespace {

int64_t SoundMemoryInUse() {
    int64_t current = 0;
    AudioMemoryUse(&current, nullptr);
    return current;
}

}  // namespace

Resource* CreateSoundBankResource(ResourceId id) { return new SoundBankResource(id); }

SoundBankResource::SoundBankResource(ResourceId resourceId) : Resource(resourceId), data(nullptr) {}

SoundBankResource::~SoundBankResource() {
    const SoundSystemState& state = GetSoundSystemState();
    // Its result is of no use: the group may be gone with its project.
    AudioGroupFreeData(group);
    group = AudioGroupHandle();
    // The bank was added with these samples, so it leaves the system before they are released.
    CheckSoundResult(AudioSystemRemoveBank(state.system, GetName()));
    CheckSoundResult(AudioSamplesRelease(sound));
    sound = AudioSamplesHandle();
    ReplaceReference(data, static_cast<DataBuffer*>(nullptr));
}

const char* SoundBankResource::GetName() { return GetDatabaseRecord()->name; }

void SoundBankResource::Load(DataBuffer* buffer) {
    const SoundSystemState& state = GetSoundSystemState();
    int64_t before = SoundMemoryInUse();
    int result = AudioMixerMakeSamples(state.mixer, buffer->data, buffer->used, &sound);
    CheckSoundResult(result);
    if (result == kAudioErrorBadBank)
        LogMessage("SoundBankResource: bad file %s (%s)", GetName(), AudioLastReadProblem());
    CheckSoundResult(AudioSystemAddBank(state.system, GetName(), sound, false));
    CheckSoundResult(AudioGroupLoadData(group));
    int64_t grown = SoundMemoryInUse() - before;
    // The size is booked in 32 bits: a growth of 3221225472 bytes is capped at 2147483647, where a
    // bare cast would give -1073741824.
    if (grown > INT32_MAX) grown = INT32_MAX;
    if (grown < INT32_MIN) grown = INT32_MIN;
    AddSize(kResourceMemoryMain, static_cast<int32_t>(grown));
    SetLoaded();
}
