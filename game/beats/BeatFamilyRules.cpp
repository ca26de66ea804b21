/*
 * Gives beat code small helpers over the game's shared state: the clock, the runners, the sound,
 * the run records, the tuning values and the boss. The global objects are looked up on each call
 * and may be absent, in which case a helper returns a default, reports failure or does nothing.
 * Some build on others: the impact note goes through picking, volume and playing, and the boss cue
 * combines run speed with beat length.
 */
#include "game/beats/BeatFamilyRules.h"

#include <cmath>

#include "game/beats/BeatInstance.h"
#include "game/beats/BeatTemplate.h"
#include "game/bosses/BossBeatSignals.h"
#include "game/bosses/CurrentBoss.h"
#include "game/bosses/CyberBoss.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/CurrentWorld.h"
#include "game/save/RunRecord.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {
// 0.375 seconds a beat; with four beats, a bar without a clock lasts 1.5 seconds.
constexpr float kDefaultSecondsPerBeat = 60.0f / 160.0f;
constexpr float kDefaultBeatsPerBar = 4.0f;
constexpr float kTwoPi = 6.2831855f;
}  // namespace

// Distance per beat times beats per minute, over 60, gives distance per second: 8 a beat at 150 is
// 20.
float GetBeatRunSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }

float GetBeatSecondsPerBeat() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr ? clock->GetSecondsPerBeat() : kDefaultSecondsPerBeat;
}

float GetBeatSecondsPerBar() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr ? clock->GetSecondsPerBar() : kDefaultSecondsPerBeat * kDefaultBeatsPerBar;
}

bool GetFirstRunnerX(float* out) {
    const PhysicsPlayer* player = GetPlayer(GetFirstActivePlayer());
    if (player == nullptr) return false;
    *out = player->GetPosition2D().x;
    return true;
}

bool IsBossLevelCurrent() { return IsCurrentLevelBossLevel(); }

int PickBeatNote(float y, int playerIndex) {
    SoundManager* sound = GetSoundManager();
    // A negative index must stop here, since the cast below would turn -1 into 4294967295.
    if (sound == nullptr || playerIndex < 0) return -1;
    return sound->GetNotePlayer().PickNote(0, y, static_cast<uint32_t>(playerIndex));
}

float GetBeatLevelVolume(int key) {
    const SoundManager* sound = GetSoundManager();
    return sound != nullptr ? sound->GetLevelVolume(key) : 1.0f;
}

void PlayBeatNote(int note, float volume, int32_t timing) {
    SoundManager* sound = GetSoundManager();
    if (sound == nullptr) return;
    switch (timing) {
        case kBeatNoteOnBeat:
            sound->PlayOnBeat(note, volume);
            break;
        case kBeatNoteOnHalfBeat:
            sound->PlayOnHalfBeat(note, volume);
            break;
        case kBeatNoteOnQuarterBeat:
            sound->PlayOnQuarterBeat(note, volume);
            break;
        default:
            sound->PlaySound(note, volume);
            break;
    }
}

void PlayBeatImpactNote(float y, int playerIndex) {
    int note = -1;
    float volume = 1.0f;
    // In a retro world the note stays -1 at full volume and is still passed on to PlayBeatNote,
    // which does not filter it.
    if (!IsRetroWorld(GetCurrentWorldIndex())) {
        note = PickBeatNote(y, playerIndex);
        volume = GetBeatLevelVolume(kBeatNoteVolumeKey);
    }
    PlayBeatNote(note, volume, kBeatNoteOnHalfBeat);
}

float GetBobFrequency(float period) {
    // Written as a negation so that NaN is caught along with zero and negative periods. A tiny
    // period such as 1e-39 overflows to infinity and also gives 0; a period of 2 gives about 3.14.
    if (!(period > 0.0f)) return 0.0f;
    float frequency = kTwoPi / period;
    return std::isfinite(frequency) ? frequency : 0.0f;
}

void AddBeatScore(int playerIndex, int32_t points) {
    if (RunRecord* record = GetRunRecord(playerIndex)) record->AddScore(points);
}

void BonkBeatPlayer(int playerIndex) {
    PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr) return;
    player->SetHit(true);
    // A beat's bonk is a touch of a beat, as the contact listener's own.
    player->SetBonkFlag(kBonkFall);
}

bool IsPerfectModeBeat(const BeatInstance* instance) {
    return Tuning::DebugPerfectMode && instance->GetPlacementFlag() != 0;
}

void AddEveryScenePart(const BeatTemplate* beatTemplate, int group, BeatInstance* instance) {
    for (int i = 0; i < beatTemplate->GetPartSceneCount(group); ++i) {
        AnimatedModel* model = new AnimatedModel();
        model->LoadFromScene(beatTemplate->GetPartScene(group, i), 0);
        instance->AddPart(group, model);
    }
}

void CueCyberBossFire(const BeatInstance* instance, float distanceAhead) {
    // The distance closed in one step of 1/60 second: run speed 20 against a beat moving at -4
    // gives 0.4.
    const float closing = (GetBeatRunSpeed() - instance->GetVelocity().x) / 60.0f;
    const float lead = 60.0f * closing * kCyberBossFireCueLeadBeats * GetBeatSecondsPerBeat();
    // The window is one step's closing wide, so at a steady speed the cue falls in a single step:
    // with 0.4 the distance must be less than 0.2 from the target. A beat that is not closing in
    // never passes.
    if (!(std::fabs(distanceAhead - GetCyberBossFireDistance() - lead) < closing / 2.0f)) return;
    if (CyberBoss* boss = GetCurrentBossOf<CyberBoss>()) boss->fireCue = true;
}
