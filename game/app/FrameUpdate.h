#pragma once
// The frame update, called once per turn of the main loop: advances the
// front-end beat clock by the frame's real time, carries out a pending
// screen request, and then either drives the loading overlay while a new
// screen loads or runs as many fixed steps of 1/60 s as real time asks
// for. The remainder below a step carries into the next call.

#include <cstdint>

// The fixed step in seconds, and the microseconds one step moves the step
// clock on (the float product truncated, so a little more than 60 steps run
// per second).
constexpr float kFixedStep = 0.016666668f;
constexpr uint64_t kFixedStepMicroseconds = 16666;

// Fixed steps run since the program started; the number of the next one.
uint64_t GetFixedStepNumber();

// The number of fixed steps run (0 included); while the loading overlay is
// up, 1 when it asks for a frame. -1 when nothing new is to be drawn: asleep,
// a screen change carried out, the overlay not due, or a quit during the
// steps.
int UpdateGameFrame();

// Microseconds from now until the next fixed step is due; negative when it
// is overdue.
int64_t MicrosecondsUntilNextStep();

// Microseconds from now until a frame update can have something to draw:
// while the loading overlay is up, until its next frame can be due; while
// asleep, one step; else until the next fixed step. 0 or negative: now.
int64_t MicrosecondsUntilNextFrame();
