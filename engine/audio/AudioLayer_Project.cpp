/*
 * Hands out handles to a project's groups and events, and ties groups to the sample sets of
 * registered banks. A group handle is the project's serial with an index, while an instance handle
 * carries a serial of its own that changes whenever the instance is taken again. Each public call
 * opens a journal record, lets a queued result replace the work, resolves its handle and leaves
 * through Done. Loading a group stores only the serial of the set, which the mix looks up later.
 */
#include <cstring>

#include "engine/audio/AudioLayer_local.h"

namespace {

AudioGroupHandle MakeGroupHandle(const AudioProjectState& project, int group) {
    AudioGroupHandle handle;
    handle.serial = project.serial;
    handle.index = static_cast<uint32_t>(group);
    return handle;
}

// Closing the project makes its group handles stale, as its serial is then no longer found. The
// index is still checked, since the caller holds the handle and could pass any value.
AudioProjectState* ResolveGroup(const AudioGroupHandle& group) {
    AudioProjectState* project = FindAudioProject(group.serial);
    if (project == nullptr || group.index >= static_cast<uint32_t>(project->groups.Num())) return nullptr;
    return project;
}

// A free instance of the event, else the one bound longest ago.
int PickInstance(const AudioProjectState& project, int event) {
    // An event's instances lie side by side from firstInstance. Serials only grow, so the smallest
    // is the one bound first: with 12, 9 and 15 all in use, the slot holding 9 is taken over.
    const int first = project.firstInstance[event];
    const int count = project.data.events[event].instances;
    int oldest = first;
    for (int s = first; s < first + count; ++s) {
        if (project.instances[s].serial == 0) return s;
        if (project.instances[s].serial < project.instances[oldest].serial) oldest = s;
    }
    return oldest;
}

// True when the bank holds exactly the group's events, each with its channels.
bool BankMatchesGroup(const AudioProjectState& project, int group, const AudioBankData& bank) {
    const int start = project.groupEventStart[group];
    const int end = project.groupEventStart[group + 1];
    // Equal counts turn away a bank with extra entries; the loop below turns away one that lacks
    // an event or differs in channels.
    if (bank.entries.Num() != end - start) return false;
    for (int i = start; i < end; ++i) {
        const AudioEventRecord& event = project.data.events[project.groupEvents[i]];
        const AudioBankEntry* entry = FindAudioBankEntry(bank, event.id);
        if (entry == nullptr || entry->channels != event.channels) return false;
    }
    return true;
}

}  // namespace

int AudioProjectGroupAt(AudioProjectHandle project, int index, bool cacheEvents, AudioGroupHandle* out) {
    AudioCallRecord record(AudioCall::kProjectGroupAt, index, cacheEvents ? 1 : 0);
    if (out == nullptr) return record.Done(kAudioErrorBadArgument);
    *out = AudioGroupHandle();
    if (int injected = record.Injected()) return record.Done(injected);
    AudioProjectState* state = FindAudioProject(project.serial);
    if (state == nullptr) return record.Done(kAudioErrorInvalidHandle);
    if (index < 0 || index >= state->groups.Num()) return record.Done(kAudioErrorNoGroup);
    // The flag is only ever switched on here: a later call with cacheEvents false leaves it set.
    state->groups[index].cached |= cacheEvents;
    *out = MakeGroupHandle(*state, index);
    return record.Done(kAudioOk);
}

int AudioProjectFindGroup(AudioProjectHandle project, const char* name, bool cacheEvents, AudioGroupHandle* out) {
    // The index is not known yet, so -1 is journaled unless the search finds the group and fills
    // it in.
    AudioCallRecord record(AudioCall::kProjectFindGroup, -1, cacheEvents ? 1 : 0);
    record.SetText(name);
    if (out == nullptr) return record.Done(kAudioErrorBadArgument);
    *out = AudioGroupHandle();
    if (int injected = record.Injected()) return record.Done(injected);
    AudioProjectState* state = FindAudioProject(project.serial);
    if (state == nullptr) return record.Done(kAudioErrorInvalidHandle);
    // Checked after the handle, so a stale project with a null name reports the invalid handle.
    if (name == nullptr) return record.Done(kAudioErrorBadArgument);
    for (int g = 0; g < state->groups.Num(); ++g) {
        if (std::strcmp(state->data.groups[g].name, name) != 0) continue;
        state->groups[g].cached |= cacheEvents;
        record.SetArg(0, g);
        *out = MakeGroupHandle(*state, g);
        return record.Done(kAudioOk);
    }
    return record.Done(kAudioErrorNoGroup);
}

// In info mode the handle names the event itself and binds no instance. In instance mode it binds
// one, if need be by taking it from an older handle, so taking an event does not fail because all
// its instances are in use.
int AudioProjectTakeEvent(AudioProjectHandle project, int eventId, int mode, AudioEventHandle* out) {
    AudioCallRecord record(AudioCall::kProjectTakeEvent, eventId, mode);
    if (out == nullptr) return record.Done(kAudioErrorBadArgument);
    *out = AudioEventHandle();
    if (int injected = record.Injected()) return record.Done(injected);
    AudioProjectState* state = FindAudioProject(project.serial);
    if (state == nullptr) return record.Done(kAudioErrorInvalidHandle);
    if (mode != kAudioTakeInstance && mode != kAudioTakeInfo) return record.Done(kAudioErrorBadArgument);
    int event = FindAudioEvent(state->data, eventId);
    if (event < 0) return record.Done(kAudioErrorNoEvent);
    if (mode == kAudioTakeInfo) {
        // Here the serial is the project's and the index the event's; part tells ResolveAudioEvent
        // to read them that way.
        out->serial = state->serial;
        out->index = static_cast<uint32_t>(event);
        out->part = kAudioInfoHandle;
        return record.Done(kAudioOk);
    }
    int slot = PickInstance(*state, event);
    AudioInstance& instance = state->instances[slot];
    // A run it was sounding stops, but is still heard up to now.
    EndAudioRunNow(instance);
    // The reset below would wipe the tail, so it is carried across by hand. Without this, the run
    // just ended would be cut off in the mix.
    const AudioRunTail tail = instance.tail;
    instance = AudioInstance();
    instance.tail = tail;
    // The new serial makes any earlier handle to this slot stale, because ResolveAudioInstance
    // compares serials.
    instance.serial = NextAudioSerial();
    instance.event = event;
    instance.volume = 1.0f;
    instance.pitch = 0.0f;
    out->serial = instance.serial;
    out->index = static_cast<uint32_t>(slot);
    return record.Done(kAudioOk);
}

int AudioGroupDescribe(AudioGroupHandle group, int* index, const char** name) {
    AudioCallRecord record(AudioCall::kGroupDescribe);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioProjectState* project = ResolveGroup(group);
    if (project == nullptr) return record.Done(kAudioErrorInvalidHandle);
    record.SetArg(0, group.index);
    if (index != nullptr) *index = static_cast<int>(group.index);
    // This points at the project's own record, so it must not be used after the project closes.
    if (name != nullptr) *name = project->data.groups[static_cast<int>(group.index)].name;
    return record.Done(kAudioOk);
}

int AudioGroupLoadData(AudioGroupHandle group) {
    AudioCallRecord record(AudioCall::kGroupLoadData);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioProjectState* project = ResolveGroup(group);
    if (project == nullptr) return record.Done(kAudioErrorInvalidHandle);
    const int g = static_cast<int>(group.index);
    record.SetArg(0, g);
    // Loading twice succeeds and keeps the set the group already has, even if the banks have
    // changed since.
    if (project->groups[g].samples != 0) return record.Done(kAudioOk);
    const char* groupName = project->data.groups[g].name;
    // The system exists here, since the group's project was found through it. Banks are tried in
    // list order, and the first whose group name matches decides: if its events do not fit, the
    // call fails without trying later banks.
    for (const AudioBankSlot& bank : AudioState().system->banks) {
        AudioSampleSet* set = FindAudioSampleSet(bank.samples);
        if (set == nullptr || std::strcmp(set->bank.groupName, groupName) != 0) continue;
        if (!BankMatchesGroup(*project, g, set->bank)) return record.Done(kAudioErrorBankMismatch);
        project->groups[g].samples = set->serial;
        return record.Done(kAudioOk);
    }
    return record.Done(kAudioErrorNoBank);
}

int AudioGroupFreeData(AudioGroupHandle group) {
    AudioCallRecord record(AudioCall::kGroupFreeData);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioProjectState* project = ResolveGroup(group);
    if (project == nullptr) return record.Done(kAudioErrorInvalidHandle);
    record.SetArg(0, group.index);
    // Instances stop but keep their serials, so event handles stay valid and the group can be
    // loaded again.
    FreeAudioGroupData(*project, static_cast<int>(group.index));
    return record.Done(kAudioOk);
}
