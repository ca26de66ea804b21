#pragma once
// Starts an outside program with its arguments passed directly (no shell sees
// them) and waits for it.

// argv is null-terminated; argv[0] is looked up on PATH. Returns the
// program's exit status, 127 when it could not be started, or 128 + the
// signal number when a signal ended it. With discardOutput, its standard
// output and error go to /dev/null.
int RunProgram(const char* const* argv, bool discardOutput);
