/*
 * Follows a fatal error from its message to the end of the process: the log lines, the name of the
 * file being read, the dialog program, the exit hook and exit code 255, as well as a hook that can
 * leave the path early. Since that path ends the process, the tests run it in a child and compare
 * the captured output, the exit code or files the child left behind. The log, the hooks and the
 * assertion mode are global state set inside the child, usually with CreateLog first, so they do
 * not carry over from one test to the next.
 */
#include "engine/platform/os/FatalError.h"

#include <csetjmp>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/os/Log.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {
// Starts the log with a file, as the platform does, in a forked child.
void StartLogInto(const std::string& path) {
    // Opened for writing, so the file starts empty and its whole content can be compared with the
    // expected lines.
    SetLogFile(std::fopen(path.c_str(), "w"));
    CreateLog(StdoutAndFileSink);
}

// A piece counts only once a NUL ends it: "a\0b\0" gives "a" and "b", and bytes after the last NUL
// are dropped. Empty arguments are kept as empty strings.
std::vector<std::string> SplitOnNul(const std::string& bytes) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        parts.push_back(bytes.substr(start, end - start));
    return parts;
}

// Global because the exit hook is a lambda without captures and cannot reach the test's locals. It
// is set before the child starts, so the child has its own copy of the path.
std::string g_hookMarker;
}  // namespace

TEST(FatalError, LogsRunsTheExitHookAndExitsWith255) {
    TempDir dir;
    std::string logPath = dir.Join("log.txt");
    g_hookMarker = dir.Join("hook-ran");
    ChildResult result = RunInChild([&] {
        StartLogInto(logPath);
        // An empty file serves as the sign that the hook ran, because it is still there for the
        // parent once the child has ended.
        SetExitHook([] { std::fclose(std::fopen(g_hookMarker.c_str(), "w")); });
        FatalError("resource: bad file %s (%d)", "a.qzscn", 7);
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 255);
    std::string log = ReadFileBytes(logPath);
    EXPECT_EQ(log,
              "Fatal error\n"
              "resource: bad file a.qzscn (7)\n"
              "ERROR: zenity not found; unable to show dialog\n");
    EXPECT_EQ(result.out, log) << "standard output carries the same lines";
    EXPECT_TRUE(PathExists(g_hookMarker)) << "the exit hook must run";
}

// The file line is logged only when the message does not contain the short name of the innermost
// file still open. With both scopes active, a message naming only "a.qzscn" therefore still gets
// the line for b.qztex, while one naming "b.qztex" gets none.
TEST(FatalErrorFile, NamesTheFileBeingReadWhereTheMessageDoesNot) {
    const char* const kOuterLine = "resource: error in file /data/a.qzscn";
    const char* const kInnerLine = "TextureResource: error in file /data/b.qztex";
    struct Case {
        const char* what;
        int scopes;  // 0 none, 1 the outer file, 2 the outer and the inner file, 3 the inner one ended
        const char* message;
        const char* line;  // logged before "Fatal error", or null
    } const cases[] = {
        {"no file", 0, "ModelResource: version mismatch (39 != 40)", nullptr},
        {"not named", 1, "ModelResource: version mismatch (39 != 40)", kOuterLine},
        {"named", 1, "SceneResource: bad file a.qzscn (7)", nullptr},
        {"inner", 2, "TextureResource: auto: invalid size 0x0", kInnerLine},
        {"inner named", 2, "TextureResource: b.qztex: invalid size 0x0", nullptr},
        {"outer named inside the inner", 2, "SceneResource: bad file a.qzscn (7)", kInnerLine},
        {"inner ended", 3, "TextureResource: unsupported filter mode 9", kOuterLine},
    };
    for (const Case& c : cases) {
        ChildResult result = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            // Optionals let each scope begin and end on its own within one child. In the last row
            // the inner one is reset before the error, and the outer file must be the current one
            // again.
            std::optional<FatalErrorFile> outer;
            std::optional<FatalErrorFile> inner;
            if (c.scopes >= 1) outer.emplace("resource", "/data/a.qzscn", "a.qzscn");
            if (c.scopes >= 2) inner.emplace("TextureResource", "/data/b.qztex", "b.qztex");
            if (c.scopes == 3) inner.reset();
            FatalError("%s", c.message);
        });
        EXPECT_EQ(result.exitCode, 255) << c.what;
        std::string expected = c.line != nullptr ? std::string(c.line) + "\n" : std::string();
        expected += std::string("Fatal error\n") + c.message + "\n";
        // A search from the back limited to position 0 is a test of the beginning. In rows without
        // a file line it shows that nothing came before "Fatal error", while lines after the
        // message, such as the one about the dialog, are left open.
        EXPECT_EQ(result.out.rfind(expected, 0), 0u) << c.what << "\n" << result.out;
    }
}

TEST(FatalError, DialogGetsTheMessageLiterallyByArgv) {
    TempDir dir;
    std::string argsPath = dir.Join("zenity-args");
    dir.WriteFile("bin/zenity",
                  "#!/bin/sh\n"
                  "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$ZENITY_ARGS\"\n");
    chmod(dir.Join("bin/zenity").c_str(), 0755);
    // Quotes, a variable, command substitutions and separators would all change if the text went
    // through a shell, and the %s would change if it were used as a format. The comparison below
    // needs every character intact.
    const std::string message = "it's \"quoted\" $HOME `id` <tag> & ; $(rm -rf /) %s";

    ChildOptions options;
    options.hideDialogs = false;
    // The temporary directory comes first in the search path, so this script is found before an
    // installed zenity.
    options.env = {{"PATH", dir.Join("bin") + ":/usr/bin:/bin"}, {"ZENITY_ARGS", argsPath}};
    ChildResult result = RunInChild(
        [&] {
            CreateLog(StdoutAndFileSink);
            FatalError("%s", message.c_str());
        },
        options);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_EQ(result.out.find("zenity not found"), std::string::npos);
    std::vector<std::string> args = SplitOnNul(ReadFileBytes(argsPath));
    EXPECT_EQ(args, (std::vector<std::string>{"--error", "--no-markup", "--text=" + message, "--title=Fatal error"}));
}

TEST(FatalError, ASecondFatalErrorInsideTheFirstExitsAtOnce) {
    ChildResult result = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        // The hook raises another fatal error while the first is still being handled. Without a
        // guard each would run the hook again and the child would not end by itself.
        SetExitHook([] { FatalError("second %d", 2); });
        FatalError("first");
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_FALSE(result.timedOut);
    EXPECT_NE(result.out.find("first\n"), std::string::npos);
    EXPECT_NE(result.out.find("second 2\n"), std::string::npos);
    // The search starts at "first", which lies after the one expected heading, so any heading
    // found from there on would belong to a second full run.
    EXPECT_EQ(result.out.find("Fatal error", result.out.find("first")), std::string::npos)
        << "the nested error must not run the whole fatal path again";
}

TEST(FatalError, WithoutALogTheMessageGoesToStandardError) {
    // No CreateLog here: the message has to come out on standard error instead.
    ChildResult result = RunInChild([] { FatalError("early %s", "failure"); });
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_NE(result.err.find("early failure"), std::string::npos);
}

std::jmp_buf g_fatalJump;
std::string g_hookMessages;

// Leaves FatalError by a jump instead of returning. The value 1 makes setjmp return a second time
// with something other than 0, so the loop below moves on to its next round. The temporary string
// is already destroyed when the jump is made, so the jump skips no destructor in this function.
void JumpBack(const char* message) {
    g_hookMessages += std::string(message) + "|";
    std::longjmp(g_fatalJump, 1);
}

TEST(FatalErrorHook, AJumpingHookTurnsEveryFatalErrorIntoAnOutcome) {
    ChildResult result = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        SetExitHook([] {
            std::printf("exit hook ran\n");
            std::fflush(stdout);
        });
        SetFatalErrorHook(JumpBack);
        // The second and third only reach the hook when the re-entry guard was reset.
        for (int i = 0; i < 3; ++i) {
            // The loop variable does not change between setjmp and the jump back, so its value is
            // still defined afterwards and the messages count 0, 1, 2.
            if (setjmp(g_fatalJump) == 0) FatalError("bad file %s (%d)", "a.qzscn", i);
        }
        std::printf("hook saw %s\n", g_hookMessages.c_str());
        // With the hook gone the same call must take the ordinary path again, including the exit
        // hook and code 255.
        SetFatalErrorHook(nullptr);
        FatalError("without the hook");
    });
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_NE(result.out.find("hook saw bad file a.qzscn (0)|bad file a.qzscn (1)|bad file a.qzscn (2)|\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("Fatal error\nbad file"), std::string::npos) << "a jumping hook skips the fatal path";
    EXPECT_NE(result.out.find("Fatal error\nwithout the hook\n"), std::string::npos);
    EXPECT_NE(result.out.find("exit hook ran"), std::string::npos);
}

TEST(FatalErrorHook, AReturningHookLeavesTheFatalPathAsItWas) {
    ChildResult result = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        SetFatalErrorHook([](const char* message) { std::printf("hook: %s\n", message); });
        FatalError("resource: %s", std::string(2000, 'x').c_str());
    });
    EXPECT_EQ(result.exitCode, 255);
    // "resource: " takes 10 of the 1023 characters, which leaves 1013 of the 2000 x's. The newline
    // directly after them shows where the cut was made.
    EXPECT_NE(result.out.find("hook: resource: " + std::string(1023 - 10, 'x') + "\nFatal error\n"), std::string::npos)
        << "the message reaches the hook cut to 1023 characters, then the normal path runs";
}

TEST(ReportAssertion, LogsAndAnswersByTheAssertionFlag) {
    ChildResult result = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        // The answer is 2 while the mode is true and 1 once it is false. In both cases the call
        // returns to its caller, or the results line could not be printed.
        SetAssertionMode(true);
        int first = ReportAssertion("count > 0", "Thing.cpp", 12);
        SetAssertionMode(false);
        int second = ReportAssertion("x", "y.cpp", 1);
        std::printf("results %d %d\n", first, second);
    });
    EXPECT_NE(result.out.find("ASSERTION FAILED (Thing.cpp:12):\n  count > 0\n"), std::string::npos);
    EXPECT_NE(result.out.find("results 2 1"), std::string::npos);
}

TEST(FatalError, BytesThatAreNoTextAreWrittenAsEscapes) {
    // A name from a damaged file: control bytes, a terminal escape, a byte
    // that is no UTF-8; real UTF-8 stays as it is.
    ChildResult result = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        // The literal is split after \x07 because a hex escape takes as many hex digits as follow,
        // and the d would become part of it. The short name "none" does not occur in the message,
        // so the line with the path is logged too.
        FatalErrorFile file("resource",
                            "/data/b\x07"
                            "d.qztex",
                            "none");
        FatalError("resource: failed to load required file %s", "a\rb\x1b[31m\xff\x7f\xc3\xa9.qztex");
    });
    EXPECT_EQ(result.exitCode, 255);
    // Carriage return, escape, the stray 0xFF and delete each become a backslash, an x and two
    // upper-case digits. The pair C3 A9 is a complete UTF-8 character and passes through
    // unchanged.
    EXPECT_EQ(result.out.rfind("resource: error in file /data/b\\x07d.qztex\n"
                               "Fatal error\n"
                               "resource: failed to load required file a\\x0Db\\x1B[31m\\xFF\\x7F\xc3\xa9.qztex\n",
                               0),
              0u)
        << result.out;
}
