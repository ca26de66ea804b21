#pragma once
// The boss of world 1 (Waters): a swimmer ahead of the runner that enters
// past three barrels, rises to its place 14 ahead and 6 deep, dips and
// surfaces to launch the level's thrown beats and charges along a rail when
// the rail beat calls it; four strikes on the rail defeat it. Its public
// fields are the signals the level's boss beats set and read (see
// BossBeatSignals.h); its states act on them.
//
// State ids: 3 entrance, 4 swimming, 5 dip (and a throw in the entrance),
// 6 surfacing, 8 rail, 9 hit, 10 defeated.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "game/bosses/BossAmbientLoop.h"
#include "game/bosses/BossCheckpoint.h"
#include "game/bosses/BossEffect.h"
#include "game/bosses/LevelBoss.h"
#include "game/tuning/TuningValues.h"

class BeatInstance;
class EffectsResource;
class Resource;
class StateMachineState;

constexpr int kWatersBossBarrelCount = 3;

// The boss's effect slots: its four instances in their order, then the
// one-shot effects it leaves behind.
enum WatersBossEffectSlot : int {
    kWatersRailEffect = 0,
    kWatersFanEffect = 1,
    kWatersShootEffect = 2,
    kWatersKickEffect = 3,
    kWatersTrailEffect = 4,   // one-shot "BossRail"
    kWatersSplashEffect = 5,  // one-shot "waterSplash"
};
constexpr int kWatersBossEffectCount = 4;

enum WatersBossStateId : int {
    kWatersEntrance = 3,
    kWatersSwimming = 4,
    kWatersDip = 5,
    kWatersSurfacing = 6,
    kWatersRail = 8,
    kWatersHit = 9,
    kWatersDefeated = 10,
};

class WatersBoss : public LevelBoss {
public:
    static constexpr int kWorldIndex = 1;
    static constexpr int32_t kFullPhase = 4;

    static constexpr float kSurfaceHeight = -11.0f;
    static constexpr float kDeepDipHeight = -13.5f;
    static constexpr float kShallowDipHeight = -11.5f;
    static constexpr float kRailHeight = -11.5f;
    static constexpr float kAhead = 14.0f;   // its place ahead of the runner
    static constexpr float kBehind = 12.0f;  // where the entrance leaves it
    static constexpr float kDepth = 6.0f;    // the z of its place
    static constexpr float kDropHeight = -16.0f;
    static constexpr int32_t kLoopSound = 235;
    static constexpr int kLoopVolumeKey = 205;

    // Asks for the body's file and the world's beat effects; nothing plays yet.
    WatersBoss();
    // The cue goes with the loop; the four effects are stopped and handed to
    // the effect pool; the files are given back.
    ~WatersBoss() override;

    void Setup() override;
    void Abort() override;
    void Reset() override;
    void Finish() override;
    void Update(float dt) override;
    void Render(SceneNode* node) override;
    void SaveCheckpoint() override { Checkpoint().Save(phase); }
    void RestoreCheckpoint() override { phase = Checkpoint().phase; }
    void ClearCheckpoint() override { Checkpoint().Clear(); }
    bool HasCheckpoint() const override { return Checkpoint().saved; }
    void PauseSound() override { m_loop.Pause(); }
    void ResumeSound() override { m_loop.Resume(); }

    // What a state hands over to when the beats ask for something: a dip
    // (not while dipping), else a surfacing (not while surfacing), else the
    // rail; null when nothing is asked for. A dip request is used up.
    StateMachineState* ChooseNextAction();
    // The set of the state id, played on the body when it changes.
    void SelectAnimation();
    // SetStateId, then SelectAnimation.
    void SetStateAnimated(int stateId);
    // Forces the music level when the sound manager exists.
    static void ForceMusicLevel(int level);
    // Tuning::TimingLevelSpeedX x Tuning::TimingLevelBpm / 60 units a second.
    static float RunSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }
    // The game beat clock's, read when a timer starts.
    static float SecondsPerBar();
    static float SecondsPerBeat();

    BossAmbientLoop& GetLoop() { return m_loop; }
    const BossAmbientLoop& GetLoop() const { return m_loop; }
    BossEffect& GetEffect(int slot) { return m_effects[slot]; }
    // Null while the data lack the file.
    EffectsResource* GetEffectsResource() const;
    // Rumble and camera for the states.
    void RumbleFor(float strength, float seconds) { RumbleRunner(strength, seconds); }
    static const BossCheckpoint& GetCheckpoint() { return Checkpoint(); }

    // 0 none; 1 take the rail; 2 start the rail run along railVector.
    uint8_t railRequest = 0;
    // 0 none; 1 a deep dip; any other value a shallow one.
    uint8_t dipRequest = 0;
    // Written by the obstacle that keeps pace with the boss (1 deep, 2
    // shallow); no state of the boss reads it.
    uint8_t sinkRequest = 0;
    bool struck = false;  // a strike on the rail
    bool surfaceRequested = false;
    // The effects' places from the body; zero until something sets them
    // (nothing ever sets railOffset).
    Vector4 railOffset;
    Vector4 fanOffset;
    Vector4 shootOffset;
    Vector4 kickOffset;
    Vector4 position;  // the body (w 0)
    Vector4 velocity;  // units per second
    Quaternion rotation;
    int32_t phase = kFullPhase;  // strikes still to take; 0 defeated
    int32_t animSet = -1;        // the body's last set, -1 none
    float launchHeight = 0.0f;   // the height of the dip the thrown beats leave from
    Vector4 railVector;          // the rail run's velocity
    // The first three barrels made, in order; not owned and never followed
    // (a slot only tells whether barrels exist).
    BeatInstance* introBarrels[kWatersBossBarrelCount] = {nullptr, nullptr, nullptr};

private:
    static BossCheckpoint& Checkpoint() {
        static BossCheckpoint checkpoint;
        return checkpoint;
    }
    void ClearRequests();
    // An effect at the body plus offset, updated by dt.
    void StepEffect(int slot, const Vector4& offset, float dt);

    BossAmbientLoop m_loop{kLoopSound, kLoopVolumeKey};
    BossEffect m_effects[kWatersBossEffectCount];
    Resource* m_body = nullptr;         // "Models/Characters/Boss2.charanim", a reference of ours
    Resource* m_effectsFile = nullptr;  // "Effects/Beats/level2.qzefx", a reference of ours
};

// The acceleration (units per second squared) the thrown beats fall with.
inline float GetWatersBossBeatFallSpeed() { return 14.222218f; }
inline float GetWatersBossSurfaceHeight() { return WatersBoss::kSurfaceHeight; }
inline float GetWatersBossSinkHeight() { return -14.0f; }
inline float GetWatersBossDropHeight() { return WatersBoss::kDropHeight; }
// The depth (z) the thrown beats aim at.
inline float GetWatersBossLaunchDepth() { return WatersBoss::kDepth; }

// Where the thrown beats leave: (the boss's x, launchHeight + 3.5, 0, 0).
inline Vector4 GetWatersBossLaunchPoint(const WatersBoss& boss) {
    return Vector4(boss.position.x, boss.launchHeight + 3.5f, 0.0f, 0.0f);
}

// A thrown beat's start velocity (vx, vy, 0, 0): a flight of 14 units (12.5
// when low) against the runner closing at the run speed, falling at the
// fall speed, to 3 below its start.
inline Vector4 GetWatersBossLaunchVelocity(const WatersBoss& /*boss*/, bool low) {
    constexpr float kThrowSpeed = 4.26667f;
    float t = (low ? 12.5f : 14.0f) / (kThrowSpeed + WatersBoss::RunSpeed());
    float vy = (GetWatersBossBeatFallSpeed() * t * t / 2.0f - 3.0f) / t;
    return Vector4(-kThrowSpeed, vy, 0.0f, 0.0f);
}

// shootOffset = target - position (w 0), and the shot effect starts over.
void SetWatersBossTargetOffset(WatersBoss& boss, const Vector4& target);
