#pragma once
// Super-jump pads (24 to 26), trampolines (27, 28), speed boosts and fans
// (35 to 37), and types 38 and 63.

#include "game/beats/BeatTypeTemplate.h"

// Types 24, 25 and 26.
class BeatTypes24To26Template : public SharedBeatTypeTemplate<> {
public:
    using SharedBeatTypeTemplate::SharedBeatTypeTemplate;
};

// Variant 0 is type 27, variant 1 type 28.
class BeatTypes27To28Template : public SharedBeatTypeTemplate<> {
public:
    BeatTypes27To28Template(const BeatTemplateArgs& args, int variant)
        : SharedBeatTypeTemplate(args, 27 + variant), m_variant(variant) {}

    int GetVariant() const { return m_variant; }

private:
    int m_variant;
};

// Variants 0, 1 and 2 are types 35, 36 and 37.
class BeatTypes35To37Template : public SharedBeatTypeTemplate<> {
public:
    BeatTypes35To37Template(const BeatTemplateArgs& args, int variant)
        : SharedBeatTypeTemplate(args, 35 + variant), m_variant(variant) {}

    int GetVariant() const { return m_variant; }

private:
    int m_variant;
};

class BeatType38Template : public SingleBeatTypeTemplate<38> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType63Template : public SingleBeatTypeTemplate<63> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
