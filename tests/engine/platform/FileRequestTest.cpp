/*
 * Drives file requests through their whole life: a request is created for a path, submitted with a
 * priority, started by an update on the main thread, read by the load thread and handed back by a
 * later update. Listeners record the calls they get, so that order, thread and contents can be
 * compared afterwards. Some tests skip the queue and give a request to the load thread directly,
 * because pipes and directories would be refused by the queue. Loops that wait for a read have a
 * deadline, so a lost request becomes a failed check instead of a hang. What ends the process or
 * changes its limits runs in a child.
 */
#include "engine/platform/FileRequest.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/platform/FileRequestListener.h"
#include "engine/platform/LoadThread.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThreadState.h"

namespace {
using Clock = std::chrono::steady_clock;

// Takes the bytes in use, not the capacity: a shared read buffer may have room for 4096 bytes and
// hold 300. The request must have its buffer, so this works from the end of the read until the
// request is deleted.
std::string Contents(const FileRequest& request) {
    return std::string(reinterpret_cast<const char*>(request.buffer->data), request.buffer->used);
}

std::string NameOf(const FileRequest& request) { return GetFileNamePart(request.path.text); }

// Waits until every other thread of the process sleeps in a call: the load
// thread back in its wait for the next request, so a request handed over
// without waking it is not taken on the thread's way back.
void WaitUntilOtherThreadsSleep() {
    const pid_t self = CurrentThreadId();
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (;;) {
        bool allAsleep = true;
        DIR* dir = opendir("/proc/self/task");
        // Without the task list there is nothing to wait on, and the caller goes on at once.
        if (dir == nullptr) return;
        while (dirent* entry = readdir(dir)) {
            const pid_t tid = static_cast<pid_t>(std::atol(entry->d_name));
            // The entries "." and ".." turn into 0 here and drop out together with the calling
            // thread.
            if (tid <= 0 || tid == self) continue;
            if (ThreadState(tid) != 'S') allAsleep = false;
        }
        closedir(dir);
        // Gives up after 20 seconds without reporting it; the caller's own checks then decide.
        if (allAsleep || Clock::now() >= deadline) return;
        std::this_thread::yield();
    }
}

// Descriptors the process has open, not counting the one that lists them.
int OpenDescriptorCount() {
    DIR* dir = opendir("/proc/self/fd");
    // Callers check for -1 before they compare counts, since two failed counts would look equal.
    if (dir == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    // Listing the directory takes a descriptor of its own, which is among those counted.
    return count - 1;
}

// Records the queue's calls by file name, and whether any came off the main thread.
class RecordingListener : public FileRequestListener {
public:
    void OnFileReadStarted(FileRequest* request) override {
        Check(*request);
        events.push_back("started " + NameOf(*request));
        // The listener is told before the file is opened: at this point there must be neither a
        // buffer nor a descriptor.
        if (request->buffer != nullptr || static_cast<FileReadRequest*>(request)->fd != -1)
            problems.push_back(NameOf(*request) + ": opened before OnFileReadStarted");
    }
    void OnFileLoaded(FileRequest* request) override {
        Check(*request);
        events.push_back("loaded " + NameOf(*request));
        if (static_cast<FileReadRequest*>(request)->fd != -1)
            problems.push_back(NameOf(*request) + ": still open in OnFileLoaded");
        // The bytes are copied, so they can still be compared after the request and its buffer are
        // gone.
        contents[NameOf(*request)] = Contents(*request);
        // From here on the request is the listener's to delete; DeleteLoaded or the test does it.
        loaded.push_back(request);
    }
    void Check(const FileRequest& request) {
        if (std::this_thread::get_id() != mainThread)
            problems.push_back(NameOf(request) + ": called off the main thread");
    }
    std::vector<std::string> Started() const {
        std::vector<std::string> names;
        // "started " has 8 characters, so the rest of the entry is the file's name.
        for (const std::string& event : events)
            if (event.rfind("started ", 0) == 0) names.push_back(event.substr(8));
        return names;
    }
    void DeleteLoaded() {
        for (FileRequest* request : loaded) DeleteFileRequest(request);
        // Emptied so that a second call does not delete the same requests again, and so that later
        // counts start from 0.
        loaded.clear();
    }

    // Taken when the listener is constructed, so a listener has to be made on the thread that runs
    // the updates.
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> events;
    std::vector<std::string> problems;
    std::map<std::string, std::string> contents;
    std::vector<FileRequest*> loaded;
};

// A named pipe whose writer sends the first half of its bytes, pauses, then
// sends the rest: a read that takes a while and arrives in pieces.
class SlowPipe {
public:
    SlowPipe(const std::string& path, const std::string& bytes, int pauseMs) : m_path(path) {
        // The pipe must exist before the thread starts, or its open would find nothing.
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        m_writer = std::thread([this, bytes, pauseMs] {
            // Blocks until somebody opens the pipe for reading, which ties the first half to the
            // start of the read.
            int fd = open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            size_t half = bytes.size() / 2;
            WriteAll(fd, bytes.data(), half);
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            WriteAll(fd, bytes.data() + half, bytes.size() - half);
            // With the only writer gone, the reader sees the end of the file once it has taken
            // what is left in the pipe.
            close(fd);
        });
    }
    ~SlowPipe() {
        // Lets a writer still waiting for a reader go on, so that it can be joined.
        int fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // The reading end stays open until the writer has ended, because writing to a pipe without
        // a reader raises SIGPIPE. The non-blocking open before it returns at once even when no
        // writer is there.
        m_writer.join();
        if (fd >= 0) close(fd);
    }

private:
    static void WriteAll(int fd, const char* data, size_t size) {
        // A write may take only part of what it is given, so the rest is offered again until
        // nothing is left. An error ends the loop silently, and the reader then gets fewer bytes
        // than expected.
        while (size > 0) {
            ssize_t written = write(fd, data, size);
            if (written <= 0) return;
            data += written;
            size -= static_cast<size_t>(written);
        }
    }

    std::string m_path;
    std::thread m_writer;
};

class FileRequests : public testing::Test {
protected:
    // A size of 0 means that no shared read buffers are used and each request gets a buffer of its
    // own.
    void StartQueue(uint32_t bufferSize) {
        PlatformConfig config;
        config.fileBufferSize = bufferSize;
        InitFileRequests(config);
    }
    // GoogleTest calls this after a failed assertion as well, so requests left over by a broken
    // test are not carried into the next one.
    void TearDown() override { CancelFileRequests(); }

    FileReadRequest* Request(const std::string& name, const std::string& bytes) {
        // The file has to be there first: creating a request for a missing file gives null.
        m_dir.WriteFile(name, bytes);
        FileReadRequest* request = CreateFileRequest(m_dir.Join(name).c_str());
        EXPECT_NE(request, nullptr) << name;
        return request;
    }

    // As a submitter without a listener does: update until done, then once more.
    static void UpdateUntilDone(const FileRequest* request) {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (request->done == 0 && Clock::now() < deadline) UpdateFileRequests();
        // An assertion in a helper leaves only the helper; the calling test continues with its own
        // checks.
        ASSERT_NE(request->done, 0) << request->path.text << " never finished";
        UpdateFileRequests();
    }
    static void UpdateUntilLoaded(const RecordingListener& listener, size_t count) {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (listener.loaded.size() < count && Clock::now() < deadline) UpdateFileRequests();
        // Exactly this many, so a request reported twice fails here as well.
        ASSERT_EQ(listener.loaded.size(), count);
    }

    TempDir m_dir;
};
}  // namespace

TEST_F(FileRequests, HigherPriorityFirstButTheFirstQueuedKeepsItsPlace) {
    struct Submission {
        const char* name;
        int32_t priority;
    };
    struct Case {
        std::vector<Submission> submissions;
        std::vector<std::string> order;
    };
    // The first submission stays in front even with the lowest priority, and the rest go from high
    // to low with ties in the order they came. In the last row a (0) is first, then d (10), then
    // b, c and e (5 each), then f (-1).
    const Case cases[] = {
        {{{"a", 0}, {"b", 5}, {"c", 10}}, {"a", "c", "b"}},
        {{{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}, {"a", "b", "c", "d"}},
        {{{"a", 0}, {"b", 10}}, {"a", "b"}},
        {{{"a", 0}, {"b", 5}, {"c", 5}, {"d", 10}, {"e", 5}, {"f", -1}}, {"a", "d", "b", "c", "e", "f"}},
    };
    StartQueue(0);
    for (const Case& c : cases) {
        RecordingListener listener;
        // Nothing is updated between the submissions, so the whole order is settled before the
        // first read begins.
        for (const Submission& s : c.submissions) Request(s.name, s.name)->Submit(s.priority, &listener, 0);
        UpdateUntilLoaded(listener, c.submissions.size());
        EXPECT_EQ(listener.Started(), c.order);
        // The message after the check is built only when the check fails, so the first problem is
        // not touched while the list is empty.
        EXPECT_TRUE(listener.problems.empty()) << listener.problems[0];
        listener.DeleteLoaded();
    }
}

TEST_F(FileRequests, WholeFilesArriveOnTheMainThreadAfterTheFileIsClosed) {
    StartQueue(4096);
    RecordingListener listener;
    // Three mebibytes and 7 bytes: far more than the 4096-byte read buffers and not a multiple of
    // them, so an uneven tail has to arrive too.
    const std::string big(3 * 1024 * 1024 + 7, 'b');
    const std::map<std::string, std::string> files = {{"empty", ""}, {"small", "tiny"}, {"big", big}};
    // A map is walked in the order of its keys, so the submissions are big, empty, small. The
    // expected events rely on that order, and the empty file must be started and reported like the
    // others.
    for (const auto& [name, bytes] : files) Request(name, bytes)->Submit(0, &listener, kFileRequestUseReadBuffer);
    UpdateUntilLoaded(listener, files.size());
    EXPECT_EQ(listener.contents, files);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"started big", "loaded big", "started empty", "loaded empty",
                                                         "started small", "loaded small"}))
        << "one request at a time";
    for (const std::string& problem : listener.problems) ADD_FAILURE() << problem;
    listener.DeleteLoaded();

    // A missing file is already refused at creation, which leaves nothing to submit or delete.
    EXPECT_EQ(CreateFileRequest(m_dir.Join("missing").c_str()), nullptr);
}

TEST_F(FileRequests, ReadBuffersAreTakenInTurnOnlyWhenFree) {
    StartQueue(4096);
    // Tells the two kinds of buffer apart by their shape: the shared ones have 4096 bytes aligned
    // to 4096, while a request's own buffer is as large as its file and aligned to 64.
    auto isShared = [](const FileRequest* request) {
        return request->buffer->capacity == 4096 && request->buffer->alignment == 4096 &&
               reinterpret_cast<uintptr_t>(request->buffer->data) % 4096 == 0;
    };
    FileReadRequest* r1 = Request("r1", std::string(300, '1'));
    FileReadRequest* r2 = Request("r2", std::string(200, '2'));
    FileReadRequest* r3 = Request("r3", "333");
    for (FileRequest* request : {r1, r2, r3}) {
        request->Submit(0, nullptr, kFileRequestUseReadBuffer);
        EXPECT_EQ(request->done, 0);
    }
    // Waiting for the last one is enough, because requests of equal priority are read one after
    // another in the order they were submitted.
    UpdateUntilDone(r3);
    EXPECT_NE(r1->done, 0);
    EXPECT_TRUE(isShared(r1) && isShared(r2)) << "the first two take the two read buffers";
    EXPECT_NE(r1->buffer, r2->buffer);
    EXPECT_EQ(r3->buffer->capacity, 3u) << "both busy: a buffer of its own";
    EXPECT_EQ(r3->buffer->alignment, 64u);
    EXPECT_EQ(Contents(*r1), std::string(300, '1'));
    EXPECT_EQ(Contents(*r3), "333");

    // Kept only to compare addresses after the requests are gone; nothing is read through them.
    DataBuffer* first = r1->buffer;
    DataBuffer* second = r2->buffer;
    DeleteFileRequest(r1);
    // The turn moves on only when a shared buffer is taken. r1 and r2 took the first and the
    // second, r3 found the first busy and left the turn there, so r4 gets the first buffer again
    // and the turn passes to the second.
    FileReadRequest* r4 = Request("r4", "4444");
    r4->Submit(0, nullptr, kFileRequestUseReadBuffer);
    UpdateUntilDone(r4);
    EXPECT_EQ(r4->buffer, first) << "freed by deleting r1, and its turn again";
    EXPECT_EQ(Contents(*r4), "4444") << "a reused buffer starts empty";

    // The second buffer is still held by r2, so r5 gets one of its own and the turn does not move.
    // Once r2 is deleted, r6 must therefore get the second buffer.
    FileReadRequest* r5 = Request("r5", "5");
    r5->Submit(0, nullptr, kFileRequestUseReadBuffer);
    UpdateUntilDone(r5);
    EXPECT_FALSE(isShared(r5)) << "its turn, but r2 still holds it";
    DeleteFileRequest(r2);
    FileReadRequest* r6 = Request("r6", "6");
    r6->Submit(0, nullptr, kFileRequestUseReadBuffer);
    UpdateUntilDone(r6);
    EXPECT_EQ(r6->buffer, second) << "the turn stayed with the second buffer";

    // Frees the first buffer, whose turn it is again. The next two requests could have it but for
    // their own reasons: one is too large, the other lacks the flag.
    DeleteFileRequest(r4);
    // 5000 bytes do not fit into 4096, so the file gets a buffer of exactly its size instead of
    // being read in portions.
    FileReadRequest* large = Request("large", std::string(5000, 'L'));
    large->Submit(0, nullptr, kFileRequestUseReadBuffer);
    UpdateUntilDone(large);
    EXPECT_EQ(large->buffer->capacity, 5000u) << "larger than the read buffers";
    EXPECT_EQ(Contents(*large), std::string(5000, 'L'));

    FileReadRequest* unflagged = Request("unflagged", "u");
    unflagged->Submit(0, nullptr, 0);
    UpdateUntilDone(unflagged);
    EXPECT_FALSE(isShared(unflagged)) << "buffer 0 is free but the request did not allow it";

    // r1, r2 and r4 were deleted on the way; these are the ones left.
    for (FileRequest* request : {r3, r5, r6, large, unflagged}) DeleteFileRequest(request);
}

TEST_F(FileRequests, NoReadBuffersWhenTheirSizeIsZero) {
    StartQueue(0);
    FileReadRequest* request = Request("file", "abc");
    // The flag only permits a shared buffer. There is none here, so the request gets 3 bytes of
    // its own and is read as usual.
    request->Submit(0, nullptr, kFileRequestUseReadBuffer);
    UpdateUntilDone(request);
    EXPECT_EQ(request->buffer->capacity, 3u);
    EXPECT_EQ(Contents(*request), "abc");
    DeleteFileRequest(request);
}

namespace {
// Deletes each request when its data are in, and updates the queue from
// inside the first call, as a resource that waits for another one does.
class NestingListener : public RecordingListener {
public:
    void OnFileLoaded(FileRequest* request) override {
        Check(*request);
        events.push_back("loaded " + NameOf(*request));
        // Copied before the request is deleted, because the buffer goes with it.
        contents[NameOf(*request)] = Contents(*request);
        DeleteFileRequest(request);
        if (!nested) {
            // Set before the update, so that a file loaded inside it does not start a further
            // nested update.
            nested = true;
            UpdateFileRequests();
            events.push_back("back");
        }
        // Counted last, after the nested update has returned, so a caller that waits for a count
        // does not see it before the call has done its work.
        ++loadedCount;
    }
    bool nested = false;
    size_t loadedCount = 0;
};
}  // namespace

TEST_F(FileRequests, AListenerMayDeleteItsRequestAndStartTheNext) {
    StartQueue(4096);
    NestingListener listener;
    for (const char* name : {"one", "two", "three"})
        Request(name, name)->Submit(0, &listener, kFileRequestUseReadBuffer);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (listener.loadedCount < 3 && Clock::now() < deadline) UpdateFileRequests();
    ASSERT_EQ(listener.loadedCount, 3u);
    // "started two" stands before "back": the queue had already let go of the first request when
    // it called the listener, so the nested update could start the next one. Without nesting,
    // "three" is started only after "loaded two".
    EXPECT_EQ(listener.events, (std::vector<std::string>{"started one", "loaded one", "started two", "back",
                                                         "loaded two", "started three", "loaded three"}))
        << "the nested update started the next request";
    EXPECT_EQ(listener.contents["three"], "three");
}

TEST_F(FileRequests, WaitStartsEveryQueuedRequest) {
    StartQueue(4096);
    RecordingListener listener;
    const std::vector<std::string> names = {"w1", "w2", "w3", "w4", "w5"};
    for (const std::string& name : names) Request(name, name + "data")->Submit(0, &listener, kFileRequestUseReadBuffer);
    WaitForFileRequests();
    EXPECT_EQ(listener.Started(), names) << "all started before it returns";
    // The fifth read may still be going on when the wait returns, so four results are certain and
    // the fifth is fetched by the updates below.
    EXPECT_GE(listener.loaded.size(), names.size() - 1) << "each finished before the next starts";
    UpdateUntilLoaded(listener, names.size());
    EXPECT_EQ(listener.contents["w5"], "w5data");
    listener.DeleteLoaded();

    WaitForFileRequests();  // an empty queue: returns at once
}

TEST_F(FileRequests, AReadKeepsWhatArrivesUpToTheEndOrAnError) {
    StartQueue(0);
    // Straight to the load thread, past the queue's check for regular files:
    // a pipe arrives in two pieces with a pause between (one read call would
    // stop at the first), and a directory fails to read.
    const std::string piped(40000, 'p');
    // The writer sends 20000 bytes, pauses for 100 milliseconds and sends the other 20000. A read
    // that stopped after its first call could not report all 40000.
    SlowPipe pipe(m_dir.Join("pipe"), piped, 100);
    ASSERT_EQ(mkdir(m_dir.Join("folder").c_str(), 0700), 0);
    struct Direct {
        const char* name;
        uint32_t size;
        uint32_t used;
    } directs[] = {{"pipe", static_cast<uint32_t>(piped.size()), static_cast<uint32_t>(piped.size())},
                   {"folder", 16, 0}};
    for (const Direct& d : directs) {
        // The size is given by hand, since a pipe has none to ask for. The request lives on the
        // stack and must not go out of scope before the load thread has released it.
        FileReadRequest request(m_dir.Join(d.name).c_str(), d.size);
        request.fd = open(request.path.text, O_RDONLY | O_CLOEXEC);
        ASSERT_GE(request.fd, 0) << d.name;
        request.buffer = DataBuffer::Create(d.size);
        // From here the request belongs to the load thread, and its buffer may be looked at only
        // after TryReleaseLoadThread has returned true for it.
        HandOverToLoadThread(&request);
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (!TryReleaseLoadThread(&request) && Clock::now() < deadline) std::this_thread::yield();
        // The directory can be opened but not read, so its request must end with 0 bytes in use
        // instead of waiting or reporting the 16 it asked for.
        EXPECT_EQ(request.buffer->used, d.used) << d.name << (d.used == 0 ? ": a failed read adds nothing" : "");
    }

    FileReadRequest* shrunk = Request("shrunk", std::string(100, 's'));
    // The file has 100 bytes when the request is created and 40 when it is read. The result must
    // follow the file as it is now, or 60 bytes would be left that nobody wrote.
    ASSERT_EQ(truncate(m_dir.Join("shrunk").c_str(), 40), 0);
    shrunk->Submit(0, nullptr, 0);
    UpdateUntilDone(shrunk);
    EXPECT_EQ(shrunk->buffer->used, 40u) << "the end of the file came first";
    EXPECT_EQ(Contents(*shrunk), std::string(40, 's'));
    DeleteFileRequest(shrunk);

    // The size is taken again from the open file: one that grew is read whole.
    FileReadRequest* grown = Request("grown", "small");
    // From 5 bytes to 5000 between creation and submission; a buffer made for the first size would
    // cut the file short.
    m_dir.WriteFile("grown", std::string(5000, 'g'));
    grown->Submit(0, nullptr, 0);
    UpdateUntilDone(grown);
    EXPECT_EQ(grown->size, 5000u);
    EXPECT_EQ(Contents(*grown), std::string(5000, 'g'));
    DeleteFileRequest(grown);
}

TEST_F(FileRequests, AWaitSleepsWhileTheThreadReadsAndReadsWhatTheThreadHasNotTaken) {
    StartQueue(0);
    // A pipe whose writer sends half, then the rest only once the main thread
    // sleeps in the wait (a spinning wait never lets it go on), noting the
    // call it sleeps in: the thread's futex while the load thread reads, the
    // pipe's read when the request was handed over without waking the thread.
    struct Case {
        const char* name;
        bool wakeThread;
        long sleepsIn;
    } cases[] = {{"the load thread reads", true, SYS_futex}, {"the waiting thread reads", false, SYS_read}};
    const std::string bytes(30000, 'w');
    const pid_t mainTid = CurrentThreadId();
    for (const Case& c : cases) {
        const std::string fifo = m_dir.Join(std::string("pipe-") + (c.wakeThread ? "woken" : "asleep"));
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        // The two threads take turns through these flags. The writer sets taken when its first
        // half is dealt with, the main thread answers with waiting just before it waits, and the
        // writer then notes the call it sees and sets restSent before it sends the rest.
        std::atomic<bool> taken{false};
        std::atomic<bool> waiting{false};
        std::atomic<long> sleptIn{-1};
        std::atomic<bool> restSent{false};
        // The load thread has to be asleep at the start of each round. Still on its way back from
        // the last read, it could pick up a request handed over without a wake-up, and the waiting
        // thread would not be the one that reads.
        WaitUntilOtherThreadsSleep();
        std::thread writer([&] {
            int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            size_t half = bytes.size() / 2;
            // Half is 15000 bytes, which fits into a Linux pipe's usual 64 KiB. The write
            // therefore returns although in the second case nobody reads before the wait.
            bool ok = write(fd, bytes.data(), half) == static_cast<ssize_t>(half);
            const auto deadline = Clock::now() + std::chrono::seconds(20);
            // The first half gone from the pipe: the load thread is in its read.
            int unread = 1;
            // Asks how many bytes are still unread in the pipe. This is done only in the first
            // case: in the second nobody reads before the main thread waits, and the loop would
            // run into its deadline.
            while (c.wakeThread && ioctl(fd, FIONREAD, &unread) == 0 && unread != 0 && Clock::now() < deadline)
                std::this_thread::yield();
            taken.store(true);
            while (!waiting.load() && Clock::now() < deadline) std::this_thread::yield();
            // A loaded machine can catch the main thread asleep on its way in
            // (a contended lock): watch until it settles in the expected call.
            long seen = -1;
            while (Clock::now() < deadline) {
                if (ThreadState(mainTid) == 'S') {
                    seen = ThreadSyscall(mainTid);
                    if (seen == c.sleepsIn) break;
                }
                std::this_thread::yield();
            }
            // Stores the last call seen even when it was not the expected one, so the failed check
            // shows where the main thread slept.
            sleptIn.store(seen);
            // Set before the rest is written. The read cannot end without those bytes, so a wait
            // that returns with this still false has returned too early.
            restSent.store(true);
            const size_t rest = bytes.size() - half;
            ok = ok && write(fd, bytes.data() + half, rest) == static_cast<ssize_t>(rest);
            close(fd);
            if (!ok) ADD_FAILURE() << "the pipe took less than it was given";
        });
        FileReadRequest request(fifo.c_str(), static_cast<uint32_t>(bytes.size()));
        // Opening a pipe for reading waits for a writer and the other way round, so the thread's
        // open and this one let each other go on.
        request.fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(request.fd, 0);
        request.buffer = DataBuffer::Create(request.size);
        HandOverToLoadThread(&request, c.wakeThread);
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (!taken.load() && Clock::now() < deadline) std::this_thread::yield();
        // Set directly before the wait, so that the writer starts to watch only when the main
        // thread has nothing else left to sleep in than a short lock on the way.
        waiting.store(true);
        WaitForLoadThreadRead(&request);
        EXPECT_TRUE(restSent.load()) << c.name << ": returned before the read had ended";
        // The load thread stores its result a moment after its read.
        bool released = TryReleaseLoadThread(&request);
        EXPECT_TRUE(released || c.wakeThread) << c.name << ": the waiting thread's own read is done on return";
        while (!released && Clock::now() < deadline) released = TryReleaseLoadThread(&request);
        EXPECT_TRUE(released) << c.name;
        // Joined before the next checks, so that the writer has finished with the variables it
        // refers to and its last store can be read.
        writer.join();
        EXPECT_EQ(sleptIn.load(), c.sleepsIn) << c.name;
        EXPECT_EQ(request.buffer->used, bytes.size()) << c.name;
    }
    // Nothing held: the wait returns at once.
    FileReadRequest idle(m_dir.Join("idle").c_str(), 0);
    // This request was not handed to the load thread, so there is nothing to wait for. The second
    // call makes the same check through the queue, which is empty.
    WaitForLoadThreadRead(&idle);
    WaitForFileRequestRead();
}

TEST_F(FileRequests, AFinishedLoopOfWaitsLeavesNoRequestUnread) {
    // A caller that waits between updates reads each request in its wait; the
    // one started by its last update is read once plain updates follow, or
    // by a cancel.
    StartQueue(4096);
    RecordingListener listener;
    for (const char* name : {"first", "second", "third"}) Request(name, name)->Submit(0, &listener, 0);
    auto waitUntilLoaded = [&](size_t count) {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (listener.loaded.size() < count && Clock::now() < deadline) {
            // The wait comes before the update: it lets the read that is going on finish, and the
            // update can then hand over the result and start the next request.
            WaitForFileRequestRead();
            UpdateFileRequests();
        }
        ASSERT_EQ(listener.loaded.size(), count);
    };
    waitUntilLoaded(1);
    // The first round starts "first", the second reads it, reports it and starts "second" in the
    // same update. The loop ends there, with "second" started and not yet waited for.
    EXPECT_EQ(listener.Started(), (std::vector<std::string>{"first", "second"}));
    // From here there are only plain updates, with no wait between them, and the second file must
    // still be read.
    UpdateUntilLoaded(listener, 2);
    EXPECT_EQ(listener.contents["second"], "second");
    waitUntilLoaded(3);
    EXPECT_EQ(listener.contents["third"], "third");
    for (const std::string& problem : listener.problems) ADD_FAILURE() << problem;
    listener.DeleteLoaded();

    FileReadRequest* last = Request("last", "last");
    DataBuffer* data = nullptr;
    Request("waited", "waited")->Submit(0, &listener, 0);
    last->Submit(0, &listener, 0);
    // The list was emptied above, so the count begins again at 0 and this stops after "waited",
    // with "last" just started.
    waitUntilLoaded(1);
    ASSERT_EQ(listener.Started().back(), "last");
    data = last->buffer;
    // The extra reference keeps the buffer alive when the cancel deletes the request, so its bytes
    // can still be examined.
    data->AddRef();
    CancelFileRequests();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->data), data->used), "last")
        << "the cancel waited for the read";
    data->Release();
    // Holds only "waited"; the request for "last" went with the cancel.
    listener.DeleteLoaded();
}

TEST_F(FileRequests, CancelWaitsForTheReadInProgressAndDropsTheQueue) {
    StartQueue(4096);
    RecordingListener listener;
    // 32 MiB take long enough that the read is most likely still going on when the cancel is
    // called.
    const uint32_t largeSize = 32u << 20;
    FileReadRequest* large = Request("large", std::string(largeSize, 'x'));
    large->Submit(0, &listener, 0);
    for (const char* name : {"q1", "q2", "q3"}) Request(name, name)->Submit(0, &listener, kFileRequestUseReadBuffer);

    UpdateFileRequests();  // starts the large read
    DataBuffer* data = large->buffer;
    // The buffer is already there when the update returns, since it is set up before the load
    // thread gets the request.
    ASSERT_NE(data, nullptr);
    data->AddRef();  // outlives the request
    CancelFileRequests();
    // A cancel that did not wait would leave the thread writing into a buffer that is about to be
    // released, and fewer bytes would be counted here.
    EXPECT_EQ(data->used, largeSize) << "returned before the read had finished";
    data->Release();
    EXPECT_EQ(listener.events, std::vector<std::string>{"started large"}) << "listeners are not told of a cancel";

    UpdateFileRequests();  // nothing left to do
    EXPECT_EQ(listener.events.size(), 1u);
    CancelFileRequests();  // and cancelling again is harmless

    // The queue works again after a new start.
    StartQueue(4096);
    FileReadRequest* after = Request("after", "again");
    // Asks for a shared buffer, so the restarted queue must have its read buffers again and not
    // just its thread.
    after->Submit(0, nullptr, kFileRequestUseReadBuffer);
    UpdateUntilDone(after);
    EXPECT_EQ(Contents(*after), "again");
    DeleteFileRequest(after);
}

TEST_F(FileRequests, NoDescriptorOutlivesItsRequest) {
    // A new request may keep its file open until its read starts; deleted
    // unsubmitted, cancelled while queued or current, or finished, it leaves
    // nothing open.
    StartQueue(4096);
    const int before = OpenDescriptorCount();
    ASSERT_GE(before, 0);
    // A held file shows as a descriptor of 0 or more. A request may go without one, so the tests
    // count them instead of expecting one for each.
    auto held = [](const std::vector<FileReadRequest*>& requests) {
        int count = 0;
        for (const FileReadRequest* request : requests) count += request->heldFd >= 0 ? 1 : 0;
        return count;
    };

    std::vector<FileReadRequest*> unsubmitted = {Request("u1", "1"), Request("u2", "22"), Request("u3", "333")};
    EXPECT_GT(held(unsubmitted), 0) << "no request kept its file: the rest proves nothing";
    // The count has to grow by exactly the held files; a larger number would mean a descriptor
    // that no request knows of.
    EXPECT_EQ(OpenDescriptorCount(), before + held(unsubmitted));
    for (FileReadRequest* request : unsubmitted) DeleteFileRequest(request);
    EXPECT_EQ(OpenDescriptorCount(), before) << "deleted before submitting";

    RecordingListener listener;
    for (const char* name : {"c1", "c2", "c3", "c4"}) Request(name, name)->Submit(0, &listener, 0);
    UpdateFileRequests();  // c1 current, the rest queued
    CancelFileRequests();
    EXPECT_EQ(OpenDescriptorCount(), before) << "cancelled while queued or current";
    listener.DeleteLoaded();

    // The cancel above ended the queue, so it is started again before more requests are submitted.
    StartQueue(4096);
    const std::vector<std::string> names = {"d1", "d2", "d3", "d4", "d5"};
    // The name with one more character serves as the content, so a mix-up between files would show
    // as a wrong text and not only as a wrong count.
    for (const std::string& name : names) Request(name, name + "!")->Submit(0, &listener, kFileRequestUseReadBuffer);
    UpdateUntilLoaded(listener, names.size());
    EXPECT_EQ(OpenDescriptorCount(), before) << "finished";
    for (const std::string& name : names) EXPECT_EQ(listener.contents[name], name + "!");
    for (const std::string& problem : listener.problems) ADD_FAILURE() << problem;
    listener.DeleteLoaded();
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(FileRequests, AFileReplacedBeforeItsReadIsReadAsItIsThen) {
    // The path names the file to read when the read starts: one renamed over
    // it, or written anew after an unlink, is read instead of the one the
    // request was created for.
    StartQueue(0);
    FileReadRequest* renamed = Request("renamed", "old");
    m_dir.WriteFile("renamed.new", "the new one");
    // The rename puts another file under the same path, while a descriptor held from before still
    // refers to the old one. Reading through it would give "old".
    ASSERT_EQ(rename(m_dir.Join("renamed.new").c_str(), m_dir.Join("renamed").c_str()), 0);
    FileReadRequest* rewritten = Request("rewritten", "old");
    ASSERT_EQ(unlink(m_dir.Join("rewritten").c_str()), 0);
    m_dir.WriteFile("rewritten", "written again");
    // Counts the open descriptors without those the two requests hold. After both reads the number
    // must be back at this value, which means the held ones were closed.
    const int before = OpenDescriptorCount() - (renamed->heldFd >= 0 ? 1 : 0) - (rewritten->heldFd >= 0 ? 1 : 0);
    for (FileReadRequest* request : {renamed, rewritten}) {
        request->Submit(0, nullptr, 0);
        UpdateUntilDone(request);
    }
    EXPECT_EQ(Contents(*renamed), "the new one");
    // "the new one" has 11 characters and "old" has 3, so the size must have been taken from the
    // file that was opened.
    EXPECT_EQ(renamed->size, 11u);
    EXPECT_EQ(Contents(*rewritten), "written again");
    EXPECT_EQ(OpenDescriptorCount(), before) << "the old files' descriptors were closed";
    DeleteFileRequest(renamed);
    DeleteFileRequest(rewritten);
}

TEST_F(FileRequests, ManyRequestsFromEverySide) {
    // Runs under ThreadSanitizer too: the hand-over, the release and the
    // buffers' reuse are what it watches here.
    StartQueue(8192);
    constexpr int kFiles = 300;
    // A fixed seed gives the same sizes, priorities and order of calls in each run, although the
    // timing of the threads still varies.
    std::mt19937 random(20240611);
    std::map<std::string, std::string> expected;
    struct Watched {
        FileReadRequest* request;
        std::string name;
    };
    std::vector<Watched> watched;
    NestingListener nesting;
    RecordingListener recording;
    size_t checked = 0;

    auto checkWatched = [&] {
        // The index moves on only when nothing was removed; after an erase the next entry has
        // taken the same place.
        for (size_t i = 0; i < watched.size();) {
            if (watched[i].request->done == 0) {
                ++i;
                continue;
            }
            // The same order as in UpdateUntilDone: seen as done, one more update, and only then
            // used and deleted.
            UpdateFileRequests();
            EXPECT_EQ(Contents(*watched[i].request), expected[watched[i].name]) << watched[i].name;
            DeleteFileRequest(watched[i].request);
            watched.erase(watched.begin() + static_cast<long>(i));
            ++checked;
        }
        // Deleted here, outside the listener's calls, so this covers the case where a request
        // stays alive for a while after it was reported.
        for (FileRequest* request : recording.loaded) {
            EXPECT_EQ(Contents(*request), expected[NameOf(*request)]) << NameOf(*request);
            DeleteFileRequest(request);
            ++checked;
        }
        recording.loaded.clear();
    };

    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::to_string(i);
        // About one file in ten has 8192 to 28191 bytes, so nearly all of those exceed the read
        // buffers. The others have 0 to 5999 and fit, with empty files possible.
        const uint32_t size = random() % 10 == 0 ? 8192 + random() % 20000 : random() % 6000;
        std::string bytes(size, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        expected[name] = bytes;
        FileReadRequest* request = Request(name, bytes);
        const int32_t priority = static_cast<int32_t>(random() % 10);
        // Roughly a quarter of the requests may not use a shared buffer, so both kinds of buffer
        // are in use side by side.
        const uint32_t flags = random() % 4 == 0 ? 0 : kFileRequestUseReadBuffer;
        // Three kinds of submitter share one queue: one that looks at done itself, one that keeps
        // its requests for later, and one that deletes them inside the call and updates again from
        // there.
        switch (random() % 3) {
            case 0:
                request->Submit(priority, nullptr, flags);
                watched.push_back({request, name});
                break;
            case 1:
                request->Submit(priority, &recording, flags);
                break;
            default:
                // Allows one more nested update for this request; otherwise only the first load of
                // the whole run would nest.
                nesting.nested = false;
                request->Submit(priority, &nesting, flags);
                break;
        }
        const uint32_t step = random() % 8;
        // Of the steps 0 to 7, three run an update and only step 0 also waits for the whole queue.
        // The queue therefore grows between them and is emptied now and then.
        if (step < 3) UpdateFileRequests();
        if (step == 0) WaitForFileRequests();
        checkWatched();
    }
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    // The nesting listener deletes its requests itself, so its own count is added to those checked
    // here to reach 300.
    while (checked + nesting.loadedCount < kFiles && Clock::now() < deadline) {
        UpdateFileRequests();
        checkWatched();
    }
    EXPECT_EQ(checked + nesting.loadedCount, static_cast<size_t>(kFiles));
    // These requests are long deleted; what is compared are the copies taken while their data were
    // there.
    for (const auto& [name, bytes] : nesting.contents) EXPECT_EQ(bytes, expected[name]) << name;
    for (const std::string& problem : recording.problems) ADD_FAILURE() << problem;
    for (const std::string& problem : nesting.problems) ADD_FAILURE() << problem;
}

namespace {
ChildOptions HeadlessIn(const TempDir& dir) {
    ChildOptions options;
    // The home and data directories point into the temporary directory, so what the platform
    // writes there stays out of the user's own, and the dummy driver needs no screen.
    options.env = {{"XDG_DATA_HOME", dir.Path()}, {"HOME", dir.Join("home")}, {"SDL_VIDEODRIVER", "dummy"}};
    // Longer than the 20 seconds after which the child's own loop gives up, so that its output is
    // still printed before the child is stopped.
    options.timeoutSeconds = 30;
    return options;
}

// True only around the outer PlatformUpdate call, so the listener can tell whether it is called
// from there or from somewhere else.
bool g_insidePlatformUpdate = false;

// Prints what it is told, and updates the platform from inside the first load.
class PrintingListener : public FileRequestListener {
public:
    void OnFileReadStarted(FileRequest* request) override { std::printf("started %s\n", NameOf(*request).c_str()); }
    void OnFileLoaded(FileRequest* request) override {
        // The line is printed before the request is deleted, since the name, the contents and the
        // alignment all come from it.
        std::printf("loaded %s (%s) %s the update, %s thread, buffer aligned %u\n", NameOf(*request).c_str(),
                    Contents(*request).c_str(), g_insidePlatformUpdate ? "inside" : "outside",
                    std::this_thread::get_id() == mainThread ? "main" : "other", request->buffer->alignment);
        DeleteFileRequest(request);
        // Counted before the nested update, so a file loaded within it would be number 2 and would
        // not nest again.
        if (++loadedCount == 1) {
            std::printf("nested update\n");
            PlatformUpdate();
            std::printf("back\n");
        }
    }
    std::thread::id mainThread = std::this_thread::get_id();
    int loadedCount = 0;
};
}  // namespace

TEST(FileRequestsInAChild, ResultsArriveOnTheMainThreadDuringPlatformUpdate) {
    TempDir dir;
    dir.WriteFile("one", "first");
    dir.WriteFile("two", "second");
    ChildResult result = RunInChild(
        [&] {
            PlatformConfig config;
            // The alignment of 4096 in the expected output shows that the shared buffers were
            // used, even at 1024 bytes each; a request's own buffer is aligned to 64.
            config.fileBufferSize = 1024;
            PlatformInit(config);
            // Static, so it outlives this function and the queue cannot be left with a dangling
            // listener. It is made inside the child, on the thread that updates the platform.
            static PrintingListener listener;
            CreateFileRequest(dir.Join("one").c_str())->Submit(0, &listener, kFileRequestUseReadBuffer);
            CreateFileRequest(dir.Join("two").c_str())->Submit(0, &listener, kFileRequestUseReadBuffer);
            const auto deadline = Clock::now() + std::chrono::seconds(20);
            while (listener.loadedCount < 2 && Clock::now() < deadline) {
                g_insidePlatformUpdate = true;
                PlatformUpdate();
                g_insidePlatformUpdate = false;
            }
            // Written out before the shutdown, so the lines are there even if the shutdown does
            // not come back.
            std::fflush(stdout);
            PlatformShutdown();
        },
        HeadlessIn(dir));
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("started one\n"
                              "loaded one (first) inside the update, main thread, buffer aligned 4096\n"
                              "nested update\n"
                              "started two\n"
                              "back\n"
                              "loaded two (second) inside the update, main thread, buffer aligned 4096\n"),
              std::string::npos)
        << result.out;
}

TEST(FileRequestsInAChild, AFileThatVanishedBeforeItsReadIsFatal) {
    TempDir dir;
    dir.WriteFile("gone", "soon");
    const std::string path = dir.Join("gone");
    ChildResult result = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        InitFileRequests(PlatformConfig());
        FileReadRequest* request = CreateFileRequest(path.c_str());
        // Removed after the request was made: creation succeeds, and the failure comes when the
        // update looks the path up. A file still held open from creation must not be read in its
        // place.
        unlink(path.c_str());
        request->Submit(0, nullptr, 0);
        UpdateFileRequests();
        // Reached only if the update returns, which the last check rules out.
        std::printf("survived\n");
    });
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_NE(result.out.find("file: failed to open file " + path), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("survived"), std::string::npos);
}

TEST(FileRequestsInAChild, RequestsPastTheKeptFileLimitOrOutOfDescriptorsLookTheirFileUpAgain) {
    // With 64 descriptors a process keeps at most 16 requests' files open;
    // the others, and those created when no descriptor is free, find their
    // file by path when their read starts.
    TempDir dir;
    constexpr int kKept = 40;
    constexpr int kStarved = 5;
    for (int i = 0; i < kKept + kStarved; ++i) dir.WriteFile("f" + std::to_string(i), "data" + std::to_string(i));
    ChildResult result = RunInChild([&] {
        rlimit limit;
        getrlimit(RLIMIT_NOFILE, &limit);
        // Lowers only the soft limit, and only in the child, so the test process keeps its own.
        limit.rlim_cur = 64;
        // Different exit codes tell which part of the preparation failed, as the expected code is
        // 0.
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) std::exit(2);
        InitFileRequests(PlatformConfig());
        const int before = OpenDescriptorCount();
        std::vector<FileReadRequest*> requests;
        for (int i = 0; i < kKept; ++i)
            requests.push_back(CreateFileRequest(dir.Join("f" + std::to_string(i)).c_str()));
        std::vector<int> fillers;
        // Copies descriptor 0 until no more can be had, so that the last five requests are created
        // with none free.
        for (int fd; (fd = dup(0)) >= 0;) fillers.push_back(fd);
        for (int i = kKept; i < kKept + kStarved; ++i)
            requests.push_back(CreateFileRequest(dir.Join("f" + std::to_string(i)).c_str()));
        // Given back before the reads start, because each read needs a descriptor for its own
        // file.
        for (int fd : fillers) close(fd);
        int held = 0;
        for (FileReadRequest* request : requests) {
            // Running out of descriptors must not make creation fail: the request exists, only
            // without a held file.
            if (request == nullptr) std::exit(3);
            held += request->heldFd >= 0 ? 1 : 0;
        }
        // Held and newly open files have to agree at 16. A larger second number would mean that a
        // request past the limit had left its file open.
        std::printf("held %d, open %d more\n", held, OpenDescriptorCount() - before);
        RecordingListener listener;
        for (FileReadRequest* request : requests) request->Submit(0, &listener, 0);
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (listener.loaded.size() < requests.size() && Clock::now() < deadline) UpdateFileRequests();
        int wrong = 0;
        for (int i = 0; i < kKept + kStarved; ++i)
            wrong += listener.contents["f" + std::to_string(i)] == "data" + std::to_string(i) ? 0 : 1;
        listener.DeleteLoaded();
        // All 45 files must arrive, 40 from the first loop and 5 from the second, and the count of
        // open files must be back where it began.
        std::printf("loaded %zu, wrong %d, open %d more\n", listener.contents.size(), wrong,
                    OpenDescriptorCount() - before);
        std::fflush(stdout);
    });
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("held 16, open 16 more\nloaded 45, wrong 0, open 0 more\n"), std::string::npos)
        << result.out;
}

TEST(FileRequestsInAChild, OnlyRegularFilesAreOpened) {
    TempDir dir;
    // A pipe without a writer would block the open for good; a directory or a
    // device has no size to read.
    ASSERT_EQ(mkfifo(dir.Join("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.Join("folder").c_str(), 0700), 0);
    // A link to the null device is followed when the path is looked up, so this stands for a
    // device without needing the rights to create one.
    ASSERT_EQ(symlink("/dev/null", dir.Join("device").c_str()), 0);
    for (const char* name : {"fifo", "folder", "device"}) {
        const std::string path = dir.Join(name);
        ChildOptions options;
        // An open that blocks on the pipe would keep the child alive, and this limit turns that
        // into a failed check.
        options.timeoutSeconds = 20;
        ChildResult result = RunInChild(
            [&] {
                CreateLog(StdoutAndFileSink);
                InitFileRequests(PlatformConfig());
                FileReadRequest* request = CreateFileRequest(path.c_str());
                // Creation is expected to accept all three; the refusal has to come from the
                // update. Code 2 would show that it came too early.
                if (request == nullptr) std::exit(2);
                request->Submit(0, nullptr, 0);
                UpdateFileRequests();
                std::printf("survived\n");
            },
            options);
        EXPECT_FALSE(result.timedOut) << name;
        EXPECT_EQ(result.exitCode, 255) << name << "\n" << result.out;
        EXPECT_NE(result.out.find("file: failed to open file " + path), std::string::npos) << result.out;
    }
}

TEST(FileRequestsInAChild, TheLoadThreadDoesNotHoldUpExit) {
    TempDir dir;
    const std::string fifo = dir.Join("never");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Two states of the load thread at exit: waiting for its next request, and stuck in a read
    // that does not end.
    for (bool blockedInRead : {false, true}) {
        ChildOptions options;
        options.timeoutSeconds = 20;
        ChildResult result = RunInChild(
            [&] {
                InitFileRequests(PlatformConfig());
                if (blockedInRead) {
                    // A writer that never writes: the read waits for ever. The
                    // queue opens only regular files, so the pipe goes to the
                    // load thread directly.
                    int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
                    // On Linux, opening a pipe for both reading and writing does not wait for the
                    // other side. While this descriptor is open the pipe has a writer, so the read
                    // gets neither bytes nor an end.
                    if (writer < 0) std::exit(2);
                    // Allocated and deliberately not deleted, as the load thread is still using it
                    // when the process exits.
                    FileReadRequest* request = new FileReadRequest(fifo.c_str(), 16);
                    request->fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
                    if (request->fd < 0) std::exit(3);
                    request->buffer = DataBuffer::Create(16);
                    HandOverToLoadThread(request);
                    // Gives the thread time to get into its read, so that the exit really meets it
                    // there.
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                // Runs the destructors of static objects. If one of them waited for the load
                // thread, the second round would hang and time out instead of ending with 7.
                std::exit(7);
            },
            options);
        EXPECT_FALSE(result.timedOut) << (blockedInRead ? "blocked in a read" : "waiting for work");
        EXPECT_EQ(result.exitCode, 7) << result.err;
    }
}
