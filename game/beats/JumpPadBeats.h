#pragma once
// Beats that act on the runner's movement: super-jump pads (24 to 26, and 63,
// whose jump also marks the Sky boss's strike target), trampolines (27, 28),
// the probe markers that the runner's ray probes look for (35 to 37) and the
// speed boost (38).

#include <cstdint>

#include "game/beats/BeatTypeTemplate.h"

// The pending super-jump strength a pad arms: 1 for 24 and 63, 2 for 25, 3
// for 26; 0 for any other type.
uint8_t GetSuperJumpStrength(int32_t type);

// What the pads share. The jump itself is the runner's: it calls OnSuccess
// when the armed super jump starts.
class SuperJumpPadTemplate : public SharedBeatTypeTemplate<> {
public:
    using SharedBeatTypeTemplate::SharedBeatTypeTemplate;

    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded: the perfect-mode rule, else arms the player's super
    // jump with this pad, scoring nothing yet.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: only the perfect-mode rule.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // The jump was made: the score, the pad's sound, part group 3 once and
    // effect slot 2; done and a success.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
};

// Types 24, 25 and 26.
class BeatTypes24To26Template : public SuperJumpPadTemplate {
public:
    using SuperJumpPadTemplate::SuperJumpPadTemplate;
};

// A pad of strength 1 that, when jumped off, marks its place as the strike
// target of the level's Sky boss (none on a level without one or with
// another world's boss).
class BeatType63Template : public SuperJumpPadTemplate {
public:
    explicit BeatType63Template(const BeatTemplateArgs& args) : SuperJumpPadTemplate(args, 63) {}

    void OnSuccess(BeatInstance* instance, int playerIndex) override;
};

// Variant 0 is type 27, variant 1 type 28. The runner's probes find them by
// type and bounce; landing on one scores.
class BeatTypes27To28Template : public SharedBeatTypeTemplate<> {
public:
    BeatTypes27To28Template(const BeatTemplateArgs& args, int variant)
        : SharedBeatTypeTemplate(args, 27 + variant), m_variant(variant) {}

    int GetVariant() const { return m_variant; }

    void UpdateInstance(BeatInstance* instance, float dt) override;
    bool RestsOutOfReach(const BeatInstance*) const override { return true; }
    // Unless guarded: OnSuccess (also by the perfect-mode rule).
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: only the perfect-mode rule.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // Unless the player is hit: part group 3 once, effect slot 2, the score,
    // a note (none in the retro worlds; type 28 also the pad sound), the
    // statistics' count and a small rumble. Done and a success in any case.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;

private:
    int m_variant;
};

// Variants 0, 1 and 2 are types 35, 36 and 37. The runner's probes look for
// them ahead; the beat only stays in play until the runner is past it.
class BeatTypes35To37Template : public SharedBeatTypeTemplate<> {
public:
    BeatTypes35To37Template(const BeatTemplateArgs& args, int variant)
        : SharedBeatTypeTemplate(args, 35 + variant), m_variant(variant) {}

    int GetVariant() const { return m_variant; }

    // Unless guarded: moves, and is done once the player's x is beyond its
    // right edge (no margin).
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // The idle effect (slot 0) again.
    void OnReset(BeatInstance* instance, int playerIndex) override;

private:
    int m_variant;
};

// The speed boost.
class BeatType38Template : public SingleBeatTypeTemplate<38> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded: the score, part group 3 once, effect slot 2, the
    // player's speed-boost flag; done.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: done once passed.
    void OnHit(BeatInstance* instance, int playerIndex) override;
};
