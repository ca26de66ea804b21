#pragma once
// One fuzz target: a feeder that hands input bytes to one reader of outside
// files through the code the program itself runs, and the seed inputs that
// the project's own writers produce for it.
//
// Every fuzz/<name>_fuzz.cpp registers exactly one target called <name>_fuzz
// with ZINTARO_FUZZ_TARGET. The libFuzzer program built from that file, the
// seed writer and the crash replay of the test suite all reach the targets
// through FuzzTargets().

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FuzzSeed {
    std::string name;  // file name in the seed corpus
    std::string bytes;
};

// Feeds one input. A clean fatal error is an expected outcome (the caller
// catches it); a crash, a sanitizer report or a trap is a finding.
using FuzzFeed = void (*)(const uint8_t* data, size_t size);
using FuzzSeedWriter = void (*)(std::vector<FuzzSeed>& seeds);

struct FuzzTarget {
    const char* name;
    FuzzFeed feed;
    FuzzSeedWriter seeds;
};

// Every registered target, in registration order.
const std::vector<FuzzTarget>& FuzzTargets();
// The target of that name, or null.
const FuzzTarget* FindFuzzTarget(const std::string& name);
// Adds the target; always true (for static registration).
bool RegisterFuzzTarget(const FuzzTarget& target);

#define ZINTARO_FUZZ_TARGET(name, feed, seeds) \
    static const bool g_fuzzTargetRegistered __attribute__((used)) = RegisterFuzzTarget(FuzzTarget{name, feed, seeds})

// Runs body with a fatal-error hook that jumps back here; false when body
// ended in a fatal error, true when it returned. Nests. Destructors of the
// frames jumped over do not run, so the caller frees what it owns afterwards.
// Leak checks stay on: a reader that strands memory on its way to a fatal
// error would also fill the fuzzer's memory over a long run, so readers
// check their input before they build from it.
bool RunCatchingFatal(const std::function<void()>& body);
// Fatal errors caught so far by RunCatchingFatal in this process.
int CaughtFatalErrors();

// Feeds one input through the target, catching a fatal error that the feeder
// left uncaught. False when the input ended in a fatal error.
bool FeedFuzzInput(const FuzzTarget& target, const uint8_t* data, size_t size);

// A private directory for readers that take a path: made with mkdtemp under
// $TMPDIR (or /tmp) on first use and removed with its files at exit, unless
// SetFuzzWorkDir named one first (the caller removes that one).
const std::string& FuzzWorkDir();
void SetFuzzWorkDir(const std::string& dir);
// Replaces the file at path with the bytes; false when that failed.
bool WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size);

// Stops the process in a way every fuzzer sees as a finding.
[[noreturn]] inline void FuzzFinding() { __builtin_trap(); }
