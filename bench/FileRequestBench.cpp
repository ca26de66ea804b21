// Whole-file reads through the file requests and the load thread against
// plain system calls on the same files, from the page cache, in one thread.
// The requests use the two 6 MiB read buffers, as resources do; the listener
// deletes each request when its data are in, as a resource does after its
// Load. The limit is a bare read() that knows each size: open, read(),
// close, into one buffer. The second limit makes the calls a request is made
// of, without the queue: open and lseek to the end for each file (a
// request's creation), then for each file fstat (still a linked regular
// file, and its size), pread() and close, into two warm buffers taken in
// turn as the requests take theirs.
//
// BM_FileRequestsPolled takes the path where no caller waits, as a level's
// files are loaded while the game runs: every request submitted at once,
// then frames that only poll (UpdateFileRequests, back to back) until all
// are in, against the bare read() of the same bytes.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/BenchDir.h"
#include "bench/support/PairedTiming.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/FileRequestListener.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Memory.h"

namespace {

constexpr uint32_t kReadBufferSize = 6 * 1024 * 1024;

struct FileSet {
    std::vector<std::string> paths;
    uint32_t fileSize = 0;
};

// count files of size bytes each, read once so that they are in the page cache.
FileSet MakeFiles(uint32_t size, int count) {
    FileSet set;
    set.fileSize = size;
    std::string dir = MakeBenchDir();
    std::string bytes(size, '\0');
    uint32_t seed = 12345;
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    for (int i = 0; i < count; ++i) {
        std::string name = "file" + std::to_string(i) + ".bin";
        WriteBenchFile(dir, name, bytes);
        set.paths.push_back(dir + "/" + name);
        ReadBenchFile(set.paths.back());
    }
    return set;
}

void StartFileRequests() {
    static bool started = false;
    if (started) return;
    PlatformConfig config;
    config.fileBufferSize = kReadBufferSize;
    InitFileRequests(config);
    started = true;
}

class CountingListener : public FileRequestListener {
public:
    void OnFileLoaded(FileRequest* request) override {
        bytes += request->buffer->used;
        ++loaded;
        DeleteFileRequest(request);
    }
    uint64_t bytes = 0;
    int loaded = 0;
};

void ReadThroughRequests(const FileSet& set) {
    CountingListener listener;
    for (const std::string& path : set.paths) {
        FileReadRequest* request = CreateFileRequest(path.c_str());
        if (request == nullptr) std::abort();
        request->Submit(0, &listener, kFileRequestUseReadBuffer);
    }
    const int count = static_cast<int>(set.paths.size());
    // As the engine's own synchronous loads wait: each wait reads the request
    // that the update before it started, one thread working at a time, as in
    // the limit.
    while (listener.loaded < count) {
        WaitForFileRequestRead();
        UpdateFileRequests();
    }
    if (listener.bytes != uint64_t{set.fileSize} * set.paths.size()) std::abort();
}

// Every request at once, then polls only, as frames do, until all are in.
void PollThroughRequests(const FileSet& set) {
    CountingListener listener;
    for (const std::string& path : set.paths) {
        FileReadRequest* request = CreateFileRequest(path.c_str());
        if (request == nullptr) std::abort();
        request->Submit(0, &listener, kFileRequestUseReadBuffer);
    }
    const int count = static_cast<int>(set.paths.size());
    while (listener.loaded < count) UpdateFileRequests();
    if (listener.bytes != uint64_t{set.fileSize} * set.paths.size()) std::abort();
}

// Reads size bytes into buffer; aborts on a short read.
void ReadAll(int fd, uint8_t* buffer, uint32_t size) {
    uint32_t total = 0;
    while (total < size) {
        ssize_t got = read(fd, buffer + total, size - total);
        if (got <= 0) std::abort();
        total += static_cast<uint32_t>(got);
    }
}

// As ReadAll, from the start of the file.
void PreadAll(int fd, uint8_t* buffer, uint32_t size) {
    uint32_t total = 0;
    while (total < size) {
        ssize_t got = pread(fd, buffer + total, size - total, total);
        if (got <= 0) std::abort();
        total += static_cast<uint32_t>(got);
    }
}

void ReadAsRequestsDo(const FileSet& set, uint8_t* const buffers[2]) {
    std::vector<int> fds;
    for (const std::string& path : set.paths) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 || lseek(fd, 0, SEEK_END) < 0) std::abort();
        fds.push_back(fd);
    }
    int turn = 0;
    for (int fd : fds) {
        struct stat info;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink == 0) std::abort();
        PreadAll(fd, buffers[turn], static_cast<uint32_t>(info.st_size));
        turn ^= 1;
        close(fd);
    }
}

void ReadBare(const FileSet& set, uint8_t* buffer) {
    for (const std::string& path : set.paths) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) std::abort();
        ReadAll(fd, buffer, set.fileSize);
        close(fd);
    }
}

// Arguments: file size in KiB, file count, limit (1 a bare read(), 0 the
// calls a request is made of).
void BM_FileRequests(benchmark::State& state) {
    StartFileRequests();
    FileSet set = MakeFiles(static_cast<uint32_t>(state.range(0)) * 1024, static_cast<int>(state.range(1)));
    const bool bare = state.range(2) != 0;
    uint8_t* const buffers[2] = {static_cast<uint8_t*>(MemAllocAligned(4096, kReadBufferSize)),
                                 static_cast<uint8_t*>(MemAllocAligned(4096, kReadBufferSize))};
    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state, [&] { ReadThroughRequests(set); },
            [&] { bare ? ReadBare(set, buffers[0]) : ReadAsRequestsDo(set, buffers); });
    }
    timing.Report(state, uint64_t{set.fileSize} * set.paths.size());
    for (uint8_t* buffer : buffers) MemFree(buffer);
}

// Arguments: file size in KiB, file count.
void BM_FileRequestsPolled(benchmark::State& state) {
    StartFileRequests();
    FileSet set = MakeFiles(static_cast<uint32_t>(state.range(0)) * 1024, static_cast<int>(state.range(1)));
    uint8_t* buffer = static_cast<uint8_t*>(MemAllocAligned(4096, kReadBufferSize));
    PairedTiming timing;
    for (auto _ : state)
        timing.Round(
            state, [&] { PollThroughRequests(set); }, [&] { ReadBare(set, buffer); });
    timing.Report(state, uint64_t{set.fileSize} * set.paths.size());
    MemFree(buffer);
}

}  // namespace

BENCHMARK(BM_FileRequestsPolled)
    ->ArgNames({"KiB", "files"})
    ->Args({64, 256})
    ->Args({1024, 32})
    ->Args({6144, 8})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FileRequests)
    ->ArgNames({"KiB", "files", "bare"})
    ->Args({64, 256, 1})
    ->Args({1024, 32, 1})
    ->Args({6144, 8, 1})
    ->Args({64, 256, 0})
    ->Args({1024, 32, 0})
    ->Args({6144, 8, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
