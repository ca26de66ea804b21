/*
 * Runs the level's music: the layered stems, the world's ambience stem and the beat loop. Starting
 * a level loads the music, moves the tick callbacks to the game beat clock and starts the stems
 * held; stopping it undoes this and goes back to the menus' clock. In between, the music level
 * worked out from the players or a forced value picks the target stem. The beat loop is driven by
 * its flags, which UpdateBeatLoop reads on each update to replay the loop or end it.
 */
#include "engine/resource/ResourceManager.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/PlayerFacts.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

// The loops' fade when the music stops.
constexpr float kLoopStopSeconds = 0.083333336f;
constexpr SoundId kFirstAmbienceSound = 211;
constexpr int kAmbienceWorlds = 5;
constexpr SoundId kBeatLoopSound = 46;
constexpr int kBeatLoopVolumeKey = 18;

// Level L plays stem L; a level outside 0..5 plays the base stem.
int StemOfLevel(int level) { return level >= 0 && level < kMusicStemCount ? level : 0; }
// A target stem outside the valid range counts as level 0, the base stem.
int LevelOfStem(int stem) { return stem >= 0 && stem < kMusicStemCount ? stem : 0; }

int CountActive() {
    int count = 0;
    for (int p = 0; p < kPlayerCount; ++p)
        if (Players::IsActive(p)) ++count;
    return count;
}

// Gives 0 without a game beat clock, so the beat loop's fades are then asked for with a length of
// 0 seconds.
float SecondsPerBeat() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr ? clock->GetSecondsPerBeat() : 0.0f;
}

}  // namespace

void SoundManager::StartLevelMusic(const MusicResource* music) {
    m_musicPlayer.Load(music);
    // The wait comes after Load, so the music just asked for is among the loads waited for before
    // the stems start.
    if (IsCurrentWorldRetro()) ResourceManager::WaitForAll();
    m_forcedMusicLevel = 0;
    m_levelMusicOn = true;
    ListenTo(GetGameBeatClock());
    m_musicPlayer.GetNotePlayer().Reset();
    m_levelMusicHold = 1;
    m_musicWorld = GetCurrentWorldIndex();
    m_musicPlayer.StartStems();
    if (IsCurrentWorldRetro()) EmptyAmbienceStem();
    StartAmbienceStem();
}

void SoundManager::EmptyAmbienceStem() { m_ambience.Set(-1, 1.0f); }

void SoundManager::StartAmbienceStem() {
    const int world = GetCurrentWorldIndex();
    if (world < 0 || world >= kAmbienceWorlds) {
        EmptyAmbienceStem();
        return;
    }
    // World 3, for example, plays sound 214. The fade is then set to full directly, so the stem
    // does not ramp up.
    m_ambience.Set(SoundIdToEvent(kFirstAmbienceSound + world), 1.0f);
    m_ambience.fade = SoundRamp::At(1.0f);
    m_ambience.Start();
    m_ambience.cue.Play();
}

void SoundManager::RestartLevelMusic() {
    for (SoundCue& cue : m_pool)
        if (cue.IsPlaying()) cue.Stop();
    ClearHolds();
    m_musicPlayer.StopStems();
    m_musicPlayer.GetNotePlayer().Reset();
    // The beat loop is not in the pool, so the loop above does not reach it. Its active flag must
    // be cleared too, or UpdateBeatLoop would play it again on the next update.
    m_beatLoop.Stop();
    m_beatLoopActive = false;
    m_beatLoopRequested = false;
    m_beatLoopFading = false;

    // Retro worlds leave here: the stems' fades are not set anew and no ambience stem is started.
    if (IsCurrentWorldRetro()) {
        m_levelMusicHold = 1;
        m_musicPlayer.StartStems();
        return;
    }
    const bool boss = IsCurrentLevelBossLevel();
    // A boss fight goes on with the first layer; other levels start over held on the base stem.
    m_levelMusicHold = boss ? 0 : 1;
    // On a boss level stem 1 starts at full volume and the others silent; elsewhere stem 0 is the
    // full one.
    const int full = boss ? 1 : 0;
    m_musicPlayer.SnapToTarget();
    for (int s = 0; s < kMusicStemCount; ++s)
        m_musicPlayer.GetStem(s).fade = s == full ? SoundRamp::At(1.0f) : SoundRamp();
    m_musicPlayer.StartStems();
    // A step of 0 seconds runs the music player once with the new fades without moving time on.
    m_musicPlayer.Update(0.0f);
    if (!boss) StartAmbienceStem();
}

void SoundManager::StopLevelMusic() {
    SoundEvent& loop = m_beatLoop.GetEvent();
    if (!loop.IsFinished() && loop.CanDrive()) loop.Stop();
    // Left set, this flag would make UpdateBeatLoop start the loop again after the level.
    m_beatLoopActive = false;
    m_musicPlayer.Unload();
    if (m_ambience.event >= 0) {
        m_ambience.cue.Stop();
        EmptyAmbienceStem();
    }
    m_levelMusicOn = false;
    ListenTo(GetMenuClock());
}

void SoundManager::PrepareFirstStem() { m_musicPlayer.SetBaseStem(); }

void SoundManager::KeepAmbienceInTime() {
    if (m_ambience.event < 0) return;
    const SoundEvent& event = m_ambience.cue.GetEvent();
    if (event.IsPaused() || !event.IsStarted() || event.IsFinished()) return;
    // With 0.5 s per beat, a stem with 0.4 s left would end before the next tick, so it restarts
    // on this one; with 0.5 s or more left it plays on.
    if (SecondsPerBeat() > m_ambience.cue.GetRemaining()) m_ambience.cue.Restart();
}

// Inactive players and those without a mode level are passed over: active modes 2 and 4 give level
// 4, and none give 1. A forced level replaces the result even when it is lower, so forcing 3 here
// gives 3.
int SoundManager::ComputeMusicLevel() {
    int level = 1;
    for (int p = 0; p < kPlayerCount; ++p) {
        uint32_t mode = 0;
        if (Players::IsActive(p) && Players::GetModeLevel(p, &mode) && mode > static_cast<uint32_t>(level))
            level = static_cast<int>(mode);
    }
    if (m_forcedMusicLevel != 0) level = m_forcedMusicLevel;
    m_musicLevel = level;
    return level;
}

void SoundManager::SetMusicLevel(int level) {
    m_forcedMusicLevel = level;
    if (level == 0) return;
    // The level is stored as given and only the stem is limited: forcing 7 makes the music level 7
    // but plays stem 0.
    m_musicPlayer.SwitchStem(StemOfLevel(ComputeMusicLevel()));
}

void SoundManager::SyncMusicLevelIfLayered() {
    m_forcedMusicLevel = 0;
    const int level = ComputeMusicLevel();
    const int playing = LevelOfStem(m_musicPlayer.GetTargetStem());
    // With stem 2 as target and level 3, this switches to stem 3; with stem 0 as target it does
    // nothing, whatever the level.
    if (playing >= 1 && playing != level) m_musicPlayer.SwitchStem(StemOfLevel(level));
}

void SoundManager::SyncMusicLevel() {
    const int level = ComputeMusicLevel();
    if (level != LevelOfStem(m_musicPlayer.GetTargetStem())) m_musicPlayer.SwitchStem(StemOfLevel(level));
}

void SoundManager::DropMusicToBase() {
    if (CountActive() == 1) m_musicPlayer.SwitchStem(0);
}

void SoundManager::SwitchToBaseStem() { m_musicPlayer.SwitchStem(0); }

// Level indexes count from 0: in the first retro world index 12 gives stem 3, and index 15 or
// above gives stem 4. The stem is restarted before it is paused, so it waits at its beginning.
void SoundManager::CueRetroStem() {
    m_musicPlayer.SwitchStem(0);
    const int world = GetCurrentWorldIndex();
    const int level = GetCurrentLevelIndex();
    int stem;
    if (world == kLastRetroWorld)
        stem = level > 0 ? 5 : 4;
    else if (world == kFirstRetroWorld)
        stem = level < 5 ? 1 : (level < 10 ? 2 : (level < 15 ? 3 : 4));
    else
        return;  // the main worlds have no retro stem
    SoundCue& cue = m_musicPlayer.GetStem(stem).cue;
    cue.Restart();
    cue.SetPaused(true);
}

void SoundManager::StartBeatLoop() {
    const float volume = GetLevelVolume(kBeatLoopVolumeKey);
    const float halfBeat = SecondsPerBeat() / 2.0f;
    if (!m_beatLoop.IsPlaying()) {
        m_beatLoop.Prepare(SoundIdToEvent(kBeatLoopSound));
        // It starts where the music will be at the next bar tick.
        const BeatClock* clock = GetGameBeatClock();
        // The position is the time left until the next bar tick: with bars of 2 s, the last one at
        // 10 s and the clock at 10.5 s, the loop starts 1.5 s in.
        if (clock != nullptr)
            m_beatLoop.GetEvent().Seek(
                static_cast<float>(clock->GetSecondsPerBar() + clock->GetLastBarTime() - clock->GetElapsedTime()));
        // Sets silence at once, so that the ramp on the next line rises from 0 whatever volume the
        // cue had before.
        m_beatLoop.SetVolume(0.0f, 0.0f);
        m_beatLoop.SetVolume(volume, halfBeat);
        m_beatLoop.Play();
    } else {
        // A playing loop is neither prepared nor moved again; only its volume turns towards the
        // new target, so it keeps its place.
        m_beatLoop.SetVolume(volume, halfBeat);
    }
    m_beatLoopActive = true;
    m_beatLoopRequested = true;
    // A fade-out that was under way is called off here, or UpdateBeatLoop could still stop the
    // loop at zero volume.
    m_beatLoopFading = false;
}

void SoundManager::StopBeatLoop(bool immediately) {
    m_beatLoopRequested = false;
    if (immediately) {
        m_beatLoop.Stop();
        m_beatLoopFading = false;
        m_beatLoopActive = false;
        return;
    }
    // The active flag stays set, because UpdateBeatLoop steps the volume ramp only for an active
    // loop and stops the cue when the ramp is done.
    m_beatLoop.SetVolume(0.0f, SecondsPerBeat());
    m_beatLoopFading = true;
}

void SoundManager::StopBeatLoopIfPlaying() {
    if (!m_beatLoop.IsPlaying()) return;
    m_beatLoop.Stop();
    m_beatLoopFading = false;
    m_beatLoopActive = false;
}

void SoundManager::UpdateBeatLoop(float dt) {
    if (m_beatLoopActive) {
        m_beatLoop.Update(dt);
        if (m_beatLoopFading && m_beatLoop.GetEffectiveVolume() == 0.0f) {
            m_beatLoopFading = false;
            m_beatLoopActive = false;
            m_beatLoop.Stop();
            return;
        }
    }
    if (m_beatLoop.IsPlaying()) return;
    // Its time ran out (or something stopped it): it plays again from the start.
    if (m_beatLoopActive) m_beatLoop.Play();
}

// Only the stems' volumes change; they are not stopped here, and stems without an event are
// skipped.
void SoundManager::FadeOutMusic(float seconds) {
    for (int s = 0; s < kMusicStemCount; ++s) {
        MusicStem& stem = m_musicPlayer.GetStem(s);
        if (stem.event < 0) continue;
        if (seconds == 0.0f)
            stem.fade = SoundRamp();
        else
            stem.fade.Set(0.0f, seconds);
    }
}

void SoundManager::StopMusic() {
    m_musicPlayer.StopStems();
    for (SoundCue* loop : {&m_spareLoop, &m_beatLoop})
        if (loop->IsPlaying()) loop->FadeOut(kLoopStopSeconds);
    if (m_ambience.event >= 0) {
        m_ambience.cue.Stop();
        // With its event back at -1, the stem is passed over by KeepAmbienceInTime and by a second
        // stop.
        EmptyAmbienceStem();
    }
}

void SoundManager::PauseMusic() {
    m_musicPlayer.PauseStems();
    for (SoundCue* loop : {&m_spareLoop, &m_beatLoop})
        if (loop->IsPlaying()) loop->GetEvent().SetPaused(true);
    // No test is needed for an empty stem: SetPaused does nothing on an event that cannot be
    // driven.
    m_ambience.cue.GetEvent().SetPaused(true);
}

void SoundManager::ResumeMusic() {
    m_musicPlayer.ResumeStems();
    for (SoundCue* loop : {&m_spareLoop, &m_beatLoop})
        if (loop->IsPlaying()) loop->GetEvent().SetPaused(false);
    m_ambience.cue.GetEvent().SetPaused(false);
}
