#pragma once
// A boss's ambient loop: a music-category cue, made on the first step that
// needs it, that starts over whenever it ends, at the level volume of the
// boss's key times a volume envelope that the boss's states fade. The
// envelope starts at zero, so the loop is silent until a state fades it in.
// Main thread only.

#include <cstdint>

class SoundCue;

// duration and elapsed in seconds; from, to and current are volume factors.
struct BossEnvelope {
    float duration = 0.0f;
    float elapsed = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    float current = 0.0f;

    // Eases from the current value to target over seconds.
    void FadeTo(float target, float seconds);
    // elapsed += dt; current eases from `from` to `to` along half a sine
    // wave while elapsed is below the duration, then holds `to`.
    void Advance(float dt);
};

class BossAmbientLoop {
public:
    // loopSound: the SoundId the loop plays; volumeKey: the level volume key it is scaled by.
    BossAmbientLoop(int32_t loopSound, int volumeKey) : m_loopSound(loopSound), m_volumeKey(volumeKey) {}
    // Deletes the cue, which stops it.
    ~BossAmbientLoop();
    BossAmbientLoop(const BossAmbientLoop&) = delete;
    BossAmbientLoop& operator=(const BossAmbientLoop&) = delete;

    // One step of dt > 0 seconds: the cue's update and its restart once it
    // ended, the envelope, then the volume (the cue is made and started the
    // first time). Nothing for dt <= 0.
    void Step(float dt);
    // Pause or resume the cue; nothing while there is none.
    void Pause();
    void Resume();
    // Stops the cue if it plays; it stays for the next step to restart.
    void StopIfPlaying();
    // Deletes the cue and zeroes the envelope: silent until faded in again.
    void Clear();

    void FadeTo(float target, float seconds) { m_envelope.FadeTo(target, seconds); }
    BossEnvelope& GetEnvelope() { return m_envelope; }
    const BossEnvelope& GetEnvelope() const { return m_envelope; }
    // Null before the first step.
    SoundCue* GetCue() const { return m_cue; }
    // The volume last given to the cue.
    float GetVolume() const { return m_volume; }

private:
    SoundCue* m_cue = nullptr;  // owned
    BossEnvelope m_envelope;
    float m_volume = 0.0f;
    int32_t m_loopSound;
    int m_volumeKey;
};
