// The kickable family, type 23, and its members 76, 88, 93 and 94.
#include "game/beats/KickableBeats.h"

#include <cmath>

#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/beats/ObstacleBeats.h"
#include "game/bosses/BossBeatSignals.h"
#include "game/bosses/CurrentBoss.h"
#include "game/bosses/CyberBoss.h"
#include "game/bosses/GearsBoss.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameRandom.h"
#include "game/sound/SoundId.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

constexpr int kKickVolumeKey = 7;
constexpr int kRetroKickVolumeKey = 603;
constexpr SoundId kFirstKickSound = 39;  // 39 to 42
constexpr int kKickSoundCount = 4;
constexpr SoundId kRetroKickSound = 54;
// The damaged look shows this many frames before its clip ends: the first bonk, then later ones.
constexpr int kFirstBonkLeadFrames = 10;
// Leads are subtracted from the clip length in OnFailure, so a larger lead starts the look earlier
// and shows more of it.
constexpr int kLaterBonkLeadFrames = 20;
// Half the runner's advance in one step: a distance test's window.
constexpr float kHalfStepWindow = 0.0888889f;
// The frame the activated look of a boss beat starts from.
constexpr float kActivatedPartTime = 70.0f;
constexpr float kCyberActivatedAnimationSpeed = 24.0f;

template <class Boss>
Boss* CurrentBoss() {
    return GetCurrentBossOf<Boss>();
}

// The closing distance of one 60 Hz frame between runner and beat.
float FrameClosing(const BeatInstance* instance) { return (GetBeatRunSpeed() - instance->GetVelocity().x) / 60.0f; }

}  // namespace

void BeatType23Template::CreatePart(int group, BeatInstance* instance) { AddEveryScenePart(this, group, instance); }

BeatInstance* BeatType23Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    instance->SelectLastPart(1);
    instance->SetPartGroup(1, false);
    return instance;
}

void BeatType23Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

void BeatType23Template::OnContact(BeatInstance* instance, int playerIndex) {
    // Perfect mode only suppresses the bonk here and leaves the beat undone, so that OnHit can
    // still turn it into a kick.
    if (IsBeatPlayerGuarded(playerIndex) || Tuning::DebugPerfectMode) return;
    OnFailure(instance, playerIndex);
}

void BeatType23Template::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    // There is no distance test here, unlike the pass test of keys and doors: a call for an
    // unguarded player settles the beat at once, as a kick or as done without score.
    if (IsPerfectModeBeat(instance)) {
        OnSuccess(instance, playerIndex);
    } else {
        instance->SetDone(true);
    }
}

void BeatType23Template::OnKick(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    // OnSuccess is virtual, so a derived type such as 94 adds its own effect to a kick without
    // overriding this method.
    OnSuccess(instance, playerIndex);
}

void BeatType23Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    AddBeatScore(playerIndex, kBeatKickScore);
    bool retro = IsRetroWorld(GetCurrentWorldIndex());
    if (retro) {
        // The retro worlds pass -1 where the other branch passes a note picked from the beat's
        // height.
        PlayBeatNote(-1, 1.0f, kBeatNoteOnHalfBeat);
        PlayBeatNote(SoundIdToEvent(kRetroKickSound), GetBeatLevelVolume(kRetroKickVolumeKey), kBeatNoteOnHalfBeat);
    } else {
        PlayBeatNote(PickBeatNote(instance->GetPosition().y, playerIndex), GetBeatLevelVolume(kBeatNoteVolumeKey),
                     kBeatNoteOnHalfBeat);
        // The remainder runs from 0 to 3 and is added to the first sound; a remainder of 3 gives
        // 39 + 3 = 42. Changing the count without having that many consecutive sound ids would
        // pick a wrong sound.
        SoundId kick = kFirstKickSound + GameRand() % kKickSoundCount;
        PlayBeatNote(SoundIdToEvent(kick), GetBeatLevelVolume(kKickVolumeKey), kBeatNoteOnHalfBeat);
    }
    instance->SelectLastPart(3);
    instance->SetPartGroup(3, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    // With no player in the slot the kick is counted as an ordinary one.
    bool slideKick = player != nullptr && player->GetActState() == kActStateSlideKicking;
    CountBeatStatistic(slideKick ? kBeatStatisticSlideKicked : kBeatStatisticKicked, playerIndex);
    instance->SetDone(true);
    // The slot number is checked against the player count before it is used for the rumble.
    if (playerIndex >= 0 && playerIndex < kPlayerCount) RumbleSlot(playerIndex, 1.0f, Tuning::RumbleFramesKick);
}

void BeatType23Template::OnFailure(BeatInstance* instance, int playerIndex) {
    BonkBeatPlayer(playerIndex);
    // Raised before the look is selected, so that this bonk already counts towards the damage
    // shown. OnReset leaves the limit alone, which is what keeps the damage across a reset.
    instance->SetPartLimit(instance->GetPartLimit() + 1);
    instance->SelectLastPart(1);
    instance->SetPartGroup(1, false);
    if (const AnimatedModel* part = instance->GetCurrentPart()) {
        int length = static_cast<int>(part->GetClipLength(0, 0));
        // The limit already includes this bonk, so 1 means the first. With a clip of 60 frames the
        // first bonk starts at frame 50 and a later one at frame 40. Without a current part there
        // is no clip to measure and the start time is left alone.
        int lead = instance->GetPartLimit() == 1 ? kFirstBonkLeadFrames : kLaterBonkLeadFrames;
        instance->SetCurrentPartTime(static_cast<float>(length - lead));
    }
    instance->SetDone(true);
    // A zero velocity stops the beat where the runner met it.
    instance->SetVelocity3(Vector4());
}

void BeatType23Template::OnIdle(BeatInstance* instance, int) {
    instance->SelectLastPart(1);
    instance->SetPartGroup(1, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
}

void BeatType23Template::OnActivate(BeatInstance* instance, int) {
    instance->SelectLastPart(2);
    instance->SetPartGroup(2, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
}

// Shows the same look as OnIdle but without the idle effect.
void BeatType23Template::OnReset(BeatInstance* instance, int) {
    instance->SelectLastPart(1);
    instance->SetPartGroup(1, false);
}

BeatInstance* BeatType76Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new GenericBeatInstance(request);
    instance->SelectLastPart(1);
    instance->SetPartGroup(1, false);
    // Only a current boss of this kind gets the beat; with any other boss, or none, the beat is
    // still made and can be kicked as usual.
    if (CyberBoss* boss = CurrentBoss<CyberBoss>()) boss->RegisterBeat(instance);
    StepBeatMotion(instance, 0.0f);
    return instance;
}

void BeatType76Template::UpdateInstance(BeatInstance* instance, float dt) {
    StepBeatMotion(instance, dt);
    float runnerX;
    // Without a runner there is no distance to test, so the beat only moves.
    if (!GetFirstRunnerX(&runnerX)) return;
    float d = instance->GetPosition().x - runnerX;
    CueCyberBossFire(instance, d);
    // The window reaches 0.0888889 to either side, about 0.178 in all. At a fire distance of D, a
    // beat at D + 0.05 activates and one at D + 0.09 does not yet. No flag guards this, so it is
    // the narrow window that keeps the look from restarting step after step.
    if (std::fabs(d - GetCyberBossFireDistance()) < kHalfStepWindow) {
        instance->SetPartGroup(2, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
        instance->SetCurrentPartTime(kActivatedPartTime);
        instance->SetAnimationSpeed(kCyberActivatedAnimationSpeed);
    }
}

void BeatType76Template::OnKick(BeatInstance* instance, int playerIndex) {
    // Activation may have left the speed at 24, so it goes back to 1 before the family's kick
    // starts the kicked look.
    instance->SetAnimationSpeed(1.0f);
    BeatType23Template::OnKick(instance, playerIndex);
}

BeatInstance* BeatType88Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new BeatTypes84To89Instance(request);
}

void BeatType88Template::UpdateInstance(BeatInstance* instance, float dt) {
    StepBeatMotion(instance, dt);
    float runnerX;
    if (!GetFirstRunnerX(&runnerX)) return;
    float d = instance->GetPosition().x - runnerX;
    float c = FrameClosing(instance);
    // The window is one frame's closing distance wide, so a steady approach at 60 Hz falls into it
    // about once. With a run speed of 10 and a beat velocity of -2, c is 12 / 60 = 0.2 and the
    // window is 0.1 to either side. If the beat does not close on the runner, c is zero or less
    // and the test cannot pass.
    if (std::fabs(d - kGearsBossShootDistance - kGearsBossShootLeadBeats * GetBeatSecondsPerBeat() * c) < c / 2.0f) {
        if (GearsBoss* boss = CurrentBoss<GearsBoss>()) boss->shootRequest = true;
    }
    // Separate from the shoot request above: the activated look appears at this distance even when
    // no Gears boss is present.
    if (std::fabs(d - kGearsBossShootDistance) < kHalfStepWindow) {
        instance->SetPartGroup(2, false);
        instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
        instance->SetCurrentPartTime(kActivatedPartTime);
        instance->SetAnimationSpeed(1.0f);
        instance->SetActivated(true);
    }
}

void BeatType88Template::OnKick(BeatInstance* instance, int playerIndex) {
    instance->SetAnimationSpeed(1.0f);
    BeatType23Template::OnKick(instance, playerIndex);
}

void BeatType88Template::OnReset(BeatInstance* instance, int playerIndex) {
    BeatType23Template::OnReset(instance, playerIndex);
    // Read after the family's reset, so x and y are kept as that reset left them and only the
    // depth is changed.
    Vector4 p = instance->GetPosition();
    instance->SetPosition3(Vector4(p.x, p.y, 0.0f, 0.0f), false);
}

BeatInstance* BeatType93Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new BeatTypes90To94Instance(request);
}

// Only the drawing follows the spiral; motion, contact and kick remain the family's and work on
// the instance's own position.
void BeatType93Template::RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) {
    RenderBeatOnSpiralPath(instance, queue);
}

void BeatType94Template::OnSuccess(BeatInstance* instance, int playerIndex) {
    // The family's kick runs in full first. This is reached from a real kick and from OnHit under
    // the perfect-mode rule, so either one counts as a boss hit.
    BeatType93Template::OnSuccess(instance, playerIndex);
    if (GearsBoss* boss = CurrentBoss<GearsBoss>()) boss->hit = true;
}
