#include "engine/platform/os/FatalError.h"

#include <SDL.h>
#include <algorithm>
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

// The length of the UTF-8 sequence at text (at most end), 0 when there is none.
size_t Utf8SequenceLength(const unsigned char* text, const unsigned char* end) {
    const unsigned char lead = *text;
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || static_cast<size_t>(end - text) < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((text[i] & 0xC0) != 0x80) return 0;
    return length;
}

// Names in a message may come from a damaged file: control bytes other than
// line breaks and tabs, and bytes that are no UTF-8, are written as \xNN, so
// that the log line and the dialog show what is there and nothing acts on the
// terminal or the dialog. Into out (size bytes, cut there, terminated); no
// allocation, since a fatal-error hook may jump out of the fatal path.
void EscapeMessage(const char* message, char* out, size_t size) {
    const unsigned char* at = reinterpret_cast<const unsigned char*>(message);
    const unsigned char* end = at + std::strlen(message);
    size_t used = 0;
    while (at < end) {
        size_t length = 1;
        char escaped[5];
        const char* piece = reinterpret_cast<const char*>(at);
        // Line breaks and tabs stay: some of the fixed texts are laid out with them.
        if ((*at >= 0x20 && *at < 0x7F) || *at == '\n' || *at == '\t') {
            at += 1;
        } else if (size_t sequence = *at >= 0x80 ? Utf8SequenceLength(at, end) : 0) {
            length = sequence;
            at += sequence;
        } else {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", *at++);
            piece = escaped;
            length = 4;
        }
        if (used + length >= size) break;
        std::memcpy(out + used, piece, length);
        used += length;
    }
    out[used] = '\0';
}
}  // namespace

FatalErrorFile::FatalErrorFile(const char* prefix, const char* path, const char* name)
    : m_prefix(prefix), m_path(path), m_name(name), m_outer(g_fatalErrorFile) {
    g_fatalErrorFile = this;
}

FatalErrorFile::~FatalErrorFile() { g_fatalErrorFile = m_outer; }

bool FatalErrorFile::AnyInScope() { return g_fatalErrorFile != nullptr; }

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

    char formatted[4096];
    va_start(args, format);
    std::vsnprintf(formatted, sizeof formatted, format, args);
    va_end(args);
    char text[sizeof formatted];
    EscapeMessage(formatted, text, sizeof text);

    if (FatalErrorHook hook = g_fatalErrorHook.load()) {
        char message[1024];
        // Cut to the hook's size.
        const size_t length = std::min(std::strlen(text), sizeof message - 1);
        std::memcpy(message, text, length);
        message[length] = '\0';
        // Cleared first: a hook that jumps out never comes back to clear it.
        g_inFatalError.store(false);
        hook(message);
        g_inFatalError.store(true);
    }

    if (const FatalErrorFile* file = g_fatalErrorFile) {
        // Many specified texts name the problem but not the file it is in.
        if (std::strstr(formatted, file->m_name) == nullptr) {
            char path[1024];
            EscapeMessage(file->m_path, path, sizeof path);
            if (GetDefaultLogChannel() != nullptr)
                LogMessage("%s: error in file %s", file->m_prefix, path);
            else
                std::fprintf(stderr, "%s: error in file %s\n", file->m_prefix, path);
        }
    }

    if (GetDefaultLogChannel() == nullptr) {
        // No log yet (or any more): the message still has to reach someone.
        std::fputs("Fatal error\n", stderr);
        std::fputs(text, stderr);
        std::fputc('\n', stderr);
        FatalQuit();
    }
    LogMessage("Fatal error");
    LogChannelPrint(GetDefaultLogChannel(), kLogFatal, "%s", text);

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
