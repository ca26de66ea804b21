#pragma once
// Scenery (57, 60), the retro cartridge (95) and the pacer (96).

#include "game/beats/BeatTypeTemplate.h"

// Drifting scenery at a random depth: -5.0 to -11.75 behind the running
// plane or 3.5 to 6.3 in front, drawn (GameRand) while the piece has no
// depth yet. A restart leaves the depth, so a piece keeps it for its life.
// The player's beat manager holds each piece until its reset.
class BeatType57Template : public SingleBeatTypeTemplate<57> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
};

// Scenery held at z 3.2 in front of the running plane; it does not move.
class BeatType60Template : public SingleBeatTypeTemplate<60> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Done, nothing else.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // Turns the piece 45 degrees about z, in place of the common idle.
    void OnIdle(BeatInstance* instance, int playerIndex) override;
};

// The retro cartridge: touched, it takes the runner to the retro level of
// its params (word 1 the world, word 2 the level), unless "Debug -
// PerfectMode" is set; it is done either way, and once the runner is 4
// units past it.
class BeatType95Template : public SingleBeatTypeTemplate<95, BeatType95Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded or done: the in-game screen's retro transition when it
    // is the active screen (the screen ignores a level outside the retro
    // worlds); done.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
};

// The pacer: its body stands still until its activate trigger, then runs at
// the run speed (waiting while the runner is on a loop), while its model
// stays where it was made (params type 96, words 1 to 3 its x, y, z then).
class BeatType96Template : public SingleBeatTypeTemplate<96, BeatType96Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // The current part at the creation place, the effects, and with "Debug -
    // CollisionDraw" the body in the pacer's own colours.
    void RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) override;
    // Unless guarded: a success.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // The common activate, then the run speed, even while the player is hit.
    void OnActivate(BeatInstance* instance, int playerIndex) override;
};
