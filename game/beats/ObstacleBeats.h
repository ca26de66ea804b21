#pragma once
// Obstacles, jumped over or slid under: types 21, 22 (bouncing), 74, 75,
// 84, 85, 90 and 91.

#include "game/beats/BeatTypeTemplate.h"

class BeatType21Template : public SingleBeatTypeTemplate<21> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

// Bounces: bounce height (units) and period (seconds) from the library.
class BeatType22Template : public SingleBeatTypeTemplate<22, BeatType22Instance> {
public:
    BeatType22Template(const BeatTemplateArgs& args, float bounceHeight, float bouncePeriod)
        : SingleBeatTypeTemplate(args), m_bounceHeight(bounceHeight), m_bouncePeriod(bouncePeriod) {}

    float GetBounceHeight() const { return m_bounceHeight; }
    float GetBouncePeriod() const { return m_bouncePeriod; }

private:
    float m_bounceHeight;
    float m_bouncePeriod;
};

class BeatType74Template : public SingleBeatTypeTemplate<74> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType75Template : public SingleBeatTypeTemplate<75> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType84Template : public SingleBeatTypeTemplate<84, BeatTypes84To89Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType85Template : public SingleBeatTypeTemplate<85, BeatTypes84To89Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType90Template : public SingleBeatTypeTemplate<90, BeatTypes90To94Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType91Template : public SingleBeatTypeTemplate<91, BeatTypes90To94Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
