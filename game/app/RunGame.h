#pragma once
// The program: start-up, the main loop and shutdown.

// programPath may be null or empty. recordingPath, when not null, names a
// recording file to play (RecordingPlayback.h). Returns the exit code of the
// quit request.
int RunGame(const char* programPath, const char* recordingPath = nullptr);
