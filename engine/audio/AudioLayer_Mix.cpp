/*
 * Lists what each instance contributes to the mix at the layer's current clock. An instance can
 * give two voices: the run it last stopped, while that is recent enough, and the run it sounds
 * now. Run times are stored relative to the snapshot's clock, and samples are pointers into the
 * sample set's memory, not copies.
 */
#include <cmath>

#include "engine/audio/AudioLayer_local.h"
#include "engine/audio/AudioMix.h"

namespace {

// Frames of a bank entry that sound for an event: all of them for an event
// without length, else those within its length.
uint32_t SoundingFrames(const AudioEventRecord& event, const AudioBankEntry& entry, uint32_t sampleRate) {
    if (event.lengthMs == kAudioNoLength) return entry.frames;
    // Rounded up so a partly covered frame still sounds: 1 ms at 44100 Hz is 44.1, so 45 frames.
    // The product is taken in double, so a long event cannot overflow 32 bits.
    const double cut = std::ceil(static_cast<double>(event.lengthMs) * sampleRate / 1000.0);
    return cut < entry.frames ? static_cast<uint32_t>(cut) : entry.frames;
}

void Add(const AudioMixVoice& voice, AudioMixSnapshot* out) {
    if (out->count == kAudioMixMaxVoices) {
        ++out->dropped;
        return;
    }
    out->voices[out->count++] = voice;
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
    const double clock = state->clock;
    for (const AudioProjectState* project : state->projects) {
        for (const AudioInstance& instance : project->instances) {
            const bool sounding = IsAudioInstanceSounding(instance) && instance.volume > 0.0f;
            const AudioRunTail& tail = instance.tail;
            const bool tailSounds = tail.kept && clock - tail.at < kAudioMixTailSeconds && tail.volume > 0.0f;
            if (!sounding && !tailSounds) continue;
            const AudioEventRecord& event = project->data.events[instance.event];
            if (event.group == kAudioNoGroup) continue;
            // A group that is not loaded has serial 0, which finds no set, so its instances stay
            // silent.
            const AudioSampleSet* set = FindAudioSampleSet(project->groups[event.group].samples);
            if (set == nullptr) continue;
            const AudioBankEntry* entry = FindAudioBankEntry(set->bank, event.id);
            if (entry == nullptr || entry->frames == 0) continue;
            AudioMixVoice voice;
            // The entry's offset counts bytes while pcm counts 16-bit values, hence the half.
            voice.samples = set->pcm + entry->sampleOffset / 2;
            voice.frames = SoundingFrames(event, *entry, set->bank.sampleRate);
            voice.channels = entry->channels;
            voice.loops = event.lengthMs == kAudioNoLength;
            voice.sampleRate = set->bank.sampleRate;
            if (tailSounds) {
                // The position is carried on to the snapshot's clock as if the run had not
                // stopped: stopped at clock 2.0, 0.5 s in, at rate 2, it reads 0.7 at clock 2.1,
                // with until at -0.1.
                voice.position = tail.position + (clock - tail.at) * tail.rate;
                voice.volume = tail.volume;
                voice.rate = tail.rate;
                voice.from = tail.from - clock;
                voice.until = tail.at - clock;
                Add(voice, out);
            }
            if (sounding) {
                voice.position = instance.position;
                voice.volume = instance.volume;
                voice.rate = static_cast<float>(AudioPitchRate(instance.pitch));
                voice.from = instance.runFrom - clock;
                voice.until = kAudioMixSounding;
                Add(voice, out);
            }
        }
    }
    return kAudioOk;
}
