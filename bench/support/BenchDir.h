#pragma once
// Files for the benchmarks: a private directory (mkdtemp) removed with its
// contents at exit, files written into it, and the demo data that mkdata writes.

#include <string>

// A new private directory below $TMPDIR (or /tmp), removed when the process
// ends normally. Exits with a message when it cannot be made.
std::string MakeBenchDir();
// Writes bytes as dir/relative, creating parent directories; exits on failure.
void WriteBenchFile(const std::string& dir, const std::string& relative, const std::string& bytes);
// The whole file; exits when it cannot be read.
std::string ReadBenchFile(const std::string& path);
// A new private directory holding what mkdata writes; exits when mkdata fails.
std::string MakeDemoDataDir();
