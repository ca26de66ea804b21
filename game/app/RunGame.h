#pragma once
// The program: start-up, the main loop and shutdown.

// programPath may be null or empty. Returns the exit code of the quit request.
int RunGame(const char* programPath);
