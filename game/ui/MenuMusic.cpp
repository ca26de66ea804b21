/*
 * Plays the front-end tracks by running the layered ones together and moving only their volume
 * ramps, so a switch needs no restart and keeps the beat. Start registers the tracks, Prime
 * readies them paused, PlayTrack or Switch makes one audible, and Update must run each frame to
 * advance ramps, loop layers and finish fades and intros. m_current is the track last brought in,
 * while m_outgoing is the one whose silence Update waits for; they differ while an intro replaces
 * a playing track. The free functions at the end forward to the one global player.
 */
#include "game/ui/MenuMusic.h"

#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {

constexpr float kCrossfadeSeconds = 0.5f;
// A fade has ended once its track's ramp is this low.
constexpr float kSilentRamp = 0.001f;
// A layer restarts when less than this many updates of it remain.
constexpr float kLoopUpdates = 1.5f;

struct TrackEntry {
    SoundId soundId;
    bool layered;
};
// Index = position in the player.
constexpr TrackEntry kFrontEndTracks[] = {
    {187, false}, {183, true}, {184, true}, {185, false}, {186, true},
    {188, true},  {189, true}, {190, true}, {192, true},  {191, true},
};

MenuMusic g_menuMusic;

}  // namespace

MenuMusic::~MenuMusic() {
    // Goes over m_records.Num() and not m_count, since Stop sets the count to 0 but keeps the
    // records allocated.
    for (int i = m_records.Num() - 1; i >= 0; --i) delete m_records[i];
    m_records.Clear();
}

int MenuMusic::FindTrack(SoundId soundId) const {
    // Tracks are matched by event, so two ids with the same event find the same track. The early
    // return keeps an id without an event from matching a track that has none either.
    const int32_t event = SoundIdToEvent(soundId);
    if (event < 0) return -1;
    for (int i = 0; i < m_count; ++i)
        if (m_records[i]->stem.event == event) return i;
    return -1;
}

// Appends to whatever is registered, so the table's positions hold only when m_count is 0, as Stop
// leaves it.
void MenuMusic::Start() {
    m_active = true;
    m_state = kMenuMusicIdle;
    m_current = m_outgoing = m_pendingIntro = m_pendingNext = -1;
    if (BeatClock* clock = SoundManager::GetMenuBeatClock()) clock->AddBeatListener(this);
    for (const TrackEntry& entry : kFrontEndTracks) AddTrack(entry.soundId, entry.layered);
}

void MenuMusic::AddTrack(SoundId soundId, bool layered) {
    // Allocates only when all records are in use. After a Stop with ten records the next ten calls
    // reuse them, which is why each field is set again below, the ramp included.
    if (m_count == m_records.Num()) m_records.Append(new MenuMusicTrack);
    MenuMusicTrack& track = *m_records[m_count++];
    track.soundId = soundId;
    track.layered = layered;
    track.stem.Set(SoundIdToEvent(soundId), 1.0f);
    track.stem.cue.SetVolume(1.0f, 0.0f);
    track.stem.fade = SoundRamp::At(1.0f);
    track.stem.cue.SetPaused(true);
}

void MenuMusic::Prime() {
    for (int i = 0; i < m_count; ++i) {
        MusicStem& stem = m_records[i]->stem;
        stem.Start();
        stem.cue.SetPaused(true);
    }
}

void MenuMusic::StopAllCues() {
    for (int i = 0; i < m_count; ++i) m_records[i]->stem.cue.FadeOut(0.0f);
}

void MenuMusic::Stop() {
    // Must come before m_count is cleared, because the loop inside covers only registered tracks.
    StopAllCues();
    m_state = kMenuMusicIdle;
    m_current = m_outgoing = -1;
    m_count = 0;
    if (BeatClock* clock = SoundManager::GetMenuBeatClock()) clock->RemoveBeatListener(this);
    m_active = false;
}

void MenuMusic::FadeTrack(int index, float to, float seconds) {
    // Lets callers pass -1 for "no track" without a check of their own.
    if (index < 0 || index >= m_count) return;
    m_records[index]->stem.fade.Set(to, seconds);
}

// Handles all layers in one pass so that they share a starting point; a layer started later by
// itself would be out of step. Primed layers are left paused, the others play at base volume 1 and
// their ramps decide what is heard.
void MenuMusic::StartLayers(bool primed) {
    for (int i = 0; i < m_count; ++i) {
        MenuMusicTrack& track = *m_records[i];
        if (!track.layered) continue;
        if (primed) {
            track.stem.Start();
            track.stem.cue.SetPaused(true);
        } else {
            track.stem.cue.Play();
            track.stem.cue.SetVolume(1.0f, 0.0f);
        }
    }
}

int MenuMusic::PlayTrack(SoundId soundId, float fadeSeconds) {
    if (m_count == 0) {
        m_current = m_outgoing = -1;
        m_state = kMenuMusicPlaying;
        return -1;
    }
    const int wanted = FindTrack(soundId);
    // Checked before StartLayers, so an unknown id does not restart the music that is playing.
    if (wanted < 0) return -1;
    StartLayers(false);
    for (int i = 0; i < m_count; ++i) {
        MenuMusicTrack& track = *m_records[i];
        if (!track.layered) continue;
        if (i != wanted)
            track.stem.fade = SoundRamp::At(0.0f);
        else if (fadeSeconds != 0.0f)
            track.stem.fade.Set(1.0f, fadeSeconds);
        else
            track.stem.fade = SoundRamp::At(1.0f);
    }
    // Both name the same track while no intro is replacing it, so a later Switch to this track is
    // recognised and a later FadeOut is seen by Update.
    m_current = m_outgoing = wanted;
    m_state = kMenuMusicPlaying;
    return wanted;
}

void MenuMusic::Switch(SoundId soundId) {
    if (m_state == kMenuMusicIdle) {
        PlayTrack(soundId, kCrossfadeSeconds);
        return;
    }
    const int wanted = FindTrack(soundId);
    // Without the second test, a switch to the track already playing would fade it down and up
    // again.
    if (wanted < 0 || wanted == m_outgoing) return;
    // Both layers are already running, so only ramps move: from 183 to 184, index 1 goes to 0 and
    // index 2 to 1, each over 0.5 s.
    FadeTrack(m_current, 0.0f, kCrossfadeSeconds);
    FadeTrack(wanted, 1.0f, kCrossfadeSeconds);
    m_current = m_outgoing = wanted;
}

void MenuMusic::PlayIntro(SoundId introId, SoundId nextId) {
    m_pendingIntro = FindTrack(introId);
    m_pendingNext = FindTrack(nextId);
    if (m_pendingIntro < 0) return;
    MusicStem& intro = m_records[m_pendingIntro]->stem;
    intro.cue.Play();
    intro.cue.SetPaused(false);
    intro.fade.Set(1.0f, kCrossfadeSeconds);
    if (m_state == kMenuMusicPlaying) {
        FadeTrack(m_current, 0.0f, kCrossfadeSeconds);
        // m_outgoing keeps the old track on purpose, so Update can tell when it has faded; the
        // layers are readied only then, because doing it now would cut that fade short.
        m_current = m_pendingIntro;
        m_state = kMenuMusicIntro;
        return;
    }
    m_current = m_pendingIntro;
    StartLayers(true);
}

void MenuMusic::FadeOut(float seconds) {
    FadeTrack(m_current, 0.0f, seconds);
    m_state = kMenuMusicFadingOut;
}

void MenuMusic::Update(float dt) {
    if (!m_active) return;
    if (SoundManager* sound = GetSoundManager()) sound->Update(dt);
    // Tested again in case the music was stopped during the sound manager's step.
    if (!m_active) return;
    for (int i = 0; i < m_count; ++i) {
        MenuMusicTrack& track = *m_records[i];
        if (track.stem.event < 0) continue;
        track.stem.Update(dt);
        SoundCue& cue = track.stem.cue;
        // At a dt of 0.02 s a layer restarts once 0.03 s or less remain, before it can run out
        // between two updates. Intros are left out, since their end is what triggers the next
        // track below.
        if (track.layered && !cue.IsPaused() && !cue.IsStopped() && kLoopUpdates * dt >= cue.SyncRemainingTime())
            cue.Restart();
    }
    // Read after the loop, so it sees this frame's ramps; having no outgoing track counts as
    // silent.
    const bool outgoingSilent =
        m_outgoing < 0 || m_outgoing >= m_count || m_records[m_outgoing]->stem.fade.current <= kSilentRamp;
    if (m_state == kMenuMusicIntro && outgoingSilent) {
        m_outgoing = -1;
        m_state = kMenuMusicIdle;
        StartLayers(true);
    } else if (m_state == kMenuMusicFadingOut && outgoingSilent) {
        StopAllCues();
        m_state = kMenuMusicIdle;
        m_current = m_outgoing = -1;
    }
    if (m_pendingIntro >= 0 && m_pendingIntro < m_count && !m_records[m_pendingIntro]->stem.cue.IsPlaying()) {
        const int next = m_pendingNext;
        // Cleared before PlayTrack so the hand-over happens once. After an intro of 185 with 186
        // next, indices 3 and 4, the end of track 3 starts the layers with track 4 at full ramp
        // and the other layers at 0.
        m_pendingIntro = m_pendingNext = -1;
        if (next >= 0 && next < m_count) PlayTrack(m_records[next]->soundId, 0.0f);
    }
}

MenuMusic& GetMenuMusic() { return g_menuMusic; }

void StartMenuMusic() { g_menuMusic.Start(); }
void AddMenuMusicTrack(SoundId soundId, bool layered) { g_menuMusic.AddTrack(soundId, layered); }
void PrimeMenuMusic() { g_menuMusic.Prime(); }
void StopMenuMusic() { g_menuMusic.Stop(); }
bool IsMenuMusicActive() { return g_menuMusic.IsActive(); }
int PlayMenuMusicTrack(SoundId soundId, float fadeSeconds) { return g_menuMusic.PlayTrack(soundId, fadeSeconds); }
void PlayMenuMusicIntro(SoundId introId, SoundId nextId) { g_menuMusic.PlayIntro(introId, nextId); }
void SwitchMenuMusic(SoundId soundId) { g_menuMusic.Switch(soundId); }
void FadeOutMenuMusic(float seconds) { g_menuMusic.FadeOut(seconds); }
void UpdateMenuMusic(float dt) { g_menuMusic.Update(dt); }
