#include <cmath>

#include "engine/audio/AudioLayer_local.h"
#include "engine/audio/AudioMix.h"

namespace {

// Frames of a bank entry that sound for an event: all of them for an event
// without length, else those within its length.
uint32_t SoundingFrames(const AudioEventRecord& event, const AudioBankEntry& entry, uint32_t sampleRate) {
    if (event.lengthMs == kAudioNoLength) return entry.frames;
    const double cut = std::ceil(static_cast<double>(event.lengthMs) * sampleRate / 1000.0);
    return cut < entry.frames ? static_cast<uint32_t>(cut) : entry.frames;
}

}  // namespace

int AudioTakeMixSnapshot(AudioSystemHandle system, AudioMixSnapshot* out) {
    out->count = 0;
    out->dropped = 0;
    out->clock = 0.0;
    out->step = 0.0;
    AudioSystemState* state = FindAudioSystem(system.serial);
    if (state == nullptr) return kAudioErrorInvalidHandle;
    out->clock = state->clock;
    out->step = state->lastStep;
    for (const AudioProjectState* project : state->projects) {
        for (const AudioInstance& instance : project->instances) {
            if (instance.serial == 0 || !instance.playing || instance.paused || !(instance.volume > 0.0f)) continue;
            const AudioEventRecord& event = project->data.events[instance.event];
            if (event.group == kAudioNoGroup) continue;
            const AudioSampleSet* set = FindAudioSampleSet(project->groups[event.group].samples);
            if (set == nullptr) continue;
            const AudioBankEntry* entry = FindAudioBankEntry(set->bank, event.id);
            if (entry == nullptr || entry->frames == 0) continue;
            if (out->count == kAudioMixMaxVoices) {
                ++out->dropped;
                continue;
            }
            AudioMixVoice& voice = out->voices[out->count++];
            voice.samples = set->pcm + entry->sampleOffset / 2;
            voice.frames = SoundingFrames(event, *entry, set->bank.sampleRate);
            voice.channels = entry->channels;
            voice.loops = event.lengthMs == kAudioNoLength;
            voice.sampleRate = set->bank.sampleRate;
            voice.position = instance.position;
            voice.volume = instance.volume;
            voice.rate = static_cast<float>(AudioPitchRate(instance.pitch));
        }
    }
    return kAudioOk;
}
