#pragma once
// The two shapes of a beat type's template class before the type has
// behaviour of its own: one id with its instance class, or a range of ids
// that share a class and keep the library record's id. Both take the common
// behaviour of BeatTemplate for every operation.

#include <cstdint>

#include "game/beats/BeatInstanceKinds.h"
#include "game/beats/BeatTemplate.h"

struct BeatSpawnRequest;

template <int32_t TypeId, typename Instance = GenericBeatInstance>
class SingleBeatTypeTemplate : public BeatTemplate {
public:
    using BeatTemplate::BeatTemplate;

    int32_t GetType() const override { return TypeId; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override {
        (void)playerIndex;
        return new Instance(request);
    }
};

template <typename Instance = GenericBeatInstance>
class SharedBeatTypeTemplate : public BeatTemplate {
public:
    SharedBeatTypeTemplate(const BeatTemplateArgs& args, int32_t type) : BeatTemplate(args), m_type(type) {}

    int32_t GetType() const override { return m_type; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override {
        (void)playerIndex;
        return new Instance(request);
    }

private:
    int32_t m_type;
};

// A beat of one id that bobs on a sine: amplitude (units) and period
// (seconds) from the library.
template <int32_t TypeId, typename Instance>
class BobbingBeatTypeTemplate : public SingleBeatTypeTemplate<TypeId, Instance> {
public:
    BobbingBeatTypeTemplate(const BeatTemplateArgs& args, float amplitude, float period)
        : SingleBeatTypeTemplate<TypeId, Instance>(args), m_amplitude(amplitude), m_period(period) {}

    float GetAmplitude() const { return m_amplitude; }
    float GetPeriod() const { return m_period; }

private:
    float m_amplitude;
    float m_period;
};
