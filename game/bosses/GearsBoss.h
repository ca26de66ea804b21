#pragma once
// The boss of world 4 (Gears): a robot that drops in ahead of the runner,
// lets it pass, turns and chases it from behind, firing one of two beams
// whenever a beat asks for a shot; four hits from the level's beats defeat
// it. Its public fields are the signals those beats set and read (see
// BossBeatSignals.h); its states act on them.
//
// State ids: 3 intro (and the arrival's wait), 4 running, 10 landing,
// 11 restart, 12 hit, 13 defeated.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "game/bosses/BossAmbientLoop.h"
#include "game/bosses/BossCheckpoint.h"
#include "game/bosses/BossEffect.h"
#include "game/bosses/LevelBoss.h"
#include "game/levels/AnimatedModel.h"
#include "game/tuning/TuningValues.h"

class EffectsResource;
class Resource;

enum GearsBossStateId : int {
    kGearsIntro = 3,
    kGearsRunning = 4,
    kGearsLanding = 10,
    kGearsRestart = 11,
    kGearsHit = 12,
    kGearsDefeated = 13,
};

constexpr int kGearsBeamCount = 2;

class GearsBoss : public LevelBoss {
public:
    static constexpr int kWorldIndex = 4;
    static constexpr int32_t kFullPhase = 4;

    static constexpr float kGroundHeight = 3.0f;
    static constexpr float kRaisedHeight = 16.0f + kGroundHeight;
    static constexpr float kIntroHeight = 1.25f;
    static constexpr float kChaseDistance = 8.0f;
    static constexpr float kFarDistance = 12.0f;
    static constexpr float kAheadDistance = 12.0f;
    static constexpr float kBeamLift = 0.75f;
    static constexpr int32_t kLoopSound = 244;
    static constexpr int kLoopVolumeKey = 502;
    static constexpr int kShootEffectSlot = 0;

    // Asks for the body's file, the two beam scenes and the world's beat
    // effects; nothing plays yet.
    GearsBoss();
    // The cue goes with the loop, the lens's framing is let go, the shot
    // effect handed to the effect pool and the files given back.
    ~GearsBoss() override;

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

    // The set of the state id (and, while running, of the phase), played on
    // the body when it changes.
    void SelectAnimation();
    // SetStateId, then SelectAnimation.
    void SetStateAnimated(int stateId);
    // The active beam's animation starts over.
    void RestartBeam();
    // Forces the music level when the sound manager exists.
    static void ForceMusicLevel(int level);
    // The music level of a restored phase: 3 for 3, 4 for 2, 5 otherwise.
    static int MusicLevelOfPhase(int32_t phase);
    // Tuning::TimingLevelSpeedX x Tuning::TimingLevelBpm / 60 units a second.
    static float LevelSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }
    // The game beat clock's, read when a timer starts.
    static float SecondsPerBar();

    // The runner's camera: the hold (scripted) flag, the lens's fixed
    // framing, and the lock that sets both and swings the lens.
    void SetCameraHold(bool hold) { SetRunnerCameraScripted(hold); }
    void SetCameraFraming(bool fixed);
    void LockCamera();
    // Camera shake 0.8 for 1 s; rumbles of the big or small tuning entries.
    void Shake() { ShakeRunnerCamera(0.8f, 1.0f); }
    void Rumble(bool big);

    BossAmbientLoop& GetLoop() { return m_loop; }
    const BossAmbientLoop& GetLoop() const { return m_loop; }
    const BossEffect& GetShootEffect() const { return m_shootEffect; }
    const AnimatedModel& GetBeam(int beam) const { return m_beams[beam]; }
    static const BossCheckpoint& GetCheckpoint() { return Checkpoint(); }

    Vector4 position;  // the body (w 0, z 0)
    Vector4 velocity;  // units per second
    Quaternion rotation;
    int32_t phase = kFullPhase;  // hits still to take; 0 defeated
    int32_t animSet = -1;        // the body's last set, -1 none
    bool beamVisible = false;    // between the shot's Enter and Exit
    bool hit = false;            // a hit landed on the boss
    bool shootRequest = false;   // a beat asks the boss to fire its beam
    int32_t activeBeam = 0;      // the model the current shot shows

private:
    static BossCheckpoint& Checkpoint() {
        static BossCheckpoint checkpoint;
        return checkpoint;
    }
    void ClearSignals();

    AnimatedModel m_beams[kGearsBeamCount];
    BossEffect m_shootEffect;
    BossAmbientLoop m_loop{kLoopSound, kLoopVolumeKey};
    Resource* m_body = nullptr;  // references of ours, null where the data lack the file
    Resource* m_beamScenes[kGearsBeamCount] = {nullptr, nullptr};
    Resource* m_effectsFile = nullptr;
};
