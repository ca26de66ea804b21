/*
 * Lays out a home directory with demo data, a config file and the recording, runs the program on
 * it in a child, then reads back what it left. RunRecording supplies a temporary home,
 * RunRecordingIn works in the caller's. If the data or the program's start fails, the result keeps
 * its defaults: not exited, exit code -1.
 */
#include "tests/support/RecordedRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {
// Writes the whole file, its directories made first.
void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // Truncating matters when a home is used again: a shorter recording must not keep the tail of
    // a longer one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

RecordedRun RunRecording(const std::string& recording, int timeoutSeconds) {
    // Lives until the run has been read into strings, so nothing returned depends on its files.
    TempDir dir;
    return RunRecordingIn(dir.Path(), recording, timeoutSeconds);
}

RecordedRun RunRecordingIn(const std::string& home, const std::string& recording, int timeoutSeconds) {
    RecordedRun run;
    auto join = [&](const std::string& name) { return home + "/" + name; };
    // XDG_DATA_HOME is set to home itself below, so the data directory lies straight under it,
    // with no .local/share between.
    std::string data = join("vortel_games/zintaro");
    if (!WriteDemoData(data)) return run;
    WriteFileBytes(join(".config/vortel_games/zintaro/game.cfg"),
                   "Fullscreen = no\nWindowSize = 640x360\nVSync = no\n");
    WriteFileBytes(join("input.zrec"), recording);
    ChildOptions options;
    options.env = {{"XDG_DATA_HOME", home},
                   {"HOME", home},
                   {"LIBGL_ALWAYS_SOFTWARE", std::string("1")},
                   {"SDL_VIDEODRIVER", std::nullopt},
                   {"SDL_AUDIODRIVER", std::string("disk")},
                   {"SDL_DISKAUDIOFILE", join("audio.raw")},
                   // A few times faster than the sound plays: with no delay the driver
                   // writes 16 MB a second for as long as the program runs.
                   {"SDL_DISKAUDIODELAY", std::string("4")}};
    options.timeoutSeconds = timeoutSeconds;
    ChildProcess program;
    if (!program.Start({ZINTARO_EXE, "--play-recording", join("input.zrec")}, options)) return run;
    run.result = program.Wait(timeoutSeconds);
    run.log = ReadFileBytes(data + "/log.txt");
    run.audio = ReadFileBytes(join("audio.raw"));
    // With an error code the iterator comes out empty instead of throwing when the directory
    // cannot be opened.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data, error)) {
        const std::string name = entry.path().filename().string();
        unsigned frame = 0;
        char tail = 0;
        // Both conversions must succeed: capture-12.tga gives frame 12 and tail 'a', while log.txt
        // fails at its first letter and is passed over.
        if (std::sscanf(name.c_str(), "capture-%u.tg%c", &frame, &tail) == 2 && tail == 'a')
            run.captures[frame] = ReadFileBytes(entry.path().string());
    }
    return run;
}

long ScreenStartStep(const std::string& log, int screen, int nth) {
    // The words after the number keep screen 1 from matching a line about screen 12.
    const std::string line = "screen " + std::to_string(screen) + " started at step ";
    size_t at = 0;
    for (int i = 0;; ++i) {
        at = log.find(line, at);
        if (at == std::string::npos) return -1;
        // Stepping past the match puts at on the step number and lets the next find reach a later
        // line: with nth 1, the first match is skipped and the second one's number returned.
        at += line.size();
        if (i == nth) return std::strtol(log.c_str() + at, nullptr, 10);
    }
}
