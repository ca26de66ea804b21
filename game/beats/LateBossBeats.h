#pragma once
// The beats of the boss fights of worlds 3 and 4: the lane beats (78 to
// 81), the pattern leader (82), the registered note beat (83) and the
// beat that hits the Gears boss (89). The runner never deals with 78 to 82
// and 89: they act on their own against their world's boss, and in a level
// without it they only move.

#include <cstdint>

#include "game/beats/BeatTypeTemplate.h"
#include "game/beats/TriggerBeats.h"

// What the lane beats share. Above the boss's track height less 2 a lane
// beat idles once it is within 8.5 of the boss's x, ticks on the beat as it
// passes its strike point, and strikes (done, hidden) once more than 3.35
// ahead of the runner.
class CyberBossBeatTemplate : public BeatTemplate {
public:
    using BeatTemplate::BeatTemplate;

    // A plain instance, filed with the Cyber boss.
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    void OnActivate(BeatInstance* instance, int playerIndex) override;
    // Clears the idle flag the trigger set: the update idles the beat.
    void OnIdle(BeatInstance* instance, int playerIndex) override;
};

template <int32_t TypeId>
class CyberBossLaneBeatTemplate : public CyberBossBeatTemplate {
public:
    using CyberBossBeatTemplate::CyberBossBeatTemplate;

    int32_t GetType() const override { return TypeId; }
};

class BeatType78Template : public CyberBossLaneBeatTemplate<78> {
public:
    using CyberBossLaneBeatTemplate::CyberBossLaneBeatTemplate;
};

class BeatType79Template : public CyberBossLaneBeatTemplate<79> {
public:
    using CyberBossLaneBeatTemplate::CyberBossLaneBeatTemplate;
};

class BeatType80Template : public CyberBossLaneBeatTemplate<80> {
public:
    using CyberBossLaneBeatTemplate::CyberBossLaneBeatTemplate;
};

class BeatType81Template : public CyberBossLaneBeatTemplate<81> {
public:
    using CyberBossLaneBeatTemplate::CyberBossLaneBeatTemplate;
};

// Params word 1 is the group number 1..6 (the library's record stands in
// for a placement without params). Below the track height the leader is a
// pattern's anchor and files itself with the boss; from the track height
// less 1 up it is a trigger: at its spawn trigger the boss hands out the
// next pattern of the group, whose beats are put back and placed around the
// leader as they lay around their anchor. A group number outside 1..6 is
// logged and the leader does nothing.
class BeatType82Template : public SingleBeatTypeTemplate<82> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnSpawn(BeatInstance* instance, int playerIndex) override;
};

// The note trigger filed with the Cyber boss: its library record gives the
// fixed sound (words 1 and 2, kept by the template) of a placement without one.
class BeatType83Template : public BeatType09Template {
public:
    explicit BeatType83Template(const BeatTemplateArgs& args);

    int32_t GetType() const override { return 83; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;

private:
    bool m_hasRecord = false;  // the library's params are of type 83
    int32_t m_event = -1;
    float m_volume = 0.0f;
};

// Hits the Gears boss once, as it passes 1.5 beyond the boss's x, and stays
// in play until 17 units behind the camera window's left edge.
class BeatType89Template : public SingleBeatTypeTemplate<89, BeatTypes84To89Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // Never while the player respawns or before the spawn trigger.
    bool IsOutOfRange(BeatInstance* instance) override;
};
