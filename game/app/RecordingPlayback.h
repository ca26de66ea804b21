#pragma once
// Plays a recording file (RecordingFormat.h) into a whole run of the program:
// its settings go into the tuning table, its input events into the
// platform's event queue just before the fixed step they are keyed by, and
// the frame clock becomes a test clock on which every frame update runs
// exactly one fixed step (none while a screen loads), so a run goes the same
// way on every machine (the game app also ignores the window's focus changes
// meanwhile). Main thread only.

#include <cstdint>

// Reads the file and puts the test clock in. A file that cannot be read, a
// damaged file, or a setting whose key or type the tuning table does not
// know is fatal ("Recording: <path>: <reason>"). Before the game starts.
void StartRecordingPlayback(const char* path);
// Puts the recording's settings into the tuning table; call after the tuning
// file is loaded and before the first screen is asked for.
void ApplyRecordingSettings();
bool IsRecordingPlaying();
// Before fixed step `step` (counted from 0 at program start): posts the
// events of that step, in file order; a quit event requests the quit.
void PlayRecordingStep(uint64_t step);
// The capture events posted so far and not yet taken, one a call in file
// order: true with the event's frame number. Called after a frame is drawn.
bool TakeRecordingCapture(uint32_t* frame);
// Moves the test clock so that the next frame update runs one fixed step.
void AdvanceRecordingClock();
// The platform clock back, the recording dropped.
void StopRecordingPlayback();
