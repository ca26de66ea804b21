#pragma once
// Pick-ups, collected by touching them: gold coins (18), the level's
// treasure (19) and the mode-up (20). A collected pick-up scores into the
// player's run record, plays a note or sound on the beat, fires the
// "Collect" or "ModeUp" effect of the player's mode and goes; one the runner
// is already past is only marked done and left behind. While the player is
// hit or respawning nothing is collected.

#include <cstdint>

#include "game/beats/BeatTemplate.h"

// A coin: value word 1 is its id within the level (0 to 127 mark the run's
// collected-gold set; another id marks nothing). None appear without
// "Debug - EnableGold".
class BeatType18Template : public BeatTemplate {
public:
    explicit BeatType18Template(const BeatTemplateArgs& args) : BeatTemplate(args) {}

    // Every coin placed for the player counts towards its gold total (with gold enabled).
    void OnSpawnQueued(int playerIndex) override;
    int32_t GetType() const override { return 18; }
    // Null without "Debug - EnableGold".
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    bool RestsOutOfReach(const BeatInstance*) const override { return true; }
    // Unless guarded, the collection.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: the collection under the perfect-mode rule, else done once passed.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    void OnBlock(BeatInstance*, int) override {}
    // One more gold within the total, the coin's gold flag, "xScore -
    // BonusGold" and its gold bonus points, the note on the half beat and the
    // "Collect" effect; done, hidden and retired.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    void OnFailure(BeatInstance*, int) override {}
};

// The level's treasure: value word 1 numbers it. 1 to 64 name a treasure
// slot of the save data (number - 1); 0, and a number above 64, which names
// no slot, a treasure without one; -k a collectible kept only in the run
// record (its collected id k).
class BeatType19Template : public BeatTemplate {
public:
    explicit BeatType19Template(const BeatTemplateArgs& args) : BeatTemplate(args) {}

    // Group 1: one model of every scene in order (0 the not-yet-found look,
    // 1 the found one); the others as the base.
    void CreatePart(int group, BeatInstance* instance) override;
    int32_t GetType() const override { return 19; }
    // As a coin's.
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    void OnBlock(BeatInstance*, int) override {}
    // The found or not-yet-found look of group 1, looping, and the idle effect.
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    // A slot found before pays again and shows the HUD's coin full; any other
    // marks its slot, the level result and the costume it unlocks, with the
    // popup. Then "xScore - BonusTreasure", a sound on the beat and the
    // "Collect" effect; done, and it stays in play.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    void OnFailure(BeatInstance*, int) override {}
};

// What moves the player on the mode ladder; the library makes only the upward one.
class ModePickupTemplate : public BeatTemplate {
public:
    // direction: 1 up.
    ModePickupTemplate(const BeatTemplateArgs& args, uint8_t direction) : BeatTemplate(args), m_direction(direction) {}

    int32_t GetType() const override = 0;
    uint8_t GetDirection() const { return m_direction; }

private:
    uint8_t m_direction;
};

class BeatType20Template : public ModePickupTemplate {
public:
    explicit BeatType20Template(const BeatTemplateArgs& args) : ModePickupTemplate(args, 1) {}

    int32_t GetType() const override { return 20; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded: the "ModeUp" effect, one step up the ladder, "xScore -
    // BonusModeUp" and its bonus points at the new mode's multiplier, the
    // small rumble; done, hidden and retired.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // Unless guarded, once the runner is past: done and stopped.
    void OnFailure(BeatInstance* instance, int playerIndex) override;
};
