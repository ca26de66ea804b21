#pragma once
// A small boss of the common pattern for the harness, its tests and its
// benchmark: three hits, five states, one body, two effects, an ambient
// loop, the music level following the phase, rumble, camera shake, the
// camera's scripted flag during the intro and a beat spawned every two
// beats. It loads no files. It belongs to no world.
//
//   1 intro     one bar; the loop fades in; the runner's camera is scripted
//   2 chase     kLead ahead of the runner (still without one); on struck a
//               hit: phase - 1, music, sound, rumble, shake; 3 or 4 next
//   3 hurt      half a second, the spark effect restarted; then 2
//   4 defeated  the loop fades out; stays
//   5 return    the restart state: waits while the runner is hit; then 2

#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "game/bosses/BossAmbientLoop.h"
#include "game/bosses/BossCheckpoint.h"
#include "game/bosses/BossEffect.h"
#include "game/bosses/LevelBoss.h"
#include "tests/bossharness/BossHarnessKind.h"

enum DrillStateId : int {
    kDrillIntro = 1,
    kDrillChase = 2,
    kDrillHurt = 3,
    kDrillDefeated = 4,
    kDrillReturn = 5,
};

class DrillBoss : public LevelBoss {
public:
    static constexpr int kWorldIndex = 9;
    static constexpr int32_t kFullPhase = 3;
    static constexpr float kLead = 8.0f;
    static constexpr int32_t kLoopSound = 120;
    static constexpr int32_t kHitSound = 121;
    static constexpr int kLoopVolumeKey = 20;
    static constexpr int kHitVolumeKey = 21;
    static constexpr int kEffectCount = 2;

    DrillBoss() : LevelBoss(kWorldIndex) {}
    ~DrillBoss() override;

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

    // The set of (state id, phase): intro 0, chase 10 + phase, hurt 20,
    // defeated none (-1), return 50; played when it changes.
    void ChooseAnimation();
    // A hit taken in the chase.
    void TakeHit();
    // The runner camera's scripted flag, for the states.
    void SetRunnerCameraScriptedFor(bool scripted);
    // Phase 3 plays music level 1, each hit one more.
    static int MusicLevelOf(int32_t phase) { return 1 + kFullPhase - phase; }
    // The class's checkpoint, kept across boss objects.
    static const BossCheckpoint& GetCheckpoint() { return Checkpoint(); }

    BossAmbientLoop& GetLoop() { return m_loop; }
    BossEffect& GetEffect(int slot) { return m_effects[slot]; }
    // The journal of the states' Enter, Update, Next and Exit, when set.
    void Note(const char* what, const char* state);

    int32_t phase = kFullPhase;
    int32_t lastSet = -1;
    Vector4 position;
    Vector4 velocity;
    Quaternion rotation;
    bool struck = false;
    // Makes every state's Enter refuse (no real boss does).
    bool refuseEnter = false;
    // Where the states note their operations; null for nowhere.
    std::vector<std::string>* stateLog = nullptr;

private:
    static BossCheckpoint& Checkpoint() {
        static BossCheckpoint checkpoint;
        return checkpoint;
    }

    BossAmbientLoop m_loop{kLoopSound, kLoopVolumeKey};
    BossEffect m_effects[kEffectCount];
};

// The harness's view of the drill boss.
extern const BossHarnessKind kDrillBossKind;
