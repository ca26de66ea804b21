#pragma once
// The monotonic clock. Ticks are microseconds everywhere.

#include <cstdint>

// Reads the clock resolution; fatal "time: could not initialize timer".
void InitTimer();
void ShutdownTimer();
// Monotonic microseconds (CLOCK_MONOTONIC_RAW). Safe on any thread.
int64_t GetTicks();
uint64_t GetTicksPerSecond();
// ticks / 1000, divided as an unsigned 64-bit number.
uint64_t TicksToMilliseconds(int64_t ticks);
int64_t TicksToMicroseconds(int64_t ticks);
