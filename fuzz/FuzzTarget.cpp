/*
 * Holds the process-wide list of fuzz targets, runs their feeders so that a fatal error comes back
 * as a false result, and provides the scratch directory and file writing for readers that take a
 * path. Targets register themselves during static initialisation; FeedFuzzInput then runs one
 * through RunCatchingFatal, whose jump target the fatal-error hook reads from a plain global
 * without locking.
 */
#include "fuzz/FuzzTarget.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>

#include "engine/platform/os/FatalError.h"

namespace {

// Never destroyed: LeakSanitizer reads the suppressions after static destructors ran.
std::vector<FuzzTarget>& Targets() {
    // Built on the first call, so registrations from other files' static initialisers work in
    // whatever order they run.
    static std::vector<FuzzTarget>* targets = new std::vector<FuzzTarget>;
    return *targets;
}

// The innermost RunCatchingFatal's jump target.
std::jmp_buf* g_fatalJump = nullptr;
int g_caughtFatalErrors = 0;

// ZINTARO_FUZZ_SHOW_FATAL=1 prints each caught message, for looking into a finding.
void JumpOutOfFatalError(const char* message) {
    if (g_fatalJump == nullptr) return;  // the normal fatal path runs on
    static const bool show = std::getenv("ZINTARO_FUZZ_SHOW_FATAL") != nullptr;
    if (show) std::fprintf(stderr, "fuzz: caught fatal: %s\n", message);
    std::longjmp(*g_fatalJump, 1);
}

std::string g_workDir;
bool g_ownWorkDir = false;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

void RemoveWorkDir() {
    // FTW_DEPTH visits a directory's contents before the directory itself, which remove() needs
    // empty; FTW_PHYS keeps the walk from following symbolic links.
    if (g_ownWorkDir && !g_workDir.empty()) nftw(g_workDir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

const std::vector<FuzzTarget>& FuzzTargets() { return Targets(); }

const FuzzTarget* FindFuzzTarget(const std::string& name) {
    for (const FuzzTarget& target : Targets())
        if (name == target.name) return &target;
    return nullptr;
}

bool RegisterFuzzTarget(const FuzzTarget& target) {
    Targets().push_back(target);
    return true;
}

bool RunCatchingFatal(const std::function<void()>& body) {
    std::jmp_buf jump;
    std::jmp_buf* const outer = g_fatalJump;
    // Reached a second time, with 1, through longjmp; outer is still valid then because it is not
    // changed after setjmp.
    if (setjmp(jump) != 0) {
        g_fatalJump = outer;
        ++g_caughtFatalErrors;
        return false;
    }
    g_fatalJump = &jump;
    SetFatalErrorHook(JumpOutOfFatalError);
    body();
    g_fatalJump = outer;
    return true;
}

int CaughtFatalErrors() { return g_caughtFatalErrors; }

bool FeedFuzzInput(const FuzzTarget& target, const uint8_t* data, size_t size) {
    return RunCatchingFatal([&] { target.feed(data, size); });
}

const std::string& FuzzWorkDir() {
    if (!g_workDir.empty()) return g_workDir;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/zintaro-fuzz-XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "fuzz: mkdtemp failed for %s\n", pattern.c_str());
        std::abort();
    }
    g_workDir = pattern;
    g_ownWorkDir = true;
    std::atexit(RemoveWorkDir);
    return g_workDir;
}

void SetFuzzWorkDir(const std::string& dir) {
    g_workDir = dir;
    g_ownWorkDir = false;
}

bool WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose comes first so that the file is closed even after a short write, and its result
    // catches a failed flush.
    return std::fclose(file) == 0 && written;
}
