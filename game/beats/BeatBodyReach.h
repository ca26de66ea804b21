#pragma once
// Which beats have bodies in the physics world. Box2D pays for every body
// each step, near a runner or not (its solver walks them all and sizes its
// arrays by their count), so a beat has a body only while it is in play and
// its box lies within reach of a runner: made as it first comes into reach,
// switched off (b2Body::SetEnabled) while out of it, destroyed when the beat
// retires. The reach of a step is taken from the installed runners' places
// as the step begins and spans what anything in that step and the next can
// touch or probe: the runner's moves, its boxes, the farthest cast of a
// trajectory probe, the beats' trigger distances. A beat placed into reach
// during a step gets its body as it is placed. Before a step has set the
// reach every beat is within it. Main thread only.

class BeatInstance;

// The reach of this step from the runners, then the parked beats of the
// four managers by it (the active ones follow as their managers update
// them). Nothing without a physics world.
void UpdateBeatBodyReach();
// The instance's box lies within the step's reach (true without a world).
bool IsWithinBeatBodyReach(const BeatInstance& instance);
// The near edge of the instance's box as the reach measures it.
float GetBeatReachEdge(const BeatInstance& instance);
// The farthest point ahead that the step's reach spans: false while it is
// not known (no physics world, or no runner), when every beat is within it.
bool GetBeatBodyReachEnd(float* end);
// The instance's box lies wholly ahead of the step's reach (false while the
// reach is not known).
bool IsAheadOfBeatBodyReach(const BeatInstance& instance);
// The instance's body made or on while it is in play and within reach, off
// out of reach, destroyed while retired; nothing for an instance spawned
// without a physics world, or while Box2D steps.
void ApplyBeatBodyReach(BeatInstance* instance);
