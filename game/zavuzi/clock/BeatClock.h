#pragma once
// The metronome the game's timing hangs off: advanced with elapsed time, it
// turns it into bar, beat, half-beat and quarter-beat ticks, each telling its
// own listener set. Main thread only.
//
// Times are seconds of clock time (the sum of the dt given to Update since
// Start), kept in double; the periods are floats. Reference times advance by
// whole periods per tick, never to the current time, so ticks that fire a
// little early (by up to 1/120 s) cause no drift. At most one tick fires per
// Update; from the bar down to the first quarter, the first one due wins, so
// a late update fires the later sub-beat first and the others follow one per
// update.

#include <cstdint>

#include "game/zavuzi/clock/BeatListenerSet.h"

class BeatClock {
public:
    // 160 BPM, 4 beats per bar, stopped, not paused, no listeners.
    BeatClock() = default;
    BeatClock(const BeatClock&) = delete;
    BeatClock& operator=(const BeatClock&) = delete;
    // Listeners are neither told nor deleted.
    ~BeatClock() = default;

    // Stores the tempo and its periods and stops the clock, so that the next
    // Start restarts it from zero.
    void SetTempo(float bpm, float beatsPerBar);
    // The same, leaving a running clock running with the new periods.
    void ChangeTempo(float bpm, float beatsPerBar);
    // Restarts from zero and tells every set 0 (time 0 is the first bar);
    // nothing while running. The paused flag is kept.
    void Start();
    // Stops; counters, times and listeners stay.
    void Stop();
    bool IsRunning() const { return m_running; }
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    bool IsPaused() const { return m_paused; }
    // Advances by dt seconds and fires at most one tick. Returns dt, or 0
    // while paused (then nothing advances); a stopped clock does not change.
    float Update(float dt);

    // A listener is held once per set; adding it again does nothing, removing
    // one not held does nothing. The clock never deletes a listener.
    void AddBarListener(BeatListener* listener) { m_barListeners.Add(listener); }
    void AddBeatListener(BeatListener* listener) { m_beatListeners.Add(listener); }
    void AddHalfBeatListener(BeatListener* listener) { m_halfBeatListeners.Add(listener); }
    void AddQuarterBeatListener(BeatListener* listener) { m_quarterBeatListeners.Add(listener); }
    void RemoveBarListener(BeatListener* listener) { m_barListeners.Remove(listener); }
    void RemoveBeatListener(BeatListener* listener) { m_beatListeners.Remove(listener); }
    void RemoveHalfBeatListener(BeatListener* listener) { m_halfBeatListeners.Remove(listener); }
    void RemoveQuarterBeatListener(BeatListener* listener) { m_quarterBeatListeners.Remove(listener); }

    float GetBpm() const { return m_bpm; }
    float GetBeatsPerBar() const { return m_beatsPerBar; }
    // 60 / BPM; 0 until the first SetTempo, ChangeTempo or Start.
    float GetSecondsPerBeat() const { return m_secondsPerBeat; }
    float GetSecondsPerBar() const { return m_secondsPerBar; }

    // Indices since the last bar tick (0 at a bar).
    uint32_t GetBeatIndex() const { return m_beatIndex; }
    uint32_t GetHalfBeatIndex() const { return m_halfBeatIndex; }
    uint32_t GetQuarterBeatIndex() const { return m_quarterBeatIndex; }
    // Beat and bar ticks, and bar ticks, since Start.
    uint32_t GetTotalBeats() const { return m_totalBeats; }
    uint32_t GetBarCount() const { return m_barCount; }
    // Updates since the last tick of each kind: how many fixed steps ago it fired.
    uint32_t GetUpdatesSinceBar() const { return m_updatesSinceBar; }
    uint32_t GetUpdatesSinceBeat() const { return m_updatesSinceBeat; }
    uint32_t GetUpdatesSinceHalfBeat() const { return m_updatesSinceHalfBeat; }
    uint32_t GetUpdatesSinceQuarterBeat() const { return m_updatesSinceQuarterBeat; }

    // Clock times in seconds since Start.
    double GetElapsedTime() const { return m_elapsedTime; }
    double GetLastBarTime() const { return m_lastBarTime; }
    double GetLastBeatTime() const { return m_lastBeatTime; }
    double GetLastHalfBeatTime() const { return m_lastHalfBeatTime; }
    double GetLastQuarterBeatTime() const { return m_lastQuarterBeatTime; }

private:
    void StoreTempo(float bpm, float beatsPerBar);
    void FireBar();
    void FireBeat();
    // The parts a bar and a beat share: the beat, half and quarter reference
    // times move on by whole periods and their update counts restart; then
    // the three sets are told and the sub-beat flags cleared.
    void AdvanceBeatTimes();
    void NotifyBeatTicks();
    void FireHalfBeat();
    void FireQuarterBeat(bool& firedFlag);

    uint32_t m_beatIndex = 0;
    uint32_t m_halfBeatIndex = 0;
    uint32_t m_quarterBeatIndex = 0;
    uint32_t m_totalBeats = 0;
    uint32_t m_barCount = 0;
    uint32_t m_updatesSinceBar = 0;
    uint32_t m_updatesSinceBeat = 0;
    uint32_t m_updatesSinceHalfBeat = 0;
    uint32_t m_updatesSinceQuarterBeat = 0;
    float m_bpm = 160.0f;
    float m_beatsPerBar = 4.0f;
    float m_secondsPerBeat = 0.0f;
    float m_secondsPerBar = 0.0f;
    double m_lastBeatTime = 0.0;
    double m_lastHalfBeatTime = 0.0;
    double m_lastQuarterBeatTime = 0.0;
    double m_lastBarTime = 0.0;
    double m_elapsedTime = 0.0;
    bool m_paused = false;
    bool m_running = false;
    BeatListenerSet m_beatListeners;
    BeatListenerSet m_barListeners;
    BeatListenerSet m_halfBeatListeners;
    BeatListenerSet m_quarterBeatListeners;
    // Which sub-beat ticks of the current beat have fired.
    bool m_firstQuarterFired = false;
    bool m_halfFired = false;
    bool m_thirdQuarterFired = false;
};
