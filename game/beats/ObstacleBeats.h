#pragma once
// Obstacles, jumped over or slid under: types 21, 22 (bouncing), 74, 75
// (world-3 boss beats), 84, 85 (world-4 boss beats), 90 and 91 (on the
// spiral path). A touch is a bonk; getting past one scores once, plays a note
// of the chord and counts a jump-over or slide-under. An instance holds every
// variant of each part group, and a bonk raises its part limit, so a bonked
// obstacle shows a more damaged variant.

#include <cstdint>

#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatInstanceKinds.h"
#include "game/beats/BeatTemplate.h"

class ObstacleBeatTemplate : public BeatTemplate {
public:
    // spinRate: degrees per second about z for the members that spin;
    // noteTiming: a BeatNoteTiming for the success note.
    ObstacleBeatTemplate(const BeatTemplateArgs& args, float spinRate, int32_t noteTiming);

    // One model of every scene of the group, in order.
    void CreatePart(int group, BeatInstance* instance) override;
    // A bonk unless guarded or in perfect mode.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: the success, then the passed test: once the runner is
    // past, a jump-over (above the beat's y) or slide-under (below, not on a
    // rail) and done; until then done stays clear.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // Once per placement: the success look, the note (none in the retro
    // worlds), "xScore - BonusSlide" while sliding or slide-kicking else
    // "xScore - BonusAvoid"; done and success set.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // Unless guarded, the bonk: hit and bonk flags, part limit + 1, done,
    // stopped, the damaged idle look.
    void OnFailure(BeatInstance* instance, int playerIndex) override;
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    void OnActivate(BeatInstance* instance, int playerIndex) override;
    // A bonked obstacle comes back in its damaged idle look, except on a boss level.
    void OnReset(BeatInstance* instance, int playerIndex) override;

    float GetSpinRate() const { return m_spinRate; }
    int32_t GetNoteTiming() const { return m_noteTiming; }

protected:
    // The turn about z by dt x the spin rate, when it spins.
    void ApplySpin(BeatInstance* instance, float dt);

private:
    float m_spinRate;
    int32_t m_noteTiming;
};

// Goes back to its idle look once its success look has played (not on a boss level).
class BeatType21Template : public ObstacleBeatTemplate {
public:
    explicit BeatType21Template(const BeatTemplateArgs& args, float spinRate = 0.0f);

    int32_t GetType() const override { return 21; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // One that does not spin.
    bool RestsOutOfReach(const BeatInstance* instance) const override;
};

// Bounces on its placement height: height (units) and period (seconds, a
// library value: 0 or less, or not a number, means no bounce); inverted, it
// hangs below it.
class BeatType22Template : public ObstacleBeatTemplate {
public:
    BeatType22Template(const BeatTemplateArgs& args, float bounceHeight, float bouncePeriod, bool inverted = false);

    int32_t GetType() const override { return 22; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;

    float GetBounceHeight() const { return m_bounceHeight; }
    // Seconds, as the library gave it.
    float GetBouncePeriod() const { return m_bouncePeriod; }
    // Radians per second; 0 without a bounce.
    float GetAngularFrequency() const { return m_angularFrequency; }

private:
    float m_bounceHeight;
    float m_bouncePeriod;
    float m_angularFrequency;
    float m_phase = 0.0f;
    uint8_t m_inverted;
};

// World-3 boss beats, the same apart from the id: registered with the boss
// when made; the boss's fire cue 1.5 beats of travel before the beat is the
// fire distance ahead of the runner, and the activated look at that distance.
class BeatTypes74To75Template : public ObstacleBeatTemplate {
public:
    BeatTypes74To75Template(const BeatTemplateArgs& args, int32_t type);

    int32_t GetType() const override { return m_type; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnIdle(BeatInstance*, int) override {}
    void OnActivate(BeatInstance*, int) override {}

private:
    int32_t m_type;
};

class BeatType74Template : public BeatTypes74To75Template {
public:
    explicit BeatType74Template(const BeatTemplateArgs& args) : BeatTypes74To75Template(args, 74) {}
};

class BeatType75Template : public BeatTypes74To75Template {
public:
    explicit BeatType75Template(const BeatTemplateArgs& args) : BeatTypes74To75Template(args, 75) {}
};

// World-4 boss beats, the same apart from the id: the boss's shoot request
// just before the beat is 12 ahead of the runner, the activated look at
// 11.75, and once 4 units behind the runner knocked away by random speeds,
// falling once deeper than 3.
class BeatTypes84To85Template : public ObstacleBeatTemplate {
public:
    BeatTypes84To85Template(const BeatTemplateArgs& args, int32_t type);

    int32_t GetType() const override { return m_type; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnIdle(BeatInstance*, int) override {}
    void OnActivate(BeatInstance*, int) override {}
    // The family's, then back to depth 0.
    void OnReset(BeatInstance* instance, int playerIndex) override;

private:
    int32_t m_type;
};

class BeatType84Template : public BeatTypes84To85Template {
public:
    explicit BeatType84Template(const BeatTemplateArgs& args) : BeatTypes84To85Template(args, 84) {}
};

class BeatType85Template : public BeatTypes84To85Template {
public:
    explicit BeatType85Template(const BeatTemplateArgs& args) : BeatTypes84To85Template(args, 85) {}
};

// Draws a beat of the spiral path: its part at the spiral point of its
// position, turned by the path angle, under the spiral's transform; its
// effects under that transform; its box with "Debug - CollisionDraw".
void RenderBeatOnSpiralPath(BeatInstance* instance, BeatRenderQueue* queue);

// On the spiral path; never out of range.
class BeatType90Template : public ObstacleBeatTemplate {
public:
    explicit BeatType90Template(const BeatTemplateArgs& args);

    int32_t GetType() const override { return 90; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) override;
    bool IsOutOfRange(BeatInstance*) override { return false; }
};

// On the spiral path; launched (its flight look) once the runner is one
// flight time away, the flight from the spiral's centre at 10.66 units a second.
class BeatType91Template : public ObstacleBeatTemplate {
public:
    explicit BeatType91Template(const BeatTemplateArgs& args);

    int32_t GetType() const override { return 91; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) override;
    void OnIdle(BeatInstance*, int) override {}
    void OnActivate(BeatInstance*, int) override {}
    void OnSpawn(BeatInstance*, int) override {}
    // Clears the launched flag.
    void OnReset(BeatInstance* instance, int playerIndex) override;

    // The launched flag, kept in the instance's params (value word 10).
    static bool IsLaunched(const BeatInstance* instance);
};
