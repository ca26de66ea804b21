#pragma once
// One event instance of the sound project and the game's bookkeeping beside
// it: its length, how long it has played, whether it was started, paused or
// has finished, and whether its handle is still good. The only way the game
// drives an event; the sound cues are built on it. Main thread only.
//
// An event is driven only while it can be (CanDrive: a handle, valid, no
// invalid handle); play, stop, restart, pause, volume, pitch, seek and the
// reads do nothing otherwise. Failing layer calls are logged as "FMOD error
// %d: %s" and the game goes on.
//
// Pitch is an offset in octaves: 0 plays as recorded, 1 an octave up.

#include <cstdint>

#include "engine/audio/AudioHandles.h"

class SoundEvent {
public:
    // Event index -1, no handle, valid, every other flag clear; category 2
    // for music, else 1. A music event is never reset by Advance and never
    // ends by the time-left rule.
    explicit SoundEvent(bool music);

    // Clears the flags (valid again), length and elapsed; keeps the handle.
    void Reset();
    // Binds an instance of the project's event and leaves it started and
    // paused in the layer. A negative index binds nothing, makes no call and
    // clears valid; a refused bind logs "FMOD error %d: %s (cue %d)" with the
    // index and leaves the flags as they were.
    void Bind(int eventIndex);
    // Unpauses a paused event, else starts it from its beginning.
    void Play();
    // Reads the layer's state bits, probes the handle (a stale one sets the
    // invalid-handle flag) and decides whether a non-music event finished:
    // time left at most 0.018333334 s, or started and no longer playing.
    // Without a handle it takes the invalid-handle case without a call.
    void Poll();
    // Adds dt to elapsed while started, not finished and not paused; resets
    // a started, finished non-music event.
    void Advance(float dt);
    // Stops the instance (not at once: it may tail off) and marks it finished.
    void Stop();
    // Stops and starts again from the beginning with a fresh length; the
    // finished flag stays as it was.
    void Restart();
    // Nothing for a finished event.
    void SetPaused(bool paused);
    // Volume 0 or more.
    void SetVolume(float volume);
    void SetPitch(float octaves);
    // The layer's current values; 0 for an event that cannot be driven.
    float GetVolume();
    float GetPitch();
    // Moves every voice of the event to seconds and takes elapsed from the
    // layer's position; an event without voices is left as it was.
    void Seek(float seconds);
    // Elapsed from the layer's play position; returns the time left. An event
    // that cannot be driven keeps its elapsed.
    float SyncElapsed();

    // Seconds; -1 for an event without length.
    float GetLength() const { return m_length; }
    float GetElapsed() const { return m_elapsed; }
    // Length minus elapsed, without asking the layer.
    float GetRemaining() const { return m_length - m_elapsed; }

    bool CanDrive() const { return !m_event.IsNull() && m_valid && !m_invalidHandle; }
    int GetEventIndex() const { return m_eventIndex; }
    int GetCategory() const { return m_category; }
    bool IsMusic() const { return m_music; }
    bool IsStarted() const { return m_started; }
    bool IsFinished() const { return m_finished; }
    bool IsPaused() const { return m_paused; }
    bool IsValid() const { return m_valid; }
    bool HasInvalidHandle() const { return m_invalidHandle; }
    // The layer's state bits at the last poll.
    bool IsPlaying() const { return m_playing; }
    bool IsReady() const { return m_ready; }
    bool IsLoading() const { return m_loading; }
    bool HasError() const { return m_error; }
    AudioEventHandle GetHandle() const { return m_event; }

private:
    // Length from the layer's event info (-1 without length); result tested.
    void ReadLength();

    int m_eventIndex = -1;
    float m_length = 0.0f;
    float m_elapsed = 0.0f;
    bool m_started = false;
    bool m_finished = false;
    bool m_loading = false;
    bool m_playing = false;
    bool m_ready = false;
    bool m_error = false;
    bool m_valid = true;
    bool m_invalidHandle = false;
    bool m_paused = false;
    bool m_music;
    int m_category;
    AudioEventHandle m_event;
};
