#pragma once
// Kickable beats: types 23, 76, 88, 93 and 94. A kick (or slide-kick)
// scores, plays a note and a kick sound on the half beat, shows the kicked
// look and counts a kick; running into one unkicked is a bonk, and each bonk
// raises the part limit so the beat shows more damage. Type 23 is the family;
// 76 is a world-3 boss beat, 88 a world-4 one, 93 and 94 live on the spiral
// path and a kicked 94 is a hit on the world-4 boss. Their boss signals go
// only to their own world's boss.

#include <cstdint>

#include "game/beats/BeatInstanceKinds.h"
#include "game/beats/BeatTemplate.h"

// Points of a kick; a fixed value with no tuning key of its own.
constexpr int32_t kBeatKickScore = 1000;

class BeatType23Template : public BeatTemplate {
public:
    explicit BeatType23Template(const BeatTemplateArgs& args) : BeatTemplate(args) {}

    // One model of every scene of the group, in order.
    void CreatePart(int group, BeatInstance* instance) override;
    int32_t GetType() const override { return 23; }
    // A plain instance in its first group-1 look, played once.
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // A bonk unless guarded or in perfect mode.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: the kick under the perfect-mode rule, else done.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: the kick.
    void OnKick(BeatInstance* instance, int playerIndex) override;
    // The kick: kBeatKickScore through the mode multiplier, the note and the
    // kick sound on the half beat (none and sound 54 in the retro worlds),
    // the kicked look (group 3), the kick or slide-kick statistic, done and
    // the "Rumble - FramesKick" rumble.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // The bonk, whatever the player's flags: hit and bonk flags, part limit
    // + 1, the damaged group-1 look 10 frames before its clip's end (20 after
    // a later bonk), done and stopped.
    void OnFailure(BeatInstance* instance, int playerIndex) override;
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    void OnActivate(BeatInstance* instance, int playerIndex) override;
    // Back in the group-1 look at the part limit, so a bonked beat keeps its damage.
    void OnReset(BeatInstance* instance, int playerIndex) override;
};

// The world-3 boss beat that is kicked: registered with the boss when made;
// the boss's fire cue 1.5 beats of travel before the beat is the fire
// distance ahead of the runner, the activated look (at 24 times the
// animation speed) at that distance.
class BeatType76Template : public BeatType23Template {
public:
    using BeatType23Template::BeatType23Template;

    int32_t GetType() const override { return 76; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Back to the normal animation speed, then the family's kick.
    void OnKick(BeatInstance* instance, int playerIndex) override;
    void OnIdle(BeatInstance*, int) override {}
    void OnActivate(BeatInstance*, int) override {}
};

// The world-4 boss beat that is kicked: the boss's shoot request just before
// the beat is 12 ahead of the runner, and the activated look once at 12
// (the proximity trigger then no longer fires).
class BeatType88Template : public BeatType23Template {
public:
    using BeatType23Template::BeatType23Template;

    int32_t GetType() const override { return 88; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnKick(BeatInstance* instance, int playerIndex) override;
    void OnIdle(BeatInstance*, int) override {}
    void OnActivate(BeatInstance*, int) override {}
    // The family's, then back to depth 0.
    void OnReset(BeatInstance* instance, int playerIndex) override;
};

// On the spiral path; never out of range.
class BeatType93Template : public BeatType23Template {
public:
    using BeatType23Template::BeatType23Template;

    int32_t GetType() const override { return 93; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) override;
    bool IsOutOfRange(BeatInstance*) override { return false; }
};

// As type 93; the kick is also a hit on the world-4 boss.
class BeatType94Template : public BeatType93Template {
public:
    using BeatType93Template::BeatType93Template;

    int32_t GetType() const override { return 94; }
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
};
