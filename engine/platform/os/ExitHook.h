#pragma once
// The exit hook: the one function the fatal path runs just before the
// process exits. It sits below the rest of the platform so that the fatal
// path needs nothing above it. Main thread only.

using ExitHook = void (*)();
// The function the fatal path calls just before the process exits.
void SetExitHook(ExitHook hook);
// Calls the exit hook when one is set, once: it is removed before it runs,
// so a fatal error inside it does not run it again.
void RunExitHook();
