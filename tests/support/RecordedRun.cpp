#include "tests/support/RecordedRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

RecordedRun RunRecording(const std::string& recording, int timeoutSeconds) {
    RecordedRun run;
    TempDir dir;
    std::string data = dir.Join("vortel_games/zintaro");
    if (!WriteDemoData(data)) return run;
    dir.WriteFile(".config/vortel_games/zintaro/game.cfg", "Fullscreen = no\nWindowSize = 640x360\nVSync = no\n");
    dir.WriteFile("input.zrec", recording);
    ChildOptions options;
    options.env = {{"XDG_DATA_HOME", dir.Path()},
                   {"HOME", dir.Path()},
                   {"LIBGL_ALWAYS_SOFTWARE", std::string("1")},
                   {"SDL_VIDEODRIVER", std::nullopt},
                   {"SDL_AUDIODRIVER", std::string("disk")},
                   {"SDL_DISKAUDIOFILE", dir.Join("audio.raw")},
                   {"SDL_DISKAUDIODELAY", std::string("0")}};
    options.timeoutSeconds = timeoutSeconds;
    ChildProcess program;
    if (!program.Start({ZINTARO_EXE, "--play-recording", dir.Join("input.zrec")}, options)) return run;
    run.result = program.Wait(timeoutSeconds);
    run.log = ReadFileBytes(data + "/log.txt");
    run.audio = ReadFileBytes(dir.Join("audio.raw"));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data, error)) {
        const std::string name = entry.path().filename().string();
        unsigned frame = 0;
        char tail = 0;
        if (std::sscanf(name.c_str(), "capture-%u.tg%c", &frame, &tail) == 2 && tail == 'a')
            run.captures[frame] = ReadFileBytes(entry.path().string());
    }
    return run;
}

long ScreenStartStep(const std::string& log, int screen, int nth) {
    const std::string line = "screen " + std::to_string(screen) + " started at step ";
    size_t at = 0;
    for (int i = 0;; ++i) {
        at = log.find(line, at);
        if (at == std::string::npos) return -1;
        at += line.size();
        if (i == nth) return std::strtol(log.c_str() + at, nullptr, 10);
    }
}
