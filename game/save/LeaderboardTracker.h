#pragma once
// Keeps the pending score post and the score lists read back. Until scores
// are posted it only keeps time.

class LeaderboardTracker {
public:
    // Seconds of real time, once per frame.
    void AddTime(float dt) { m_elapsed += dt; }
    float GetElapsed() const { return m_elapsed; }

private:
    float m_elapsed = 0.0f;
};

// The one tracker, made at game start and destroyed at shutdown.
void CreateLeaderboardTracker();
void DestroyLeaderboardTracker();
// Null outside that span.
LeaderboardTracker* GetLeaderboardTracker();
