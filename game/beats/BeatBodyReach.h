#pragma once
// Which beats' bodies take part in the physics world. Box2D pays for every
// enabled body each step, near a runner or not, so a beat's body is enabled
// only while its box lies within reach of a runner: the reach of a step is
// taken from the installed runners' places as the step begins, and spans
// what anything in that step can touch or probe (the runner's move, its
// boxes, the farthest cast of a trajectory probe, the beats' trigger
// distances). A beat placed into reach during the step is enabled as it is
// placed; a retired beat's body is off at once. Before a step has set the
// reach every body is within it. Main thread only.

class BeatInstance;

// The reach of this step from the runners, then every live beat's body of
// the four managers on or off by it. Nothing without a physics world.
void UpdateBeatBodyReach();
// The instance's box lies within the step's reach (true without a world).
bool IsWithinBeatBodyReach(const BeatInstance& instance);
// Its body on while the instance is in play and within reach, off
// otherwise; nothing without a body, or while Box2D steps.
void ApplyBeatBodyReach(BeatInstance* instance);
