/*
 * Checks the listing of one directory and the file search across a tree, on real temporary
 * directories. A listing takes only regular files and real subdirectories, and appends to what the
 * caller's object already holds. The search goes level by level from a root, so the match nearest
 * to the root wins; it passes over hidden directories, symbolic links and paths that are too long.
 */
#include "engine/platform/DirectoryListing.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/CapturedLog.h"
#include "tests/support/TempDir.h"

namespace {

// Directory order is up to the file system, so names are sorted before they are compared.
std::vector<std::string> Sorted(const DynArray<DirectoryEntryName>& names) {
    std::vector<std::string> result;
    for (const DirectoryEntryName& entry : names) result.push_back(entry.name);
    std::sort(result.begin(), result.end());
    return result;
}

TEST(ListDirectory, FilesAndSubdirectoriesOnly) {
    TempDir dir;
    dir.WriteFile("b.txt", "b");
    dir.WriteFile("a.txt", "a");
    // The 70-character name must be left out whole, not cut short, while 63 characters is the
    // longest that is kept.
    dir.WriteFile(std::string(70, 'L'), "too long a name");
    dir.WriteFile(std::string(63, 'M'), "longest that fits");
    dir.WriteFile("sub/inner", "");
    dir.WriteFile(".hidden/inner", "");
    ASSERT_EQ(symlink("a.txt", dir.Join("link-to-file").c_str()), 0);
    ASSERT_EQ(symlink("sub", dir.Join("link-to-dir").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.Join("fifo").c_str(), 0600), 0);

    DirectoryListing listing;
    ASSERT_TRUE(ListDirectory(listing, dir.Path().c_str()));
    EXPECT_STREQ(listing.path.text, dir.Path().c_str());
    EXPECT_EQ(Sorted(listing.files), (std::vector<std::string>{std::string(63, 'M'), "a.txt", "b.txt"}));
    // A hidden directory is listed like any other; skipping it is a rule of the search alone.
    EXPECT_EQ(Sorted(listing.subdirectories), (std::vector<std::string>{".hidden", "sub"}));

    // A second listing appends.
    ASSERT_TRUE(ListDirectory(listing, dir.Join("sub").c_str()));
    // The three files from before plus inner make 4, while the path is replaced by that of the
    // latest listing.
    EXPECT_EQ(listing.files.Num(), 4);
    EXPECT_STREQ(listing.path.text, dir.Join("sub").c_str());
    listing.Clear();
    EXPECT_EQ(listing.files.Num(), 0);
    EXPECT_EQ(listing.subdirectories.Num(), 0);

    EXPECT_FALSE(ListDirectory(listing, dir.Join("missing").c_str()));
}

// The files are created below a fresh root for each case, so a match can only come from the case's
// own list.
struct FindCase {
    const char* label;
    std::vector<std::string> files;
    const char* name;
    bool searchSubdirectories;
    const char* found;  // below the root; null: not found
};

// In "across branches", a depth-first search entering a first would return a/b/c/x.txt, three
// levels down, before it saw z/x.txt. A name that contains a directory is only joined to the root:
// b/a/x.txt is not found for a/x.txt, even with subdirectory search on.
TEST(FindFile, BreadthFirstSkippingHiddenAndLinks) {
    const FindCase cases[] = {
        {"shallowest wins", {"a/b/x.txt", "a/x.txt"}, "x.txt", true, "a/x.txt"},
        {"across branches", {"a/b/c/x.txt", "z/x.txt"}, "x.txt", true, "z/x.txt"},
        {"root itself", {"x.txt", "a/x.txt"}, "x.txt", true, "x.txt"},
        {"exact case", {"a/X.TXT"}, "x.txt", true, nullptr},
        {"hidden directory", {".hidden/x.txt"}, "x.txt", true, nullptr},
        {"a name with a directory is joined", {"a/x.txt", "b/a/x.txt"}, "a/x.txt", true, "a/x.txt"},
        {"joined name missing", {"b/a/x.txt"}, "a/x.txt", true, nullptr},
        {"no subdirectory search", {"a/x.txt"}, "x.txt", false, nullptr},
        {"no subdirectory search, at the root", {"x.txt"}, "x.txt", false, "x.txt"},
    };
    for (const FindCase& c : cases) {
        TempDir dir;
        for (const std::string& file : c.files) dir.WriteFile(file, "x");
        FileSearchRoot root{dir.Path().c_str(), c.searchSubdirectories};
        Path out;
        bool found = FindFile(root, out, c.name);
        EXPECT_EQ(found, c.found != nullptr) << c.label;
        // The output path is checked only after a hit; a failed search promises nothing about it
        // here.
        if (c.found != nullptr) {
            EXPECT_EQ(out.text, dir.Join(c.found)) << c.label;
        }
    }
}

TEST(FindFile, DoesNotFollowSymlinkedDirectories) {
    TempDir dir;
    TempDir outside;
    outside.WriteFile("x.txt", "x");
    ASSERT_EQ(symlink(outside.Path().c_str(), dir.Join("elsewhere").c_str()), 0);
    // A link back to the root would be an endless tree if it were followed.
    ASSERT_EQ(symlink(".", dir.Join("loop").c_str()), 0);
    FileSearchRoot root{dir.Path().c_str(), true};
    Path out;
    EXPECT_FALSE(FindFile(root, out, "x.txt"));
}

TEST(FindFile, SearchesPathsUpToTheFullLengthAndSkipsLonger) {
    TempDir dir;
    // Entry names stay below 64 characters; paths hold at most 511.
    const std::string part(60, 'd');
    std::string deep;
    // Five parts of 60 characters and four slashes make 304, which is long but leaves room for the
    // root and the file name within 511.
    for (int level = 0; level < 5; ++level) deep += (level > 0 ? "/" : "") + part;
    // Grows by 61 characters at a time until the full path first passes 511. Its parent therefore
    // still fits, and this directory is the first one the search has to skip.
    std::string tooDeep = deep;
    while (dir.Join(tooDeep).size() <= 511) tooDeep += "/" + part;
    const std::string tooDeepParent = tooDeep.substr(0, tooDeep.rfind('/'));
    ASSERT_GT(dir.Join(deep).size(), 300u);
    ASSERT_LE(dir.Join(deep + "/deep.txt").size(), 511u);
    dir.WriteFile(deep + "/deep.txt", "x");
    dir.WriteFile(tooDeep + "/deeper.txt", "x");
    dir.WriteFile("z/found.txt", "x");
    // Has to exist before the searches, so that their message is captured.
    CapturedLog log;
    FileSearchRoot root{dir.Path().c_str(), true};
    Path out;
    EXPECT_TRUE(FindFile(root, out, "deep.txt"));
    EXPECT_EQ(out.text, dir.Join(deep + "/deep.txt"));
    EXPECT_FALSE(FindFile(root, out, "deeper.txt"));
    const std::string skipped = dir.Join(tooDeepParent) + "/" + part;
    // One message after two searches: the first stops at deep.txt, above the overlong directory,
    // so only the search for deeper.txt gets there.
    EXPECT_EQ(CapturedLog::Count("file: path too long, not searched: " + skipped), 1) << CapturedLog::Text();
    EXPECT_TRUE(FindFile(root, out, "found.txt")) << "the search goes on after a skipped path";
    EXPECT_EQ(out.text, dir.Join("z/found.txt"));
}

TEST(FindFile, MissingRoot) {
    TempDir dir;
    // A named string keeps the characters behind c_str() alive until the search is done.
    std::string missing = dir.Join("missing");
    FileSearchRoot root{missing.c_str(), true};
    Path out;
    EXPECT_FALSE(FindFile(root, out, "x"));
}

}  // namespace
