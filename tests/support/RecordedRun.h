#pragma once
// Runs the zintaro program on the demo data with a recording file
// (authoring/RecordingWriter.h) under --play-recording, windowed on the X
// display without VSync (the test clock does not wait for the screen), the
// sound going to SDL's disk audio driver, and keeps what the run
// left: its result, its log, the raw audio and the captured frames.

#include <cstdint>
#include <map>
#include <string>

#include "tests/support/ChildProcess.h"

struct RecordedRun {
    ChildResult result;
    std::string log;    // "log.txt"
    std::string audio;  // the disk driver's output: 16-bit stereo frames
    // The TGA files of the recording's capture events, by their numbers.
    std::map<uint32_t, std::string> captures;
};

// `recording`: the file's bytes. The program's own quit (a quit event of the
// recording) ends the run; after timeoutSeconds it is killed.
RecordedRun RunRecording(const std::string& recording, int timeoutSeconds = 120);
// The same in the given home directory, which the caller keeps: a later run
// there finds the player's files that this one left.
RecordedRun RunRecordingIn(const std::string& home, const std::string& recording, int timeoutSeconds = 120);

// The fixed step that the log's "screen <id> started at step <n>" names for
// the nth start (0 first) of that screen; -1 when there is none.
long ScreenStartStep(const std::string& log, int screen, int nth = 0);
