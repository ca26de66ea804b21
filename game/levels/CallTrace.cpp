/*
 * Passes call names to one replaceable hook, null at first.
 */
#include "game/levels/CallTrace.h"

namespace {
CallTrace g_trace = nullptr;
}  // namespace

void SetCallTrace(CallTrace trace) { g_trace = trace; }

void TraceCall(const char* call) {
    if (g_trace != nullptr) g_trace(call);
}
