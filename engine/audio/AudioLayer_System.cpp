/*
 * Creates the one audio system, opens projects in it, keeps its named banks and moves its clock.
 * The system must be created and then started before a project can be opened, whereas banks may be
 * added before the start. Opening a project turns its records into lookup tables that the
 * instance, group and mixing code index directly. Time passes only through AudioSystemStep, which
 * advances every sounding instance and ends those that reach their length.
 */
#include <cmath>
#include <cstring>

#include "engine/audio/AudioLayer_local.h"
#include "engine/core/Str.h"

namespace {

// Counts the tables as well as the records, so it must run after BuildProjectTables. It goes by
// the number of elements, not by what the arrays may have reserved.
int64_t ProjectBytes(const AudioProjectState& project) {
    const AudioProjectData& data = project.data;
    return static_cast<int64_t>(data.groups.Num()) * static_cast<int64_t>(sizeof(AudioGroupRecord)) +
           static_cast<int64_t>(data.events.Num()) * static_cast<int64_t>(sizeof(AudioEventRecord)) +
           static_cast<int64_t>(data.eventsById.Num() + project.firstInstance.Num() + project.groupEvents.Num() +
                                project.groupEventStart.Num()) *
               static_cast<int64_t>(sizeof(int32_t)) +
           static_cast<int64_t>(project.groups.Num()) * static_cast<int64_t>(sizeof(AudioGroupState)) +
           static_cast<int64_t>(project.instances.Num()) * static_cast<int64_t>(sizeof(AudioInstance));
}

// The instance table and the events of each group, from the checked records.
void BuildProjectTables(AudioProjectState& project) {
    const AudioProjectData& data = project.data;
    const int groups = data.groups.Num();
    const int events = data.events.Num();
    project.groups.SetNum(groups);
    project.firstInstance.SetNum(events);
    int instances = 0;
    for (int e = 0; e < events; ++e) {
        // Each event gets a run of consecutive slots: events with 2, 1 and 3 instances start at 0,
        // 2 and 3, in a table of 6.
        project.firstInstance[e] = instances;
        instances += data.events[e].instances;
    }
    project.instances.SetNum(instances);

    // One element more than there are groups, so that group g always ends where g + 1 starts, the
    // last one included.
    project.groupEventStart.SetNum(groups + 1);
    // Each event is counted one place above its group, so that the running sum below turns counts
    // into starts. Groups with 2, 0 and 1 events count as 0, 2, 0, 1 and sum to 0, 2, 2, 3. This
    // needs the new elements to begin at 0.
    for (const AudioEventRecord& event : data.events)
        if (event.group != kAudioNoGroup) ++project.groupEventStart[event.group + 1];
    for (int g = 0; g < groups; ++g) project.groupEventStart[g + 1] += project.groupEventStart[g];
    project.groupEvents.SetNum(project.groupEventStart[groups]);
    // How many events of each group have been placed so far.
    DynArray<int32_t> filled;
    filled.SetNum(groups);
    for (int e = 0; e < events; ++e) {
        int group = data.events[e].group;
        if (group == kAudioNoGroup) continue;
        // Events keep their order within a group. If events 0, 1 and 2 belong to groups 2, 0 and
        // 0, the list becomes 1, 2, 0.
        project.groupEvents[project.groupEventStart[group] + filled[group]++] = e;
    }
}

void NoteProblem(const AudioReadResult& result, uint32_t version) {
    DescribeAudioReadResult(result, version, AudioState().problem, static_cast<int>(sizeof AudioState().problem));
}

}  // namespace

int AudioSystemCreate(AudioSystemHandle* out) {
    AudioCallRecord record(AudioCall::kSystemCreate);
    if (out == nullptr) return record.Done(kAudioErrorBadArgument);
    *out = AudioSystemHandle();
    if (int injected = record.Injected()) return record.Done(injected);
    AudioLayerState& state = AudioState();
    // Only one system can exist at a time; the find functions rely on this by searching that one
    // alone.
    if (state.system != nullptr) return record.Done(kAudioErrorSystemExists);
    state.system = new AudioSystemState();
    state.system->serial = NextAudioSerial();
    state.system->clock = 0.0;
    state.system->lastStep = 0.0;
    state.system->started = false;
    state.system->voiceLimit = 0;
    out->serial = state.system->serial;
    return record.Done(kAudioOk);
}

int AudioSystemMixer(AudioSystemHandle system, AudioMixerHandle* out) {
    AudioCallRecord record(AudioCall::kSystemMixer);
    if (out == nullptr) return record.Done(kAudioErrorBadArgument);
    *out = AudioMixerHandle();
    if (int injected = record.Injected()) return record.Done(injected);
    AudioSystemState* state = FindAudioSystem(system.serial);
    if (state == nullptr) return record.Done(kAudioErrorInvalidHandle);
    // The mixer has no state of its own: its handle carries the system's serial, and
    // AudioMixerMakeSamples looks the system up by it.
    out->serial = state->serial;
    return record.Done(kAudioOk);
}

int AudioSystemStart(AudioSystemHandle system, int voiceLimit) {
    AudioCallRecord record(AudioCall::kSystemStart, voiceLimit);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioSystemState* state = FindAudioSystem(system.serial);
    if (state == nullptr) return record.Done(kAudioErrorInvalidHandle);
    // The range is checked before the started flag, so a bad limit is reported as such even on a
    // running system.
    if (voiceLimit < 1 || voiceLimit > 65536) return record.Done(kAudioErrorBadArgument);
    if (state->started) return record.Done(kAudioErrorAlreadyStarted);
    state->started = true;
    state->voiceLimit = voiceLimit;
    return record.Done(kAudioOk);
}

int AudioSystemOpenProject(AudioSystemHandle system, const uint8_t* data, uint32_t size, AudioProjectHandle* out) {
    AudioCallRecord record(AudioCall::kSystemOpenProject, size);
    if (out == nullptr) return record.Done(kAudioErrorBadArgument);
    *out = AudioProjectHandle();
    if (int injected = record.Injected()) return record.Done(injected);
    AudioSystemState* state = FindAudioSystem(system.serial);
    if (state == nullptr) return record.Done(kAudioErrorInvalidHandle);
    if (data == nullptr) return record.Done(kAudioErrorBadArgument);
    if (!state->started) return record.Done(kAudioErrorNotStarted);

    AudioProjectState* project = new AudioProjectState();
    // The records are read into the project itself, so deleting it after a failure drops whatever
    // was read.
    AudioReadResult result = ReadAudioProject(data, size, &project->data);
    if (result.status != AudioReadStatus::kOk) {
        NoteProblem(result, kAudioProjectVersion);
        delete project;
        return record.Done(kAudioErrorBadProject);
    }
    // The tables are built before the charge, because their sizes are part of what is charged.
    BuildProjectTables(*project);
    int64_t bytes = ProjectBytes(*project);
    if (!ChargeAudioMemory(bytes)) {
        // A plain delete, not DestroyAudioProject: nothing was charged, so there is nothing to
        // refund.
        delete project;
        return record.Done(kAudioErrorOutOfMemory);
    }
    project->heldBytes = bytes;
    project->serial = NextAudioSerial();
    // The system owns the project from here on, until AudioSystemCloseProjects.
    state->projects.Append(project);
    out->serial = project->serial;
    return record.Done(kAudioOk);
}

int AudioSystemAddBank(AudioSystemHandle system, const char* name, AudioSamplesHandle samples, bool replace) {
    AudioCallRecord record(AudioCall::kSystemAddBank, replace ? 1 : 0);
    record.SetText(name);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioSystemState* state = FindAudioSystem(system.serial);
    if (state == nullptr) return record.Done(kAudioErrorInvalidHandle);
    // The name has to fit its slot with the terminator, so 127 characters are the longest
    // accepted. Refusing longer ones keeps two names from becoming equal by being cut.
    if (name == nullptr || name[0] == '\0' || std::strlen(name) >= kAudioBankNameSize)
        return record.Done(kAudioErrorBadArgument);
    if (FindAudioSampleSet(samples.serial) == nullptr) return record.Done(kAudioErrorInvalidHandle);
    for (AudioBankSlot& bank : state->banks) {
        if (std::strcmp(bank.name, name) != 0) continue;
        if (!replace) return record.Done(kAudioErrorBankExists);
        // Only the slot changes. Groups loaded from the former set hold its serial and go on using
        // it until they are freed and loaded again.
        bank.samples = samples.serial;
        return record.Done(kAudioOk);
    }
    AudioBankSlot bank;
    StrCopy(bank.name, name, kAudioBankNameSize);
    bank.samples = samples.serial;
    state->banks.Append(bank);
    return record.Done(kAudioOk);
}

int AudioSystemRemoveBank(AudioSystemHandle system, const char* name) {
    AudioCallRecord record(AudioCall::kSystemRemoveBank);
    record.SetText(name);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioSystemState* state = FindAudioSystem(system.serial);
    if (state == nullptr) return record.Done(kAudioErrorInvalidHandle);
    if (name == nullptr) return record.Done(kAudioErrorBadArgument);
    for (int i = 0; i < state->banks.Num(); ++i) {
        if (std::strcmp(state->banks[i].name, name) != 0) continue;
        // The sample set stays alive and loaded groups keep playing from it; the name just can no
        // longer be found for loading. Names are unique in the list, so one removal is enough.
        state->banks.RemoveIndex(i);
        return record.Done(kAudioOk);
    }
    return record.Done(kAudioErrorUnknownBank);
}

int AudioSystemCloseProjects(AudioSystemHandle system) {
    AudioCallRecord record(AudioCall::kSystemCloseProjects);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioSystemState* state = FindAudioSystem(system.serial);
    if (state == nullptr) return record.Done(kAudioErrorInvalidHandle);
    // The instances go with their projects, kept tails included, so nothing of them is mixed
    // afterwards. Banks and sample sets stay with the system.
    for (AudioProjectState* project : state->projects) DestroyAudioProject(project);
    state->projects.Clear();
    return record.Done(kAudioOk);
}

int AudioSystemStep(AudioSystemHandle system, double seconds) {
    AudioCallRecord record(AudioCall::kSystemStep);
    record.SetValue(seconds);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioSystemState* state = FindAudioSystem(system.serial);
    if (state == nullptr) return record.Done(kAudioErrorInvalidHandle);
    // Written as a negated comparison so that NaN is refused along with negative steps; infinity
    // needs the second test. A step of 0 is accepted.
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) return record.Done(kAudioErrorBadArgument);
    // The clock moves before the instances do, as the end of a run is worked out backwards from
    // the new clock.
    state->clock += seconds;
    state->lastStep = seconds;
    for (AudioProjectState* project : state->projects) {
        for (AudioInstance& instance : project->instances) {
            if (instance.serial == 0 || !instance.playing || instance.paused) continue;
            const double rate = AudioPitchRate(instance.pitch);
            // Positions run in the sound's own time: a step of 0.5 s at pitch 1 moves an instance
            // by 1 s.
            instance.position += seconds * rate;
            int32_t length = project->data.events[instance.event].lengthMs;
            // Events without length never end here, and their position keeps growing.
            if (length != kAudioNoLength && AudioPositionMs(instance.position) >= length) {
                // It ended inside the step: its run is kept up to that clock.
                const double end = length / 1000.0;
                // The overshoot is turned back into clock time by the rate: at clock 10, position
                // 1.3, length 1 s and rate 2, the run ended at 9.85. This must come before playing
                // is cleared, since EndAudioRun ignores an instance that is not sounding.
                EndAudioRun(instance, state->clock - (instance.position - end) / rate, end);
                // The instance rests exactly at its length instead of past it.
                instance.position = end;
                instance.playing = false;
            }
        }
    }
    return record.Done(kAudioOk);
}
