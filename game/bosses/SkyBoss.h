#pragma once
// The boss of world 0 (Sky): a villain on a flying plane. It flies in along a
// scripted path, trails the runner, shoots into the lanes the shot beats
// point out, dives along a thrown fireball's path and falls off the plane at
// the third strike. Its public fields are the signals the level's boss beats
// set and read; its states act on them. Main thread only.
//
// State ids: 3 entrance; 4 trailing; 5..7 a shot into lane 0..2 and 8..10
// the other shot variant; 11 dive; 12 hit; 13 defeated; -1 waiting for a shot.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "game/bosses/BossAmbientLoop.h"
#include "game/bosses/BossCheckpoint.h"
#include "game/bosses/BossEffect.h"
#include "game/bosses/LevelBoss.h"

class Resource;
class StateMachineState;

enum SkyBossStateId : int {
    kSkyWaitingForShot = -1,
    kSkyEntrance = 3,
    kSkyTrailing = 4,
    kSkyShotLane0 = 5,
    kSkyOtherShotLane0 = 8,
    kSkyDive = 11,
    kSkyHit = 12,
    kSkyDefeated = 13,
};

// The runner's move state the return waits for.
constexpr int kSkyRunnerRunning = 2;

// The boss's effect slots.
enum SkyBossEffect : int { kSkyShootEffect = 0, kSkyChargeEffect = 1, kSkyTrailEffect = 2, kSkyEffectCount = 3 };

class SkyBoss : public LevelBoss {
public:
    static constexpr int kWorldIndex = 0;
    static constexpr int32_t kFullPhase = 3;
    // Behind the runner while trailing, and the height it cruises at.
    static constexpr float kTrailDistance = 14.0f;
    static constexpr float kCruiseHeight = 4.125f;
    // The opening sets of body and plane; the plane's set is always the body's + 14.
    static constexpr int32_t kEntranceSet = 100;
    static constexpr int32_t kPlaneSetOffset = 14;
    static constexpr int32_t kLoopSound = 229;
    static constexpr int kLoopVolumeKey = 104;
    static constexpr int32_t kEntranceSound = 228;
    static constexpr int kEntranceVolumeKey = 103;
    static constexpr int32_t kHitSound = 224;
    static constexpr int32_t kDefeatSound = 223;
    static constexpr int kHitVolumeKey = 105;
    // Crash sounds 39..42 at the defeat's bounces.
    static constexpr int32_t kCrashSound = 39;

    // The three content files are asked for here (body, plane, effects).
    SkyBoss();
    ~SkyBoss() override;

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

    // The shot beat's catch point: shootOffset = target - position + (0, 0.5,
    // 0) (w 0), and the shot effect starts over.
    void AimShot(const Vector4& target);

    // The body's set for (stateId, phase), played with the plane's when it
    // changes; state ids outside 3..13 change nothing.
    void SelectAnimation();
    // The decision several states' Next share: the defeat at phase 0, a dive
    // asked for (passed over while diving or hit), a shot-ready or shot
    // asked for; otherwise none.
    StateMachineState* ChooseNextAction();
    // The body's set for a state id and phase by the table (-1: none).
    static int32_t AnimationSetFor(int stateId, int32_t phase);
    // The music level of a phase: 2 for 3, 3 for 2, 4 for 1, 5 for 0.
    static int MusicLevelOf(int32_t phase) { return 2 + kFullPhase - phase; }
    // Run distance per beat x beats per minute / 60, in units a second.
    static float RunSpeed();
    static const BossCheckpoint& GetCheckpoint() { return Checkpoint(); }

    // For the states.
    BossAmbientLoop& GetLoop() { return m_loop; }
    BossEffect& GetEffect(int slot) { return m_effects[slot]; }
    void SetMusicLevel(int level);
    // A SoundId at the level volume of key times factor, or at a volume.
    void PlaySoundAt(int32_t sound, int volumeKey, float factor);
    void PlaySoundAtVolume(int32_t sound, float volume);
    void Rumble(float strength, float seconds) { RumbleRunner(strength, seconds); }
    void SetCameraHold(bool hold) { SetRunnerCameraScripted(hold); }
    // The first active player's mode level.
    void SetRunnerModeLevel(int level);
    CharacterAnimator* GetPlaneAnimator() { return m_planeAnimator; }

    // The shot the shot beat asks for: the animation variant (0 or 1) and
    // the lane (0, 1 or 2), -1 for none.
    int32_t shotVariant = -1;
    int32_t shotLane = -1;
    bool diveRequested = false;       // the fireball beat reached the boss: it dives after it
    bool struck = false;              // a hit on the boss
    bool shotReadyRequested = false;  // a shot is on its way
    bool shotRequested = false;       // the boss is level with the shot
    // A point of the level the boss's dive strikes at (x, y, z, 0): written
    // by the strike-target pad when a player jumps off it, together with
    // the flag; a strike clears the flag.
    Vector4 strikeTarget;
    bool strikeTargetSet = false;
    // The effects' places from the body: zero until something sets them
    // (AimShot the shot's, the defeat the trail's; nothing the charge's).
    Vector4& shootOffset;
    Vector4& chargeOffset;
    Vector4& trailOffset;
    Vector4 position;  // the villain's body (w 0)
    Vector4 velocity;  // units per second; the dive takes the fireball beat's
    Quaternion rotation;
    int32_t phase = kFullPhase;  // hits still to take; 0 defeated
    int32_t animSet = -1;        // the body's set last played, -1 none
    Vector4 planePosition;
    Quaternion planeRotation;

private:
    static BossCheckpoint& Checkpoint() {
        static BossCheckpoint checkpoint;
        return checkpoint;
    }
    // The request flags cleared, shot lane and variant none.
    void ClearRequests();
    // The opening sets on body and plane, recorded.
    void PlayOpeningSets();

    BossEffect m_effects[kSkyEffectCount];
    BossAmbientLoop m_loop{kLoopSound, kLoopVolumeKey};
    CharacterAnimator* m_planeAnimator;  // made by m_planeServices, which also ends it
    BossServices* m_planeServices;
    Resource* m_bodyFile;
    Resource* m_planeFile;
    Resource* m_effectsFile;
};

// Builds a body rotation from a direction F and an up vector U: S =
// normalise(F x U), U' = normalise(S x F), the rotation with the columns F,
// U', S, normalised.
Quaternion SkyBossRotationFromFrame(const Vector4& forward, const Vector4& up);
// Rotation by angle (radians) about the y or the z axis.
Quaternion SkyBossRotationY(float angle);
Quaternion SkyBossRotationZ(float angle);
// The crash sound's volume for a body that far ahead of the runner:
// 1 / sqrt(distance), and 1 for a distance of 1 or less (behind included).
float SkyBossCrashVolume(float distance);
