/*
 * Brings the audio layer up from the bytes of one resource. Load creates and starts the system,
 * opens the project from memory and leaves the handles in the shared SoundSystemState, where the
 * rest of the sound code finds them. The object itself keeps only its reference to the bytes, and
 * its destructor closes the projects through that same shared state.
 */
#include "game/sound/SoundProjectResource.h"

#include <zlib.h>

#include "engine/audio/AudioLayer.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceDatabase.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundResult.h"
#include "game/sound/SoundSystem.h"

namespace {

// The layer's voice limit.
constexpr int kSoundVoices = 256;

}  // namespace

Resource* CreateSoundProjectResource(ResourceId id) { return new SoundProjectResource(id); }

SoundProjectResource::SoundProjectResource(ResourceId resourceId) : Resource(resourceId), data(nullptr) {}

SoundProjectResource::~SoundProjectResource() {
    ReplaceReference(data, static_cast<DataBuffer*>(nullptr));
    AudioSystemCloseProjects(GetSoundSystemState().system);
}

const char* SoundProjectResource::GetName() { return GetDatabaseRecord()->name; }

void SoundProjectResource::Load(DataBuffer* buffer) {
    SoundSystemState& sound = GetSoundSystemState();
    CheckSoundResult(AudioSetupMemory(0));
    CheckSoundResult(AudioSystemCreate(&sound.system));
    // CheckSoundResult only logs, so a null handle is what stops the load here and after the
    // project is opened.
    if (sound.system.IsNull()) FatalError("failed to create FMOD event system");
    CheckSoundResult(AudioSystemMixer(sound.system, &sound.mixer));
    CheckSoundResult(AudioSystemStart(sound.system, kSoundVoices));

    DataBuffer* held = nullptr;
    ReplaceReference(held, buffer);
    int result = AudioSystemOpenProject(sound.system, buffer->data, buffer->used, &sound.project);
    CheckSoundResult(result);
    if (sound.project.IsNull()) {
        if (result == kAudioErrorBadProject)
            LogMessage("SoundProjectResource: bad file %s (%s)", GetName(), AudioLastReadProblem());
        // The first call gets zlib's starting value, the second runs it over the bytes.
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32(crc, buffer->data, buffer->used);
        FatalError("Failed to load necessary sound data.  Game will exit. (%d 0x%x)", static_cast<int>(buffer->used),
                   static_cast<unsigned>(crc));
    }
    BindSoundGroups();
    LoadSoundGroup(0);

    // Takes over the reference counted in held, which the destructor gives back.
    data = held;
    AddSize(kResourceMemoryMain, static_cast<int32_t>(buffer->used));
    SetLoaded();
}
