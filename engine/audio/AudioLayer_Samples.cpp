/*
 * Makes sample sets from bank data in memory and releases them again. A new set is read, charged
 * to the memory budget, given its own copy of the samples and only then added to the system, so a
 * failure on the way leaves nothing registered. Release undoes the links in turn: bank slots, then
 * groups, then the set itself.
 */
#include <cstring>

#include "engine/audio/AudioLayer_local.h"
#include "engine/core/ByteOrder.h"

namespace {

constexpr bool kLittleEndianHost = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

}  // namespace

int AudioMixerMakeSamples(AudioMixerHandle mixer, const uint8_t* data, uint32_t size, AudioSamplesHandle* out) {
    AudioCallRecord record(AudioCall::kMixerMakeSamples, size);
    if (out == nullptr) return record.Done(kAudioErrorBadArgument);
    *out = AudioSamplesHandle();
    if (int injected = record.Injected()) return record.Done(injected);
    AudioSystemState* state = FindAudioSystem(mixer.serial);
    if (state == nullptr) return record.Done(kAudioErrorInvalidHandle);
    if (data == nullptr) return record.Done(kAudioErrorBadArgument);

    AudioSampleSet* set = new AudioSampleSet();
    // The reader's result points at the caller's bytes until the samples are copied below.
    AudioReadResult result = ReadAudioBank(data, size, &set->bank);
    if (result.status != AudioReadStatus::kOk) {
        DescribeAudioReadResult(result, kAudioBankVersion, AudioState().problem,
                                static_cast<int>(sizeof AudioState().problem));
        delete set;
        return record.Done(kAudioErrorBadBank);
    }
    int64_t bytes = static_cast<int64_t>(set->bank.sampleBytes) +
                    static_cast<int64_t>(set->bank.entries.Num()) * static_cast<int64_t>(sizeof(AudioBankEntry));
    // Charged before the samples are allocated, so a refusal only has to delete the set; its pcm
    // is still null, which the destructor allows.
    if (!ChargeAudioMemory(bytes)) {
        delete set;
        return record.Done(kAudioErrorOutOfMemory);
    }
    // The bytes are the caller's; the samples are kept for the mixer as
    // values (little-endian in the file, as on this machine: a copy).
    const uint32_t values = set->bank.sampleBytes / 2;
    // A bank without sample data keeps pcm null.
    if (values > 0) {
        set->pcm = static_cast<int16_t*>(MemAlloc(static_cast<size_t>(values) * sizeof(int16_t)));
        const uint8_t* from = set->bank.samples;
        if (kLittleEndianHost) {
            std::memcpy(set->pcm, from, static_cast<size_t>(values) * sizeof(int16_t));
        } else {
            for (uint32_t i = 0; i < values; ++i) set->pcm[i] = static_cast<int16_t>(ReadLE16(from + 2 * i));
        }
    }
    // From here the bank no longer refers to the caller's buffer, which may be freed after the
    // call.
    set->bank.samples = reinterpret_cast<const uint8_t*>(set->pcm);
    // Kept so that the refund on destruction equals this charge.
    set->heldBytes = bytes;
    set->serial = NextAudioSerial();
    state->sampleSets.Append(set);
    out->serial = set->serial;
    return record.Done(kAudioOk);
}

int AudioSamplesRelease(AudioSamplesHandle samples) {
    AudioCallRecord record(AudioCall::kSamplesRelease);
    if (int injected = record.Injected()) return record.Done(injected);
    AudioSampleSet* set = FindAudioSampleSet(samples.serial);
    if (set == nullptr) return record.Done(kAudioErrorInvalidHandle);
    AudioSystemState* state = AudioState().system;
    // Walked from the end, because removing a slot shifts those after it.
    for (int i = state->banks.Num() - 1; i >= 0; --i)
        if (state->banks[i].samples == set->serial) state->banks.RemoveIndex(i);
    // Groups using the set are stopped and unloaded before it goes, so none keeps a serial that
    // finds nothing.
    for (AudioProjectState* project : state->projects)
        for (int g = 0; g < project->groups.Num(); ++g)
            if (project->groups[g].samples == set->serial) FreeAudioGroupData(*project, g);
    state->sampleSets.Remove(set);
    DestroyAudioSampleSet(set);
    return record.Done(kAudioOk);
}
