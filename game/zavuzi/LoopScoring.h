#pragma once
// The numbers of a loop run: how long the loop lasts from the time to the
// next bar, the circle loop's per-step scoring of stick and button, its
// rating thresholds, and which square corner a step takes. Pure; the loop
// state feeds them the beat clock's times, the input and the path.
//
// Seconds; progress 0..1 around the loop.

#include <box2d/b2_math.h>

constexpr int kCircleLoopMaxPresses = 12;
constexpr float kCircleLoopPressWindow = 0.125f;
// A stick pushed less far than this is taken as released.
constexpr float kLoopStickDeadZone = 0.2f;

// Loop duration for toNextBar seconds to the next bar: that bar when it is
// more than 2.2 beats away, two beats after it when it is close, a whole bar
// after it when it is (nearly) now; always 1/120 s short.
float LoopDuration(float toNextBar, float beatSeconds, float barSeconds);

// 0 Good, 1 Great, 2 Awesome, 3 Perfect for a circle loop's points with
// "Loop - Circle Points Base" and "Loop - Circle Points Exp".
int CircleLoopRating(float points);

// What the circle loop keeps from step to step.
struct CircleLoopScore {
    float points = 0.0f;
    int presses = 0;
    float pressWindow = 0.0f;
    int rating = 1;
};

// One step at progress p: radial is the path point less the loop's centre,
// stick the slot's direction (x first), loopPressed the loop button this
// step. Multiplies the points up for a stick pushed outwards within "Loop -
// Circle Degree Window" or a press (E^7.5, at most 12), keeps the press
// window, rates the points; true when the step is a hit.
bool CircleLoopStep(CircleLoopScore& score, float progress, b2Vec2 radial, b2Vec2 stick, bool loopPressed);

// True when a step toNextBeat seconds before the next beat lies within
// "Loop - Square Frames Window" / 2 frames of a beat, either side.
bool IsSquareLoopBeatWindow(float toNextBeat);

// The corner (1..4: right, top, left, bottom) that a step at progress p
// takes: not yet taken, within half a beat of progress k / 4 and its button
// pressed; 0 for none.
int SquareLoopCorner(const bool taken[4], const bool pressed[4], float progress, float beatSeconds);
