/*
 * Turns elapsed time into musical ticks by comparing it with the reference time of the last bar
 * and beat. Start zeroes the state and announces time 0, after which each Update that advances the
 * clock picks at most one Fire method. Those move the indices and reference times on and notify
 * the listeners. A bar is also a beat, and a beat is also a half and a quarter tick, so the larger
 * ticks notify the smaller sets too.
 */
#include "game/zavuzi/clock/BeatClock.h"

namespace {
// How early the bar, beat, half and third-quarter ticks may fire: 1/120 s as a float.
constexpr float kTickTolerance = 0.008333334f;
}  // namespace

void BeatClock::SetTempo(float bpm, float beatsPerBar) {
    StoreTempo(bpm, beatsPerBar);
    m_running = false;
}

// The reference times stay, so the new period counts from the last tick: 0.3 s into a beat, a
// change to 120 BPM makes the next one due at about 0.492 s.
void BeatClock::ChangeTempo(float bpm, float beatsPerBar) { StoreTempo(bpm, beatsPerBar); }

void BeatClock::StoreTempo(float bpm, float beatsPerBar) {
    m_bpm = bpm;
    m_beatsPerBar = beatsPerBar;
    m_secondsPerBeat = 60.0f / bpm;
    m_secondsPerBar = beatsPerBar * m_secondsPerBeat;
}

void BeatClock::Start() {
    if (m_running) return;
    m_beatIndex = 0;
    m_halfBeatIndex = 0;
    m_quarterBeatIndex = 0;
    m_totalBeats = 0;
    m_barCount = 0;
    m_updatesSinceBar = 0;
    m_updatesSinceBeat = 0;
    m_updatesSinceHalfBeat = 0;
    m_updatesSinceQuarterBeat = 0;
    m_firstQuarterFired = false;
    m_halfFired = false;
    m_thirdQuarterFired = false;
    m_running = true;
    // The periods are still 0 if no tempo was ever set; the default 160 BPM and 4 beats give 0.375
    // s and 1.5 s here.
    m_secondsPerBeat = 60.0f / m_bpm;
    m_secondsPerBar = m_secondsPerBeat * m_beatsPerBar;
    m_lastBeatTime = 0.0;
    m_lastHalfBeatTime = 0.0;
    m_lastQuarterBeatTime = 0.0;
    m_lastBarTime = 0.0;
    m_elapsedTime = 0.0;
    // Listeners are told last, so one that reads the clock finds it fully reset and running.
    m_barListeners.Notify(m_barCount);
    m_beatListeners.Notify(m_beatIndex);
    m_halfBeatListeners.Notify(m_halfBeatIndex);
    m_quarterBeatListeners.Notify(m_quarterBeatIndex);
}

void BeatClock::Stop() { m_running = false; }

float BeatClock::Update(float dt) {
    // Tested before the pause, so a stopped clock passes dt through even when paused.
    if (!m_running) return dt;
    if (m_paused) return 0.0f;
    m_elapsedTime += dt;
    ++m_updatesSinceBar;
    ++m_updatesSinceBeat;
    ++m_updatesSinceHalfBeat;
    ++m_updatesSinceQuarterBeat;

    const double beat = m_secondsPerBeat;
    const double bar = m_secondsPerBar;
    const double tolerance = kTickTolerance;
    const double intoBeat = m_elapsedTime - m_lastBeatTime;
    // The bar goes first because its last beat ends at the same moment, and FireBar does that
    // beat's work as well.
    if (m_elapsedTime - m_lastBarTime >= bar - tolerance) {
        FireBar();
    } else if (intoBeat >= beat - tolerance) {
        FireBeat();
    } else if (!m_thirdQuarterFired && intoBeat >= 0.75 * beat - tolerance) {
        FireQuarterBeat(m_thirdQuarterFired);
    } else if (!m_halfFired && intoBeat >= 0.5 * beat - tolerance) {
        FireHalfBeat();
    } else if (!m_firstQuarterFired && intoBeat >= 0.25 * beat) {
        // The first quarter alone may not fire early.
        FireQuarterBeat(m_firstQuarterFired);
    }
    return dt;
}

void BeatClock::FireBar() {
    ++m_barCount;
    ++m_totalBeats;
    m_beatIndex = 0;
    m_halfBeatIndex = 0;
    m_quarterBeatIndex = 0;
    // Adds the period and not the elapsed time: a bar fired at 1.492 s is still recorded as 1.5 s.
    m_lastBarTime += m_secondsPerBar;
    AdvanceBeatTimes();
    m_updatesSinceBar = 0;
    m_barListeners.Notify(m_barCount);
    NotifyBeatTicks();
}

void BeatClock::FireBeat() {
    ++m_beatIndex;
    ++m_halfBeatIndex;
    ++m_quarterBeatIndex;
    ++m_totalBeats;
    AdvanceBeatTimes();
    NotifyBeatTicks();
}

void BeatClock::AdvanceBeatTimes() {
    const double beat = m_secondsPerBeat;
    m_lastBeatTime += beat;
    // Only a half and a quarter are added, as the sub-beat ticks have added the rest: three
    // quarter steps before this one make up the beat.
    m_lastHalfBeatTime += beat * 0.5;
    m_lastQuarterBeatTime += beat * 0.25;
    m_updatesSinceBeat = 0;
    m_updatesSinceHalfBeat = 0;
    m_updatesSinceQuarterBeat = 0;
}

void BeatClock::NotifyBeatTicks() {
    m_beatListeners.Notify(m_beatIndex);
    m_halfBeatListeners.Notify(m_halfBeatIndex);
    m_quarterBeatListeners.Notify(m_quarterBeatIndex);
    // Cleared for the beat that now begins, so its sub-beats can fire again.
    m_firstQuarterFired = false;
    m_halfFired = false;
    m_thirdQuarterFired = false;
}

void BeatClock::FireHalfBeat() {
    const double beat = m_secondsPerBeat;
    ++m_halfBeatIndex;
    // The half beat doubles as the second quarter, which is why that quarter has no flag of its
    // own.
    ++m_quarterBeatIndex;
    m_lastHalfBeatTime += beat * 0.5;
    m_lastQuarterBeatTime += beat * 0.25;
    // Listeners of half and quarter ticks still see how long the last one lasted.
    m_halfBeatListeners.Notify(m_halfBeatIndex);
    m_quarterBeatListeners.Notify(m_quarterBeatIndex);
    m_updatesSinceHalfBeat = 0;
    m_updatesSinceQuarterBeat = 0;
    m_halfFired = true;
}

// Serves the first and third quarters; the caller passes the flag of the one that is due, so that
// it fires once per beat.
void BeatClock::FireQuarterBeat(bool& firedFlag) {
    ++m_quarterBeatIndex;
    m_lastQuarterBeatTime += static_cast<double>(m_secondsPerBeat) * 0.25;
    m_quarterBeatListeners.Notify(m_quarterBeatIndex);
    m_updatesSinceQuarterBeat = 0;
    firedFlag = true;
}
