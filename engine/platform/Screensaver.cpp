#include "engine/platform/Screensaver.h"

#include <cstdlib>
#include <ctime>
#include <pthread.h>

#include "engine/platform/Log.h"
#include "engine/platform/RunProgram.h"
#include "engine/platform/Timer.h"

namespace {
pthread_t g_screensaverThread;
bool g_screensaverRunning = false;
int64_t g_lastRunTicks = 0;

constexpr int64_t kRunIntervalTicks = 5000 * 1000;

void* ScreensaverThreadMain(void*) {
    for (;;) {
        int64_t now = GetTicks();
        int64_t due = g_lastRunTicks + kRunIntervalTicks;
        if (g_lastRunTicks == 0 || now >= due) {
            // Cancelled only while asleep, never half-way through starting or
            // reaping the command.
            int oldState = 0;
            pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &oldState);
            const char* argv[] = {"gnome-screensaver-command", "-p", nullptr};
            RunProgram(argv, true);
            pthread_setcancelstate(oldState, nullptr);
            g_lastRunTicks = GetTicks();
            due = g_lastRunTicks + kRunIntervalTicks;
            now = g_lastRunTicks;
        }
        // nanosleep is a cancellation point, so stopping the thread is prompt.
        int64_t wait = due - now;
        timespec delay{static_cast<time_t>(wait / 1000000), static_cast<long>(wait % 1000000) * 1000};
        nanosleep(&delay, nullptr);
    }
    return nullptr;
}
}  // namespace

void StartScreensaverThread() {
    if (std::system(nullptr) == 0) {
        LogMessage("event: system() not available; can't suspend screensaver");
        return;
    }
    int error = pthread_create(&g_screensaverThread, nullptr, ScreensaverThreadMain, nullptr);
    if (error != 0) {
        LogMessage("event: failed to create screensaver suspend thread (0x%x)", static_cast<unsigned>(error));
        return;
    }
    g_screensaverRunning = true;
}

void StopScreensaverThread() {
    if (!g_screensaverRunning) return;
    pthread_cancel(g_screensaverThread);
    pthread_detach(g_screensaverThread);
    g_screensaverRunning = false;
}
