#pragma once
// One playable sound: an event instance (SoundEvent) with a five-state life
// and eased volume and pitch that it hands to the layer at every update. Its
// loudness is always ("Sound - Disable" ? 0 : 1) x the sound manager's mute
// factor x master volume x the volume of the event's category x the cue's
// own volume (the manager's three count 1 while there is no manager), so a
// change of a global volume reaches every cue at its next update. The sound manager keeps a pool of them; other owners
// call Update once per frame themselves. Main thread only.
//
// A cue whose event failed to bind keeps the state its operation set,
// makes no sound and is driven no further.

#include "game/sound/SoundEvent.h"
#include "game/sound/SoundRamp.h"

enum SoundCueState : int {
    kSoundCueIdle = 0,       // never prepared or played
    kSoundCuePrepared = 1,   // bound, waiting paused in the layer, not audible
    kSoundCuePlaying = 2,    // played
    kSoundCueFadingOut = 3,  // stopped once its effective volume is below 0.1
    kSoundCueDone = 4,       // stopped or ended; reused by preparing or playing again
};

class SoundCue {
public:
    // Idle, event index -1, volume 1, pitch 0; the event's first poll marks
    // it an invalid handle (no layer call) until the first prepare.
    explicit SoundCue(bool music = false);
    // Stops the event when the cue plays.
    ~SoundCue();
    SoundCue(const SoundCue&) = delete;
    SoundCue& operator=(const SoundCue&) = delete;

    // A cue constructed with the music flag: music stems, menu music and loops.
    static SoundCue InitMusic() { return SoundCue(true); }

    // Resets and binds the event, hands it volume and pitch: prepared.
    void Prepare(int eventIndex);
    // Unpauses or starts the event: playing.
    void Play();
    // Binds the event (without a reset) unless prepared, then plays. A
    // prepared cue plays what it holds and the index is ignored.
    void PlayEvent(int eventIndex);
    void SetPaused(bool paused);
    bool IsPaused() const { return m_event.IsPaused(); }
    // seconds > 0: the volume eases to 0 over them (fading out); else stops at once.
    void FadeOut(float seconds);
    void Stop();
    void Restart();
    // Eases the own volume (or pitch, in octaves) to the value over seconds,
    // or sets it at once for 0 seconds.
    void SetVolume(float volume, float seconds);
    void SetPitch(float pitch, float seconds);
    float GetPitch() const { return m_pitch.current; }
    // 0 to 1 for volumes in that range.
    float GetEffectiveVolume() const;

    // Neither idle nor done, the layer reported the event playing at the last
    // poll, and (for a non-music cue) its time is not used up. A cue that is
    // not playing is free for the sound manager to reuse.
    bool IsPlaying() const;
    // The event finished or was never started by the cue (so also a prepared one).
    bool IsStopped() const { return m_event.IsFinished() || !m_event.IsStarted(); }
    // The index asked for by the last prepare or play; -1 before any.
    int GetEventId() const { return m_requestedEvent; }
    // Length minus elapsed, without asking the layer.
    float GetRemaining() const { return m_event.GetRemaining(); }
    // Elapsed from the layer's play position; returns the time left.
    float SyncRemainingTime() { return m_event.SyncElapsed(); }

    // One step of dt seconds: eases the ramps, polls the event, hands it
    // volume and pitch, cuts a fade once quiet enough and marks the cue done
    // when its event ended.
    void Update(float dt);

    SoundCueState GetState() const { return m_state; }
    const SoundRamp& GetVolume() const { return m_volume; }
    SoundEvent& GetEvent() { return m_event; }
    const SoundEvent& GetEvent() const { return m_event; }

private:
    // Volume and pitch to the layer.
    void Apply();

    SoundEvent m_event;
    int m_requestedEvent = -1;
    SoundCueState m_state = kSoundCueIdle;
    SoundRamp m_volume = SoundRamp::At(1.0f);
    SoundRamp m_pitch;
};
