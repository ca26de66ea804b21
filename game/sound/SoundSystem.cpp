/*
 * Runs the life of the audio layer around one static state record. Starting registers the resource
 * types and loads the project, whose load fills in the system, mixer and project handles; the
 * output can start only after that, since it takes the system handle. Each update steps the
 * layer's clock before it publishes the mix. Shutdown stops the output first, then lets go of
 * banks, project and handles.
 */
#include "game/sound/SoundSystem.h"

#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Str.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceManager.h"
#include "game/sound/SoundBankResource.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundProjectResource.h"
#include "game/sound/SoundResult.h"

namespace {

// The layer's clock runs on the game's fixed step.
constexpr double kSoundStepSeconds = 1.0 / 60.0;

}  // namespace

SoundSystemState& GetSoundSystemState() {
    static SoundSystemState state = {};
    return state;
}

void StartSoundSystem() {
    SoundSystemState& state = GetSoundSystemState();
    const char* const projectExtensions[] = {"fev"};
    const char* const bankExtensions[] = {"fsb"};
    // Registration comes before LoadNow, and the cast of its result below rests on "fev" being
    // tied to CreateSoundProjectResource here.
    ResourceManager::RegisterType(kSoundProjectResourceType, CreateSoundProjectResource, projectExtensions, 1);
    ResourceManager::RegisterType(kSoundBankResourceType, CreateSoundBankResource, bankExtensions, 1);
    // The table is cleared before the project loads: the load itself puts
    // slot 0's bank there, and that bank is held until shutdown.
    for (SoundBankResource*& bank : state.banks) bank = nullptr;
    LogMessage("loading sound project...");
    state.projectResource = static_cast<SoundProjectResource*>(ResourceManager::LoadNow("Sounds/zintaro.fev"));
    LogMessage("...done");
    // Without a sound device the game runs on silent (logged once).
    StartAudioOutput(state.system);
}

void ShutdownSoundSystem() {
    SoundSystemState& state = GetSoundSystemState();
    StopAudioOutput();
    // The banks go while the system and mixer handles are still set; slots without a bank are
    // skipped.
    for (SoundBankResource*& bank : state.banks) {
        if (bank == nullptr) continue;
        bank->Release();
        bank = nullptr;
    }
    if (state.projectResource != nullptr) state.projectResource->Release();
    state.projectResource = nullptr;
    // The handles are cleared only after the project's release, because the project's destructor
    // reads state.system to close the layer's projects.
    state.system = AudioSystemHandle();
    state.mixer = AudioMixerHandle();
    state.project = AudioProjectHandle();
    for (AudioGroupHandle& group : state.groups) group = AudioGroupHandle();
    ResourceManager::UnregisterType(kSoundProjectResourceType);
    ResourceManager::UnregisterType(kSoundBankResourceType);
}

void UpdateSoundSystem() {
    AudioSystemStep(GetSoundSystemState().system, kSoundStepSeconds);
    PublishAudioMix();
}

const char* GetEventDebugName(int eventIndex) {
    SoundSystemState& state = GetSoundSystemState();
    char* text = state.debugName;
    if (eventIndex < 0) {
        StrCopy(text, "<err fm id>", kSoundDebugNameSize);
        return text;
    }
    AudioEventHandle event;
    CheckSoundEventResult(AudioProjectTakeEvent(state.project, eventIndex, kAudioTakeInfo, &event), eventIndex);
    if (event.IsNull()) {
        StrCopy(text, "<err fm ev>", kSoundDebugNameSize);
        return text;
    }
    const char* eventName = nullptr;
    AudioEventInfo info = {};
    CheckSoundResult(AudioEventDescribe(event, &eventName, &info));
    AudioGroupHandle group;
    CheckSoundResult(AudioEventOwnerGroup(event, &group));
    // A null name must not reach %s, so an empty text stands in, as it does for the group name
    // below. Event 12 named "hit" in a group "ui" gives "[12] ui/hit".
    if (eventName == nullptr) eventName = "";
    if (group.IsNull()) {
        StrFormat(text, kSoundDebugNameSize, "[%d] %s", eventIndex, eventName);
        return text;
    }
    int groupIndex = 0;
    const char* groupName = nullptr;
    CheckSoundResult(AudioGroupDescribe(group, &groupIndex, &groupName));
    StrFormat(text, kSoundDebugNameSize, "[%d] %s/%s", eventIndex, groupName != nullptr ? groupName : "", eventName);
    return text;
}
