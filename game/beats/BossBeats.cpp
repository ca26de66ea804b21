// The boss beats of worlds 0 to 2 other than the thrown obstacles.
#include "game/beats/BossBeats.h"

#include <cmath>

#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BeatReactionRules.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/beats/BossBeatRules.h"
#include "game/bosses/NatureBoss.h"
#include "game/bosses/SkyBoss.h"
#include "game/bosses/WatersBoss.h"
#include "game/levels/GameRandom.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

// Tested on both sides, so it accepts a span of 0.3555556 units; anything closing by less than
// that in a step can match on more than one update.
constexpr float kStepWindow = 0.1777778f;
// Half of kStepWindow, a span of 0.1777778 units in all. A closing step longer than that can jump
// over the window, and a shorter one may land in it twice.
constexpr float kHalfStepWindow = 0.0888889f;
// 22.5 frames at 60 a second, or 0.375 seconds.
constexpr float kBossLeadSeconds = 22.5f / 60.0f;
constexpr float kThrownSoundDelay = 0.09166667f;
constexpr float kFrameSoundDelay = 0.18333334f;  // 11 frames
// Units per second squared: a step of 1/60 second adds about 1.42 units a second of downward
// speed.
constexpr float kFallAcceleration = 85.333f;

// Type 62 comes into play this many seconds of the run ahead of the runner.
constexpr float kType62SpawnSeconds = 4.5f;
constexpr int32_t kType64Points = 1000;
// Type 66's companion and its offset ahead.
constexpr const char* kDepthDropCompanion = "BossDepthDrop2";
// Twice kStepWindow.
constexpr float kDepthDropCompanionAhead = 0.3555556f;
// Type 71 and 73's sound leads, in frames of closing.
constexpr float kType71SoundFrames = 22.0f;
constexpr float kType73SoundFrames = 67.0f;
constexpr float kType72SoundDistance = 17.0f;
constexpr float kType72CueDistance = 16.0f;
constexpr float kType72FallDistance = 12.0f;
constexpr float kLandingShakeStrength = 0.5f;
constexpr float kLandingShakeSeconds = 0.75f;

Vector4 WithoutW(const Vector4& v) { return Vector4(v.x, v.y, v.z, 0.0f); }

// A missing player counts as not hit.
bool IsPlayerHit(int playerIndex) {
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    return player != nullptr && player->IsHit();
}

void HitPlayer(int playerIndex) {
    if (PhysicsPlayer* player = GetPlayer(playerIndex)) player->SetHit(true);
}

}  // namespace

// Type 62.

BeatInstance* BeatType62Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new GenericBeatInstance(request);
}

// Nothing moves while the player is missing or guarded. The spawn test compares the distance ahead
// with 4.5 seconds of running: at a run speed of 10 the beat spawns about 45 units ahead. After
// that the beat's swept path is checked against the boss.
void BeatType62Template::UpdateInstance(BeatInstance* instance, float dt) {
    int playerIndex = instance->GetPlayerIndex();
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr || IsBeatPlayerGuarded(playerIndex)) return;
    StepBeatMotion(instance, dt);
    Vector4 p = instance->GetPosition3();
    float previousX = instance->GetPreviousPosition().x;
    // Once: a second OnSpawn would send a flying beat back again.
    if (!instance->IsSpawned() &&
        std::fabs(GetBeatRunSpeed() * kType62SpawnSeconds - (p.x - player->GetPosition2D().x)) < kHalfStepWindow) {
        OnSpawn(instance, playerIndex);
        instance->SetSpawned(true);
    }
    SkyBoss* boss = CurrentBossOf<SkyBoss>();
    if (boss == nullptr) return;
    float bx = boss->position.x;
    // Tests the stretch covered in this step rather than a window, so a fast beat can't skip the
    // boss: from 99.8 to 100.3 it meets a boss at 100. It relies on the beat moving towards larger
    // x.
    if (previousX <= bx && bx <= p.x) {
        // OnSuccess sets struck when the runner deals with the beat, so a beat arriving after that
        // stops here and asks for no dive.
        if (boss->struck) {
            instance->SetVelocity3(Vector4());
            instance->SetDone(true);
            return;
        }
        // For this type the success flag means that the dive has been requested. Both ends of the
        // crossing test are inclusive, so two successive steps can match, and the flag keeps the
        // request single.
        if (!instance->IsSuccess()) {
            boss->diveRequested = true;
            boss->velocity = WithoutW(instance->GetVelocity3());
            instance->SetSuccess(true);
        }
    }
}

// Touching this beat is the way to beat it, whereas contact with types 64 and 71 is a failure.
void BeatType62Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnSuccess(instance, playerIndex);
}

void BeatType62Template::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    // A hit without contact counts only when the perfect mode rule accepts it.
    if (IsBeatPerfectModeSuccess(instance)) OnSuccess(instance, playerIndex);
}

void BeatType62Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    AddBeatScore(playerIndex, Tuning::XScoreBonusGoomba);
    PlayBossBeatSound(224, 105);
    // Done is set but not the success flag, which UpdateInstance keeps for the dive request.
    instance->SetDone(true);
    if (SkyBoss* boss = CurrentBossOf<SkyBoss>()) boss->struck = true;
}

void BeatType62Template::OnFailure(BeatInstance* instance, int playerIndex) {
    // The hit and bonk flags need a player, but the beat is finished and stopped even without one.
    if (PhysicsPlayer* player = GetPlayer(playerIndex)) {
        player->SetHit(true);
        player->trampolineBonk = 1;
    }
    instance->SetDone(true);
    instance->SetVelocity3(Vector4());
}

// Type 64.

void BeatType64Template::UpdateInstance(BeatInstance* instance, float dt) {
    if (IsBeatPlayerGuarded(instance->GetPlayerIndex())) return;
    StepBeatMotion(instance, dt);
    WatersBoss* boss = CurrentBossOf<WatersBoss>();
    if (boss == nullptr) return;
    float bx = boss->position.x;
    Vector4 v = instance->GetVelocity3();
    // The distance by which boss and beat close in 0.375 seconds. With the boss at 18 and the beat
    // at 10 it is 3, so request 1 is made when the beat is about 4 units ahead of the boss, the
    // extra unit coming from the test below.
    float lead = (boss->velocity.x - v.x) * kBossLeadSeconds;
    float x = instance->GetPosition().x;
    if (std::fabs(x - bx - lead - 1.0f) < kStepWindow) {
        boss->railRequest = 1;
        boss->railVector = WithoutW(v);
    }
    // Runs after the first test, so if both windows match in one step, request 2 is the one that
    // stands.
    if (std::fabs(x - bx) < kStepWindow) {
        boss->railRequest = 2;
        boss->railVector = WithoutW(v);
    }
}

void BeatType64Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnFailure(instance, playerIndex);
}

void BeatType64Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    // A player already hit gets no effect, note or points, yet the beat still ends and the boss is
    // still struck.
    if (!IsPlayerHit(playerIndex)) {
        instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
        PlayBossBeatNote(instance->GetPosition().y, playerIndex);
        AddBeatScore(playerIndex, kType64Points);
    }
    instance->SetDone(true);
    if (WatersBoss* boss = CurrentBossOf<WatersBoss>()) boss->struck = true;
}

// Marks the player alone; unlike type 71's failure, it leaves the beat's done flag as it was.
void BeatType64Template::OnFailure(BeatInstance*, int playerIndex) { HitPlayer(playerIndex); }

// Type 66.

BeatInstance* BossDepthDropTemplate::CreateInstance(int playerIndex, const BeatSpawnRequest& request) {
    // Made before the companion, whose place is taken from this instance: at x 100 the companion
    // goes to 100.3555556, at the drop height. Without a manager the beat comes alone.
    auto* instance = new GenericBeatInstance(request);
    if (BeatManager* manager = GetBeatManager(playerIndex)) {
        BeatTemplate* companion = manager->FindTemplate(kDepthDropCompanion);
        // A companion that is itself a depth drop would queue another without end.
        if (companion->GetType() != GetType()) {
            manager->SpawnBeat(0.0f, companion, instance->GetPosition().x + kDepthDropCompanionAhead,
                               GetWatersBossDropHeight(), 1, nullptr);
        }
    }
    return instance;
}

void BossDepthDropTemplate::UpdateInstance(BeatInstance* instance, float dt) {
    int playerIndex = instance->GetPlayerIndex();
    if (IsBeatPlayerGuarded(playerIndex)) return;
    StepBeatMotion(instance, dt);
    Vector4 p = instance->GetPosition3();
    float drop = GetWatersBossDropHeight();
    // The beat comes from below: the step that carries it up through the drop height sets off the
    // effect, sound and rumble, and later steps that start above the height do not repeat them.
    if (p.y > drop && instance->GetPreviousPosition().y < drop) {
        instance->SetPartGroup(2, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
        PlayBossBeatSound(230 + GameRand() % 2, 204);
        RumbleBeatBig(playerIndex, Tuning::RumbleSmallDuration);
    }
    // The sink height is an upper limit here: a beat rising past it is held there, keeping its x
    // and depth.
    if (p.y > GetWatersBossSinkHeight()) {
        instance->SetPosition3(Vector4(p.x, GetWatersBossSinkHeight(), p.z, 0.0f), false);
    }
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    // Removal waits until the runner is more than 2 units past: a beat at 100 goes once the runner
    // is beyond 102.
    if (player != nullptr && player->GetPosition2D().x - 2.0f > instance->GetPosition().x) instance->MarkForRemoval();
}

void BossDepthDropTemplate::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    // Set on a bonk as well, so that a later OnHit plays no note for a beat that struck the
    // player.
    instance->SetSuccess(true);
    instance->SetDone(true);
    HitPlayer(playerIndex);
}

void BossDepthDropTemplate::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    // Written to be called repeatedly: the first call plays the note and sets the flag, and later
    // calls just wait for the beat to be passed by the margin before ending it.
    if (!instance->IsSuccess()) {
        PlayBossBeatNote(instance->GetPosition().y, playerIndex);
        instance->SetSuccess(true);
    }
    if (IsBeatPassedBy(instance, playerIndex, kBeatPassMargin)) instance->SetDone(true);
}

// Type 69.

BeatInstance* BeatType69Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    if (WatersBoss* boss = CurrentBossOf<WatersBoss>()) {
        // The beat takes the first empty slot. When all are full it is still created and returned,
        // but the boss holds no pointer to it.
        for (BeatInstance*& slot : boss->introBarrels) {
            if (slot == nullptr) {
                slot = instance;
                break;
            }
        }
    }
    return instance;
}

// Spawned means thrown for this type. Clearing it here keeps the barrel in its waiting branch
// until the boss reaches it and UpdateInstance sets the flag.
void BeatType69Template::OnSpawn(BeatInstance* instance, int) { instance->SetSpawned(false); }

void BeatType69Template::OnReset(BeatInstance* instance, int) {
    Vector4 p = instance->GetPosition3();
    // The throw gives the barrel a sideways depth speed, so a reset must bring depth back to 0; x
    // and y are kept.
    instance->SetPosition3(Vector4(p.x, p.y, 0.0f, 0.0f), false);
}

// Runs in three stages: waiting until the boss arrives, flying under its own fall, and sunk. It
// moves the barrel itself instead of calling StepBeatMotion, and a waiting barrel does not move at
// all.
void BeatType69Template::UpdateInstance(BeatInstance* instance, float dt) {
    if (IsBeatPlayerGuarded(instance->GetPlayerIndex())) return;
    if (!instance->IsSpawned()) {
        WatersBoss* boss = CurrentBossOf<WatersBoss>();
        if (boss == nullptr) return;
        float bx = boss->position.x;
        float x = instance->GetPosition().x;
        if (std::fabs(bx - x) < kHalfStepWindow) {
            // The boss has reached the barrel: thrown from its launch point.
            boss->launchHeight = boss->position.y;
            instance->SetPosition(GetWatersBossLaunchPoint(*boss), false);
            const float* approach = GetApproachVelocity();
            // The approach velocity supplies x and y; the random draw chooses which side in depth
            // the barrel drifts to, at 1.5 units a second.
            instance->SetVelocity3(Vector4(approach[0], approach[1], GameRand() % 2 == 0 ? 1.5f : -1.5f, 0.0f));
            instance->SetPartGroup(1, false);
            instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
            // Control now falls through to the flight code, so the barrel takes its first step
            // from the launch point in this same update.
            instance->SetSpawned(true);
            instance->SetIdle(true);
        } else {
            // Matches while the boss is still about one unit short: with the barrel at 50, when
            // the boss is near 49. The throw sound is therefore queued before the throw itself.
            if (std::fabs(bx - x + 1.0f) < kHalfStepWindow) {
                PlayBossBeatSoundDelayed(kThrownSoundDelay, 225 + GameRand() % 3, 200);
            }
            return;
        }
    }
    // Success means sunk here, so a barrel that has entered the water is left alone.
    if (instance->IsSuccess()) return;
    Vector4 p = instance->GetPosition3();
    Vector4 v = instance->GetVelocity3();
    Vector4 next(p.x + v.x * dt, p.y + v.y * dt, p.z + v.z * dt, 0.0f);
    // The water test uses the position about to be taken, and that position is stored below even
    // on entry, so the barrel comes to rest slightly under the drop height.
    if (next.y < GetWatersBossDropHeight()) {
        // Into the water: hidden and still from here on.
        instance->SetPartGroup(3, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
        instance->SetVelocity3(Vector4());
        instance->SetVisible(false);
        instance->SetSuccess(true);
        PlayBossBeatSound(233 + GameRand() % 2, 202);
    } else {
        // The fall speed acts as an acceleration: a value of 30 over 1/60 second takes 0.5 off the
        // vertical speed. The position above already used the old velocity, so the change shows
        // from the next step.
        instance->SetVelocity3(Vector4(v.x, v.y - GetWatersBossBeatFallSpeed() * dt, v.z, 0.0f));
    }
    instance->SetPosition3(next, false);
}

// Type 71.

void BeatType71Template::UpdateInstance(BeatInstance* instance, float dt) {
    if (IsBeatPlayerGuarded(instance->GetPlayerIndex())) return;
    StepBeatMotion(instance, dt);
    NatureBoss* boss = CurrentBossOf<NatureBoss>();
    if (boss == nullptr) return;
    float bx = boss->position.x;
    // How much boss and beat close in one frame.
    float s = (boss->velocity.x - instance->GetVelocity().x) * dt;
    // With a closing of 0.2 units a frame, the sound is queued when the beat is about 4.4 units
    // ahead of the boss. Its 11-frame delay then uses up half of the 22 frames at 60 frames a
    // second.
    float x = instance->GetPosition().x;
    // Half a frame's closing each way: a window of a whole frame's each way
    // would hold the beat two frames and play the sound twice.
    if (std::fabs((x - bx) - kType71SoundFrames * s) < 0.5f * s) PlayBossBeatSoundDelayed(kFrameSoundDelay, 242, 306);
    // This window is a whole frame's closing each way, so two updates can match; the cue check
    // stops the second from moving shotOrigin. If the boss is not gaining on the beat, s is zero
    // or negative and neither test passes.
    if (std::fabs(x - bx) < s && boss->shotCue != 2) {
        boss->shotCue = 2;
        boss->shotOrigin = instance->GetPosition3();
    }
}

void BeatType71Template::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnFailure(instance, playerIndex);
}

void BeatType71Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    // An earlier hit withholds the effect and points, but not the end of the beat or the strike on
    // the boss.
    if (!IsPlayerHit(playerIndex)) {
        instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
        AddBeatScore(playerIndex, Tuning::XScoreBonusGoomba);
    }
    instance->SetDone(true);
    if (NatureBoss* boss = CurrentBossOf<NatureBoss>()) boss->struck = true;
}

void BeatType71Template::OnFailure(BeatInstance* instance, int playerIndex) {
    HitPlayer(playerIndex);
    // The beat ends here too, without striking the boss.
    instance->SetDone(true);
}

// Type 72.

BeatInstance* BeatType72Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    // A step of zero time puts the new instance through the shared motion code before its first
    // real update.
    StepBeatMotion(instance, 0.0f);
    return instance;
}

void BeatType72Template::UpdateInstance(BeatInstance* instance, float dt) {
    int playerIndex = instance->GetPlayerIndex();
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr || IsBeatPlayerGuarded(playerIndex)) return;
    // Clears a done flag set before the beat has spawned, so that it cannot count as finished
    // early.
    if (!instance->IsSpawned()) instance->SetDone(false);
    Vector4 p = instance->GetPosition();
    float d = p.x - player->GetPosition2D().x;
    // While idle, the distance ahead of the runner drives the sequence: the sound is queued near
    // 17 units, the boss is cued near 16, and the fall begins below 12. The first two windows
    // reach under 0.09 units each way, so they cannot overlap.
    if (instance->IsIdle()) {
        if (std::fabs(d - kType72SoundDistance) < kHalfStepWindow) {
            PlayBossBeatSoundDelayed(kThrownSoundDelay, 239 + GameRand() % 3, 304);
        } else if (std::fabs(d - kType72CueDistance) < kHalfStepWindow) {
            if (NatureBoss* boss = CurrentBossOf<NatureBoss>()) boss->attackCue = true;
            instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
        }
        // Stays true once the runner has passed, since the distance then turns negative, so the
        // beat keeps falling for as long as it is idle.
        if (d < kType72FallDistance) {
            Vector4 v = instance->GetVelocity();
            instance->SetPosition(Vector4(p.x + v.x * dt, p.y + v.y * dt, 0.0f, 0.0f), false);
            // Applied after the position, which used the old velocity. The return that follows
            // matters: the code below would wipe out the speed gained so far.
            instance->SetVelocity(Vector4(v.x, v.y - kFallAcceleration * dt, 0.0f, 0.0f));
            return;
        }
    }
    // A beat that is not falling carries no velocity of its own into the shared motion step.
    instance->SetVelocity3(Vector4());
    StepBeatMotion(instance, dt);
}

void BeatType72Template::OnReset(BeatInstance* instance, int) { instance->SetDone(false); }

// Type 73.

BeatInstance* BeatType73Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    StepBeatMotion(instance, 0.0f);
    return instance;
}

void BeatType73Template::OnSpawn(BeatInstance* instance, int playerIndex) {
    BeatTemplate::OnSpawn(instance, playerIndex);
    // Comes after the base handler, so a removal mark present at the end of that call is cleared
    // as well.
    instance->ClearRemovalMark();
}

void BeatType73Template::OnReset(BeatInstance* instance, int) { instance->SetDone(false); }

void BeatType73Template::UpdateInstance(BeatInstance* instance, float dt) {
    // Motion comes before the runner lookup, so the beat keeps moving even when there is no active
    // player to measure against.
    StepBeatMotion(instance, dt);
    if (!instance->IsSpawned()) instance->SetDone(false);
    int first = GetFirstActivePlayer();
    const PhysicsPlayer* runner = GetPlayer(first);
    if (runner == nullptr) return;
    Vector4 p = instance->GetPosition();
    // The closing of one frame at 60 frames a second.
    float r = (GetBeatRunSpeed() - instance->GetVelocity().x) / 60.0f;
    // With a run speed of 10 and a beat velocity of -2, the closing is 0.2 units a frame, so the
    // sound is queued about 13.4 units ahead. The window is half a frame each way, which keeps it
    // from matching on two successive 60 Hz frames.
    if (std::fabs((p.x - runner->GetPosition2D().x) - kType73SoundFrames * r) < 0.5f * r) {
        PlayBossBeatSoundDelayed(kFrameSoundDelay, 237, 303);
    }
    float ground = GetNatureBossTrackHeight() - 4.0f;
    // Lands once: the beat must be idle and at or below the ground, and the success flag, set at
    // the end, keeps the shake and rumble from repeating.
    if (instance->IsIdle() && !instance->IsSuccess() && p.y <= ground) {
        instance->SetVelocity(Vector4());
        // A step may end below the ground, so the height is snapped back to it; x is kept and
        // depth becomes 0.
        instance->SetPosition(Vector4(p.x, ground, 0.0f, 0.0f), false);
        if (GameCamera* camera = GetPlayerCamera(first)) camera->Shake(kLandingShakeStrength, kLandingShakeSeconds);
        RumbleBeatBig(first, Tuning::RumbleBigDuration);
        instance->SetSuccess(true);
    }
}
