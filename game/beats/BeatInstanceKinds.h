#pragma once
// The instance classes the beat types make. Each is a BeatInstance with its
// own identity (a few types add state of their own); all live in the
// managers' lists as BeatInstance.

#include "game/beats/BeatInstance.h"

// Types 1, 2, 3, 9, 12, 13, 15, 18 to 21, 23 to 31 and 33 to 83.
class GenericBeatInstance : public BeatInstance {
public:
    using BeatInstance::BeatInstance;
};

// Types 84, 85, 87, 88 and 89.
class BeatTypes84To89Instance : public BeatInstance {
public:
    using BeatInstance::BeatInstance;
};

// Types 90 to 94.
class BeatTypes90To94Instance : public BeatInstance {
public:
    using BeatInstance::BeatInstance;
};

// Types 4 and 5: the bob's phase and centre, which the template sets when it
// makes the instance.
class BeatType04Instance : public BeatInstance {
public:
    using BeatInstance::BeatInstance;

    float phaseTime = 0.0f;  // seconds since made
    float centreX = 0.0f;    // the point the bob swings about
    float centreY = 0.0f;
};

// Type 22: the bounce, which the template sets when it makes the instance.
class BeatType22Instance : public BeatInstance {
public:
    using BeatInstance::BeatInstance;

    uint8_t inverted = 0;     // hangs below its base line
    float baseHeight = 0.0f;  // the placement y
    float bounceTime = 0.0f;  // seconds since made
};

// Type 95: the retro level it leads to, from the request's params words 1 and 2.
class BeatType95Instance : public BeatInstance {
public:
    explicit BeatType95Instance(const BeatSpawnRequest& request);

    int32_t retroWorld;  // 5 or 6 in a sound level
    int32_t retroLevel;  // 0..19
};

// Type 96.
class BeatType96Instance : public BeatInstance {
public:
    using BeatInstance::BeatInstance;
};
