#pragma once
// The game's start-up, shutdown and quit, and a level's start and end, name
// each module call they make, in order, to a trace that a test can set to
// see the order; without one nothing happens. Main thread only.

using CallTrace = void (*)(const char* call);
// Null removes it.
void SetCallTrace(CallTrace trace);
void TraceCall(const char* call);
