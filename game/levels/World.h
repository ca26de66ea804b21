#pragma once
// One of the seven worlds: five main worlds of 20 levels (level 19 is the boss
// level) and the two retro worlds. A world owns the challenge of the level
// being played in it. Main thread only.

class Challenge;

class World {
public:
    // name: a static string, not copied.
    World(int index, const char* name, bool retro, float beatsPerMinute);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Deletes the challenge, if any.
    virtual ~World();

    int GetIndex() const { return m_index; }
    const char* GetName() const { return m_name; }
    bool IsRetro() const { return m_retro; }
    float GetBeatsPerMinute() const { return m_beatsPerMinute; }
    int GetLevelIndex() const { return m_levelIndex; }
    void SetLevelIndex(int level) { m_levelIndex = level; }
    // The level being played, or null; owned.
    Challenge* GetChallenge() const { return m_challenge; }
    // Takes ownership of challenge (null for none), deleting any previous one.
    void SetChallenge(Challenge* challenge);

private:
    int m_index;
    const char* m_name;
    float m_beatsPerMinute;
    bool m_retro;
    int m_levelIndex = 0;
    Challenge* m_challenge = nullptr;
};

// The world of index 0..6, null outside that range or before CreateWorlds.
World* GetWorld(int index);
// The world of the current world index, or null when there is none.
World* GetCurrentWorld();
