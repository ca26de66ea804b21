#pragma once
// Hazard beats, which the runner may not touch: types 3 and 5 (bobbing on
// a sine).

#include "game/beats/BeatTypeTemplate.h"

class BeatType03Template : public SingleBeatTypeTemplate<3> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

// Bobs on a sine: amplitude (units) and period (seconds) from the library.
class BeatType05Template : public SingleBeatTypeTemplate<5, BeatType04Instance> {
public:
    BeatType05Template(const BeatTemplateArgs& args, float amplitude, float period)
        : SingleBeatTypeTemplate(args), m_amplitude(amplitude), m_period(period) {}

    float GetAmplitude() const { return m_amplitude; }
    float GetPeriod() const { return m_period; }

private:
    float m_amplitude;
    float m_period;
};
