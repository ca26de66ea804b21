// The obstacle family's reactions and its plain members, types 21 and 22.
#include "game/beats/ObstacleBeats.h"

#include <cmath>

#include "game/beats/BeatMotion.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/CurrentWorld.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

// The runner counts as past an obstacle this far before its right edge.
constexpr float kPassedMargin = 0.2666667f;
// Rates smaller in size than this count as no spin. ApplySpin and
// BeatType21Template::RestsOutOfReach test the same limit, so a beat reported as resting is one
// that ApplySpin leaves unturned.
constexpr float kSpinEpsilon = 1.0f / 524288.0f;  // 2^-19

// Without a player the answer is no, so OnSuccess then gives the avoid bonus.
bool IsSliding(const PhysicsPlayer* player) {
    if (player == nullptr) return false;
    int act = player->GetActState();
    return act == kActStateSliding || act == kActStateSlideKicking;
}

}  // namespace

ObstacleBeatTemplate::ObstacleBeatTemplate(const BeatTemplateArgs& args, float spinRate, int32_t noteTiming)
    : BeatTemplate(args), m_spinRate(spinRate), m_noteTiming(noteTiming) {}

void ObstacleBeatTemplate::CreatePart(int group, BeatInstance* instance) {
    for (int i = 0; i < GetPartSceneCount(group); ++i) {
        AnimatedModel* model = new AnimatedModel();
        model->LoadFromScene(GetPartScene(group, i), 0);
        instance->AddPart(group, model);
    }
}

// The perfect mode test sits here and not in OnFailure: a direct call of OnFailure still bonks in
// that mode.
void ObstacleBeatTemplate::OnContact(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex) || Tuning::DebugPerfectMode) return;
    OnFailure(instance, playerIndex);
}

// May run many times for one beat. OnSuccess does its work on the first call and returns at once
// on later ones, while the passed test below runs each time. It has to come after OnSuccess, which
// sets done: the else branch clears done again until the runner is past. With the beat at x = 10
// and a right bound of 0.5, past means a runner x above 10.2333.
void ObstacleBeatTemplate::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    OnSuccess(instance, playerIndex);
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    float bounds[4];
    GetBounds(bounds);
    Vector4 p = instance->GetPosition();
    if (player != nullptr && player->GetPosition2D().x > p.x + bounds[2] - kPassedMargin) {
        // A runner level with the beat's y is not above it and falls to the slide-under test. On a
        // rail neither statistic is counted, but the beat is done all the same.
        if (player->GetPosition2D().y > p.y) {
            CountBeatStatistic(kBeatStatisticJumpedOver, playerIndex);
        } else if (!player->HasRailContact()) {
            CountBeatStatistic(kBeatStatisticSlidUnder, playerIndex);
        }
        instance->SetDone(true);
    } else {
        // Not past yet: the beat keeps receiving the hit until the runner is.
        instance->SetDone(false);
    }
}

// The success flag, set at the end and tested first, keeps the score and the note to one time. A
// guarded player loses only the look and the effect here; OnHit has already turned guarded players
// away, so this matters for other callers.
void ObstacleBeatTemplate::OnSuccess(BeatInstance* instance, int playerIndex) {
    if (instance->IsSuccess()) return;
    if (!IsBeatPlayerGuarded(playerIndex)) {
        instance->SelectLastPart(3);
        instance->SetPartGroup(3, true);
        instance->PlayEffect(GetEffectIndex(kBeatEffectThird));
    }
    if (!IsRetroWorld(GetCurrentWorldIndex())) {
        // A negative note means there is none to play.
        int note = PickBeatNote(instance->GetPosition().y, playerIndex);
        if (note >= 0) PlayBeatNote(note, GetBeatLevelVolume(kBeatNoteVolumeKey), m_noteTiming);
    }
    bool sliding = IsSliding(GetPlayer(playerIndex));
    AddBeatScore(playerIndex, sliding ? Tuning::XScoreBonusSlide : Tuning::XScoreBonusAvoid);
    instance->SetDone(true);
    instance->SetSuccess(true);
}

// The part limit goes up before SelectLastPart, so that the choice is made under the raised limit
// and finds the more damaged variant. Success stays as it was.
void ObstacleBeatTemplate::OnFailure(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    BonkBeatPlayer(playerIndex);
    instance->SetPartLimit(instance->GetPartLimit() + 1);
    instance->SetDone(true);
    instance->SetVelocity3(Vector4());
    instance->SelectLastPart(1);
    instance->SetPartGroup(1, true);
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
}

void ObstacleBeatTemplate::OnIdle(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    instance->SelectLastPart(1);
    instance->SetPartGroup(1, true);
    instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
}

void ObstacleBeatTemplate::OnActivate(BeatInstance* instance, int playerIndex) {
    if (IsBeatPlayerGuarded(playerIndex)) return;
    instance->SelectLastPart(2);
    instance->SetPartGroup(2, false);
    instance->PlayEffect(GetEffectIndex(kBeatEffectActivate));
}

// A limit below 1 means no bonk has raised it, and the look is left alone. The limit is not
// lowered here, so the damage lasts over resets.
void ObstacleBeatTemplate::OnReset(BeatInstance* instance, int playerIndex) {
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    bool bossLevel = player != nullptr && player->IsBossLevel();
    // On a boss level the obstacle comes back as placed.
    if (bossLevel || instance->GetPartLimit() < 1) return;
    instance->SelectLastPart(1);
    instance->SetPartGroup(1, true);
}

void ObstacleBeatTemplate::ApplySpin(BeatInstance* instance, float dt) {
    if (std::fabs(m_spinRate) < kSpinEpsilon) return;
    Vector4 r = instance->GetRotation();
    instance->SetRotation(Vector4(r.x, r.y, r.z + dt * m_spinRate, 0.0f));
}

BeatType21Template::BeatType21Template(const BeatTemplateArgs& args, float spinRate)
    : ObstacleBeatTemplate(args, spinRate, kBeatNoteOnHalfBeat) {}

BeatInstance* BeatType21Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new GenericBeatInstance(request);
}

bool BeatType21Template::RestsOutOfReach(const BeatInstance*) const { return std::fabs(GetSpinRate()) < kSpinEpsilon; }

// Motion and spin come before the early returns, so they run on boss levels and in each look; the
// rest only watches for the end of the success look.
void BeatType21Template::UpdateInstance(BeatInstance* instance, float dt) {
    StepBeatMotion(instance, dt);
    ApplySpin(instance, dt);
    if (IsBossLevelCurrent()) return;
    if (!instance->IsSuccess() || instance->GetCurrentPartGroup() != 3) return;
    const AnimatedModel* part = instance->GetCurrentPart();
    if (part == nullptr) return;
    // Both times are cut to whole numbers, so a clip of length 30 matches from time 29 up to just
    // under 30. Going back to group 1 makes the group test above fail from then on, while success
    // stays set and the obstacle cannot score again.
    int time = static_cast<int>(part->GetChannelTime(0));
    int length = static_cast<int>(part->GetClipLength(0, 0));
    // The success look has played once: back to idling.
    if (time + 1 == length) {
        instance->SelectLastPart(1);
        instance->SetPartGroup(1, true);
        instance->PlayEffect(GetEffectIndex(kBeatEffectIdle));
    }
}

// The spin rate is 0, so ApplySpin does nothing for this type. The frequency is worked out once
// here and UpdateInstance reads only that, not the period.
BeatType22Template::BeatType22Template(const BeatTemplateArgs& args, float bounceHeight, float bouncePeriod,
                                       bool inverted)
    : ObstacleBeatTemplate(args, 0.0f, kBeatNoteNow),
      m_bounceHeight(bounceHeight),
      m_bouncePeriod(bouncePeriod),
      m_angularFrequency(GetBobFrequency(bouncePeriod)),
      m_inverted(inverted ? 1 : 0) {}

// The placement height is kept apart from the position, because UpdateInstance overwrites y each
// step and needs a base line that does not move.
BeatInstance* BeatType22Template::CreateInstance(int, const BeatSpawnRequest& request) {
    auto* instance = new BeatType22Instance(request);
    instance->inverted = m_inverted;
    instance->baseHeight = request.y;
    instance->bounceTime = 0.0f;
    return instance;
}

// The instance must come from CreateInstance above, since the cast is unchecked. Only x follows
// the velocity; y is computed anew from the base and the instance's own clock, so no error builds
// up. A zero velocity therefore stops the travel but not the bounce.
void BeatType22Template::UpdateInstance(BeatInstance* instance, float dt) {
    auto* bouncer = static_cast<BeatType22Instance*>(instance);
    Vector4 p = instance->GetPosition();
    float x = p.x + instance->GetVelocity().x * dt;
    bouncer->bounceTime += dt;
    float base = bouncer->baseHeight;
    // With base 2 and height 1.5, a sine of -1 gives 0.5, mirrored to 3.5; inverted, a sine of 1
    // gives 3.5, mirrored to 0.5. Mirroring makes two bounces per sine period. At frequency 0 and
    // phase 0 the sine is 0 and y stays on the base.
    float y = base + m_bounceHeight * std::sin(bouncer->bounceTime * m_angularFrequency + m_phase);
    // Mirrored on the base line: it bounces on it, or hangs below it when inverted.
    if (bouncer->inverted == 0 ? y < base : y > base) y = 2.0f * base - y;
    instance->SetPosition(Vector4(x, y, 0.0f, 0.0f), false);
    ApplySpin(instance, dt);
}
