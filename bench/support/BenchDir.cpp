/*
 * Makes private directories for the benchmarks, writes and reads files in them, and lets a
 * generator program fill one with demo data. Each directory made goes into one list, and an exit
 * handler registered along with the first walks that list to delete them. Errors leave through
 * std::exit, so the handler still removes what was made by then.
 */
#include "bench/support/BenchDir.h"

#include <ftw.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace {

std::vector<std::string>& MadeDirs() {
    static std::vector<std::string> dirs;
    return dirs;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

void RemoveMadeDirs() {
    // FTW_DEPTH visits the contents before their directory, which is then empty when remove
    // reaches it; FTW_PHYS deletes a symbolic link itself instead of following it.
    for (const std::string& dir : MadeDirs()) nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

[[noreturn]] void Fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "bench: %s %s\n", what, path.c_str());
    std::exit(1);
}

}  // namespace

std::string MakeBenchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/zintaro-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a directory like", pattern);
    // Only the process that made them removes them, not a forked child.
    static const pid_t owner = getpid();
    // Calling MadeDirs before atexit constructs the list first, so it is destroyed only after the
    // handler has run.
    if (MadeDirs().empty())
        std::atexit([] {
            if (getpid() == owner) RemoveMadeDirs();
        });
    MadeDirs().push_back(pattern);
    return pattern;
}

void WriteBenchFile(const std::string& dir, const std::string& relative, const std::string& bytes) {
    std::string path = dir + "/" + relative;
    // The search starts behind dir and its slash: for "a/b/c" it makes dir/a, then dir/a/b. A
    // directory that already exists is fine, so mkdir's result is not looked at.
    for (size_t slash = path.find('/', dir.size() + 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) Fail("cannot write", path);
}

std::string ReadBenchFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.good()) Fail("cannot read", path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string MakeDemoDataDir() {
    std::string dir = MakeBenchDir();
    char* const argv[] = {const_cast<char*>(ZINTARO_MKDATA_EXE), const_cast<char*>(dir.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, ZINTARO_MKDATA_EXE, nullptr, nullptr, argv, environ) != 0)
        Fail("cannot start", ZINTARO_MKDATA_EXE);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("mkdata failed for", dir);
    return dir;
}
