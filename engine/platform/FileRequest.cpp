#include "engine/platform/FileRequest.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/DynArray.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequestListener.h"
#include "engine/platform/LoadThread.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"

namespace {
constexpr uint32_t kReadBufferAlignment = 4096;
constexpr uint32_t kOwnBufferAlignment = 64;

DynArray<FileRequest*> g_queue;
FileReadRequest* g_current = nullptr;  // on the load thread and not yet finished
DataBuffer* g_readBuffers[2] = {nullptr, nullptr};
int g_nextReadBuffer = 0;
// A wait for a read came since the last update: the caller updates and waits
// in turn until a load is done, so the next wait can read the request started
// in between, and the load thread need not be woken for it.
bool g_waitedSinceUpdate = false;
// Requests that hold the file their creation opened, and how many may: a
// share of the process's descriptors, so that a long queue leaves most of
// them to the rest of the program. None before InitFileRequests.
constexpr rlim_t kMostHeldFds = 256;
int g_heldFdCount = 0;
int g_heldFdLimit = 0;

int HeldFdLimit() {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur == RLIM_INFINITY) return static_cast<int>(kMostHeldFds);
    return static_cast<int>(std::min(kMostHeldFds, limit.rlim_cur / 4));
}

void CloseHeldFd(FileReadRequest& request) {
    if (request.heldFd < 0) return;
    close(request.heldFd);
    request.heldFd = -1;
    --g_heldFdCount;
}

void InsertByPriority(FileRequest* request) {
    // The search starts at the second entry: the first one never loses its
    // place, and a new request goes behind every request of its own priority.
    // From there on the queue runs from high to low priority, so a request
    // of no higher priority than the last one goes at the end unsearched.
    const int count = g_queue.Num();
    if (count >= 2 && g_queue[count - 1]->priority < request->priority) {
        for (int i = 1; i < count; ++i) {
            if (g_queue[i]->priority < request->priority) {
                g_queue.Insert(i, request);
                return;
            }
        }
    }
    g_queue.Append(request);
}

DataBuffer* ChooseBuffer(const FileRequest& request) {
    // Only the buffer whose turn it is; a busy or small one means a new buffer.
    DataBuffer* shared = g_readBuffers[g_nextReadBuffer];
    if ((request.flags & kFileRequestUseReadBuffer) != 0 && shared != nullptr && shared->capacity >= request.size &&
        shared->refCount == 1) {
        g_nextReadBuffer ^= 1;
        shared->Clear();
        shared->AddRef();
        return shared;
    }
    return DataBuffer::CreateAligned(kOwnBufferAlignment, request.size);
}

// The file open for reading, or -1. Non-blocking, so that a pipe cannot
// hold the open up; only a regular file (by the open descriptor) is kept,
// since nothing else has a size to trust. size becomes the open file's size
// (kept when it no longer fits 32 bits).
int OpenRegularFile(const char* path, uint32_t& size) {
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    if (static_cast<uint64_t>(info.st_size) <= UINT32_MAX) size = static_cast<uint32_t>(info.st_size);
    return fd;
}

// The file its creation opened, when that is a regular file and still linked
// (unlinked or replaced, the path names another file or none); else opened by
// path as in OpenRegularFile. size becomes the open file's size.
int OpenForRead(FileReadRequest& request) {
    if (request.heldFd >= 0) {
        const int fd = request.heldFd;
        request.heldFd = -1;
        --g_heldFdCount;
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 0) {
            if (static_cast<uint64_t>(info.st_size) <= UINT32_MAX) request.size = static_cast<uint32_t>(info.st_size);
            return fd;
        }
        close(fd);
    }
    return OpenRegularFile(request.path.text, request.size);
}

void StartRequest(FileReadRequest* request, bool wakeLoadThread) {
    if (request->listener != nullptr) request->listener->OnFileReadStarted(request);
    request->fd = OpenForRead(*request);
    if (request->fd < 0) FatalError("file: failed to open file %s", request->path.text);
    request->buffer = ChooseBuffer(*request);
    HandOverToLoadThread(request, wakeLoadThread);
}

// Marks the request done once the load thread has finished with it; never blocks.
bool PollRequest(FileReadRequest* request) {
    if (request->done == 0 && TryReleaseLoadThread(request)) request->done = 1;
    return request->done != 0;
}

void FinishRequest(FileReadRequest* request) {
    close(request->fd);
    request->fd = -1;
    // Nothing here touches the request after this call: the listener may delete it.
    if (request->listener != nullptr) request->listener->OnFileLoaded(request);
}

void StartNextRequest(bool wakeLoadThread) {
    FileRequest* next = g_queue[0];
    g_queue.RemoveIndex(0);
    // Every request is a FileReadRequest; the base's constructor is private to it.
    g_current = static_cast<FileReadRequest*>(next);
    StartRequest(g_current, wakeLoadThread);
}

void ReleaseReadBuffers() {
    for (DataBuffer*& buffer : g_readBuffers) {
        if (buffer != nullptr) buffer->Release();
        buffer = nullptr;
    }
    g_nextReadBuffer = 0;
}
}  // namespace

FileRequest::FileRequest(const char* requestPath, uint32_t requestSize)
    : size(requestSize), buffer(nullptr), listener(nullptr), priority(0), flags(0), done(0) {
    StrCopyOrDie(path.text, requestPath, kPathSize);
}

FileRequest::~FileRequest() {
    if (buffer != nullptr) buffer->Release();
    buffer = nullptr;
}

void FileRequest::Submit(int32_t requestPriority, FileRequestListener* requestListener, uint32_t requestFlags) {
    listener = requestListener;
    flags = requestFlags;
    priority = requestPriority;
    InsertByPriority(this);
}

FileReadRequest::FileReadRequest(const char* requestPath, uint32_t requestSize)
    : FileRequest(requestPath, requestSize), fd(-1), heldFd(-1) {}

FileReadRequest::~FileReadRequest() {
    if (fd >= 0) close(fd);
    fd = -1;
    CloseHeldFd(*this);
}

FileReadRequest* CreateFileRequest(const char* path) {
    // One path lookup when the open is kept: the size is the open file's end.
    // Whether it is a regular file, still linked, is settled when its read
    // starts (OpenForRead).
    int fd = -1;
    off_t size = 0;
    if (g_heldFdCount < g_heldFdLimit) {
        fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            size = lseek(fd, 0, SEEK_END);
            if (size < 0 || static_cast<uint64_t>(size) > UINT32_MAX) {
                close(fd);
                fd = -1;
            }
        }
    }
    if (fd < 0) {
        // Out of descriptors, unreadable, without an end (a pipe) or large:
        // existence and size by path.
        struct stat info;
        if (stat(path, &info) != 0) return nullptr;
        // A larger size would be cut to its low 32 bits and read as a shorter file.
        if (static_cast<uint64_t>(info.st_size) > UINT32_MAX) return nullptr;
        size = info.st_size;
    }
    FileReadRequest* request = new FileReadRequest(path, static_cast<uint32_t>(size));
    if (fd >= 0) {
        request->heldFd = fd;
        ++g_heldFdCount;
    }
    return request;
}

void DeleteFileRequest(FileRequest* request) { delete request; }

void InitFileRequests(const PlatformConfig& config) {
    StartLoadThread(config);
    g_heldFdLimit = HeldFdLimit();
    ReleaseReadBuffers();
    if (config.fileBufferSize == 0) return;
    for (DataBuffer*& buffer : g_readBuffers)
        buffer = DataBuffer::CreateAligned(kReadBufferAlignment, config.fileBufferSize);
}

void UpdateFileRequests() {
    // Without a wait since the last update the caller goes on with other
    // work: the load thread reads, also a request that a finished loop of
    // waits had started without waking it.
    const bool callerWaits = g_waitedSinceUpdate;
    g_waitedSinceUpdate = false;
    if (!callerWaits) WakeLoadThread();
    if (g_current != nullptr) {
        if (!PollRequest(g_current)) return;
        FileReadRequest* finished = g_current;
        g_current = nullptr;
        FinishRequest(finished);
        // A listener that updated the platform from OnFileLoaded has started
        // the next request already.
        if (g_current != nullptr) return;
    }
    if (!g_queue.IsEmpty()) StartNextRequest(!callerWaits);
}

void WaitForFileRequests() {
    while (!g_queue.IsEmpty()) {
        if (g_current != nullptr) {
            while (!PollRequest(g_current)) WaitForLoadThreadRead(g_current);
            FileReadRequest* finished = g_current;
            g_current = nullptr;
            FinishRequest(finished);
            // The listener may have started the next one, or emptied the queue.
            continue;
        }
        StartNextRequest(false);
    }
    // The last one started is read while the caller goes on.
    WakeLoadThread();
}

void WaitForFileRequestRead() {
    g_waitedSinceUpdate = true;
    if (g_current != nullptr && g_current->done == 0) WaitForLoadThreadRead(g_current);
}

void CancelFileRequests() {
    while (!g_queue.IsEmpty()) {
        const int last = g_queue.Num() - 1;
        FileRequest* request = g_queue[last];
        g_queue.RemoveIndex(last);
        DeleteFileRequest(request);
    }
    if (g_current != nullptr) {
        // A read in progress runs to its end so that the load thread lets go
        // of the request before it is deleted.
        g_current->listener = nullptr;
        WakeLoadThread();
        while (!PollRequest(g_current)) usleep(1000);
        FileReadRequest* request = g_current;
        g_current = nullptr;
        DeleteFileRequest(request);
    }
    g_waitedSinceUpdate = false;
    ReleaseReadBuffers();
}
