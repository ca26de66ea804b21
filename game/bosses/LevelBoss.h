#pragma once
// The boss of a boss level (level 19 of worlds 0 to 4). The challenge owns it
// for as long as the level is loaded and drives it through these operations;
// the level's boss beats reach the concrete class of their world. Main thread
// only, inside the fixed steps and the draw pass.

class SceneNode;

class LevelBoss {
public:
    // worldIndex: the world whose boss this is (0..4); beats test it before
    // they touch a subclass's fields, as a level file can place a boss beat in
    // any level.
    explicit LevelBoss(int worldIndex) : m_worldIndex(worldIndex) {}
    LevelBoss(const LevelBoss&) = delete;
    LevelBoss& operator=(const LevelBoss&) = delete;
    virtual ~LevelBoss() = default;

    // At every start of a run of the level.
    virtual void Setup() = 0;
    // Just before the challenge deletes the boss.
    virtual void Abort() = 0;
    virtual void ReservedHook1() {}
    virtual void ReservedHook2() {}
    // A restart from a checkpoint or the level start after a bonk.
    virtual void Reset() = 0;
    // The level's end: the fight is ended in place.
    virtual void Finish() = 0;
    // dt in seconds, once per fixed step.
    virtual void Update(float dt) = 0;
    // Once per view: attaches the boss's models under node.
    virtual void Render(SceneNode* node) = 0;
    virtual void SaveCheckpoint() = 0;
    virtual void RestoreCheckpoint() = 0;
    virtual void ClearCheckpoint() = 0;
    virtual bool HasCheckpoint() const = 0;
    virtual void PauseSound() = 0;
    virtual void ResumeSound() = 0;
    // No boss ends its level itself.
    virtual bool IsDone() const { return true; }

    int GetStateId() const { return m_stateId; }
    void SetStateId(int stateId) { m_stateId = stateId; }
    int GetWorldIndex() const { return m_worldIndex; }

private:
    int m_stateId = 0;
    int m_worldIndex;
};

// The boss of world worldIndex cast to Boss, or null when boss is null or of
// another world.
template <class Boss>
Boss* BossOfWorld(LevelBoss* boss) {
    return boss != nullptr && boss->GetWorldIndex() == Boss::kWorldIndex ? static_cast<Boss*>(boss) : nullptr;
}
