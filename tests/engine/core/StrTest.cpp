/*
 * Covers the bounded string functions in two forms: those that cut the text and return false, and
 * the OrDie forms that end the process with a message. Cutting forms run against a marked buffer
 * that reveals writes beyond the given size. Fatal forms run in a child process with a log on
 * standard output, so their text can be searched. The remaining tests cover comparison, character
 * sets, prefixes and duplication.
 */
#include "engine/core/Str.h"

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Path.h"
#include "engine/platform/os/Log.h"
#include "tests/support/ChildProcess.h"

namespace {

// Bytes past the terminator must stay untouched, so the destination is
// pre-filled with a marker and checked beyond size.
struct BoundedCase {
    const char* label;
    // Receives the destination and its size in bytes, terminator included.
    std::function<bool(char*, int)> call;
    int size;
    bool fitted;
    const char* expected;
};

TEST(BoundedStrings, CutTerminateAndReport) {
    const BoundedCase cases[] = {
        {"copy fits exactly", [](char* d, int s) { return StrCopy(d, "abcd", s); }, 5, true, "abcd"},
        {"copy one too long", [](char* d, int s) { return StrCopy(d, "abcde", s); }, 5, false, "abcd"},
        {"copy into one byte", [](char* d, int s) { return StrCopy(d, "abc", s); }, 1, false, ""},
        {"append fits exactly",
         [](char* d, int s) {
             // The destination starts out filled with markers, so an append needs a terminated
             // text put there first.
             strcpy(d, "ab");
             return StrAppend(d, "cd", s);
         },
         5, true, "abcd"},
        {"append cut",
         [](char* d, int s) {
             strcpy(d, "ab");
             return StrAppend(d, "cdef", s);
         },
         5, false, "abcd"},
        {"append to full",
         [](char* d, int s) {
             strcpy(d, "abcd");
             return StrAppend(d, "x", s);
         },
         5, false, "abcd"},
        {"format fits", [](char* d, int s) { return StrFormat(d, s, "%s-%d", "a", 12); }, 5, true, "a-12"},
        {"format cut", [](char* d, int s) { return StrFormat(d, s, "%s-%d", "a", 123); }, 5, false, "a-12"},
    };
    for (const BoundedCase& c : cases) {
        char buffer[16];
        // The largest size in the table is 5, which leaves at least 11 marker bytes to reveal an
        // overrun.
        memset(buffer, '#', sizeof buffer);
        // A cut result must still be terminated: "a-123" needs six bytes, so size 5 gives false
        // and "a-12".
        bool fitted = c.call(buffer, c.size);
        EXPECT_EQ(fitted, c.fitted) << c.label;
        EXPECT_STREQ(buffer, c.expected) << c.label;
        for (int i = c.size; i < static_cast<int>(sizeof buffer); ++i)
            EXPECT_EQ(buffer[i], '#') << c.label << ": wrote past size at " << i;
    }
}

struct FatalCase {
    const char* label;
    // Runs inside the child and is expected not to return.
    std::function<void()> call;
    const char* message;
};

TEST(BoundedStrings, FatalFormsStopWithTheirMessage) {
    const FatalCase cases[] = {
        {"copy",
         [] {
             // The 32 characters fill the array and leave no byte for the terminator, so the
             // message reads 32 < 32.
             char d[32];
             StrCopyOrDie(d, "0123456789abcdef0123456789abcdef", sizeof d);
         },
         "string: failed to copy string '0123456789abcdef0123456789abcdef' (32 < 32)"},
        {"append gives the room left",
         [] {
             // Three of eight bytes are taken, so the message gives 5 as the room and 7 as the
             // length of the added text.
             char d[8] = "abc";
             StrAppendOrDie(d, "defghij", sizeof d);
         },
         "string: failed to copy string 'defghij' (5 < 7)"},
        {"format names the format",
         [] {
             // The message quotes the format string, not the text it would have produced.
             char d[4];
             StrFormatOrDie(d, sizeof d, "%s.%s", "name", "ext");
         },
         "string: failed to copy formatted string '%s.%s'"},
        {"directory part",
         [] {
             char d[4];
             GetDirectoryPartOrDie(d, sizeof d, "abcd/e");
         },
         "string: failed to copy directory: dst too small"},
        {"replace extension",
         [] {
             // "a.tga" fills the six bytes, and "a.jpeg" would need seven.
             char d[6] = "a.tga";
             ReplaceExtensionOrDie(d, sizeof d, "jpeg");
         },
         "string: failed to replace extension"},
        {"path from a 512-character text", [] { Path p(std::string(512, 'x').c_str()); },
         "string: failed to copy string '"},
        {"path assign",
         [] {
             Path p;
             p.Assign(std::string(600, 'y').c_str());
         },
         "(512 < 600)"},
        {"path append",
         [] {
             // 500 characters, a slash and 12 more make 513, two above the limit of 511.
             Path p(std::string(500, 'z').c_str());
             p.Append("0123456789ab");
         },
         "string: failed to copy formatted string '%s/%s'"},
        {"dot-dot above the root",
         [] {
             // The first ".." removes "a" and the second has nothing left below the root. The
             // message must quote the path as it was given, although normalizing works in place.
             char t[] = "/a/../../b";
             NormalizePath(t);
         },
         "file: invalid path: /a/../../b"},
    };
    for (const FatalCase& c : cases) {
        ChildResult r = RunInChild([&c] {
            CreateLog(StdoutAndFileSink);
            c.call();
        });
        EXPECT_EQ(r.exitCode, 255) << c.label;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.label << " printed:\n" << r.out;
    }
}

TEST(BoundedStrings, FatalFormsAreQuietWhenTheTextFits) {
    char d[8];
    StrCopyOrDie(d, "1234567", sizeof d);
    // The buffer is already full, yet appending an empty text needs no room and must succeed.
    StrAppendOrDie(d, "", sizeof d);
    EXPECT_STREQ(d, "1234567");
    StrFormatOrDie(d, sizeof d, "%d", 1234567);
    EXPECT_STREQ(d, "1234567");
}

TEST(StringCompare, CaseRulesAndCandidateLists) {
    EXPECT_TRUE(StrEqual("abc", "abc"));
    EXPECT_FALSE(StrEqual("abc", "ABC"));
    EXPECT_TRUE(StrEqualNoCase("abc", "ABC"));
    // Only the sign of the result is tested, not its size.
    EXPECT_LT(StrCompareNoCase("Apple", "banana"), 0);
    EXPECT_GT(StrCompareNoCase("b", "A"), 0);
    EXPECT_TRUE(StrNEqual("abcX", "abcY", 3));
    EXPECT_FALSE(StrNEqual("abcX", "abcY", 4));
    EXPECT_TRUE(StrNEqualNoCase("ABcX", "abcY", 3));
    // The nullptr marks the end of the candidates, and a list holding nothing else matches no
    // text.
    EXPECT_TRUE(StrEqualAny("tga", "png", "tga", nullptr));
    EXPECT_FALSE(StrEqualAny("TGA", "png", "tga", nullptr));
    EXPECT_TRUE(StrEqualAnyNoCase("TGA", "png", "tga", nullptr));
    EXPECT_FALSE(StrEqualAny("tga", nullptr));
}

TEST(StringSets, ContainRemoveAndPrefix) {
    EXPECT_TRUE(StrContainsAnyOf("a b", " \t"));
    EXPECT_FALSE(StrContainsAnyOf("ab", " \t"));
    EXPECT_FALSE(StrContainsAnyOf("", "a"));

    char text[] = "a-b_c-d";
    StrRemoveChars(text, "-_");
    EXPECT_STREQ(text, "abcd");

    // Five bytes hold "base" and its terminator, while "bases" needs six.
    char prefix[5] = "old";
    // The prefix ends at the first colon, so the second one in the text plays no part. A text
    // without a colon has no prefix and gives false.
    EXPECT_TRUE(StrGetPrefix(prefix, sizeof prefix, "base:file:x"));
    EXPECT_STREQ(prefix, "base");
    strcpy(prefix, "old");
    EXPECT_FALSE(StrGetPrefix(prefix, sizeof prefix, "file"));
    EXPECT_FALSE(StrGetPrefix(prefix, sizeof prefix, "bases:file"));
    EXPECT_STREQ(prefix, "old") << "a failed prefix must leave out alone";
}

TEST(StringDuplicate, CopiesAndReportsBytes) {
    int bytes = 0;
    char* copy = StrDuplicate("hello", &bytes);
    EXPECT_STREQ(copy, "hello");
    // The count includes the terminator: five characters and one byte.
    EXPECT_EQ(bytes, 6);
    // The copy belongs to the caller and is released with the array form of delete.
    delete[] copy;
}

}  // namespace
