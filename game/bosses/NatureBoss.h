#pragma once
// The boss of world 2 (Super-Nature): one body that crosses the far
// background during the opening bars, rises out of the ground 16 ahead of
// the runner and keeps pace with it. The level's beats cue its shots,
// attack and throw moves through the public fields below (see
// BossBeatSignals.h); a shot struck back is a hit, and the third throws it
// up and away spinning. Main thread only.
//
// State ids: 3 intro, 4 keeping pace, 5 firing, 6 recoil, 7 attack move,
// 8 throw move, 9 rise and slam.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "game/bosses/BossAmbientLoop.h"
#include "game/bosses/BossCheckpoint.h"
#include "game/bosses/BossEffect.h"
#include "game/bosses/LevelBoss.h"

class EffectsResource;
class Resource;

enum NatureBossEffectSlot : int {
    kNatureBossShootEffect = 0,
    kNatureBossKickEffect = 1,
    kNatureBossSawEffect = 2,
    kNatureBossEffectCount = 3,
};

enum NatureBossStateId : int {
    kNatureIntro = 3,
    kNaturePace = 4,
    kNatureFiring = 5,
    kNatureRecoil = 6,
    kNatureAttack = 7,
    kNatureThrow = 8,
    kNatureSlam = 9,
};

class NatureBoss : public LevelBoss {
public:
    static constexpr int kWorldIndex = 2;
    static constexpr int32_t kFullPhase = 3;
    // How far ahead of the runner the boss holds, and the y it keeps pace at.
    static constexpr float kHomeDistance = 16.0f;
    static constexpr float kTrackHeight = 4.0f;
    static constexpr int32_t kIntroSet = 300;
    static constexpr int32_t kLoopSound = 238;
    static constexpr int kLoopVolumeKey = 308;
    static const char* const kBodyFile;

    // Asks for the body's file and the world's beat effects; nothing plays yet.
    NatureBoss();
    // The cue goes with the loop; effects still held go to the effect pool;
    // the files are given back.
    ~NatureBoss() override;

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

    // The body's set for (state id, phase); -1 plays nothing.
    static int32_t AnimationSetFor(int stateId, int32_t phase);
    // The set of the state id and phase, played on the body when it changes.
    void SelectAnimation();
    // SetStateId, then SelectAnimation.
    void SetStateAnimated(int stateId);
    // The kick effect starts over at point - position + (0, 2, 0): the thrown
    // beat shows where it is sent off again.
    void PlaceKickEffect(const Vector4& point);
    // Starts the effect over at offset from the body.
    void RestartEffect(int slot, const Vector4& offset);

    // Forces the music level when the sound manager exists.
    static void ForceMusicLevel(int level);
    // Tuning::TimingLevelSpeedX x Tuning::TimingLevelBpm / 60 units a second.
    static float LevelSpeed();
    // The game beat clock's, read when a timer starts.
    static float SecondsPerBar();
    static float SecondsPerBeat();
    // The sound after seconds at the level volume of the key times factor.
    static void PlaySoundDelayed(int32_t sound, float seconds, int volumeKey, float factor = 1.0f);

    BossAmbientLoop& GetLoop() { return m_loop; }
    const BossAmbientLoop& GetLoop() const { return m_loop; }
    const BossEffect& GetEffect(int slot) const { return m_effects[slot]; }
    // The runner's camera is held (scripted) or let go.
    void HoldCamera(bool hold) { SetRunnerCameraScripted(hold); }
    void RumbleFor(float strength, float seconds) { RumbleRunner(strength, seconds); }
    void ShakeCamera(float strength, float seconds) { ShakeRunnerCamera(strength, seconds); }
    void SetBodySpeed(float speed);
    static const BossCheckpoint& GetCheckpoint() { return Checkpoint(); }

    Vector4 position;  // the body (w 0)
    Vector4 velocity;  // units per second
    Quaternion rotation;
    int32_t phase = kFullPhase;  // hits still to take; 0 defeated
    int32_t animSet = -1;        // the body's last set, -1 none
    // The shot beat writes 2 once, at the boss's x, with its position in
    // shotOrigin; any non-zero value makes the boss fire.
    uint8_t shotCue = 0;
    bool struck = false;     // the shot was struck back: a hit while firing
    bool attackCue = false;  // a beat is at the boss's home distance ahead of the runner
    bool throwCue = false;   // the thrown obstacle is at the boss
    Vector4 shotOrigin;
    // From position: the shoot, kick and saw effects.
    Vector4 effectOffsets[kNatureBossEffectCount];

private:
    static BossCheckpoint& Checkpoint() {
        static BossCheckpoint checkpoint;
        return checkpoint;
    }
    // Null while the data lack the file or it is not an effects file.
    EffectsResource* GetEffectsResource() const;
    void ReleaseEffects();

    BossAmbientLoop m_loop{kLoopSound, kLoopVolumeKey};
    BossEffect m_effects[kNatureBossEffectCount];
    Resource* m_body = nullptr;         // a reference of ours
    Resource* m_effectsFile = nullptr;  // "Effects/Beats/level3.qzefx", a reference of ours
};

// The y the boss keeps pace at; its beats place and test themselves against it.
inline float GetNatureBossTrackHeight() { return NatureBoss::kTrackHeight; }
