/*
 * Runs the beats that open and close a level. The start marker turns its idle flag into a success
 * on its next update, which fires the start effect. Creating an end beat registers it with the
 * player's BeatManager and, depending on the end and the world, spawns balloons and the cannon
 * parts. Touching or hitting an end leads to EndSequenceTemplate::OnSuccess, which scores the run,
 * notes the exit and decides whether the level completes at once. The manager's cannon, base and
 * target are shared between ends: creation spawns only those it lacks, and OnSuccess moves them to
 * the end reached.
 */
#include "game/beats/LevelEndBeats.h"

#include <cstdint>
#include <limits>

#include "engine/core/Str.h"
#include "engine/effects/EffectInstance.h"
#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/EffectPools.h"
#include "game/levels/GameRandom.h"
#include "game/save/RunRecord.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/LevelFlow.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayUi.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayerStatus.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

// Taken off the camera's view x to get the left edge of its range.
constexpr float kCameraRangeHalfWidth = 12.75f;
constexpr int kEndBeatType = 30;
// Words 1 and 2 hold numbers counted from 1, so OnSuccess takes 1 off before storing them.
constexpr int kExitWorldWord = 1;
constexpr int kExitLevelWord = 2;
constexpr int kExitIdWord = 3;
constexpr int kOxWorld = 4;
constexpr float kCannonRise = 1.5f;
// Distances past the end beat. An ordinary end at x = 100 tries the 21 places from 104 to 124, an
// alternate one the nine from 104 to 112.
constexpr float kBalloonsStart = 4.0f;
constexpr float kBalloonsEnd = 25.0f;
constexpr float kAlternateBalloonsEnd = 13.0f;
constexpr float kBalloonHeights[3] = {0.5f, 1.5f, 3.0f};
constexpr SoundId kEndSound = 209;
constexpr int kEndVolumeKey = 15;
constexpr SoundId kRetroEndSound = 57;
constexpr int kRetroEndVolumeKey = 608;
// The end effect is Hyper's, whatever the player's mode.
constexpr uint32_t kEndEffectModeLevel = 1;

struct EndSequenceNames {
    const char* cannon;
    const char* base;
    const char* target;
    const char* balloon;
};

// The names are static, so the returned reference stays valid. World index 4 has its own set and
// every other index shares the second.
const EndSequenceNames& NamesForWorld(int world) {
    static const EndSequenceNames kOx = {"OXCannon", "OXCannonBase", "OXTarget", "OXBalloon"};
    static const EndSequenceNames kOthers = {"EndCannon", "EndCannonBase", "EndTarget", "Balloon1"};
    return world == kOxWorld ? kOx : kOthers;
}

// The effect of the mode record, handed to effect pool 0 at the instance's (x, y, 0).
void FireEffect(ModeRecord* record, const BeatInstance* instance, uint32_t effect) {
    // Callers pass the mode's record on unchecked, so a missing record, like a missing emitter
    // below, just means no effect.
    if (record == nullptr) return;
    EffectInstance* emitter = record->GetEffect()->GetEmitter(effect);
    if (emitter == nullptr) return;
    emitter->SetPosition(instance->GetPosition());
    DeferEffectRelease(emitter, 0);
}

// Three places in four along [x + from, x + to), one unit apart, get a
// balloon at one of three heights.
void SpawnBalloons(BeatManager* manager, const char* name, float x, float y, float from, float to) {
    // Looked up once, as every balloon of the row uses the same template.
    BeatTemplate* balloon = manager->FindTemplate(name);
    for (float bx = x + from; bx < x + to; bx += 1.0f) {
        // A skipped place draws one random number and a filled one draws two, so changing this
        // test shifts the random values that follow.
        if ((GameRand() & 3) == 0) continue;
        float by = y + kBalloonHeights[GameRand() % 3];
        manager->SpawnBeat(0.0f, balloon, bx, by, 1, nullptr);
    }
}

// The exit words mean something only in params of type 30. Without this test another type's words
// would be read as an exit.
bool IsEndParams(const BeatInstance* instance) { return instance->GetParams().type == kEndBeatType; }

// Accepts null because the manager may hold no such part, as after a retro or alternate end.
void MoveTo(BeatInstance* instance, float x, float y) {
    if (instance != nullptr) instance->SetPosition(Vector4(x, y, 0.0f, 0.0f), false);
}

}  // namespace

// A camera at x = 100 has its left edge at 87.25, so a beat counts as far behind once its x is
// below 70.25. A missing player does not stop the test, but a missing camera does.
bool IsBeatFarBehindCamera(const BeatInstance* instance) {
    const PhysicsPlayer* player = GetPlayer(instance->GetPlayerIndex());
    if (player != nullptr && player->IsRespawnIssued()) return false;
    if (!instance->IsSpawned()) return false;
    const GameCamera* camera = GetPlayerCamera(instance->GetPlayerIndex());
    if (camera == nullptr) return false;
    return instance->GetPosition().x + kBeatLongRangeMargin < camera->GetViewPosition().x - kCameraRangeHalfWidth;
}

void RaiseBeatScoreUnmultiplied(int playerIndex, int32_t points) {
    RunRecord* record = GetRunRecord(playerIndex);
    if (record == nullptr) return;
    // The sum is made in 64 bits because a 32-bit one could overflow before the clamp: 2147483600
    // plus 100 is held at 2147483647.
    int64_t raised = static_cast<int64_t>(record->GetScore()) + points;
    if (raised > std::numeric_limits<int32_t>::max()) raised = std::numeric_limits<int32_t>::max();
    record->SetScore(static_cast<int32_t>(raised));
}

BeatInstance* BeatType29Template::CreateInstance(int, const BeatSpawnRequest& request) {
    BeatInstance* instance = new GenericBeatInstance(request);
    instance->SetPartGroup(0, false);
    return instance;
}

void BeatType29Template::UpdateInstance(BeatInstance* instance, float dt) {
    // The success flag keeps the effect from firing every frame, since the idle flag can be set
    // again while the runner is in reach.
    if (instance->IsIdle() && !instance->IsSuccess()) {
        OnSuccess(instance, instance->GetPlayerIndex());
        instance->SetSuccess(true);
    }
    instance->SetIdle(false);
    StepBeatMotion(instance, dt);
}

// Leaves the success flag alone: UpdateInstance sets it after this call.
void BeatType29Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    instance->SetPartGroup(0, false);
    instance->SetPartGroup(3, false);
    if (PlayerMode* mode = GetPlayerMode(playerIndex))
        FireEffect(mode->GetRecord(), instance, kGameEffectChallengeStart);
    instance->SetDone(true);
}

void BeatType29Template::OnFailure(BeatInstance* instance, int playerIndex) { OnSuccess(instance, playerIndex); }

void BeatType29Template::OnActivate(BeatInstance* instance, int playerIndex) {
    BeatTemplate::OnActivate(instance, playerIndex);
    instance->SetPartGroup(2, false);
}

// Only raises the idle flag. The effect itself waits for UpdateInstance, which acts on it only
// while the success flag is clear.
void BeatType29Template::OnReset(BeatInstance* instance, int playerIndex) {
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player != nullptr && player->IsHit()) instance->SetIdle(true);
}

BeatInstance* EndSequenceTemplate::CreateInstance(int playerIndex, const BeatSpawnRequest& request) {
    BeatInstance* instance = new GenericBeatInstance(request);
    BeatManager* manager = GetBeatManager(playerIndex);
    if (manager == nullptr) return instance;
    const EndSequenceNames& names = NamesForWorld(GetCurrentWorldIndex());
    float x = instance->GetPosition().x;
    float y = instance->GetPosition().y;
    // An alternate end returns early: it never takes the ordinary end's place in the manager and
    // brings balloons but no cannon parts. Params of another type make an ordinary end.
    if (IsEndParams(instance) && instance->GetParams().GetInt(kExitIdWord) != 0) {
        manager->SetAlternateEndSequenceInstance(instance);
        SpawnBalloons(manager, names.balloon, x, y, kBalloonsStart, kAlternateBalloonsEnd);
        return instance;
    }
    manager->SetEndSequenceInstance(instance);
    // A retro world's ordinary end is registered but gets neither cannon parts nor balloons.
    if (IsRetroWorld(GetCurrentWorldIndex())) return instance;
    float d = Tuning::CannonDistPastEnd;
    // Each part is tested on its own, so a second end adds only what is still absent. The parts
    // then stand by the end that spawned them until OnSuccess moves them.
    if (manager->GetType58Instance() == nullptr)
        manager->SpawnBeat(0.0f, manager->FindTemplate(names.cannon), x + d, y + kCannonRise, 1, nullptr);
    // CannonBaseTemplate::CreateInstance fills this pointer, and only for the two names it knows,
    // so a renamed base would not be found here.
    if (manager->GetCannonBaseInstance() == nullptr)
        manager->SpawnBeat(0.0f, manager->FindTemplate(names.base), x + d, y, 1, nullptr);
    if (manager->GetType59Instance() == nullptr)
        manager->SpawnBeat(0.0f, manager->FindTemplate(names.target), x + d + Tuning::CannonDistToTarget, y, 1,
                           nullptr);
    SpawnBalloons(manager, names.balloon, x, y, kBalloonsStart, kBalloonsEnd);
    return instance;
}

void EndSequenceTemplate::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

// Contact and hit both finish the run, and neither asks IsBeatPlayerGuarded as the cannon base
// does.
void EndSequenceTemplate::OnContact(BeatInstance* instance, int playerIndex) { OnSuccess(instance, playerIndex); }

void EndSequenceTemplate::OnHit(BeatInstance* instance, int playerIndex) { OnSuccess(instance, playerIndex); }

void EndSequenceTemplate::OnSuccess(BeatInstance* instance, int playerIndex) {
    RunRecord* record = GetRunRecord(playerIndex);
    if (record != nullptr) {
        record->AddScore(Tuning::XScoreBonusChallengeEnd);
        // The results take the perfect bonus off the base score only for a
        // perfect run, so it is only added for one.
        RaiseBeatScoreUnmultiplied(playerIndex, record->GetPerfectBonus());
    }
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    instance->SetDone(true);
    SetPlayerFinished(playerIndex, true);

    const BeatParams& params = instance->GetParams();
    // A negative exit level means that no exit is chosen yet, so the first end reached decides. A
    // level word of 3 is stored as 2, and a world word of 0 leaves the exit world untouched.
    if (IsEndParams(instance) && GetExitLevel() < 0) {
        SetExitLevel(params.GetInt(kExitLevelWord) - 1);
        SetAlternateExitTaken(params.GetInt(kExitIdWord) != 0);
        if (params.GetInt(kExitWorldWord) > 0) SetExitWorld(params.GetInt(kExitWorldWord) - 1);
    }

    bool retro = IsRetroWorld(GetCurrentWorldIndex());
    if (retro) {
        // No cannon is spawned in a retro world, so there is nothing to wait for.
        GetLevelFlow().CompleteLevel();
    } else {
        bool perfect = record != nullptr && record->IsPerfect();
        // The enable switch is needed in either case. With it on, the shot follows a perfect run,
        // or any run if the always switch is on too. A missing record counts as not perfect.
        bool cannonFollows = Tuning::CannonDebugEnable && (perfect || Tuning::CannonDebugAlways);
        // With a cannon shot to come, or with more than one active player, the level is left
        // uncompleted here.
        if (!cannonFollows && CountActivePlayers() == 1) GetLevelFlow().CompleteLevel();
        if (BeatManager* manager = GetBeatManager(playerIndex)) {
            float x = instance->GetPosition().x;
            float y = instance->GetPosition().y;
            float d = Tuning::CannonDistPastEnd;
            // These offsets must match those in CreateInstance, or the parts would stand
            // differently after the move than when spawned.
            MoveTo(manager->GetType58Instance(), x + d, y + kCannonRise);
            MoveTo(manager->GetCannonBaseInstance(), x + d, y);
            MoveTo(manager->GetType59Instance(), x + d + Tuning::CannonDistToTarget, y);
        }
    }

    if (PlayerMode* mode = GetPlayerMode(playerIndex))
        FireEffect(mode->GetRecordForLevel(kEndEffectModeLevel), instance, kGameEffectChallengeComplete);
    if (SoundManager* sound = GetSoundManager()) {
        SoundId id = retro ? kRetroEndSound : kEndSound;
        sound->PlayOnHalfBeat(SoundIdToEvent(id), sound->GetLevelVolume(retro ? kRetroEndVolumeKey : kEndVolumeKey));
        // The fade lasts two bars, so bars of 2 seconds give 4 seconds. Without a clock the music
        // is not faded here.
        if (BeatClock* clock = GetGameBeatClock()) sound->FadeOutMusic(2.0f * clock->GetSecondsPerBar());
    }
    GetPlayUi().PlayCollectOutro(playerIndex);
}

// An end cannot be failed: the instance stays as it is and can still be reached.
void EndSequenceTemplate::OnFailure(BeatInstance*, int) {}

BeatInstance* CannonBaseTemplate::CreateInstance(int playerIndex, const BeatSpawnRequest& request) {
    BeatInstance* instance = new GenericBeatInstance(request);
    BeatManager* manager = GetBeatManager(playerIndex);
    // The name is compared without regard to case. A base with another name works as a beat but
    // stays unknown to the manager.
    if (manager != nullptr && (StrEqualNoCase(GetName(), "EndCannonBase") || StrEqualNoCase(GetName(), "OXCannonBase")))
        manager->SetCannonBaseInstance(instance);
    return instance;
}

void CannonBaseTemplate::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void CannonBaseTemplate::OnContact(BeatInstance* instance, int playerIndex) {
    // A guarded player leaves the base unmarked, so a later contact can still count.
    if (IsBeatPlayerGuarded(playerIndex)) return;
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    instance->SetDone(true);
}

void CannonBaseTemplate::OnHit(BeatInstance* instance, int playerIndex) { OnContact(instance, playerIndex); }

bool CannonBaseTemplate::IsOutOfRange(BeatInstance* instance) { return IsBeatFarBehindCamera(instance); }
