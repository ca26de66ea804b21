#pragma once
// Whole-file reads on the load thread, queued by priority and handed back to
// their listener on the main thread.
//
// Main thread only. A request is created with CreateFileRequest, submitted,
// started by the platform update (UpdateFileRequests, which PlatformUpdate
// runs first, also when re-entered), read on the load thread (or by a caller
// that waits for it) and finished by a later update: its fd is closed and its
// listener gets OnFileLoaded. From then on the queue no longer refers to it,
// and its owner deletes it with DeleteFileRequest. A request that is queued
// or being read must not be deleted; only CancelFileRequests does that. Only
// regular files are read: a request for a pipe, device or directory is fatal
// when it starts, as a file that cannot be opened is ("file: failed to open
// file %s").

#include <cstdint>

#include "engine/core/Path.h"

class DataBuffer;
class FileRequestListener;
struct PlatformConfig;

// Start-up step: forms the user directories for the file layer, starts the
// load thread and allocates the read buffers.
void InitFileRequests(const PlatformConfig& config);
// Advances the queue without waiting (first step of every PlatformUpdate).
void UpdateFileRequests();
void CancelFileRequests();

// Request flag: the data may go into one of the two preallocated read buffers.
constexpr uint32_t kFileRequestUseReadBuffer = 1u;

class FileRequest {
public:
    // Releases the buffer reference.
    virtual ~FileRequest();
    FileRequest(const FileRequest&) = delete;
    FileRequest& operator=(const FileRequest&) = delete;

    // Queues the request: higher priority first, except that the first queued
    // request keeps its place; equal priorities keep their order. listener is
    // not owned and may be null; then the submitter calls PlatformUpdate until
    // done is set, once more, and reads buffer.
    void Submit(int32_t priority, FileRequestListener* listener, uint32_t flags);

    Path path;
    uint32_t size;                  // bytes to read: the file's size, from the open file once the read starts
    DataBuffer* buffer;             // one reference; null until the read starts
    FileRequestListener* listener;  // not owned; may be null
    int32_t priority;               // set by Submit; not to be changed while queued
    uint32_t flags;                 // kFileRequestUseReadBuffer
    uint8_t done;                   // the load thread has read the data, and the request is taken back

private:
    // Every request is a FileReadRequest: the queue opens and reads files.
    friend class FileReadRequest;
    // Copies path (fatal when longer than 511 characters).
    FileRequest(const char* path, uint32_t size);
};

class FileReadRequest final : public FileRequest {
public:
    FileReadRequest(const char* path, uint32_t size);
    // Closes fd and heldFd when they are still open.
    ~FileReadRequest() override;

    int32_t fd;  // open while the file is read, else -1
    // The file as CreateFileRequest opened it, kept until the read starts
    // (then it becomes fd), else -1. Its open is the request's one path
    // lookup; a file unlinked or replaced since is opened again by path.
    int32_t heldFd;
};

// New request for the file with its size; null when the file does not exist
// or is too large for a 32-bit size. Up to a limit of requests at a time,
// the open file is kept for the read (heldFd); beyond it, or when it cannot
// be opened, the file is looked up again when its read starts.
FileReadRequest* CreateFileRequest(const char* path);
// Deletes the request and drops its buffer reference; null does nothing.
void DeleteFileRequest(FileRequest* request);

// Blocks until the request being read on the load thread has its data; at
// once when none is. Loops that update the platform until a load is done
// call it between updates, so that they wait instead of spinning. A request
// the load thread has not taken yet is read here, on the calling thread; and
// an update that follows such a wait leaves the thread asleep for the
// request it starts, which the next wait reads. Without another wait, the
// next update wakes the thread for it.
void WaitForFileRequestRead();

// Starts queued requests, finishing each one before the next (reading them
// on the calling thread, as a wait does), until the queue is empty. The last
// one started may still be reading on the load thread on return; a later
// UpdateFileRequests finishes it.
void WaitForFileRequests();
