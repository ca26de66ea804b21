/*
 * Pins down the path helpers: the fixed-size path buffer, the functions that pick out or replace
 * parts of a path, and those that split, normalize and compare whole paths. Most tests are tables
 * of an input and its exact result, with the edge cases as rows. Comparison works on components
 * rather than on raw text, so the split and normalize tables are the background for the compare
 * tables. Calls that end the process are not made here.
 */
#include "engine/core/Path.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(PathBuffer, HoldsAtMost511Characters) {
    std::string longest(511, 'p');
    // A text of 511 characters plus its terminator fills the 512-byte object exactly.
    Path path(longest.c_str());
    EXPECT_EQ(strlen(path.text), 511u);
    EXPECT_EQ(sizeof(Path), 512u);

    Path formatted;
    formatted.Format("%s%s", longest.c_str(), "tail");
    EXPECT_EQ(std::string(formatted.text), longest) << "Format cuts silently at 511";
}

TEST(PathBuffer, AppendJoinsWithOneSlash) {
    Path path;
    // Nothing precedes the first part, so a slash here would turn a relative path into an absolute
    // one.
    path.Append("Data");
    EXPECT_STREQ(path.text, "Data") << "no leading '/' on an empty path";
    path.Append("Textures");
    EXPECT_STREQ(path.text, "Data/Textures");
}

TEST(PathParts, NamesExtensionsAndDirectories) {
    EXPECT_TRUE(IsAbsolutePath("/a"));
    EXPECT_FALSE(IsAbsolutePath("a/b"));
    EXPECT_TRUE(HasDirectoryPart("a/b"));
    EXPECT_FALSE(HasDirectoryPart("ab"));
    EXPECT_STREQ(GetFileNamePart("a/b/c.txt"), "c.txt");
    EXPECT_STREQ(GetFileNamePart("c.txt"), "c.txt");
    EXPECT_STREQ(GetExtension("a/b.tar.gz"), "gz");
    // The dot belongs to a directory name, so the file itself has no extension and the result is
    // null.
    EXPECT_EQ(GetExtension("dir.d/file"), nullptr);
    EXPECT_TRUE(HasExtension("x/Icon.TGA", "tga"));
    EXPECT_FALSE(HasExtension("x.d/tga", "tga"));

    // A text without a slash lies in ".", while a file directly below the root keeps "/" as its
    // directory. A trailing slash counts as the end of the directory, so "a/b/" gives "a/b".
    struct {
        const char* text;
        const char* directory;
    } const directories[] = {
        {"file.txt", "."}, {"", "."}, {"/file.txt", "/"}, {"a/b/", "a/b"}, {"a/b/c", "a/b"},
    };
    for (const auto& c : directories) {
        char out[16] = "untouched";
        EXPECT_TRUE(GetDirectoryPart(out, sizeof out, c.text)) << c.text;
        EXPECT_STREQ(out, c.directory) << c.text;
    }
    // Four bytes hold "abc" and its terminator. "abcd" needs five, and a refused call must leave
    // the old text instead of a cut one.
    char small[4] = "old";
    EXPECT_FALSE(GetDirectoryPart(small, sizeof small, "abcd/e"));
    EXPECT_STREQ(small, "old") << "a directory that does not fit leaves out untouched";
    EXPECT_TRUE(GetDirectoryPart(small, sizeof small, "abc/e"));
    EXPECT_STREQ(small, "abc");
}

TEST(PathParts, ReplaceAndStripExtensions) {
    // The size counts the terminator. With size 5, "a.b" can only become "a.pn", which is kept
    // although the call reports false. With size 4, "abc" is already full and stays as it is.
    struct {
        const char* text;
        int size;
        const char* ext;
        bool fitted;
        const char* result;
    } const cases[] = {
        {"a.tga", 16, "png", true, "a.png"},
        {"a", 16, "png", true, "a.png"},
        {"dir.d/file", 32, "txt", true, "dir.d/file.txt"},
        {"a.b", 5, "png", false, "a.pn"},
        {"abc", 4, "png", false, "abc"},  // not even the dot fits
        {"abc", 5, "png", false, "abc."},
    };
    for (const auto& c : cases) {
        char text[32];
        strcpy(text, c.text);
        EXPECT_EQ(ReplaceExtension(text, c.size, c.ext), c.fitted) << c.text << " size " << c.size;
        EXPECT_STREQ(text, c.result) << c.text << " size " << c.size;
    }

    char name[] = "dir.d/file";
    // The cut is made at the last dot even when a slash follows it, unlike GetExtension, which
    // ignores such a dot. The return value points to where the dot was.
    EXPECT_EQ(StripExtension(name), name + 3);
    EXPECT_STREQ(name, "dir");
    char bare[] = "file";
    EXPECT_EQ(StripExtension(bare), nullptr);
    EXPECT_STREQ(bare, "file");
}

TEST(PathSplit, SeparatorRunsAreOneComponent) {
    DynArray<PathComponent> components;
    const char text[] = "/a//bc/";
    SplitPath(components, text);
    // A trailing slash is followed by an empty last component, which makes six entries in all.
    const char* expected[] = {"/", "a", "/", "bc", "/", ""};
    ASSERT_EQ(components.Num(), 6);
    // Components point into the split text and are not terminated one by one, so each is compared
    // through its length. The text must outlive them.
    for (int i = 0; i < components.Num(); ++i)
        EXPECT_EQ(std::string(components[i].start, static_cast<size_t>(components[i].length)), expected[i])
            << "component " << i;
    EXPECT_EQ(components[2].start, text + 2) << "a separator points at the first slash of its run";
    // The same array is passed again and must end up empty, so a split replaces the earlier
    // contents instead of adding to them.
    SplitPath(components, "");
    EXPECT_EQ(components.Num(), 0);
}

TEST(PathSplit, NormalizeFoldsDotsAndSlashes) {
    // A ".." removes the name before it, but in a relative path with no name left it is kept:
    // "a/../../b" first folds to "../b" and stops there. Only a whole component of one dot is
    // dropped, so ".a" survives.
    struct {
        const char* text;
        const char* normalized;
    } const cases[] = {
        {"a//b/./c/../d", "a/b/d"},
        {"../x", "../x"},
        {"../../a", "../../a"},
        {"a/.a/b", "a/.a/b"},
        {"a/./b", "a/b"},
        {"./a", "a"},
        {"a/.", "a"},
        {".", "."},
        {"/.", "/."},
        {"a/b/../c", "a/c"},
        {"a/..", ""},
        {"a/../../b", "../b"},
        {"/a/../b", "/b"},
        {"/a/b/../..", "/"},
        {"a/b/./..", "a/"},  // the separator before the folded name stays
        {"//a///b", "/a/b"},
        {"a/", "a/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        char text[64];
        // Normalizing rewrites the text in place, so each literal is first copied to a writable
        // buffer.
        strcpy(text, c.text);
        NormalizePath(text);
        EXPECT_STREQ(text, c.normalized) << "from '" << c.text << "'";
    }
}

TEST(PathCompare, RelativePathsAndPrefixes) {
    // Case is ignored and a match must end at a component boundary, which keeps "database" from
    // lying below "data". Equal paths give "." rather than an empty text. An absolute path and a
    // relative one are not below each other.
    struct {
        const char* path;
        const char* base;
        const char* relative;  // null: not below
    } const cases[] = {
        {"Data/Textures/a.qztex", "data", "Textures/a.qztex"},
        {"data", "Data", "."},
        {"other/a", "data", nullptr},
        {"database/a", "data", nullptr},  // a prefix of the text, not of the components
        {"data/a", "database", nullptr},
        {"data/a", "data/", "a"},
        {"data/", "data", "."},
        {"data//x/./y", "data", "x/./y"},
        {"data/x/../y", "data", "y"},
        {"/usr/share/z", "/usr", "share/z"},
        {"/usr/share", "/", "usr/share"},
        {"usr/share", "/usr", nullptr},
        {"a", "a/b", nullptr},
    };
    for (const auto& c : cases) {
        const char* relative = GetRelativePath(c.path, c.base);
        if (c.relative == nullptr) {
            EXPECT_EQ(relative, nullptr) << c.path << " under " << c.base << " gave " << relative;
            EXPECT_FALSE(IsPathUnder(c.path, c.base)) << c.path << " under " << c.base;
        } else {
            // A null here must end the test before the string comparison uses it.
            ASSERT_NE(relative, nullptr) << c.path << " under " << c.base;
            EXPECT_STREQ(relative, c.relative) << c.path << " under " << c.base;
            EXPECT_TRUE(IsPathUnder(c.path, c.base)) << c.path << " under " << c.base;
        }
    }
}

TEST(PathCompare, EqualByComponentsIgnoringCase) {
    // Dots and repeated or trailing slashes do not affect equality, but a leading slash does.
    struct {
        const char* a;
        const char* b;
        bool equal;
    } const cases[] = {
        {"/a/b", "a/b", false},    {"A//b", "a/b", true}, {"a/./b", "a/b", true}, {"a/b", "a/bc", false},
        {"a/b/../c", "a/c", true}, {"a/b/", "a/b", true}, {"a/b/..", "a", true},  {"", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(PathsEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

}  // namespace
