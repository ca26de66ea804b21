#pragma once
// The load thread: it waits for one request at a time and reads the whole
// file into the request's buffer; once a read is done it waits for the next
// request at once, while the main thread takes the finished one back. The
// file queue (FileRequest.cpp) is its only user; every call below is for the
// main thread.
//
// Nothing spins: the thread sleeps until a request is handed over, and a
// main thread that waits for a read sleeps until it is done. A main thread
// that would wait for a read the thread has not begun does it itself: on
// this kind of machine a sleeping thread takes longer to wake than a small
// file takes to read, and only one of the two threads works either way. The
// thread is never joined and never keeps the process from exiting.

struct PlatformConfig;
class FileReadRequest;

// Forms and creates the per-user directories, then starts the thread, once
// per process. Fatal when the thread cannot be created.
void StartLoadThread(const PlatformConfig& config);

// Hands request over (its fd open, its buffer set) and wakes the thread. At
// most one request at a time: the one before must have been taken back.
// wakeThread false leaves the thread asleep, for a caller that reads the
// request itself in its next WaitForLoadThreadRead, or else wakes the thread
// later with WakeLoadThread.
void HandOverToLoadThread(FileReadRequest* request, bool wakeThread = true);

// Wakes the thread for a request handed over without waking it and not yet
// read; does nothing otherwise.
void WakeLoadThread();

// Never blocks: true when the thread has finished reading request, which is
// now taken back; false while it is still to be read or being read.
bool TryReleaseLoadThread(FileReadRequest* request);

// Returns once request has been read: reads it on the calling thread when
// the thread has not taken it yet, else sleeps, without spinning, until the
// thread's read ends. At once when request is not the one handed over.
// Takes nothing back: TryReleaseLoadThread still does that.
void WaitForLoadThreadRead(const FileReadRequest* request);
