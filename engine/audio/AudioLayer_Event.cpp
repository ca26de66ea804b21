/*
 * Carries out the calls on event instances and their voices: each resolves its handle, checks its
 * arguments and then reads or changes the instance. Every public call opens a call record and
 * returns through its Done, so that the record receives the result. Playback time is kept as runs:
 * runFrom holds the clock time at which a run began, and EndAudioRunNow closes it. Calls that
 * start, stop, pause or seek therefore close the current run before they overwrite the state it
 * was based on.
 */
#include <cmath>

#include "engine/audio/AudioLayer_local.h"

namespace {

// Resolves the handle and notes the event id in the record; the result a
// driving call answers when it cannot go on (0 when it can).
int ResolveForDriving(const AudioEventHandle& handle, AudioCallRecord& record, AudioEventRef* ref) {
    if (!ResolveAudioEvent(handle, ref)) return kAudioErrorInvalidHandle;
    // Noted before the info-only refusal, so the record names the event in that case too.
    record.SetArg(0, ref->project->data.events[ref->event].id);
    return ref->instance == nullptr ? kAudioErrorInfoOnly : kAudioOk;
}

// Counts channels over all open projects afresh on each call, so there is no running total to keep
// in step. Paused instances still count, because pausing leaves playing set; unbound ones, with
// serial 0, do not.
int VoicesInUse(const AudioSystemState& system) {
    int voices = 0;
    for (const AudioProjectState* project : system.projects)
        for (const AudioInstance& instance : project->instances)
            if (instance.serial != 0 && instance.playing) voices += project->data.events[instance.event].channels;
    return voices;
}

bool IsGroupLoaded(const AudioProjectState& project, int event) {
    int group = project.data.events[event].group;
    // The test for no group must come first, since that value is not an index into groups.
    return group == kAudioNoGroup || project.groups[group].samples != 0;
}

}  // namespace

int AudioEventDescribe(AudioEventHandle event, const char** name, AudioEventInfo* info) {
    AudioCallRecord record(AudioCall::kEventDescribe);
    // A nonzero injected result ends the call before the handle is resolved, so neither the
    // instance nor name and info are touched. The other calls here follow the same pattern.
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    // Resolved directly rather than through ResolveForDriving, because an info-only handle, which
    // has no instance, is welcome here.
    if (!ResolveAudioEvent(event, &ref)) return record.Done(kAudioErrorInvalidHandle);
    const AudioEventRecord& data = ref.project->data.events[ref.event];
    record.SetArg(0, data.id);
    if (name != nullptr) *name = data.name;
    if (info != nullptr) {
        info->eventId = data.id;
        info->positionMs = ref.instance != nullptr ? AudioPositionMs(ref.instance->position) : 0;
        info->lengthMs = data.lengthMs;
        info->channels = data.channels;
    }
    return record.Done(kAudioOk);
}

int AudioEventStart(AudioEventHandle event) {
    AudioCallRecord record(AudioCall::kEventStart);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    if (int refused = ResolveForDriving(event, record, &ref)) return record.Done(refused);
    AudioInstance& instance = *ref.instance;
    int channels = ref.project->data.events[ref.event].channels;
    // A restart reuses the instance's own voices, so they are taken out of the count first. With a
    // limit of 8 and 7 voices in use, 2 of them its own, the sum is 5 + 2 = 7 and the restart goes
    // ahead; counting them twice would give 9 and refuse it.
    int others = VoicesInUse(*AudioState().system) - (instance.playing ? channels : 0);
    if (others + channels > AudioState().system->voiceLimit) return record.Done(kAudioErrorVoicesBusy);
    // The old run is closed before position and runFrom are overwritten. The paused flag is not
    // written here, so an instance paused before its start begins paused.
    EndAudioRunNow(instance);
    instance.playing = true;
    instance.position = 0.0;
    instance.runFrom = AudioClockNow();
    return record.Done(kAudioOk);
}

int AudioEventStop(AudioEventHandle event) {
    AudioCallRecord record(AudioCall::kEventStop);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    if (int refused = ResolveForDriving(event, record, &ref)) return record.Done(refused);
    // Comes before the flags are cleared, so that the run is closed with the instance still in the
    // state it was running in.
    EndAudioRunNow(*ref.instance);
    ref.instance->playing = false;
    ref.instance->paused = false;
    return record.Done(kAudioOk);
}

int AudioEventWritePaused(AudioEventHandle event, bool paused) {
    AudioCallRecord record(AudioCall::kEventWritePaused);
    record.SetValue(paused ? 1.0 : 0.0);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    if (int refused = ResolveForDriving(event, record, &ref)) return record.Done(refused);
    AudioInstance& instance = *ref.instance;
    if (paused) {
        EndAudioRunNow(instance);
    } else if (instance.paused) {
        instance.runFrom = AudioClockNow();
    }
    instance.paused = paused;
    return record.Done(kAudioOk);
}

int AudioEventReadPaused(AudioEventHandle event, bool* paused) {
    AudioCallRecord record(AudioCall::kEventReadPaused);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    if (int refused = ResolveForDriving(event, record, &ref)) return record.Done(refused);
    // Tested after the handle, so a stale handle combined with a null pointer reports the handle.
    // The other read calls on an instance use the same order.
    if (paused == nullptr) return record.Done(kAudioErrorBadArgument);
    *paused = ref.instance->paused;
    return record.Done(kAudioOk);
}

int AudioEventWriteVolume(AudioEventHandle event, float volume) {
    AudioCallRecord record(AudioCall::kEventWriteVolume);
    record.SetValue(volume);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    if (int refused = ResolveForDriving(event, record, &ref)) return record.Done(refused);
    // Written as a negated comparison because NaN fails every comparison and is refused this way.
    // Infinity passes the first test and needs the second. There is no upper limit, so 2 is
    // accepted and doubles the samples.
    if (!(volume >= 0.0f) || !std::isfinite(volume)) return record.Done(kAudioErrorBadArgument);
    ref.instance->volume = volume;
    return record.Done(kAudioOk);
}

int AudioEventReadVolume(AudioEventHandle event, float* volume) {
    AudioCallRecord record(AudioCall::kEventReadVolume);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    if (int refused = ResolveForDriving(event, record, &ref)) return record.Done(refused);
    if (volume == nullptr) return record.Done(kAudioErrorBadArgument);
    *volume = ref.instance->volume;
    return record.Done(kAudioOk);
}

int AudioEventWritePitch(AudioEventHandle event, float pitch) {
    AudioCallRecord record(AudioCall::kEventWritePitch);
    record.SetValue(pitch);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    if (int refused = ResolveForDriving(event, record, &ref)) return record.Done(refused);
    // The negated range also refuses NaN, and the finite bounds keep out infinities. Both ends are
    // allowed: 4 means 16 times the recorded rate and -4 a sixteenth of it.
    if (!(pitch >= kAudioMinPitch && pitch <= kAudioMaxPitch)) return record.Done(kAudioErrorBadArgument);
    ref.instance->pitch = pitch;
    return record.Done(kAudioOk);
}

int AudioEventReadPitch(AudioEventHandle event, float* pitch) {
    AudioCallRecord record(AudioCall::kEventReadPitch);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    if (int refused = ResolveForDriving(event, record, &ref)) return record.Done(refused);
    if (pitch == nullptr) return record.Done(kAudioErrorBadArgument);
    *pitch = ref.instance->pitch;
    return record.Done(kAudioOk);
}

int AudioEventReadState(AudioEventHandle event, uint32_t* state) {
    AudioCallRecord record(AudioCall::kEventReadState);
    // Cleared first, so a refused call leaves no bits from an earlier query.
    if (state != nullptr) *state = 0;
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    if (int refused = ResolveForDriving(event, record, &ref)) return record.Done(refused);
    if (state == nullptr) return record.Done(kAudioErrorBadArgument);
    const AudioInstance& instance = *ref.instance;
    // Exactly one of ready and loading is set, independently of playing. An instance started while
    // its group's data are not loaded reads as 0x2 | 0x8 = 0xA.
    uint32_t bits = IsGroupLoaded(*ref.project, ref.event) ? kAudioEventReady : kAudioEventLoading;
    if (instance.errorBit) bits |= kAudioEventError;
    if (instance.playing) bits |= kAudioEventPlaying;
    *state = bits;
    return record.Done(kAudioOk);
}

int AudioEventOwnerGroup(AudioEventHandle event, AudioGroupHandle* out) {
    AudioCallRecord record(AudioCall::kEventOwnerGroup);
    // This comes even before the injected result, because the out handle is cleared in between and
    // that needs a valid pointer.
    if (out == nullptr) return record.Done(kAudioErrorBadArgument);
    *out = AudioGroupHandle();
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    if (!ResolveAudioEvent(event, &ref)) return record.Done(kAudioErrorInvalidHandle);
    const AudioEventRecord& data = ref.project->data.events[ref.event];
    record.SetArg(0, data.id);
    // A group has no serial of its own: its handle pairs the project's serial with the group's
    // index. Without a group the cleared handle stays null and the call still succeeds.
    if (data.group != kAudioNoGroup) {
        out->serial = ref.project->serial;
        out->index = static_cast<uint32_t>(data.group);
    }
    return record.Done(kAudioOk);
}

int AudioEventVoices(AudioEventHandle event, AudioVoiceSetHandle* out) {
    AudioCallRecord record(AudioCall::kEventVoices);
    if (out == nullptr) return record.Done(kAudioErrorBadArgument);
    *out = AudioVoiceSetHandle();
    if (int injected = record.Injected()) return record.Done(injected);
    AudioEventRef ref;
    if (int refused = ResolveForDriving(event, record, &ref)) return record.Done(refused);
    // A voice set is not an object of its own but the event handle's serial and index under
    // another type, so nothing has to be freed and it goes stale together with the instance.
    out->serial = event.serial;
    out->index = event.index;
    return record.Done(kAudioOk);
}

int AudioVoiceSetCount(AudioVoiceSetHandle voices, int* count) {
    AudioCallRecord record(AudioCall::kVoiceSetCount);
    if (count != nullptr) *count = 0;
    if (int injected = record.Injected()) return record.Done(injected);
    AudioProjectState* project = nullptr;
    // The voice set carries the instance's serial and index, so it is resolved straight to the
    // instance, without an event handle.
    AudioInstance* instance = ResolveAudioInstance(voices.serial, voices.index, &project);
    if (instance == nullptr) return record.Done(kAudioErrorInvalidHandle);
    record.SetArg(0, project->data.events[instance->event].id);
    if (count == nullptr) return record.Done(kAudioErrorBadArgument);
    *count = project->data.events[instance->event].channels;
    return record.Done(kAudioOk);
}

int AudioVoiceSetVoice(AudioVoiceSetHandle voices, int index, AudioVoiceHandle* out) {
    // The first argument is -1 until the handle resolves and the event id is known.
    AudioCallRecord record(AudioCall::kVoiceSetVoice, -1, index);
    if (out == nullptr) return record.Done(kAudioErrorBadArgument);
    *out = AudioVoiceHandle();
    if (int injected = record.Injected()) return record.Done(injected);
    AudioProjectState* project = nullptr;
    AudioInstance* instance = ResolveAudioInstance(voices.serial, voices.index, &project);
    if (instance == nullptr) return record.Done(kAudioErrorInvalidHandle);
    const AudioEventRecord& data = project->data.events[instance->event];
    record.SetArg(0, data.id);
    // Voices are numbered from 0, one for each channel, so a stereo event has 0 and 1 and refuses
    // 2.
    if (index < 0 || index >= data.channels) return record.Done(kAudioErrorNoVoice);
    out->serial = voices.serial;
    out->index = voices.index;
    out->part = static_cast<uint32_t>(index);
    return record.Done(kAudioOk);
}

// The voice only identifies its instance: the position belongs to the instance, so seeking through
// one voice moves all of them.
int AudioVoiceSeek(AudioVoiceHandle voice, uint32_t positionMs) {
    AudioCallRecord record(AudioCall::kVoiceSeek, -1, positionMs);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioProjectState* project = nullptr;
    AudioInstance* instance = ResolveAudioInstance(voice.serial, voice.index, &project);
    if (instance == nullptr) return record.Done(kAudioErrorInvalidHandle);
    const AudioEventRecord& data = project->data.events[instance->event];
    record.SetArg(0, data.id);
    // The part comes from the caller's handle, so it is checked again here, and one beyond the
    // event's channels counts as an invalid handle.
    if (voice.part >= data.channels) return record.Done(kAudioErrorInvalidHandle);
    // The end itself is allowed: with a length of 2000, 2000 passes and 2001 is refused. An event
    // without length accepts every position.
    if (data.lengthMs != kAudioNoLength && positionMs > static_cast<uint32_t>(data.lengthMs))
        return record.Done(kAudioErrorBadPosition);
    // A sounding instance goes on from the new place from now on.
    EndAudioRunNow(*instance);
    // Milliseconds become seconds in floating point, so 1500 gives 1.5. The write to runFrom
    // matters only for a sounding instance, since start and resume set it again for the others.
    instance->position = positionMs / 1000.0;
    instance->runFrom = AudioClockNow();
    return record.Done(kAudioOk);
}
