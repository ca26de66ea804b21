#include "engine/platform/Platform.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/platform/DisplayLoss.h"
#include "engine/platform/Events.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Input.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"
#include "engine/platform/os/Memory.h"
#include "engine/platform/os/Timer.h"

namespace {
bool g_quitRequested = false;
int32_t g_exitCode = 0;
bool g_inUpdate = false;
bool g_initialized = false;
Log* g_platformLog = nullptr;

// Written by the signal handlers.
std::atomic<bool> g_quitSignalPending{false};
std::atomic<int> g_quitSignalNumber{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "signal handlers need lock-free flags");

void OnQuitSignal(int signalNumber) {
    if (g_quitSignalPending.load()) {
        // The first one has not been acted on: whatever holds the program up
        // does not read the flag, so the signal's own action ends it.
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        return;
    }
    g_quitSignalNumber.store(signalNumber);
    g_quitSignalPending.store(true);
}

// Formats "received fatal signal %d\n" without the C library's formatter.
size_t FormatFatalSignalLine(char* buffer, int signalNumber) {
    static const char kText[] = "received fatal signal ";
    size_t length = sizeof kText - 1;
    memcpy(buffer, kText, length);
    char digits[12];
    int count = 0;
    unsigned value = static_cast<unsigned>(signalNumber);
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 11);
    while (count > 0) buffer[length++] = digits[--count];
    buffer[length++] = '\n';
    return length;
}

void WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void OnFatalSignal(int signalNumber) {
    // Only async-signal-safe calls. Nothing here touches SDL or the display,
    // not even to give a fullscreen mode back: SDL_Quit can wait forever on a
    // lock the interrupted code holds, or on a display connection that is
    // gone (a crash after the X server went away).
    char line[64];
    size_t length = FormatFatalSignalLine(line, signalNumber);
    WriteAll(STDOUT_FILENO, line, length);
    int logFd = GetLogFileDescriptor();
    if (logFd >= 0) WriteAll(logFd, line, length);
    signal(signalNumber, SIG_DFL);
    kill(getpid(), signalNumber);
}

void InstallSignalHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    // A quit signal only sets a flag: the call it lands in goes on instead
    // of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

// The log file at path, emptied, or null. Opened without blocking and kept
// only when it is a regular file: a FIFO of that name would hold the start
// up until someone reads it, and a device is no log.
FILE* OpenLogStream(const char* path) {
    int fd = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ftruncate(fd, 0) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* stream = fdopen(fd, "w");
    if (stream == nullptr) close(fd);
    return stream;
}

// Emptied at every start. When it cannot be used, standard error takes the
// file's place, and the log's first line says why once the log stands.
Path g_unusableLogPath;

void OpenLogFile(const PlatformConfig& config) {
    if (config.saveFolder == nullptr) return;
    Path directory;
    if (!FormDataDirectory(directory, config.saveFolder)) return;
    CreateDirectories(directory.text);
    Path logPath;
    if (!StrFormat(logPath.text, kPathSize, "%s/log.txt", directory.text)) return;
    FILE* stream = OpenLogStream(logPath.text);
    if (stream == nullptr) {
        g_unusableLogPath = logPath;
        stream = stderr;
    }
    SetLogFile(stream);
}
}  // namespace

PlatformConfig::PlatformConfig()
    : appListener(nullptr),
      productName(nullptr),
      saveFolder(nullptr),
      inputValue(-1.0f),
      fileBufferSize(0),
      assertionMode(1) {}

void PlatformInit(const PlatformConfig& config) {
    SetAssertionMode(config.assertionMode != 0);
    InitMemoryStats();
    InstallSignalHandler(SIGILL, OnFatalSignal);
    InstallSignalHandler(SIGABRT, OnFatalSignal);
    InstallSignalHandler(SIGFPE, OnFatalSignal);
    InstallSignalHandler(SIGSEGV, OnFatalSignal);
    InstallSignalHandler(SIGINT, OnQuitSignal);
    InstallSignalHandler(SIGTERM, OnQuitSignal);
    OpenLogFile(config);
    g_platformLog = CreateLog(StdoutAndFileSink);
    if (g_unusableLogPath.text[0] != '\0')
        LogMessage("log: cannot use %s as the log file (not a writable regular file); logging to standard error",
                   g_unusableLogPath.text);
    InitTimer();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) FatalError("failed to initialize SDL");
    InstallDisplayLossHandler();
    InitEvents(config);
    InitInput(config);
    InitFileRequests(config);
    g_initialized = true;
}

void PlatformUpdate() {
    // The queue moves on every call, also from a loop waiting for a load
    // inside an event handler.
    UpdateFileRequests();
    if (g_inUpdate) return;
    g_inUpdate = true;
    PumpEvents();
    UpdateInput();
    if (g_quitSignalPending.load()) {
        LogMessage("received quit signal %d", g_quitSignalNumber.load());
        DispatchAppEvent(AppEvent{kAppEventQuitRequested});
        g_quitSignalPending.store(false);
    }
    g_inUpdate = false;
}

void PlatformShutdown() {
    CloseLogFile();
    DestroyLog(g_platformLog);
    g_platformLog = nullptr;
    CancelFileRequests();
    ShutdownTimer();
    ShutdownInput();
    ShutdownEvents();
    SDL_Quit();
    ShutdownMemoryStats();
}

void RequestQuit(int32_t exitCode) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_QUIT;
    if (SDL_PushEvent(&event) != 0) FatalError("could not post quit event");
    g_quitRequested = true;
    g_exitCode = exitCode;
}

bool IsQuitRequested() { return g_quitRequested; }
int32_t GetExitCode() { return g_exitCode; }
uint32_t GetPlatformId() { return 4; }
bool HasFixedVideoMode() { return false; }
bool IsPlatformInitialized() { return g_initialized; }
