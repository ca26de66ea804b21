/*
 * Gives tests a window on the audio layer's global state and ways to disturb it. The view
 * functions copy projects, banks and groups into plain structs, while the journal is handed out by
 * reference. Other calls queue forced results, set an instance's error bit or wipe an instance.
 * AudioTestReset tears everything down, so that one test's state does not reach the next.
 */
#include "engine/audio/AudioTestView.h"

#include "engine/audio/AudioLayer_local.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Str.h"

namespace {

// Indexed by the value of AudioCall, so the names must stand in the enum's order. The assert below
// catches a missing or extra name but not two swapped ones.
const char* const kCallNames[] = {
    "AudioSetupMemory",         "AudioMemoryUse",         "AudioSystemCreate",     "AudioSystemMixer",
    "AudioSystemStart",         "AudioSystemOpenProject", "AudioSystemAddBank",    "AudioSystemRemoveBank",
    "AudioSystemCloseProjects", "AudioSystemStep",        "AudioMixerMakeSamples", "AudioSamplesRelease",
    "AudioProjectGroupAt",      "AudioProjectFindGroup",  "AudioProjectTakeEvent", "AudioGroupDescribe",
    "AudioGroupLoadData",       "AudioGroupFreeData",     "AudioEventDescribe",    "AudioEventStart",
    "AudioEventStop",           "AudioEventWritePaused",  "AudioEventReadPaused",  "AudioEventWriteVolume",
    "AudioEventReadVolume",     "AudioEventWritePitch",   "AudioEventReadPitch",   "AudioEventReadState",
    "AudioEventOwnerGroup",     "AudioEventVoices",       "AudioVoiceSetCount",    "AudioVoiceSetVoice",
    "AudioVoiceSeek",
};
static_assert(sizeof kCallNames / sizeof kCallNames[0] == static_cast<size_t>(AudioCall::kCount), "one name per call");

}  // namespace

const char* GetAudioCallName(AudioCall call) {
    int index = static_cast<int>(call);
    // kCount is a number of calls and not a call, so it gets "?" like any other value out of
    // range.
    return index >= 0 && index < static_cast<int>(AudioCall::kCount) ? kCallNames[index] : "?";
}

void AudioTestReset() {
    // Output stops first, so that the projects and sample sets are destroyed with it already off.
    StopAudioOutput();
    AudioLayerState& state = AudioState();
    // With no system this part is skipped, so a reset before any system was created, or a second
    // one in a row, still clears the rest. The system is deleted last because its lists hold the
    // pointers the two loops walk.
    if (AudioSystemState* system = state.system) {
        for (AudioProjectState* project : system->projects) DestroyAudioProject(project);
        for (AudioSampleSet* set : system->sampleSets) DestroyAudioSampleSet(set);
        delete system;
        state.system = nullptr;
    }
    // Zeroed after the teardown, so that whatever the destroy calls do to the counters, the next
    // test starts from 0.
    state.memoryCurrent = 0;
    state.memoryPeak = 0;
    state.memoryBudget = 0;
    state.journalOn = false;
    state.journal.Clear();
    for (DynArray<int32_t>& queue : state.queued) queue.Clear();
    state.problem[0] = '\0';
}

void AudioTestSetJournal(bool on) { AudioState().journalOn = on; }

// This is the live journal and no copy: clearing it empties what the caller is looking at.
const DynArray<AudioJournalEntry>& AudioTestJournal() { return AudioState().journal; }

void AudioTestClearJournal() { AudioState().journal.Clear(); }

DynArray<AudioInstanceView> AudioTestInstances() {
    DynArray<AudioInstanceView> views;
    AudioSystemState* system = AudioState().system;
    if (system == nullptr) return views;
    for (const AudioProjectState* project : system->projects) {
        for (int s = 0; s < project->instances.Num(); ++s) {
            const AudioInstance& instance = project->instances[s];
            // Serial 0 marks a slot that is not bound. It is skipped, but s still counts it, so
            // with slot 0 free and slot 1 bound the only view has handle index 1.
            if (instance.serial == 0) continue;
            // instance.event is an index into the project's event table; the id that callers know
            // comes from the record.
            const AudioEventRecord& event = project->data.events[instance.event];
            AudioInstanceView view;
            view.handle.serial = instance.serial;
            view.handle.index = static_cast<uint32_t>(s);
            view.eventId = event.id;
            view.group = event.group;
            view.playing = instance.playing;
            view.paused = instance.paused;
            view.positionMs = AudioPositionMs(instance.position);
            view.lengthMs = event.lengthMs;
            view.volume = instance.volume;
            view.pitch = instance.pitch;
            views.Append(view);
        }
    }
    return views;
}

DynArray<AudioBankView> AudioTestBanks() {
    DynArray<AudioBankView> views;
    AudioSystemState* system = AudioState().system;
    if (system == nullptr) return views;
    for (const AudioBankSlot& bank : system->banks) {
        // Zeroed first: a bank whose sample set is not found is still listed, with an empty group
        // name, 0 entries and 0 bytes.
        AudioBankView view = {};
        StrCopy(view.name, bank.name, static_cast<int>(sizeof view.name));
        view.samples.serial = bank.samples;
        // The slot keeps the set's serial and no pointer, so the set is looked up anew each time.
        if (const AudioSampleSet* set = FindAudioSampleSet(bank.samples)) {
            StrCopy(view.groupName, set->bank.groupName, static_cast<int>(sizeof view.groupName));
            view.entries = set->bank.entries.Num();
            view.sampleBytes = set->bank.sampleBytes;
        }
        views.Append(view);
    }
    return views;
}

int AudioTestSampleSetCount() {
    AudioSystemState* system = AudioState().system;
    return system != nullptr ? system->sampleSets.Num() : 0;
}

bool AudioTestGroup(AudioGroupHandle group, AudioGroupView* out) {
    AudioProjectState* project = FindAudioProject(group.serial);
    // The index is compared unsigned, before the cast to int, so a huge value fails here instead
    // of turning negative. On failure out is left untouched.
    if (project == nullptr || group.index >= static_cast<uint32_t>(project->groups.Num())) return false;
    const AudioGroupState& state = project->groups[static_cast<int>(group.index)];
    out->cached = state.cached;
    out->dataLoaded = state.samples != 0;
    out->samples = AudioSamplesHandle();
    out->samples.serial = state.samples;
    return true;
}

void AudioTestQueueResult(AudioCall call, int result) {
    int index = static_cast<int>(call);
    // Each call has its own queue, and an enum value without one is dropped silently.
    if (index < 0 || index >= static_cast<int>(AudioCall::kCount)) return;
    AudioState().queued[index].Append(result);
}

bool AudioTestSetErrorBit(AudioEventHandle event, bool on) {
    AudioEventRef ref;
    // A handle can resolve without having an instance; there is no error bit to set then, so it is
    // refused like a stale one.
    if (!ResolveAudioEvent(event, &ref) || ref.instance == nullptr) return false;
    ref.instance->errorBit = on;
    return true;
}

// The slot is overwritten in place with a default instance rather than removed, so the other slots
// keep their indices and their handles stay good.
bool AudioTestMakeStale(AudioEventHandle event) {
    AudioEventRef ref;
    if (!ResolveAudioEvent(event, &ref) || ref.instance == nullptr) return false;
    *ref.instance = AudioInstance();
    return true;
}
