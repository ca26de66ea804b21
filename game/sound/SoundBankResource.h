#pragma once
// A sound bank file (resource type 108, "fsb"): the samples of one group of
// the sound project, in the audio layer's bank format. Its load makes the
// layer's samples from the bytes, adds them as a bank under the resource's
// name and loads the group's event data; its size is what the layer's
// memory grew by meanwhile. The bytes are not held.

#include <cstdint>

#include "engine/audio/AudioHandles.h"
#include "engine/resource/Resource.h"

class DataBuffer;

class SoundBankResource : public Resource {
public:
    explicit SoundBankResource(ResourceId id);
    // Frees the group's event data, removes the bank and releases the
    // samples, then the byte buffer if one is held.
    ~SoundBankResource() override;

    // The layer copies what it keeps, so the shared read buffer may be used.
    uint32_t GetLoadFlags() override { return 1; }
    // A failing layer call is logged and the group stays silent; bad bytes
    // also log "SoundBankResource: bad file %s (%s)" with the layer's reason.
    void Load(DataBuffer* buffer) override;

    const char* GetName();

    DataBuffer* data;          // never set for banks; released if present
    AudioSamplesHandle sound;  // made from the bank's bytes
    AudioGroupHandle group;    // set by the loader before the bytes arrive
};

Resource* CreateSoundBankResource(ResourceId id);
