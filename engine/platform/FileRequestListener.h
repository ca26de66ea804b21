#pragma once
// Told by the file-request queue when a background read starts and when its
// data are in. Both calls come on the main thread, from inside the platform
// update.

class FileRequest;

class FileRequestListener {
public:
    virtual ~FileRequestListener() = default;

    // Just before the request's file is opened and handed to the load thread.
    virtual void OnFileReadStarted(FileRequest* request) { (void)request; }
    // The whole file is in request->buffer. The queue no longer refers to the
    // request: the listener (or whoever submitted it) deletes it with
    // DeleteFileRequest when done with the data, here or later.
    virtual void OnFileLoaded(FileRequest* request) { (void)request; }
};
