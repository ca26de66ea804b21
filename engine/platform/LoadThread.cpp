#include "engine/platform/LoadThread.h"

#include <atomic>
#include <cassert>
#include <cerrno>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/platform/FileRequest.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"

namespace {
// Each side sleeps on a futex word that the other one counts up: one system
// call to wake the sleeper and one to sleep, nothing else (a condition
// variable adds a mutex that both sides take after every wake-up). The words
// are plain atomics without destructors, so exit never touches one that the
// thread is blocked on.
static_assert(std::atomic<uint32_t>::is_always_lock_free, "futex words are plain 32-bit words");

// Hand-overs so far; the thread sleeps while it has seen them all.
std::atomic<uint32_t> g_startCount{0};
// Reads done so far; the main thread sleeps on it in WaitForLoadThreadRead.
std::atomic<uint32_t> g_doneCount{0};
// Set while the main thread sleeps on g_doneCount: the thread wakes it only then.
std::atomic<uint32_t> g_mainSleeps{0};
// Handed over and taken by neither thread yet: whichever exchanges it for
// null reads it.
std::atomic<FileReadRequest*> g_loadRequest{nullptr};
// Read and not yet taken back by the main thread. The reader stores it after
// the buffer's used count, so a main thread that loads it sees the data.
std::atomic<FileReadRequest*> g_readRequest{nullptr};
// Main thread only: handed over and not yet taken back.
FileReadRequest* g_heldRequest = nullptr;
// Main thread only: the held request was handed over without a wake-up.
bool g_wakePending = false;
// The process that started the thread: a forked child has no load thread of
// its own until it starts one.
pid_t g_loadThreadProcess = 0;

// Sleeps while word holds value (returns at once when it does not); wakes
// may be spurious, so callers test again.
void FutexWait(std::atomic<uint32_t>& word, uint32_t value) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void FutexWake(std::atomic<uint32_t>& word) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// Reads up to size bytes from the start of the file, wherever the
// descriptor's position is (a request's creation leaves it at the end), going
// on after short reads and interrupts; a pipe, which has no position, is read
// as it comes. Stops at the end of the file or at an error. Returns the bytes
// read.
uint32_t ReadWhole(int fd, uint8_t* data, uint32_t size) {
    uint32_t total = 0;
    bool positioned = true;
    while (total < size) {
        ssize_t got = positioned ? pread(fd, data + total, size - total, total) : read(fd, data + total, size - total);
        if (got < 0 && errno == ESPIPE && positioned) {
            positioned = false;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<uint32_t>(got);
    }
    return total;
}

// The request's one read, by whichever thread took it.
void ReadRequest(FileReadRequest* request) {
    // The buffer is new or cleared and holds at least size bytes.
    request->buffer->used = ReadWhole(request->fd, request->buffer->data, request->size);
    g_readRequest.store(request, std::memory_order_seq_cst);
}

void* LoadThreadMain(void*) {
    uint32_t seen = 0;
    for (;;) {
        uint32_t count;
        while ((count = g_startCount.load(std::memory_order_acquire)) == seen) FutexWait(g_startCount, seen);
        seen = count;
        // Null when the main thread has taken the request to read it itself.
        FileReadRequest* request = g_loadRequest.exchange(nullptr, std::memory_order_acquire);
        if (request == nullptr) continue;
        ReadRequest(request);
        // Straight back to waiting for the next request: taking this one back
        // needs nothing from the thread.
        g_doneCount.fetch_add(1, std::memory_order_seq_cst);
        if (g_mainSleeps.load(std::memory_order_seq_cst) != 0) FutexWake(g_doneCount);
    }
    return nullptr;
}
}  // namespace

void StartLoadThread(const PlatformConfig& config) {
    InitUserDirectories(config);
    if (g_loadThreadProcess == getpid()) return;
    g_startCount.store(0, std::memory_order_relaxed);
    g_doneCount.store(0, std::memory_order_relaxed);
    g_mainSleeps.store(0, std::memory_order_relaxed);
    g_loadRequest.store(nullptr, std::memory_order_relaxed);
    g_readRequest.store(nullptr, std::memory_order_relaxed);
    g_heldRequest = nullptr;
    g_wakePending = false;
    pthread_t thread;
    if (pthread_create(&thread, nullptr, LoadThreadMain, nullptr) != 0) FatalError("failed to create load thread");
    // Nobody joins it; it waits for work until the process ends.
    pthread_detach(thread);
    g_loadThreadProcess = getpid();
}

void HandOverToLoadThread(FileReadRequest* request, bool wakeThread) {
    assert(g_heldRequest == nullptr);
    g_heldRequest = request;
    // Publishes the request and everything written into it before.
    g_loadRequest.store(request, std::memory_order_release);
    g_startCount.fetch_add(1, std::memory_order_release);
    g_wakePending = !wakeThread;
    if (wakeThread) FutexWake(g_startCount);
}

void WakeLoadThread() {
    if (!g_wakePending) return;
    g_wakePending = false;
    if (g_loadRequest.load(std::memory_order_relaxed) != nullptr) FutexWake(g_startCount);
}

bool TryReleaseLoadThread(FileReadRequest* request) {
    FileReadRequest* expected = request;
    if (!g_readRequest.compare_exchange_strong(expected, nullptr, std::memory_order_acquire, std::memory_order_relaxed))
        return false;
    g_heldRequest = nullptr;
    return true;
}

void WaitForLoadThreadRead(const FileReadRequest* request) {
    if (request == nullptr || request != g_heldRequest) return;
    FileReadRequest* untaken = g_heldRequest;
    if (g_loadRequest.compare_exchange_strong(untaken, nullptr, std::memory_order_acquire, std::memory_order_relaxed)) {
        g_wakePending = false;
        ReadRequest(untaken);
        return;
    }
    g_mainSleeps.store(1, std::memory_order_seq_cst);
    for (;;) {
        // The count first: a read that ends after the test below changes it,
        // and the wait then returns at once.
        const uint32_t count = g_doneCount.load(std::memory_order_seq_cst);
        if (g_readRequest.load(std::memory_order_acquire) == request) break;
        FutexWait(g_doneCount, count);
    }
    g_mainSleeps.store(0, std::memory_order_relaxed);
}
