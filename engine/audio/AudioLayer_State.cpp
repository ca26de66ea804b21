/*
 * Holds the layer's single shared state and the helpers the other sources build on: serials,
 * memory accounting, the call journal, handle lookup and the bookkeeping of stopped runs. Handles
 * are resolved by searching the live system for a serial, so a handle to something gone fails the
 * search instead of reaching freed memory. Nothing here takes a lock.
 */
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioLayer_local.h"
#include "engine/core/Str.h"

AudioLayerState& AudioState() {
    static AudioLayerState state;
    return state;
}

// Counts up before returning, so the first serial is 1 and 0 stays free to mean a null handle or a
// free instance. Systems, projects, sample sets and instances share the one counter.
uint64_t NextAudioSerial() { return ++AudioState().lastSerial; }

bool ChargeAudioMemory(int64_t bytes) {
    AudioLayerState& state = AudioState();
    // A budget of 0 means no limit. With a budget of 100 and 90 in use, 10 more fit exactly and 11
    // are refused.
    if (state.memoryBudget > 0 && state.memoryCurrent + bytes > state.memoryBudget) return false;
    state.memoryCurrent += bytes;
    if (state.memoryCurrent > state.memoryPeak) state.memoryPeak = state.memoryCurrent;
    return true;
}

// The peak is left alone, so it keeps the highest use reached.
void RefundAudioMemory(int64_t bytes) { AudioState().memoryCurrent -= bytes; }

AudioCallRecord::AudioCallRecord(AudioCall call, int64_t arg0, int64_t arg1) : m_entry() {
    m_entry.call = call;
    m_entry.args[0] = arg0;
    m_entry.args[1] = arg1;
}

void AudioCallRecord::SetText(const char* text) {
    StrCopy(m_entry.text, text != nullptr ? text : "", kAudioJournalTextSize);
}

// Takes the oldest queued result for this kind of call and uses it up. A queued 0 is also removed
// but reads as nothing queued, so it lets one call run normally before the next entry applies.
int AudioCallRecord::Injected() {
    DynArray<int32_t>& queue = AudioState().queued[static_cast<int>(m_entry.call)];
    if (queue.IsEmpty()) return 0;
    int result = queue[0];
    queue.RemoveIndex(0);
    return result;
}

// Returns its argument so that callers can leave with it in one statement. An exit that skipped
// Done would be missing from the journal.
int AudioCallRecord::Done(int result) {
    AudioLayerState& state = AudioState();
    if (state.journalOn) {
        m_entry.result = result;
        state.journal.Append(m_entry);
    }
    return result;
}

AudioSystemState* FindAudioSystem(uint64_t serial) {
    AudioSystemState* system = AudioState().system;
    return serial != 0 && system != nullptr && system->serial == serial ? system : nullptr;
}

AudioProjectState* FindAudioProject(uint64_t serial) {
    AudioSystemState* system = AudioState().system;
    if (serial == 0 || system == nullptr) return nullptr;
    for (AudioProjectState* project : system->projects)
        if (project->serial == serial) return project;
    return nullptr;
}

AudioSampleSet* FindAudioSampleSet(uint64_t serial) {
    AudioSystemState* system = AudioState().system;
    if (serial == 0 || system == nullptr) return nullptr;
    for (AudioSampleSet* set : system->sampleSets)
        if (set->serial == serial) return set;
    return nullptr;
}

AudioInstance* ResolveAudioInstance(uint64_t serial, uint32_t slot, AudioProjectState** project) {
    AudioSystemState* system = AudioState().system;
    if (serial == 0 || system == nullptr) return nullptr;
    for (AudioProjectState* candidate : system->projects) {
        // Every project has its own slot numbers, so the same slot may exist in several; the
        // serial decides which one is meant.
        if (slot >= static_cast<uint32_t>(candidate->instances.Num())) continue;
        AudioInstance& instance = candidate->instances[static_cast<int>(slot)];
        if (instance.serial != serial) continue;
        if (project != nullptr) *project = candidate;
        return &instance;
    }
    return nullptr;
}

// On false, out is left untouched. On true, the pointers in it last only as long as the project
// stays open.
bool ResolveAudioEvent(const AudioEventHandle& handle, AudioEventRef* out) {
    if (handle.part == kAudioInfoHandle) {
        AudioProjectState* project = FindAudioProject(handle.serial);
        if (project == nullptr || handle.index >= static_cast<uint32_t>(project->data.events.Num())) return false;
        out->project = project;
        out->event = static_cast<int32_t>(handle.index);
        out->instance = nullptr;
        return true;
    }
    if (handle.part != 0) return false;
    AudioProjectState* project = nullptr;
    AudioInstance* instance = ResolveAudioInstance(handle.serial, handle.index, &project);
    if (instance == nullptr) return false;
    out->project = project;
    out->event = instance->event;
    out->instance = instance;
    return true;
}

// For example, 0.9999999999 s reads as 1000 ms, while 0.9999 s reads as 999.
int32_t AudioPositionMs(double seconds) {
    // Steps of 1/60 s added up should read as whole milliseconds cut, not
    // one less through the sum's rounding: a microsecond short counts.
    double ms = std::floor(seconds * 1000.0 + 1e-3);
    // Values past the 32-bit range are held at its maximum, as converting them would be undefined;
    // negative ones become 0.
    if (ms >= 2147483647.0) return INT32_MAX;
    return ms <= 0.0 ? 0 : static_cast<int32_t>(ms);
}

double AudioClockNow() {
    const AudioSystemState* system = AudioState().system;
    return system != nullptr ? system->clock : 0.0;
}

void EndAudioRun(AudioInstance& instance, double at, double position) {
    // A run that never sounded (paused as it started) keeps the run before.
    if (!IsAudioInstanceSounding(instance) || !(at > instance.runFrom)) return;
    // There is room for one tail only, so this replaces the tail of any earlier run, even one
    // still being mixed.
    instance.tail.kept = true;
    instance.tail.from = instance.runFrom;
    instance.tail.at = at;
    instance.tail.position = position;
    instance.tail.volume = instance.volume;
    instance.tail.rate = static_cast<float>(AudioPitchRate(instance.pitch));
}

void EndAudioRunNow(AudioInstance& instance) { EndAudioRun(instance, AudioClockNow(), instance.position); }

void ForgetAudioRunTails() {
    AudioSystemState* system = AudioState().system;
    if (system == nullptr) return;
    for (AudioProjectState* project : system->projects)
        for (AudioInstance& instance : project->instances) instance.tail.kept = false;
}

// Pitch counts octaves: 1 gives a rate of 2, -1 gives 0.5. The common pitch 0 skips the power.
double AudioPitchRate(float pitch) { return pitch == 0.0f ? 1.0 : std::exp2(static_cast<double>(pitch)); }

// No tail is kept for the runs stopped here, and with the serial cleared the mix finds no samples
// for older tails either, so the group falls silent at once.
void FreeAudioGroupData(AudioProjectState& project, int group) {
    for (int i = project.groupEventStart[group]; i < project.groupEventStart[group + 1]; ++i) {
        int event = project.groupEvents[i];
        int first = project.firstInstance[event];
        for (int s = first; s < first + project.data.events[event].instances; ++s) {
            project.instances[s].playing = false;
            project.instances[s].paused = false;
        }
    }
    project.groups[group].samples = 0;
}

// The caller must take the project off the system's list itself; the same holds for a sample set
// below.
void DestroyAudioProject(AudioProjectState* project) {
    RefundAudioMemory(project->heldBytes);
    delete project;
}

void DestroyAudioSampleSet(AudioSampleSet* set) {
    RefundAudioMemory(set->heldBytes);
    delete set;  // its samples may outlive it a little, while the output's callback can read them
}

int AudioSetupMemory(int64_t budgetBytes) {
    AudioCallRecord record(AudioCall::kSetupMemory, budgetBytes);
    if (int injected = record.Injected()) return record.Done(injected);
    if (budgetBytes < 0) return record.Done(kAudioErrorBadArgument);
    // Lowering the budget under what is in use frees nothing; it only makes later charges fail.
    AudioState().memoryBudget = budgetBytes;
    return record.Done(kAudioOk);
}

int AudioMemoryUse(int64_t* currentBytes, int64_t* peakBytes) {
    AudioCallRecord record(AudioCall::kMemoryUse);
    if (int injected = record.Injected()) return record.Done(injected);
    if (currentBytes != nullptr) *currentBytes = AudioState().memoryCurrent;
    if (peakBytes != nullptr) *peakBytes = AudioState().memoryPeak;
    return record.Done(kAudioOk);
}

// This is the shared buffer itself, so the next failed read overwrites the text.
const char* AudioLastReadProblem() { return AudioState().problem; }
