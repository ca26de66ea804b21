/*
 * The tests open files made in a temporary directory and check the descriptor, pointer and size
 * that MappedFile exposes. A new, closed or refused file must show the same empty state: -1, null
 * and 0.
 */
#include "engine/platform/os/MappedFile.h"

#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

void ExpectClosed(const MappedFile& file, const std::string& label) {
    EXPECT_EQ(file.fd, -1) << label;
    EXPECT_EQ(file.data, nullptr) << label;
    EXPECT_EQ(file.size, 0u) << label;
}

TEST(MappedFile, MapsAWholeRegularFile) {
    TempDir dir;
    // The explicit length 10 keeps the zero byte inside the literal, which would otherwise end the
    // string after "TGA".
    const std::string bytes = std::string("TGA\0header", 10) + std::string(5000, 'p');
    dir.WriteFile("icon.tga", bytes);
    MappedFile file;
    ExpectClosed(file, "new");
    ASSERT_TRUE(file.Open(dir.Join("icon.tga").c_str()));
    EXPECT_GE(file.fd, 0);
    ASSERT_EQ(file.size, bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data), file.size), bytes);
    file.Close();
    ExpectClosed(file, "after Close");
    file.Close();
}

TEST(MappedFile, RefusesWhatCannotBeMapped) {
    TempDir dir;
    dir.WriteFile("empty", "");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so Open must
    // refuse it without blocking.
    ASSERT_EQ(mkfifo(dir.Join("fifo").c_str(), 0600), 0);
    const std::string paths[] = {dir.Join("empty"), dir.Join("missing"), dir.Path(), dir.Join("fifo")};
    for (const std::string& path : paths) {
        MappedFile file;
        EXPECT_FALSE(file.Open(path.c_str())) << path;
        ExpectClosed(file, path);
    }
}

}  // namespace
