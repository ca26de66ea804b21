#pragma once
// The clock that the frame update, the screen stack and the loading overlay
// read: the platform's monotonic microseconds, unless a test has put a clock
// of its own in, so that every timing runs the same way each time.

#include <cstdint>

// Microseconds.
int64_t GetFrameTicks();

using FrameTickSource = int64_t (*)();
// Null puts the platform clock back.
void SetFrameTickSource(FrameTickSource source);
