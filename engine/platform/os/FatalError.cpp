#include "engine/platform/os/FatalError.h"

#include <SDL.h>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "engine/platform/os/Display.h"
#include "engine/platform/os/ExitHook.h"
#include "engine/platform/os/Log.h"
#include "engine/platform/os/RunProgram.h"

namespace {
thread_local FatalErrorFile* g_fatalErrorFile = nullptr;
std::atomic<bool> g_inFatalError{false};
bool g_assertionMode = true;
std::atomic<FatalErrorHook> g_fatalErrorHook{nullptr};
}  // namespace

FatalErrorFile::FatalErrorFile(const char* prefix, const char* path, const char* name)
    : m_prefix(prefix), m_path(path), m_name(name), m_outer(g_fatalErrorFile) {
    g_fatalErrorFile = this;
}

FatalErrorFile::~FatalErrorFile() { g_fatalErrorFile = m_outer; }

int ShowErrorDialog(const char* title, const char* text) {
    // One argv entry per option, so nothing in the text can act as another
    // option or as markup.
    std::string titleArgument = std::string("--title=") + (title != nullptr ? title : "");
    std::string textArgument = std::string("--text=") + text;
    const char* argv[] = {"zenity", "--error", "--no-markup", textArgument.c_str(), nullptr, nullptr};
    if (title != nullptr) argv[4] = titleArgument.c_str();
    return RunProgram(argv, false);
}

void FatalError(const char* format, ...) {
    va_list args;
    if (g_inFatalError.exchange(true)) {
        // A fatal error inside the fatal path (a failing exit hook, say):
        // report it and leave without running anything else.
        va_start(args, format);
        LogChannelVPrint(GetDefaultLogChannel(), kLogFatal, format, args);
        va_end(args);
        FlushLogs();
        _exit(255);
    }

    if (FatalErrorHook hook = g_fatalErrorHook.load()) {
        char message[1024];
        va_start(args, format);
        std::vsnprintf(message, sizeof message, format, args);
        va_end(args);
        // Cleared first: a hook that jumps out never comes back to clear it.
        g_inFatalError.store(false);
        hook(message);
        g_inFatalError.store(true);
    }

    if (const FatalErrorFile* file = g_fatalErrorFile) {
        // Many specified texts name the problem but not the file it is in.
        char message[1024];
        va_start(args, format);
        std::vsnprintf(message, sizeof message, format, args);
        va_end(args);
        if (std::strstr(message, file->m_name) == nullptr) {
            if (GetDefaultLogChannel() != nullptr)
                LogMessage("%s: error in file %s", file->m_prefix, file->m_path);
            else
                std::fprintf(stderr, "%s: error in file %s\n", file->m_prefix, file->m_path);
        }
    }

    va_start(args, format);
    if (GetDefaultLogChannel() == nullptr) {
        // No log yet (or any more): the message still has to reach someone.
        std::fputs("Fatal error\n", stderr);
        std::vfprintf(stderr, format, args);
        std::fputc('\n', stderr);
        va_end(args);
        FatalQuit();
    }
    LogMessage("Fatal error");
    LogChannelVPrint(GetDefaultLogChannel(), kLogFatal, format, args);
    va_end(args);

    bool showDialog = true;
    SDL_Surface* surface = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetVideoSurface() : nullptr;
    if (surface != nullptr && (surface->flags & SDL_FULLSCREEN) != 0) {
        if (SDL_WM_ToggleFullScreen(surface) == 0) {
            LogMessage("failed to exit fullscreen to show error message");
            showDialog = false;
        }
    }
    if (showDialog) {
        // The ring slot of the fatal message, copied: logging below reuses slots.
        std::string message = GetLastLogMessage();
        if (ShowErrorDialog("Fatal error", message.c_str()) == 127)
            LogMessage("ERROR: zenity not found; unable to show dialog");
    }
    FatalQuit();
}

void FatalQuit() {
    FlushLogs();
    GetDisplay().Reset();
    SDL_Quit();
    RunExitHook();
    // No static destructors: other threads may still use what they would free.
    _exit(255);
}

void SetFatalErrorHook(FatalErrorHook hook) { g_fatalErrorHook.store(hook); }

void SetAssertionMode(bool enabled) { g_assertionMode = enabled; }

int ReportAssertion(const char* expression, const char* file, int line) {
    LogChannelPrint(GetDefaultLogChannel(), kLogAssertion, "ASSERTION FAILED (%s:%d):\n  %s", file, line, expression);
    return g_assertionMode ? 2 : 1;
}
