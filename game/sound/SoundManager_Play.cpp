#include <cmath>
#include <cstdint>

#include "engine/platform/os/Log.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {

// A sound asked for this many updates after its tick, or fewer, is late
// enough to play at once rather than wait for the next one.
constexpr uint32_t kBeatWindow = 5;
constexpr uint32_t kHalfBeatWindow = 3;
constexpr uint32_t kQuarterBeatWindow = 1;
// Delays count updates at 60.1 per second, not 60.
constexpr float kDelayedUpdatesPerSecond = 60.1f;

// Updates to count down, cut toward zero. Any count below 1 plays at the
// first update, so a negative delay (or no number) counts as 0.
int32_t DelayedUpdates(float seconds) {
    float updates = std::trunc(kDelayedUpdatesPerSecond * seconds);
    if (!(updates > 0.0f)) return 0;
    return updates < 2147483520.0f ? static_cast<int32_t>(updates) : INT32_MAX;
}

SoundPlayObserver g_playObserver = nullptr;
BeatClock* g_menuClock = nullptr;

void LogDropped(int eventIndex) {
    LogMessage("sound: event %d waits for a beat, but no beat clock runs; dropped", eventIndex);
}
LevelVolumeSource g_levelVolumeSource = nullptr;

void Observe(int eventIndex, float volume, SoundTiming timing, float delaySeconds = 0.0f) {
    if (g_playObserver != nullptr) g_playObserver(SoundPlayRequest{eventIndex, volume, timing, delaySeconds});
}

}  // namespace

BeatClock* SoundManager::GetMenuClock() { return g_menuClock; }
void SoundManager::SetPlayObserver(SoundPlayObserver observer) { g_playObserver = observer; }
void SoundManager::SetLevelVolumeSource(LevelVolumeSource source) { g_levelVolumeSource = source; }

float SoundManager::GetLevelVolume(int key) const {
    if (g_levelVolumeSource != nullptr) return g_levelVolumeSource(key);
    return m_musicPlayer.GetLevelValue(key, m_musicLevel);
}

int SoundManager::FindFreeCue() {
    for (int examined = 0; examined < kSoundPoolSize; ++examined) {
        if (!m_pool[m_poolCursor].IsPlaying()) return m_poolCursor;
        m_poolCursor = (m_poolCursor + 1) % kSoundPoolSize;
    }
    return -1;
}

SoundCue* SoundManager::PlaySound(int eventIndex, float volume) {
    Observe(eventIndex, volume, SoundTiming::kNow);
    return PlayNow(eventIndex, volume);
}

SoundCue* SoundManager::PlayNow(int eventIndex, float volume) {
    int index = FindFreeCue();
    if (index < 0) return nullptr;
    SoundCue& cue = m_pool[index];
    cue.SetVolume(volume, 0.0f);
    // A prepared cue that no longer counts as playing (a held one whose
    // event has no length) is taken too, and it plays what it holds.
    cue.PlayEvent(eventIndex);
    // A cue counts as playing by what its last poll read, and the pool polls
    // only the cues that play: unpolled, a cue just played would look free,
    // and the next search would take it again and lose this sound.
    cue.GetEvent().Poll();
    return &cue;
}

SoundCue* SoundManager::PlayOnBeat(int eventIndex, float volume) {
    Observe(eventIndex, volume, SoundTiming::kBeat);
    return PlayOnTick(eventIndex, volume, Tick::kBeat);
}

SoundCue* SoundManager::PlayOnHalfBeat(int eventIndex, float volume) {
    Observe(eventIndex, volume, SoundTiming::kHalfBeat);
    return PlayOnTick(eventIndex, volume, Tick::kHalfBeat);
}

SoundCue* SoundManager::PlayOnQuarterBeat(int eventIndex, float volume) {
    Observe(eventIndex, volume, SoundTiming::kQuarterBeat);
    return PlayOnTick(eventIndex, volume, Tick::kQuarterBeat);
}

SoundCue* SoundManager::PlayOnTick(int eventIndex, float volume, Tick tick) {
    if (eventIndex < 0) return nullptr;
    const BeatClock* clock = m_tickClock;
    if (clock == nullptr || !clock->IsRunning()) {
        // No tick will come: a held sound would wait for ever in its slot.
        LogDropped(eventIndex);
        return nullptr;
    }
    uint32_t since = clock->GetUpdatesSinceBeat();
    uint32_t window = kBeatWindow;
    int32_t(*holds)[kSoundHoldSlots] = &m_beatHolds;
    if (tick == Tick::kHalfBeat) {
        since = clock->GetUpdatesSinceHalfBeat();
        window = kHalfBeatWindow;
        holds = &m_halfBeatHolds;
    } else if (tick == Tick::kQuarterBeat) {
        since = clock->GetUpdatesSinceQuarterBeat();
        window = kQuarterBeatWindow;
        holds = &m_quarterBeatHolds;
    }
    if (since <= window) return PlayNow(eventIndex, volume);
    for (int32_t& slot : *holds) {
        if (slot >= 0) continue;
        int index = FindFreeCue();
        if (index < 0) return nullptr;
        SoundCue& cue = m_pool[index];
        cue.Prepare(eventIndex);
        cue.SetVolume(volume, 0.0f);
        slot = index;
        return &cue;
    }
    return nullptr;
}

void SoundManager::SetMenuBeatClock(BeatClock* clock) {
    g_menuClock = clock;
    SoundManager* manager = Instance();
    if (manager != nullptr && !manager->m_levelMusicOn) manager->ListenTo(clock);
}

void SoundManager::ListenTo(BeatClock* clock) {
    if (clock == m_tickClock) return;
    if (m_tickClock != nullptr) {
        m_tickClock->RemoveBeatListener(&m_beatCallback);
        m_tickClock->RemoveHalfBeatListener(&m_halfBeatCallback);
        m_tickClock->RemoveQuarterBeatListener(&m_quarterBeatCallback);
    }
    m_tickClock = clock;
    if (clock != nullptr) {
        clock->AddBeatListener(&m_beatCallback);
        clock->AddHalfBeatListener(&m_halfBeatCallback);
        clock->AddQuarterBeatListener(&m_quarterBeatCallback);
    }
    if (clock != nullptr) return;
    // Sounds still held would wait for a tick that does not come.
    for (int32_t(*holds)[kSoundHoldSlots] : {&m_beatHolds, &m_halfBeatHolds, &m_quarterBeatHolds}) {
        for (int32_t& slot : *holds) {
            if (slot < 0) continue;
            SoundCue& cue = m_pool[slot];
            LogDropped(cue.GetEventId());
            cue.Stop();
            slot = -1;
        }
    }
}

void SoundManager::FlushHolds(int32_t (&holds)[kSoundHoldSlots]) {
    for (int32_t& slot : holds) {
        if (slot < 0) continue;
        m_pool[slot].Play();
        slot = -1;
    }
}

void SoundManager::FlushBeatHolds(uint32_t) {
    FlushHolds(m_beatHolds);
    KeepAmbienceInTime();
}
void SoundManager::FlushHalfBeatHolds(uint32_t) { FlushHolds(m_halfBeatHolds); }
void SoundManager::FlushQuarterBeatHolds(uint32_t) { FlushHolds(m_quarterBeatHolds); }

void SoundManager::ClearHolds() {
    for (int i = 0; i < kSoundHoldSlots; ++i) {
        m_beatHolds[i] = -1;
        m_halfBeatHolds[i] = -1;
        m_quarterBeatHolds[i] = -1;
    }
}

SoundCue* SoundManager::PlayDelayed(float seconds, int eventIndex, float volume) {
    Observe(eventIndex, volume, SoundTiming::kDelayed, seconds);
    int index = FindFreeCue();
    if (index < 0) return nullptr;
    SoundCue& cue = m_pool[index];
    cue.Prepare(eventIndex);
    cue.SetVolume(volume, 0.0f);
    m_delayed.Append({DelayedUpdates(seconds), index});
    return &cue;
}

void SoundManager::StartDelayed() {
    for (int i = 0; i < m_delayed.Num();) {
        if (--m_delayed[i].framesLeft >= 1) {
            ++i;
            continue;
        }
        int index = m_delayed[i].poolIndex;
        m_delayed.RemoveIndex(i);
        m_pool[index].Play();
    }
}
