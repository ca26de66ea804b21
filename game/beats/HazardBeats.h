#pragma once
// Hazard beats, which the runner may not touch: types 3 (moving by its
// velocity) and 5 (bobbing on a sine). Every touch is a bonk, with no guard;
// nothing scores for getting past one. With "Debug - PerfectMode" a touch
// does nothing, and a level-placed hazard that the runner's sweep meets is
// removed with a note.

#include <cstdint>

#include "game/beats/BeatInstanceKinds.h"
#include "game/beats/BeatTemplate.h"

class HazardBeatTemplate : public BeatTemplate {
public:
    explicit HazardBeatTemplate(const BeatTemplateArgs& args) : BeatTemplate(args) {}

    // The bonk, unless in perfect mode.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // In perfect mode a level-placed hazard succeeds; else done.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    void ReservedContact(BeatInstance* instance, int playerIndex) override { OnSuccess(instance, playerIndex); }
    // The impact note (none in the retro worlds); done and removed.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // The bonk: hit and bonk flags, done, stopped.
    void OnFailure(BeatInstance* instance, int playerIndex) override;
};

class BeatType03Template : public HazardBeatTemplate {
public:
    using HazardBeatTemplate::HazardBeatTemplate;

    int32_t GetType() const override { return 3; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
};

// Bobs as type 4: amplitude (units) and period (seconds, a library value: 0
// or less, or not a number, means no bob).
class BeatType05Template : public HazardBeatTemplate {
public:
    BeatType05Template(const BeatTemplateArgs& args, float amplitude, float period);

    int32_t GetType() const override { return 5; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;

    float GetAmplitude() const { return m_amplitude; }
    // Seconds, as the library gave it.
    float GetPeriod() const { return m_period; }
    // Radians per second; 0 without a bob.
    float GetAngularFrequency() const { return m_angularFrequency; }

private:
    float m_amplitude;
    float m_period;
    float m_angularFrequency;
    int32_t m_axis = 0;  // 0: vertical
};
