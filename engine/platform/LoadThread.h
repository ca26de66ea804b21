#pragma once
// The load thread: it waits for one request at a time, reads the whole file
// into the request's buffer and waits to be released. The file queue
// (FileRequest.cpp) is its only user.
//
// The thread holds its mutex except while it waits, so a main thread that
// gets the mutex while the thread reports done knows the read is complete.
// The thread is never joined and never keeps the process from exiting.

struct PlatformConfig;
class FileReadRequest;

// Forms and creates the per-user directories, then starts the thread with its
// mutex and two conditions, once per process. Fatal when any of them cannot
// be created.
void StartLoadThread(const PlatformConfig& config);

// Waits, yielding the processor, until the thread waits for work, then hands
// request over (its fd open, its buffer set). At most one request at a time.
void HandOverToLoadThread(FileReadRequest* request);

// Never blocks: true when the thread has finished reading request and has now
// been released; false while it reads or its mutex is busy.
bool TryReleaseLoadThread(FileReadRequest* request);

// Blocks, without spinning, until the thread has finished reading request
// and waits to be released, or returns at once when the thread does not
// hold request. Releases nothing: TryReleaseLoadThread still does that.
void WaitForLoadThreadRead(const FileReadRequest* request);
