#pragma once
// The sound project file (resource type 107, "fev"): the groups and events
// of the game's sounds, in the audio layer's project format. Its load
// creates and starts the layer's system, opens the project, binds the
// sound-group slots and starts loading slot 0's bank. The file's bytes are
// held while the project is loaded.

#include <cstdint>

#include "engine/resource/Resource.h"

class DataBuffer;

class SoundProjectResource : public Resource {
public:
    explicit SoundProjectResource(ResourceId id);
    // Releases the bytes and closes the layer's projects.
    ~SoundProjectResource() override;

    // The bytes are held, so they must not be read into the shared buffer.
    uint32_t GetLoadFlags() override { return 0; }
    // Fatal: "failed to create FMOD event system" when the layer gives no
    // system; "Failed to load necessary sound data.  Game will exit. (%d
    // 0x%x)" with the byte count and the crc32 of the bytes when it opens no
    // project (the layer's reason for refusing the bytes is logged first,
    // with this class and the file's name).
    void Load(DataBuffer* buffer) override;

    const char* GetName();

    DataBuffer* data;  // one reference while loaded
};

Resource* CreateSoundProjectResource(ResourceId id);
