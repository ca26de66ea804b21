#pragma once
// The boss of world 3 (Cyber): a machine of pipes hovering high above the
// track 6.5 ahead of the runner, with the villain riding it. Beats it fires
// cue it through fireCue; a beat the runner kicks back at the villain sets
// struck, a hit; three hits and the machine slows to a stop and the villain
// is flung off. Its public fields are the signals the level's boss beats
// set and read (see BossBeatSignals.h); its states act on them.
//
// State ids: 3 intro, 7 entry and keeping pace, 8 firing, 9 hit,
// 10 defeated, 11 restart and return.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "game/bosses/BossAmbientLoop.h"
#include "game/bosses/BossCheckpoint.h"
#include "game/bosses/BossEffect.h"
#include "game/bosses/CyberBossRider.h"
#include "game/bosses/LevelBoss.h"

class BeatInstance;
class EffectsResource;
class Resource;
class StateMachineState;

// One attack pattern of the level: its beats (not owned; the beat managers
// own them) and where its anchor beat lay when it registered.
struct PatternRecord {
    DynArray<BeatInstance*> members;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    float reserved[2] = {0.0f, 0.0f};
};

// The pattern groups, by an anchor's group number 1..6 less one.
constexpr int kCyberBossPatternGroupCount = 6;

// The villain's paths in the order they are flown: a shuffled deck.
struct CyberBossPathDeck {
    int32_t index = 0;  // the next entry; 4 when used up
    int32_t paths[4] = {0, 1, 2, 3};
};

// The boss's effect slots.
enum CyberBossEffectSlot : int {
    kCyberTubeEffect = 0,
    kCyberShootEffect = 1,
    kCyberHit1Effect = 2,
    kCyberHit2Effect = 3,
    kCyberHit3Effect = 4,
};
constexpr int kCyberBossEffectCount = 5;

enum CyberBossStateId : int {
    kCyberIntro = 3,
    kCyberFollow = 7,
    kCyberFiring = 8,
    kCyberHit = 9,
    kCyberDefeated = 10,
    kCyberRestart = 11,
};

class CyberBoss : public LevelBoss {
public:
    static constexpr int kWorldIndex = 3;
    static constexpr int32_t kFullPhase = 3;
    static constexpr float kHomeDistance = 6.5f;
    static constexpr float kTrackHeight = 68.0f;
    // Where the intro, the entry and the return hold the machine: this far
    // along the level (the return: ahead of the runner).
    static constexpr float kEntryX = 38.5f;
    static constexpr int32_t kIntroSet = 400;
    static constexpr int32_t kStartSet = 401;
    static constexpr int32_t kLoopSound = 243;
    static constexpr int kLoopVolumeKey = 402;

    // Asks for the machine's file, the rider's and the world's beat effects;
    // nothing plays yet.
    CyberBoss();
    // The cue goes with the loop; the five effects are stopped and handed to
    // the effect pool; the files are given back.
    ~CyberBoss() override;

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

    // The follow and fire states' Next: a hit (struck) first, counted off
    // the phase, with the rider told and the music of the new phase; else a
    // firing on fireCue unless firing now; else null.
    StateMachineState* CheckHitOrFire();
    // The set of the state id, played on the machine when it changes.
    void SelectAnimation();
    // SetStateId, then SelectAnimation.
    void SetStateAnimated(int stateId);
    // The set of a state id by the table.
    static int32_t AnimationSetFor(int stateId);
    // Plays set on the machine whatever was played before, recording it.
    void PlaySet(int32_t set);
    // Forces the music level when the sound manager exists.
    static void ForceMusicLevel(int level);
    // Tuning::TimingLevelSpeedX x Tuning::TimingLevelBpm / 60 units a second.
    static float LevelSpeed();
    // The game beat clock's, read when a timer starts.
    static float SecondsPerBar();
    static float SecondsPerBeat();
    // (runner x + 6.5, 68.0, 0); without a runner the machine's own x.
    Vector4 Home() const;
    // Starts the envelope towards target; a duration of 0 sets it at once.
    void FadeTo(float target, float seconds);
    // Starts effect slot over at offset.
    void RestartEffect(int slot, const Vector4& offset);
    void StopEffect(int slot) { m_effects[slot].Stop(); }
    // A SoundId at factor x the level volume of key, at once or on the beat.
    static void PlaySound(int32_t sound, int volumeKey, float factor);
    static void PlaySoundOnBeat(int32_t sound, int volumeKey);
    // A rumble of magnitude for beats beats of the level's tempo.
    void RumbleBeats(float magnitude, float beats);

    BossAmbientLoop& GetLoop() { return m_loop; }
    const BossAmbientLoop& GetLoop() const { return m_loop; }
    BossEffect& GetEffect(int slot) { return m_effects[slot]; }
    const BossEffect& GetEffect(int slot) const { return m_effects[slot]; }
    static const BossCheckpoint& GetCheckpoint() { return Checkpoint(); }

    // Files a beat of the attack patterns as it is made (types 74 to 83;
    // 82 only as an anchor, below the track height): an anchor starts a
    // record in its group and adopts the unassigned beats in its area; any
    // other beat joins the first record whose area holds it, else waits
    // unassigned. The area: from 1 before to 64 after the anchor's x, from 2
    // below to 10 above its y (all strict).
    void RegisterBeat(BeatInstance* instance);
    // patternOrder = 0 .. n - 1, shuffled.
    void ShufflePatternOrder(int n);
    // patternPhase = phase_, patternIndex 0, the order of that group shuffled.
    void StartPhase(int phase_);
    // patternIndex 0, patternPhase + 1; a new phase 1, 3 or 5 shuffles its group's order.
    void AdvancePhase();
    // The record of group patternPhase at entry patternIndex of the order.
    // An order shuffled for another group, or an index past it, is
    // shuffled again for this group and the index starts at 0; null for an
    // empty group or a phase outside 0..5.
    PatternRecord* GetCurrentPattern();
    // patternIndex + 1.
    void NextPattern();
    // The next path of the deck for the villain (a fresh shuffle once it is used up).
    void PickNextRiderPath();
    // The deck filled with 0..3 and shuffled, from its first entry.
    void ShuffleRiderPaths();

    const DynArray<PatternRecord>& GetGroup(int group) const { return m_groups[group]; }
    const DynArray<BeatInstance*>& GetUnassigned() const { return m_unassigned; }
    const DynArray<int32_t>& GetPatternOrder() const { return m_patternOrder; }
    // The group the order was last shuffled for, -1 before any.
    int GetPatternOrderGroup() const { return m_orderGroup; }

    Vector4 position;  // the machine (w 0)
    Vector4 velocity;  // units per second (w 0)
    Quaternion rotation;
    int32_t phase = kFullPhase;  // hits still to take; 0 defeated
    int32_t animSet = -1;        // the machine's last set, -1 none
    bool struck = false;         // a kicked-back beat reached the villain: the hit
    bool laneCue = false;        // a lane beat finished its run; the boss never reads it
    bool fireCue = false;        // a fired beat is on its way: the boss fires
    int patternPhase = 0;        // the group patterns are drawn from, 0..5
    int patternIndex = 0;        // how many of them have been handed out in it
    CyberBossRider rider;
    CyberBossPathDeck riderPathOrder;

private:
    static BossCheckpoint& Checkpoint() {
        static BossCheckpoint checkpoint;
        return checkpoint;
    }
    void ClearCues();
    // Every member of every record put back; phase and index 0.
    void ResetPatterns();
    void ShuffleGroupOrder(int group);

    BossAmbientLoop m_loop{kLoopSound, kLoopVolumeKey};
    BossEffect m_effects[kCyberBossEffectCount];
    Resource* m_body = nullptr;         // "Models/Characters/BossPipes.charanim", a reference of ours
    Resource* m_effectsFile = nullptr;  // "Effects/Beats/level5.qzefx", a reference of ours
    DynArray<PatternRecord> m_groups[kCyberBossPatternGroupCount];
    DynArray<BeatInstance*> m_unassigned;  // not owned
    DynArray<int32_t> m_patternOrder;
    int m_orderGroup = -1;
};

// How far ahead of the runner a fired beat arrives.
inline float GetCyberBossFireDistance() { return 6.0f; }
// The machine's height; type-82 beats at or above 67.0 are pattern triggers,
// those below 68.0 anchors, and the lane beats act only above 66.0.
inline float GetCyberBossTrackHeight() { return CyberBoss::kTrackHeight; }
// How far ahead of the runner the machine holds.
inline float GetCyberBossHomeDistance() { return CyberBoss::kHomeDistance; }
// The x offsets from the runner at which the lane beats start and end their run.
inline float GetCyberBossLaneStart() { return -2.0f; }
inline float GetCyberBossLaneEnd() { return 3.35f; }
// The z of lane beats put into place by a pattern call.
inline float GetCyberBossLaneDepth() { return 7.0f; }

// The point a kicked-back beat flies at: the rider's world position plus (-2.5, 2.0, 0).
inline Vector4 GetCyberBossRiderTarget(const CyberBoss& boss) {
    const Vector4& p = boss.position;
    const Vector4& r = boss.rider.localPosition;
    return Vector4(p.x + r.x - 2.5f, p.y + r.y + 2.0f, p.z + r.z, 0.0f);
}
