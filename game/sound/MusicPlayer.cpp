/*
 * Keeps six cues side by side and chooses which is heard by fading their volumes. Load and
 * SetBaseStem give the stems their events, StartStems prepares them, and OnBar, called by the game
 * beat clock, sets the waiting ones playing. SetStem and SwitchStem then set fades and the target,
 * and Update moves the fades on and makes the target current. A stem with event -1 is empty and is
 * passed over when cues are played, paused or faded out.
 */
#include "game/sound/MusicPlayer.h"

#include "game/levels/CurrentWorld.h"
#include "game/sound/MusicResource.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr SoundId kBaseStemSound = 34;
constexpr float kBaseStemVolume = 0.6f;
constexpr int kStemVolumeKey = 0;

bool LevelMusicHeld() {
    const SoundManager* manager = SoundManager::Instance();
    return manager != nullptr && manager->IsLevelMusicHeld();
}

}  // namespace

void MusicPlayer::Init() {
    if (BeatClock* clock = GetGameBeatClock()) clock->AddBarListener(&m_barCallback);
    for (MusicStem& stem : m_stems) stem.Set(-1, 1.0f);
    m_notePlayer.Reset();
    m_notePlayer.SetMusicLevel(1);
}

void MusicPlayer::Shutdown() {
    if (BeatClock* clock = GetGameBeatClock()) clock->RemoveBarListener(&m_barCallback);
}

void MusicPlayer::Load(const MusicResource* resource) {
    if (resource == nullptr) return;
    const MusicFileContents& contents = resource->GetContents();
    m_notePlayer.Load(contents.sections, contents.chordTables);

    m_levelValues.clear();
    for (const MusicLevelValue& record : contents.levelValues) {
        const float* v = record.values;
        // Five file values fill six levels by using the first twice: 0.2, 0.4, 0.6, 0.8, 1 becomes
        // 0.2, 0.2, 0.4, 0.6, 0.8, 1.
        m_levelValues.emplace(record.key, std::array<float, kMusicStemCount>{v[0], v[0], v[1], v[2], v[3], v[4]});
    }
    // Without a record for this key an all-zero one is inserted, so the layers stay silent
    // whatever their fade, and GetLevelValue finds 0 for the key and not its default of 1.
    const auto& stemVolumes = m_levelValues.emplace(kStemVolumeKey, std::array<float, kMusicStemCount>{}).first->second;
    for (int s = 1; s < kMusicStemCount; ++s) m_stems[s].Set(contents.sections[s].stemEvent, stemVolumes[s]);
}

void MusicPlayer::Unload() {
    for (MusicStem& stem : m_stems) {
        // The cue is stopped before the event becomes -1, since the event is what marks a stem as
        // having something to stop.
        if (stem.event >= 0) stem.cue.FadeOut(0.0f);
        stem.event = -1;
    }
    m_notePlayer.Clear();
}

void MusicPlayer::SetBaseStem() {
    m_stems[0].Set(SoundIdToEvent(kBaseStemSound), kBaseStemVolume);
    m_stems[0].Start();
}

void MusicPlayer::StartStems() {
    for (int s = 1; s < kMusicStemCount; ++s) m_stems[s].Start();
    SetStem(LevelMusicHeld() ? 0 : 1, 0.0f);
    for (int s = 1; s < kMusicStemCount; ++s)
        if (m_stems[s].event >= 0) m_stems[s].cue.SetPaused(true);
}

void MusicPlayer::SetStem(int stem, float seconds) {
    if (stem < 0 || stem >= kMusicStemCount) return;
    if (seconds > 0.0f) {
        m_targetStem = stem;
        m_stems[stem].fade.Set(1.0f, seconds);
        m_stems[m_currentStem].fade.Set(0.0f, seconds);
    } else {
        m_currentStem = stem;
        m_targetStem = stem;
        m_stems[stem].fade.Set(1.0f, seconds);
    }
    m_notePlayer.TakeChordOfLevel(stem);
}

void MusicPlayer::SwitchStem(int stem) {
    if (stem < 0 || stem >= kMusicStemCount) return;
    m_targetStem = stem;
    // Fading a stem to itself would set its fade to 1 and then to 0 in SetStem, so the current
    // stem is left alone.
    if (stem == m_currentStem) return;
    float seconds = 0.0f;
    if (const BeatClock* clock = GetGameBeatClock()) {
        const double beat = clock->GetSecondsPerBeat();
        // At 0.5 seconds a beat, with the last tick at 10.0 and the time now 10.2, toNextBeat is
        // 0.3 and the fade lasts 0.8 seconds. Without a clock seconds stays 0 and the change is
        // immediate.
        const float toNextBeat = static_cast<float>(beat + clock->GetLastBeatTime() - clock->GetElapsedTime());
        seconds = clock->GetSecondsPerBeat() + toNextBeat;
    }
    SetStem(stem, seconds);
}

void MusicPlayer::SnapToTarget() { SetStem(m_targetStem, 0.0f); }

void MusicPlayer::PauseStems() {
    for (MusicStem& stem : m_stems)
        if (stem.event >= 0) stem.cue.SetPaused(true);
}

void MusicPlayer::ResumeStems() {
    if (LevelMusicHeld()) {
        if (m_stems[0].event >= 0) m_stems[0].cue.SetPaused(false);
        return;
    }
    for (int s = IsCurrentWorldRetro() ? 1 : 0; s < kMusicStemCount; ++s)
        if (m_stems[s].event >= 0) m_stems[s].cue.SetPaused(false);
}

void MusicPlayer::StopStems() {
    for (MusicStem& stem : m_stems)
        if (stem.event >= 0) stem.cue.FadeOut(0.0f);
}

void MusicPlayer::Update(float dt) {
    for (MusicStem& stem : m_stems)
        if (stem.event >= 0) stem.Update(dt);
    // Runs after the stems' updates, so the target becomes current in the same update in which the
    // old stem's fade arrives at 0.
    if (m_stems[m_currentStem].fade.current == 0.0f) m_currentStem = m_targetStem;
}

float MusicPlayer::GetLevelValue(int key, int level) const {
    auto found = m_levelValues.find(key);
    if (found == m_levelValues.end()) return 1.0f;
    const int index = level < 0 ? 0 : (level >= kMusicStemCount ? kMusicStemCount - 1 : level);
    return found->second[static_cast<size_t>(index)];
}

void MusicPlayer::OnBar(uint32_t count) {
    (void)count;
    const BeatClock* clock = GetGameBeatClock();
    // Without a clock this is 0, and a stem with time left is then not restarted.
    const float beat = clock != nullptr ? clock->GetSecondsPerBeat() : 0.0f;
    const bool retro = IsCurrentWorldRetro();
    bool layerStarted = false;
    for (int s = 0; s < kMusicStemCount; ++s) {
        MusicStem& stem = m_stems[s];
        if (stem.event < 0) continue;
        if (stem.cue.IsPaused() || stem.cue.IsStopped()) {
            if (s == 0) {
                if (!retro && !IsCurrentLevelBossLevel()) stem.cue.Play();
            } else if (!LevelMusicHeld()) {
                stem.cue.Play();
                layerStarted = true;
            }
        } else if (stem.cue.GetRemaining() < beat && !retro) {
            // A stem that would end within the coming beat starts again on
            // this bar, so stems of one length stay aligned.
            if (s != 0) stem.cue.SyncRemainingTime();
            stem.cue.Restart();
        }
    }
    // Done after the loop, so several layers starting on one bar reset the note player once and
    // its bar count begins with them.
    if (layerStarted) m_notePlayer.Reset();
}
