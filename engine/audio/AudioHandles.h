#pragma once
// Handles of the audio layer's objects: plain values that the caller copies
// freely. A handle names its object by a serial number that the layer never
// hands out twice in a process, so a handle to an object that is gone (or an
// event instance taken over by a later bind) is stale, and every call on it
// answers kAudioErrorInvalidHandle, as it does for a null handle. Each kind
// has its own type, so handles of different kinds do not mix.

#include <cstdint>

template <typename Kind>
struct AudioHandle {
    uint64_t serial = 0;  // 0: null
    uint32_t index = 0;   // the object's place, checked against the serial
    uint32_t part = 0;    // a part of the object (a voice), or its kind (an event)

    bool IsNull() const { return serial == 0; }
    bool operator==(const AudioHandle& other) const {
        return serial == other.serial && index == other.index && part == other.part;
    }
    bool operator!=(const AudioHandle& other) const { return !(*this == other); }
};

struct AudioSystemKind;
struct AudioMixerKind;
struct AudioProjectKind;
struct AudioGroupKind;
struct AudioSamplesKind;
struct AudioEventKind;
struct AudioVoiceSetKind;
struct AudioVoiceKind;

// The system: projects, banks, the clock and the voice limit.
using AudioSystemHandle = AudioHandle<AudioSystemKind>;
// The system's sample side, which turns bank bytes into sample sets.
using AudioMixerHandle = AudioHandle<AudioMixerKind>;
// An open project: groups and events.
using AudioProjectHandle = AudioHandle<AudioProjectKind>;
// A group of a project's events, whose samples one bank holds.
using AudioGroupHandle = AudioHandle<AudioGroupKind>;
// The samples made from one bank's bytes.
using AudioSamplesHandle = AudioHandle<AudioSamplesKind>;
// A bound instance of an event, or a description of one (info only).
using AudioEventHandle = AudioHandle<AudioEventKind>;
// The voices of one event instance, and one of them.
using AudioVoiceSetHandle = AudioHandle<AudioVoiceSetKind>;
using AudioVoiceHandle = AudioHandle<AudioVoiceKind>;
