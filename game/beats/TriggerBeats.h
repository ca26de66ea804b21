#pragma once
// Trigger beats: the bonk trigger (1), the sound trigger (9), the shake
// trigger (12) and the camera trigger (13). They draw nothing; each makes
// one thing happen when the runner reaches it.

#include "game/beats/BeatTypeTemplate.h"

// Hits the runner. Params word 1 is the bonk kind: 0 plays the plain bonk.
class BeatType01Template : public SingleBeatTypeTemplate<1> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    void UpdateInstance(BeatInstance* instance, float dt) override;
    // While the player is clear of a hit: the plain-bonk flag from word 1,
    // the hit, done. No respawn check: the hit flag covers it.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
};

// Plays on the next half beat a note of the current chord (params word 1
// below 0) or sound event word 1 at the volume in word 2.
class BeatType09Template : public SingleBeatTypeTemplate<9> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // A placement without params of its own plays the chord's note, unless
    // the library's type-9 record gives an event: the placement then takes
    // it, and its volume too when the placement had no params at all.
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded: the sound (an event the sound project lacks is logged
    // and not played), done.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;

protected:
    // Word 1 of a new instance: -1 without params; the template's event
    // (templateEvent not -1) when that leaves it at -1 and the template's
    // record is of the instance's type.
    static void FillEvent(BeatInstance* instance, bool templateHasRecord, int32_t templateEvent, float templateVolume);
};

// Shakes the player's camera by word 1 and rumbles its pad by word 3, both
// for word 2 beats at 160 beats a minute. The library's record stands in
// for a placement without params.
class BeatType12Template : public SingleBeatTypeTemplate<12> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    void UpdateInstance(BeatInstance* instance, float dt) override;
    // OnSuccess, guarded or not.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // A shake only for a strength above 0, a rumble likewise; done.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
};

// Changes the player camera's set-up: the twelve camera values of words 1
// to 12, a placement's own values over the library record's.
class BeatType13Template : public SingleBeatTypeTemplate<13> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // With a type-13 library record: a placement without params gets type
    // 13, word 1 = 0 and the rest unset; then word 1 when 0, and each of
    // words 2 to 12 when unset, is taken from the record.
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded: OnSuccess.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // Type-13 params become the camera overrides; without them the overrides
    // are cleared and the level's own set-up applies again. Done.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
};
