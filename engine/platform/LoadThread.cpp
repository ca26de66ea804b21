#include "engine/platform/LoadThread.h"

#include <atomic>
#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include "engine/platform/FileRequest.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"

namespace {
enum LoadState : uint32_t {
    kLoadStarting = 0,  // thread just started
    kLoadWaiting = 1,   // waits for a request
    kLoadReading = 2,
    kLoadDone = 3,  // data in; waits to be released
};

// Plain pthread objects: they have no destructors, so exit never touches a
// mutex or condition the thread is blocked on.
pthread_mutex_t g_loadMutex;
pthread_cond_t g_startCondition;
pthread_cond_t g_resumeCondition;
// Broadcast when a read is done, for a main thread that blocks until then
// (WaitForLoadThreadRead) instead of polling.
pthread_cond_t g_readDoneCondition;
// Written by the thread under the mutex; the main thread reads it without the
// mutex and confirms every decision under it.
std::atomic<uint32_t> g_loadState{kLoadStarting};
static_assert(std::atomic<uint32_t>::is_always_lock_free, "the load state is polled without the lock");
// Written under g_loadMutex; atomic so that the thread may watch it without
// the mutex while it spins (AwaitRequest).
std::atomic<FileReadRequest*> g_loadRequest{nullptr};
// The process that started the thread: a forked child has no load thread of
// its own until it starts one.
pid_t g_loadThreadProcess = 0;

// Reads up to size bytes, going on after short reads and interrupts; stops at
// the end of the file or at an error. Returns the bytes read.
uint32_t ReadWhole(int fd, uint8_t* data, uint32_t size) {
    uint32_t total = 0;
    while (total < size) {
        ssize_t got = read(fd, data + total, size - total);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<uint32_t>(got);
    }
    return total;
}

// Rounds of the spin before the thread sleeps on a condition: about a tenth
// of a millisecond. A queue that is moving hands the release and the next
// request over within microseconds, while waking a sleeping thread costs tens
// of microseconds and, on a busy machine, far more: that cost came to three
// times the read of a 64 KiB file.
constexpr int kSpinRounds = 2000;

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    sched_yield();
#endif
}

// Called with the mutex held; returns with it held. Lets the mutex go for a
// short spin until loadRequest is set (wanted true) or cleared (false), then
// sleeps on the condition for as long as it takes. The spin counts as the
// thread's waiting: the main thread may take the mutex meanwhile.
void AwaitRequest(bool wanted, pthread_cond_t* condition) {
    auto ready = [wanted] { return (g_loadRequest.load(std::memory_order_acquire) != nullptr) == wanted; };
    if (ready()) return;
    pthread_mutex_unlock(&g_loadMutex);
    for (int i = 0; i < kSpinRounds && !ready(); ++i) CpuRelax();
    pthread_mutex_lock(&g_loadMutex);
    while (!ready()) pthread_cond_wait(condition, &g_loadMutex);
}

void* LoadThreadMain(void*) {
    pthread_mutex_lock(&g_loadMutex);
    for (;;) {
        g_loadState.store(kLoadWaiting, std::memory_order_release);
        AwaitRequest(true, &g_startCondition);
        FileReadRequest* request = g_loadRequest.load(std::memory_order_relaxed);
        g_loadState.store(kLoadReading, std::memory_order_release);
        // The buffer is new or cleared and holds at least size bytes.
        request->buffer->used = ReadWhole(request->fd, request->buffer->data, request->size);
        g_loadState.store(kLoadDone, std::memory_order_release);
        pthread_cond_broadcast(&g_readDoneCondition);
        AwaitRequest(false, &g_resumeCondition);
    }
    return nullptr;
}
}  // namespace

void StartLoadThread(const PlatformConfig& config) {
    InitUserDirectories(config);
    if (g_loadThreadProcess == getpid()) return;
    g_loadRequest.store(nullptr, std::memory_order_relaxed);
    g_loadState.store(kLoadStarting, std::memory_order_release);
    if (pthread_mutex_init(&g_loadMutex, nullptr) != 0) FatalError("failed to create loading mutex");
    if (pthread_cond_init(&g_startCondition, nullptr) != 0) FatalError("failed to create start condition");
    if (pthread_cond_init(&g_resumeCondition, nullptr) != 0) FatalError("failed to create resume condition");
    if (pthread_cond_init(&g_readDoneCondition, nullptr) != 0) FatalError("failed to create read condition");
    pthread_t thread;
    if (pthread_create(&thread, nullptr, LoadThreadMain, nullptr) != 0) FatalError("failed to create load thread");
    // Nobody joins it; it waits for work until the process ends.
    pthread_detach(thread);
    g_loadThreadProcess = getpid();
}

void HandOverToLoadThread(FileReadRequest* request) {
    while (g_loadState.load(std::memory_order_acquire) != kLoadWaiting) sched_yield();
    pthread_mutex_lock(&g_loadMutex);
    g_loadRequest.store(request, std::memory_order_release);
    pthread_cond_signal(&g_startCondition);
    pthread_mutex_unlock(&g_loadMutex);
}

bool TryReleaseLoadThread(FileReadRequest* request) {
    if (g_loadState.load(std::memory_order_acquire) != kLoadDone) return false;
    if (pthread_mutex_trylock(&g_loadMutex) != 0) return false;
    // The state may still say done for the request released before this one
    // when the thread has not woken up yet; only this request's read counts.
    bool finished = g_loadRequest.load(std::memory_order_relaxed) == request &&
                    g_loadState.load(std::memory_order_relaxed) == kLoadDone;
    if (finished) {
        g_loadRequest.store(nullptr, std::memory_order_release);
        pthread_cond_signal(&g_resumeCondition);
    }
    pthread_mutex_unlock(&g_loadMutex);
    return finished;
}

void WaitForLoadThreadRead(const FileReadRequest* request) {
    // The thread holds the mutex while it reads: the lock itself waits for
    // the read, and the condition covers the hand-over before it.
    pthread_mutex_lock(&g_loadMutex);
    while (g_loadRequest.load(std::memory_order_relaxed) == request &&
           g_loadState.load(std::memory_order_relaxed) != kLoadDone)
        pthread_cond_wait(&g_readDoneCondition, &g_loadMutex);
    pthread_mutex_unlock(&g_loadMutex);
}
