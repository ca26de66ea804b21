/*
 * Runs one command from a background thread at a fixed interval until told to stop, and another on
 * the caller's thread for a given window. Between runs the thread sleeps on a condition variable.
 * The stop flag, guarded by the mutex, is what ends its loop; the signal merely cuts the sleep
 * short. Stopping does nothing unless a thread was created before.
 */
#include "engine/platform/Screensaver.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pthread.h>

#include "engine/platform/os/Log.h"
#include "engine/platform/os/RunProgram.h"
#include "engine/platform/os/Timer.h"

namespace {
pthread_t g_screensaverThread;
bool g_screensaverRunning = false;
pthread_mutex_t g_screensaverLock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_screensaverWake;
bool g_screensaverStop = false;  // under g_screensaverLock
// 0 stands for no run yet; only the thread reads or writes it.
int64_t g_lastRunTicks = 0;

constexpr int64_t kRunIntervalTicks = 5000 * 1000;

// Turns a wait in microsecond ticks into an absolute time, carrying full seconds out of the
// nanoseconds. With 1500000 ticks and tv_nsec at 700000000 the sum is 1200000000, so two seconds
// are added and 200000000 remains.
timespec MonotonicDeadline(int64_t waitTicks) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t nanoseconds = now.tv_nsec + (waitTicks % 1000000) * 1000;
    now.tv_sec += static_cast<time_t>(waitTicks / 1000000 + nanoseconds / 1000000000);
    now.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    return now;
}

void* ScreensaverThreadMain(void*) {
    pthread_mutex_lock(&g_screensaverLock);
    while (!g_screensaverStop) {
        int64_t now = GetTicks();
        // The first run is at once: the last run starts at 0.
        if (g_lastRunTicks == 0 || now - g_lastRunTicks >= kRunIntervalTicks) {
            // The lock is dropped while the command runs, so a stop request can set the flag
            // meanwhile. Its signal finds nobody waiting then, but the loop condition sees the
            // flag after the continue.
            pthread_mutex_unlock(&g_screensaverLock);
            const char* argv[] = {"gnome-screensaver-command", "-p", nullptr};
            RunProgram(argv, true);
            pthread_mutex_lock(&g_screensaverLock);
            g_lastRunTicks = GetTicks();
            continue;
        }
        // Sleep until the next run is due; a stop request wakes it at once.
        timespec deadline = MonotonicDeadline(g_lastRunTicks + kRunIntervalTicks - now);
        // The result is not needed: after a timeout, a signal or a spurious wake-up the loop tests
        // the flag and the due time again.
        pthread_cond_timedwait(&g_screensaverWake, &g_screensaverLock, &deadline);
    }
    pthread_mutex_unlock(&g_screensaverLock);
    return nullptr;
}
}  // namespace

void StartScreensaverThread() {
    if (std::system(nullptr) == 0) {
        LogMessage("event: system() not available; can't suspend screensaver");
        return;
    }
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    // The wait must use the clock that MonotonicDeadline reads; the default is the wall clock,
    // whose time is unrelated.
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&g_screensaverWake, &attributes);
    pthread_condattr_destroy(&attributes);
    g_screensaverStop = false;
    int error = pthread_create(&g_screensaverThread, nullptr, ScreensaverThreadMain, nullptr);
    if (error != 0) {
        LogMessage("event: failed to create screensaver suspend thread (0x%x)", static_cast<unsigned>(error));
        return;
    }
    g_screensaverRunning = true;
}

void StopScreensaverThread() {
    if (!g_screensaverRunning) return;
    pthread_mutex_lock(&g_screensaverLock);
    // Set under the lock, so the thread either sees the flag before it sleeps or is already
    // waiting when the signal comes.
    g_screensaverStop = true;
    pthread_cond_signal(&g_screensaverWake);
    pthread_mutex_unlock(&g_screensaverLock);
    // Not waited for: a command still running must not hold up shutdown.
    pthread_detach(g_screensaverThread);
    g_screensaverRunning = false;
}

namespace {
int RunXdgScreensaver(const char* action, unsigned long windowId) {
    char id[32];
    std::snprintf(id, sizeof id, "%lu", windowId);
    const char* argv[] = {"xdg-screensaver", action, id, nullptr};
    return RunProgram(argv, false);
}
}  // namespace

int SuspendScreensaver(unsigned long windowId) { return RunXdgScreensaver("suspend", windowId); }

void ResumeScreensaver(unsigned long windowId) { RunXdgScreensaver("resume", windowId); }
