/*
 * These tests run the platform layer from start to shutdown in child processes and compare the
 * text the children print. A listener prints a number for each app event, so the output shows both
 * what was delivered and when. SDL events and quit signals are only noted when they arrive;
 * PlatformUpdate turns them into listener calls. Children are used because starting the platform,
 * raising signals and exiting change the state of the whole process. Language, region and clock
 * checks need no start and run in the test process.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/platform/Events.h"
#include "engine/platform/os/Log.h"
#include "engine/platform/os/Timer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextSearch.h"
#include "tests/support/ThreadState.h"

namespace {
// Prints every app event it receives, so the parent can read the order.
class PrintingAppListener : public AppEventListener {
public:
    void OnQuitRequest() override { std::printf("app event 1\n"); }
    void OnFocusGained() override { std::printf("app event 2\n"); }
    void OnFocusLost() override { std::printf("app event 3\n"); }
};

// User files go under the temporary directory, and the dummy video driver lets SDL start without a
// display. HOME names a folder that does not exist, so a test can tell whether something was
// created there.
ChildOptions HeadlessIn(const TempDir& dir) {
    ChildOptions options;
    options.env = {{"XDG_DATA_HOME", dir.Path()}, {"HOME", dir.Join("home")}, {"SDL_VIDEODRIVER", "dummy"}};
    return options;
}

// Starts the platform in the child with the listener (which must outlive it).
void StartPlatformWith(AppEventListener* listener) {
    PlatformConfig config;
    config.appListener = listener;
    PlatformInit(config);
}

// The state holds one bit for each kind of focus, and gain is 1 for gained and 0 for lost. The
// event is only queued here; the listener hears of it in a later PlatformUpdate.
void PushActiveEvent(Uint8 state, Uint8 gain) {
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    event.type = SDL_ACTIVEEVENT;
    event.active.state = state;
    event.active.gain = gain;
    SDL_PushEvent(&event);
}

}  // namespace

TEST(Platform, LanguageAndRegionFromLang) {
    struct Case {
        const char* lang;
        int language;
        bool us;
    };
    // The first two letters choose the language and the region must be US, both regardless of
    // case: "GE" gives 4 and "EN_us" counts as US. "en_U" is too short for a region, and an unset,
    // empty or unmatched value falls back to language 1.
    const Case cases[] = {
        {nullptr, 1, false}, {"fr_CA.UTF-8", 2, false}, {"EN_us", 1, true},       {"de_DE", 1, false},
        {"it_IT", 3, false}, {"GE", 4, false},          {"es_US.UTF-8", 5, true}, {"jp_JP", 6, false},
        {"ja_JP", 1, false}, {"en", 1, false},          {"en_U", 1, false},       {"", 1, false},
    };
    for (const Case& c : cases) {
        EnvOverride lang("LANG", c.lang);
        EXPECT_EQ(GetLanguage(), c.language) << (c.lang ? c.lang : "(unset)");
        EXPECT_EQ(IsRegionUS(), c.us) << (c.lang ? c.lang : "(unset)");
    }
}

TEST(Platform, ClockIsMonotonicMicroseconds) {
    EXPECT_EQ(TicksToMilliseconds(999), 0u);
    EXPECT_EQ(TicksToMilliseconds(1000), 1u);
    // 2^32 microseconds are 4294967 whole milliseconds; arithmetic in 32 bits would have wrapped
    // to 0.
    EXPECT_EQ(TicksToMilliseconds(int64_t{1} << 32), (uint64_t{1} << 32) / 1000) << "no 32-bit wrap";
    // As an unsigned 64-bit number -1000 is 2^64 - 1000, which equals UINT64_MAX - 999, so the
    // result is huge instead of -1.
    EXPECT_EQ(TicksToMilliseconds(-1000), (UINT64_MAX - 999) / 1000) << "divided as an unsigned number";
    EXPECT_EQ(TicksToMicroseconds(123456789012), 123456789012);
    EXPECT_EQ(GetTicksPerSecond(), 1000000u);
    EXPECT_EQ(GetPlatformId(), 4u);
    EXPECT_FALSE(HasFixedVideoMode());

    int64_t previous = GetTicks();
    EXPECT_GT(previous, 0);
    for (int i = 0; i < 1000; ++i) {
        int64_t now = GetTicks();
        // Two readings may fall in the same microsecond, so equal values are accepted and only a
        // step back fails.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(Platform, StartUpMakesTheUserDirectoryAndLog) {
    TempDir dir;
    ChildResult result = RunInChild(
        [] {
            PlatformConfig config;
            config.saveFolder = "vortel_games/zintaro";
            PlatformInit(config);
            LogMessage("hello %d", 42);
            LogChannelPrint(AddLogChannel(GetLog(), "render"), kLogMessage, "need a device!");
            // The 2000 characters are cut to 1023, in the log file as well as on standard output.
            LogMessage("%s", std::string(2000, 'y').c_str());
            PlatformShutdown();
            // The log is gone after shutdown, so this call must do nothing; the parent checks that
            // neither output contains the text.
            LogMessage("after shutdown");
        },
        HeadlessIn(dir));
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    std::string logPath = dir.Join("vortel_games/zintaro/log.txt");
    ASSERT_TRUE(PathExists(logPath));
    std::string log = ReadFileBytes(logPath);
    // Each message ends in its own newline, and the channel message carries its name. Searching
    // for the three lines as one block also proves their order.
    std::string expected = "hello 42\nrender: need a device!\n" + std::string(1023, 'y') + "\n";
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    EXPECT_EQ(log.find("after shutdown"), std::string::npos);
    EXPECT_NE(result.out.find(expected), std::string::npos) << "standard output is cut the same way";
    EXPECT_EQ(result.out.find("after shutdown"), std::string::npos);
}

TEST(Platform, NoSaveFolderMeansNoUserFilesButStillLogs) {
    TempDir dir;
    ChildResult result = RunInChild(
        [] {
            PlatformConfig config;
            PlatformInit(config);
            LogMessage("still printed");
            PlatformShutdown();
        },
        HeadlessIn(dir));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("still printed\n"), std::string::npos);
    // Nothing may be created under the data directory or HOME when no save folder is named,
    // although printing still works.
    EXPECT_FALSE(PathExists(dir.Join("vortel_games")));
    EXPECT_FALSE(PathExists(dir.Join("home")));
}

TEST(Platform, WindowEventsBecomeAppEvents) {
    TempDir dir;
    ChildResult result = RunInChild(
        [] {
            // Being static, the listener lives until the child exits and so outlives the platform
            // that calls it.
            static PrintingAppListener listener;
            StartPlatformWith(&listener);
            PushActiveEvent(SDL_APPINPUTFOCUS, 1);
            PushActiveEvent(SDL_APPINPUTFOCUS | SDL_APPACTIVE, 0);  // several kinds: dropped
            PushActiveEvent(SDL_APPMOUSEFOCUS, 0);                  // another kind: dropped
            PushActiveEvent(SDL_APPINPUTFOCUS, 0);
            SDL_Event quit;
            SDL_memset(&quit, 0, sizeof quit);
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            // This line is printed after the events were queued but before the first update. It
            // must come ahead of the app events, which shows that queuing alone calls nobody.
            std::printf("update\n");
            PlatformUpdate();
            std::printf("update\n");
            PlatformUpdate();
            std::fflush(stdout);
            PlatformShutdown();
        },
        HeadlessIn(dir));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Of the five queued events three get through, in queue order: focus gained as 2, focus lost
    // as 3 and quit as 1. The second update adds nothing, so handled events are gone from the
    // queue.
    EXPECT_NE(result.out.find("update\napp event 2\napp event 3\napp event 1\nupdate\n"), std::string::npos)
        << result.out;
    EXPECT_EQ(CountOf(result.out, "app event"), 3u);
}

TEST(Platform, QuitSignalIsDeliveredOnceOnTheNextUpdate) {
    TempDir dir;
    ChildResult result = RunInChild(
        [] {
            static PrintingAppListener listener;
            StartPlatformWith(&listener);
            raise(SIGINT);
            // raise returns after the handler has run in this thread, so "raised" coming first
            // shows that the handler itself neither prints nor calls the listener.
            std::printf("raised\n");
            PlatformUpdate();
            // The first update has used up the noted signal, so this one must stay silent.
            PlatformUpdate();
            raise(SIGTERM);
            PlatformUpdate();
            std::fflush(stdout);
            PlatformShutdown();
        },
        HeadlessIn(dir));
    EXPECT_TRUE(result.exited) << "a quit signal must not end the process by itself";
    // SIGINT is 2 and SIGTERM is 15. The second signal is reported too, so handling one does not
    // switch off the next.
    EXPECT_NE(result.out.find("raised\nreceived quit signal 2\napp event 1\nreceived quit signal 15\napp event 1\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(CountOf(result.out, "received quit signal 2"), 1u);
}

namespace {
// The signal is still waiting to be handled by the thread.
bool SignalPendingFor(pid_t tid, int signalNumber) {
    // Linux lists a thread's state here. The SigPnd line covers signals sent to that one thread,
    // which is how pthread_kill sends them; signals sent to the whole process are listed
    // elsewhere.
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigPnd:", 0) != 0) continue;
        unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        // Signal n has bit n - 1 in the hexadecimal mask: for SIGTERM, 15, that is bit 14, or
        // 0x4000.
        return (mask >> (signalNumber - 1)) & 1u;
    }
    // No such line, for instance because the status could not be opened, counts as not pending, so
    // the waiting loop ends.
    return false;
}
}  // namespace

TEST(Platform, AQuitSignalDoesNotBreakOffABlockingCall) {
    TempDir dir;
    ChildResult result = RunInChild(
        [] {
            static PrintingAppListener listener;
            StartPlatformWith(&listener);
            int fds[2];
            if (pipe(fds) != 0) std::exit(2);
            const pid_t mainTid = CurrentThreadId();
            const pthread_t mainThread = pthread_self();
            std::atomic<bool> returned{false};
            // SIGTERM arrives while the main thread waits in a read; the byte
            // comes only after the handler has run.
            std::thread sender([&] {
                while (ThreadState(mainTid) != 'S') sched_yield();
                // The signal must go to the main thread itself. Sent to the process, it could be
                // handled by the sender thread, and the read would not be disturbed.
                pthread_kill(mainThread, SIGTERM);
                while (SignalPendingFor(mainTid, SIGTERM)) sched_yield();
                while (!returned.load() && ThreadState(mainTid) != 'S') sched_yield();
                // By now the handler has run and the main thread either sleeps in the read again
                // or has left it. An earlier byte could let the read succeed without ever having
                // been interrupted while waiting.
                if (write(fds[1], "x", 1) != 1) std::exit(3);
            });
            char byte = 0;
            ssize_t got = read(fds[0], &byte, 1);
            // errno is copied right after the read, before join or printf can change it.
            int error = got < 0 ? errno : 0;
            // This releases the sender if the read came back early; it must be set before the join
            // that waits for the sender.
            returned.store(true);
            sender.join();
            std::printf("read %d (%d)\n", static_cast<int>(got), error);
            PlatformUpdate();
            std::fflush(stdout);
            PlatformShutdown();
        },
        HeadlessIn(dir));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // "read 1 (0)" means one byte and no error. A read broken off by the signal would have given
    // -1 and the code for an interrupted call.
    EXPECT_NE(result.out.find("read 1 (0)\nreceived quit signal 15\napp event 1\n"), std::string::npos)
        << "the call must go on and the signal end in a quit\n"
        << result.out;
}

TEST(Platform, RequestQuitRecordsTheExitCode) {
    TempDir dir;
    ChildResult result = RunInChild(
        [] {
            static PrintingAppListener listener;
            StartPlatformWith(&listener);
            std::printf("before %d %d\n", IsQuitRequested(), GetExitCode());
            // The flag and the code are set at once, while the listener hears of the quit only in
            // the next update.
            RequestQuit(3);
            std::printf("after %d %d\n", IsQuitRequested(), GetExitCode());
            PlatformUpdate();  // the posted quit comes back as app event 1
            std::fflush(stdout);
            PlatformShutdown();
            // Leaving with the recorded code lets the parent check it as the exit status; it is
            // still readable after shutdown.
            std::exit(GetExitCode());
        },
        HeadlessIn(dir));
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.out.find("before 0 0\nafter 1 3\napp event 1\n"), std::string::npos) << result.out;
}

namespace {
// Calls the update again from inside a handler, as code waiting for a load does.
class ReentrantAppListener : public PrintingAppListener {
public:
    void OnFocusGained() override {
        PrintingAppListener::OnFocusGained();
        SDL_Event quit;
        SDL_memset(&quit, 0, sizeof quit);
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        // The quit event is already in the queue, so an inner update that pumped events would
        // deliver it here, before the next line is printed.
        PlatformUpdate();
        std::printf("nested update returned\n");
    }
};
}  // namespace

TEST(Platform, NestedUpdatePumpsNoEvents) {
    TempDir dir;
    ChildResult result = RunInChild(
        [] {
            static ReentrantAppListener listener;
            StartPlatformWith(&listener);
            PushActiveEvent(SDL_APPINPUTFOCUS, 1);
            PlatformUpdate();
            std::printf("next update\n");
            PlatformUpdate();
            std::fflush(stdout);
            PlatformShutdown();
        },
        HeadlessIn(dir));
    // Event 1 appears only after "next update": neither the inner call nor the rest of the outer
    // update delivers the quit. It is kept in the queue and not lost.
    EXPECT_NE(result.out.find("app event 2\nnested update returned\nnext update\napp event 1\n"), std::string::npos)
        << result.out;
}
