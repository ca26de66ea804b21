#pragma once
// What the runners' step asks of the beats above them: the beats' bodies
// within the runners' reach, the step's touches handed to the beats, each
// runner's beats updated, and the managers and cannon bases the runners hold.
// The beats install their answers while their managers exist; without them
// there are no beats and every call does nothing. Main thread only.

class BeatFace;
class BeatManager;

class RunnerBeats {
public:
    virtual ~RunnerBeats() = default;

    // Each step, before the physics: bodies on within reach, off beyond it.
    virtual void ReachBodies() = 0;
    // After the physics: the step's contact and sweep records to the beats.
    virtual void DispatchContacts() = 0;
    // One step of the manager a runner is linked to (not null).
    virtual void UpdateManager(BeatManager* manager, float dt) = 0;
    // Player 0..3's manager and its end cannon's base; null for none.
    virtual BeatManager* GetManager(int player) = 0;
    virtual BeatFace* GetCannonBase(int player) = 0;
};

// Not owned; null for none.
void SetRunnerBeats(RunnerBeats* beats);
// The installed one, or one without beats.
RunnerBeats& GetRunnerBeats();
