#pragma once
// What a ride on a rail feels and sounds like: a light rumble on the rider's
// input slot, repeated on a timer per slot, and the sound manager's beat
// loop. The four slots' timers are shared by every player's rail states: each
// grinding or hanging update advances all of them. Zero at start-up; main
// thread only.

constexpr float kRailRumbleDuration = 0.375f;          // seconds of each rumble
constexpr float kRailRumbleFirstRepeat = 0.39166668f;  // until the first repeat

// The slot's rumble (when it is not on yet) and the beat loop. slot 0..3.
void StartRailFeedback(int slot);
// The slot's rumble stopped and its flag cleared; the beat loop fades out over a beat.
void StopRailFeedback(int slot);
// Only the slot's rumble: stopped and its flag cleared when it is on.
void StopRailRumble(int slot);
bool IsRailRumbleOn(int slot);
// Every slot whose rumble is on: its timer advanced by dt; run out, the
// rumble again and the timer restarted with the rumble's length + dt.
void RepeatRailRumble(float dt);
// Seconds left until the slot's next repeat.
float GetRailRumbleRemaining(int slot);
// For tests: all four slots off, timers at 0.
void ResetRailRumble();

// The pull-up and drop times: the tuning beats x BPM / 60 seconds.
float GetRailPullUpTime();
float GetRailDropTime();
