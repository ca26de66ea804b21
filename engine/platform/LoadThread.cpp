#include "engine/platform/LoadThread.h"

#include <atomic>
#include <cassert>
#include <cerrno>
#include <pthread.h>
#include <unistd.h>

#include "engine/platform/FileRequest.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"

namespace {
// Plain pthread objects: they have no destructors, so exit never touches a
// mutex or condition the thread is blocked on.
pthread_mutex_t g_loadMutex;
// The thread sleeps on it while it has nothing to read.
pthread_cond_t g_startCondition;
// Signalled when a read is done, for a main thread that blocks until then
// (WaitForLoadThreadRead) instead of polling.
pthread_cond_t g_readDoneCondition;
// Handed over and not yet taken up by the thread; under g_loadMutex.
FileReadRequest* g_loadRequest = nullptr;
// Read and not yet taken back by the main thread. The thread stores it after
// the buffer's used count, so a main thread that loads it sees the data.
std::atomic<FileReadRequest*> g_readRequest{nullptr};
// Main thread asleep on g_readDoneCondition; under g_loadMutex.
bool g_mainWaits = false;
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

void* LoadThreadMain(void*) {
    // Held except while the thread sleeps: a main thread that gets the mutex
    // knows that no read is under way.
    pthread_mutex_lock(&g_loadMutex);
    for (;;) {
        while (g_loadRequest == nullptr) pthread_cond_wait(&g_startCondition, &g_loadMutex);
        FileReadRequest* request = g_loadRequest;
        g_loadRequest = nullptr;
        // The buffer is new or cleared and holds at least size bytes.
        request->buffer->used = ReadWhole(request->fd, request->buffer->data, request->size);
        g_readRequest.store(request, std::memory_order_release);
        // Straight back to waiting for the next request: taking this one back
        // needs nothing from the thread.
        if (g_mainWaits) pthread_cond_signal(&g_readDoneCondition);
    }
    return nullptr;
}
}  // namespace

void StartLoadThread(const PlatformConfig& config) {
    InitUserDirectories(config);
    if (g_loadThreadProcess == getpid()) return;
    g_loadRequest = nullptr;
    g_readRequest.store(nullptr, std::memory_order_relaxed);
    g_mainWaits = false;
    if (pthread_mutex_init(&g_loadMutex, nullptr) != 0) FatalError("failed to create loading mutex");
    if (pthread_cond_init(&g_startCondition, nullptr) != 0) FatalError("failed to create start condition");
    if (pthread_cond_init(&g_readDoneCondition, nullptr) != 0) FatalError("failed to create read condition");
    pthread_t thread;
    if (pthread_create(&thread, nullptr, LoadThreadMain, nullptr) != 0) FatalError("failed to create load thread");
    // Nobody joins it; it waits for work until the process ends.
    pthread_detach(thread);
    g_loadThreadProcess = getpid();
}

void HandOverToLoadThread(FileReadRequest* request) {
    // Blocks at most for the moment between the end of a read and the
    // thread's wait for the next one.
    pthread_mutex_lock(&g_loadMutex);
    assert(g_loadRequest == nullptr && g_readRequest.load(std::memory_order_relaxed) == nullptr);
    g_loadRequest = request;
    pthread_mutex_unlock(&g_loadMutex);
    // After the unlock, so that the thread does not wake up only to wait for
    // the mutex; it tests for the request under the mutex before it sleeps.
    pthread_cond_signal(&g_startCondition);
}

bool TryReleaseLoadThread(FileReadRequest* request) {
    FileReadRequest* expected = request;
    return g_readRequest.compare_exchange_strong(expected, nullptr, std::memory_order_acquire,
                                                 std::memory_order_relaxed);
}

void WaitForLoadThreadRead(const FileReadRequest* request) {
    // The thread holds the mutex while it reads: the lock itself waits for
    // a read under way, and the condition for a request not yet taken up.
    pthread_mutex_lock(&g_loadMutex);
    while (g_loadRequest == request) {
        g_mainWaits = true;
        pthread_cond_wait(&g_readDoneCondition, &g_loadMutex);
        g_mainWaits = false;
    }
    pthread_mutex_unlock(&g_loadMutex);
}
