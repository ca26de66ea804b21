#pragma once
// A fresh private directory (mkdtemp under $TMPDIR or /tmp), removed with
// everything in it when the object goes.

#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + relative.
    std::string Join(const std::string& relative) const;
    // Writes bytes to Join(relative), creating parent directories.
    void WriteFile(const std::string& relative, const std::string& bytes) const;

private:
    std::string m_path;
};

// Whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
bool PathExists(const std::string& path);
// Names in a directory, without the ones beginning with '.', in directory order.
std::vector<std::string> NamesInDirectory(const std::string& directory);
