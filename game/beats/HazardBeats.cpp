/*
 * Bonks the runner for touching a hazard and retires hazards that are met without a touch. The
 * base template decides the outcome; types 3 and 5 add just how an instance is made and moved. In
 * perfect mode touches are ignored and OnHit clears a qualifying hazard through OnSuccess.
 */
#include "game/beats/HazardBeats.h"

#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatMotion.h"
#include "game/beats/BlockableBeats.h"
#include "game/tuning/TuningValues.h"

void HazardBeatTemplate::OnContact(BeatInstance* instance, int playerIndex) {
    if (!Tuning::DebugPerfectMode) OnFailure(instance, playerIndex);
}

void HazardBeatTemplate::OnHit(BeatInstance* instance, int playerIndex) {
    if (IsPerfectModeBeat(instance)) {
        OnSuccess(instance, playerIndex);
    } else {
        instance->SetDone(true);
    }
}

void HazardBeatTemplate::OnSuccess(BeatInstance* instance, int playerIndex) {
    PlayBeatImpactNote(instance->GetPosition().y, playerIndex);
    instance->SetDone(true);
    instance->MarkForRemoval();
}

// No guard: a runner already hit is hit again (the player decides what that does).
void HazardBeatTemplate::OnFailure(BeatInstance* instance, int playerIndex) {
    BonkBeatPlayer(playerIndex);
    instance->SetDone(true);
    // Without velocity, later motion steps leave a type 3 hazard where it struck.
    instance->SetVelocity3(Vector4());
}

BeatInstance* BeatType03Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return new GenericBeatInstance(request);
}

void BeatType03Template::UpdateInstance(BeatInstance* instance, float dt) { StepBeatMotion(instance, dt); }

// The angular frequency is worked out once here, so updates do not derive it again: a period of 2
// seconds gives about 3.14 radians per second.
BeatType05Template::BeatType05Template(const BeatTemplateArgs& args, float amplitude, float period)
    : HazardBeatTemplate(args), m_amplitude(amplitude), m_period(period), m_angularFrequency(GetBobFrequency(period)) {}

BeatInstance* BeatType05Template::CreateInstance(int, const BeatSpawnRequest& request) {
    return CreateSineBobInstance(request);
}

void BeatType05Template::UpdateInstance(BeatInstance* instance, float dt) {
    // The cast relies on CreateInstance making this type's instances with CreateSineBobInstance;
    // an instance of another kind must not be passed.
    StepBeatSineBob(static_cast<BeatType04Instance*>(instance), m_amplitude, m_angularFrequency, m_axis != 0, dt);
}
