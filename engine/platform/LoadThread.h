#pragma once
// The load thread: it waits for one request at a time and reads the whole
// file into the request's buffer; once a read is done it waits for the next
// request at once, while the main thread takes the finished one back. The
// file queue (FileRequest.cpp) is its only user; every call below is for the
// main thread.
//
// Nothing spins: the thread sleeps until a request is handed over, and a
// main thread that waits for a read sleeps until it is done. The thread is
// never joined and never keeps the process from exiting.

struct PlatformConfig;
class FileReadRequest;

// Forms and creates the per-user directories, then starts the thread, once
// per process. Fatal when the thread cannot be created.
void StartLoadThread(const PlatformConfig& config);

// Hands request over (its fd open, its buffer set) and wakes the thread. At
// most one request at a time: the one before must have been taken back.
void HandOverToLoadThread(FileReadRequest* request);

// Never blocks: true when the thread has finished reading request, which is
// now taken back; false while it is still to be read or being read.
bool TryReleaseLoadThread(FileReadRequest* request);

// Blocks, without spinning, until the thread has finished reading request,
// or returns at once when the thread does not hold request. Takes nothing
// back: TryReleaseLoadThread still does that.
void WaitForLoadThreadRead(const FileReadRequest* request);
