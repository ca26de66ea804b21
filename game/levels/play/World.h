#pragma once
// One of the seven worlds: five main worlds of 20 levels (level 19 is the boss
// level) and the two retro worlds. A world owns the challenge of the level
// being played in it; the screens, beats and players start, drive, end and
// complete a level through the current world (Worlds.h). Main thread only.

#include "game/levels/CurrentWorld.h"

class Challenge;
class RenderScene;

class World {
public:
    // name: a static string, not copied.
    World(int index, const char* name, bool retro, float beatsPerMinute);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Deletes a challenge that was never ended, if any.
    virtual ~World();

    int GetIndex() const { return m_index; }
    const char* GetName() const { return m_name; }
    bool IsRetro() const { return m_retro; }
    // "Timing - LevelBPM" when the worlds were made.
    float GetBeatsPerMinute() const { return m_beatsPerMinute; }
    // The level being played or chosen, 0 to 19; 0 at first (the registry's).
    int GetLevelIndex() const { return GetWorldLevelIndex(m_index); }
    void SetLevelIndex(int level) { SetWorldLevelIndex(m_index, level); }
    // The level being played, or null; owned.
    Challenge* GetChallenge() const { return m_challenge; }
    // Takes ownership of challenge (null for none), deleting any previous one.
    void SetChallenge(Challenge* challenge);

    // The challenge's level-complete flag; false without a challenge.
    bool IsLevelComplete() const;
    // A new challenge of this world and its level index with the world's
    // background scene (any earlier one is deleted), loading; on a boss level
    // with its world's boss.
    void CreateChallenge();
    // Sets up and starts the loaded challenge: exit override cleared, key
    // totals 0, level music, run statistics reset, the game beat clock
    // started at 160 BPM, 4 beats per bar. Nothing without a challenge.
    void StartChallenge();
    // Leaving the level: the run statistics folded into the save, the save
    // written, the challenge ended, unloaded and deleted, the music and the
    // game beat clock stopped.
    void EndChallenge();
    // The level is done: once per challenge, player 0's end bonuses, the
    // notices of the in-game screen, the result recorded and posted, and what
    // the level unlocks; then flag becomes the level-complete flag. Nothing
    // without a challenge or when the flag is set already.
    void CompleteLevel(bool flag);

    // Forwarded to the challenge, which must exist; dt in seconds.
    void StepChallenge(float dt);
    void PauseChallenge();
    void ResumeChallenge();
    void RenderChallengeScene(RenderScene* renderer);
    void RenderChallengeEnvironment(RenderScene* renderer);
    void RenderChallengeTiles(int playerIndex, RenderScene* renderer);
    // The challenge's animation, then the run statistics' clocks (while active).
    void UpdateChallenge(float dt);
    // Back to a checkpoint (position: x, y, z, w); the exit override cleared.
    void RestartChallenge(const float* position);
    // The level again from its beginning: the exit override cleared, one
    // finish more in the run statistics.
    void FinishChallenge();

    // The exit override, shared by all worlds (game/levels/CurrentWorld.h);
    // CompleteLevel checks it.
    static void SetExitLevel(int level);
    static int GetExitLevel();
    static void SetExitWorld(int world);
    static int GetExitWorld();

private:
    void AddEndBonuses();
    void SetScreenNotices();
    void UnlockFollowing();

    int m_index;
    const char* m_name;
    float m_beatsPerMinute;
    bool m_retro;
    Challenge* m_challenge = nullptr;
};
