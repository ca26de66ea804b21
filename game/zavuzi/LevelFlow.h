#pragma once
// What the runners and the beats ask of the level being played, which sits
// above them: its end point, its completion and its restart. The level
// being played (game/levels/play) installs its answers; without them there
// is no level and every call does nothing. Main thread only.

class LevelFlow {
public:
    virtual ~LevelFlow() = default;

    // The level's end point into the outs; false (outs untouched) without a level.
    virtual bool GetLevelEnd(float* x, float* y) = 0;
    // The level is done (the world's CompleteLevel).
    virtual void CompleteLevel() = 0;
    // Back to a checkpoint (position: x, y, z, w) or the level start.
    virtual void RestartLevel(const float* position) = 0;
};

// Not owned; null for none.
void SetLevelFlow(LevelFlow* flow);
// The installed one, or one without a level.
LevelFlow& GetLevelFlow();
