/*
 * Makes a uniquely named directory for one test and deletes its whole tree when the object goes,
 * with free helpers to read files and list names. A failed creation is reported as a test failure
 * and leaves m_path empty, which the destructor takes as nothing to remove.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
// remove() handles both files and empty directories; a non-zero result stops the nftw walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// For "/tmp/t/a.txt" this makes /tmp and /tmp/t but not the last part. mkdir's result is ignored
// because parents often exist already.
void MakeParents(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
}
}  // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/zintaro-test-XXXXXX";
    char* made = mkdtemp(pattern.data());
    if (made == nullptr) {
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
        return;
    }
    m_path = made;
}

TempDir::~TempDir() {
    // FTW_DEPTH visits the contents before their directory, so it is empty when removed. FTW_PHYS
    // keeps the walk from following symbolic links out of the tree.
    if (!m_path.empty()) nftw(m_path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::Join(const std::string& relative) const { return m_path + "/" + relative; }

void TempDir::WriteFile(const std::string& relative, const std::string& bytes) const {
    std::string path = Join(relative);
    MakeParents(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "could not write " << path;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool PathExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::vector<std::string> NamesInDirectory(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return names;
    while (struct dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(dir);
    return names;
}
