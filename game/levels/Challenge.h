#pragma once
// The level being played: one level of one world. The current world creates,
// drives and destroys it; beats reach its boss through GetBoss. Main thread
// only.
//
// Until the level's own loading and set-up are built, a challenge holds its
// indices, its boss and the level-wide results, and its operations do nothing
// else.

class LevelBoss;
class MusicResource;
class RenderScene;

class Challenge {
public:
    // backgroundScene: the world's background scene name, or null; not copied
    // (a static name).
    Challenge(int worldIndex, int levelIndex, const char* backgroundScene);
    Challenge(const Challenge&) = delete;
    Challenge& operator=(const Challenge&) = delete;
    // Deletes the boss, if any.
    virtual ~Challenge();

    virtual void Start() {}
    // Once per fixed step before the players update; dt in seconds.
    virtual void Step(float) {}
    virtual void Animate(float) {}
    virtual void End();
    virtual void Finish() {}
    // position: x, y, z, w of the restart point.
    virtual void Restart(const float* /*position*/) {}
    // The boss's IsDone; true without a boss.
    virtual bool IsBossDone() const;
    virtual void Pause() {}
    virtual void Resume() {}
    virtual void Load() {}
    virtual void Setup() {}
    virtual void Unload() {}
    // The three passes: the background and environment 0 in camera 0's, the
    // mid layer in the mid pass, the near layer in a player's.
    virtual void RenderLevelScene(RenderScene*) {}
    virtual void RenderEnvironment(RenderScene*) {}
    virtual void RenderTiles(int /*playerIndex*/, RenderScene*) {}
    // The boss of a boss level, or null; owned by the challenge.
    virtual LevelBoss* GetBoss() const { return m_boss; }
    // The level's music, which the level music starts with; null for none.
    // Not owned.
    virtual const MusicResource* GetMusic() const { return nullptr; }

    // Takes ownership of boss (null for none), deleting any previous one.
    void SetBoss(LevelBoss* boss);
    int GetWorldIndex() const { return m_worldIndex; }
    int GetLevelIndex() const { return m_levelIndex; }
    const char* GetBackgroundSceneName() const { return m_backgroundScene; }
    bool IsLevelComplete() const { return m_levelComplete; }
    void SetLevelComplete(bool complete) { m_levelComplete = complete; }
    float GetStartX() const { return m_startX; }
    float GetStartY() const { return m_startY; }
    float GetEndX() const { return m_endX; }
    float GetEndY() const { return m_endY; }

protected:
    LevelBoss* m_boss = nullptr;
    const char* m_backgroundScene;
    float m_endX = 0.0f;
    float m_endY = 0.0f;
    float m_startX = 0.0f;
    float m_startY = 0.0f;
    bool m_levelComplete = false;
    int m_worldIndex;
    int m_levelIndex;
};
