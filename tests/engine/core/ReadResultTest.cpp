/*
 * Checks the text that ends the process when a resource file cannot be read. Each case builds a
 * ReadResult, passes it to FailBadFile in a child process and compares the output. Some texts
 * carry the file name themselves. For the others, a line naming the file has to come first, unless
 * an enclosing scope names it already.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ReadResult.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "tests/support/FatalChild.h"

namespace {

// Takes the text and index from Bad and changes just the status, so the message must come out in
// the same form for a short read.
ReadResult Short(const char* what, int32_t index) {
    ReadResult result = ReadResult::Bad(what, index);
    result.status = ReadStatus::kShort;
    return result;
}

TEST(FailBadFile, NamesTheClassAndTheFile) {
    // The name has 32 characters and needs a 33rd byte for the terminator, hence the expected "(32
    // < 32)".
    const uint8_t longName[] = "abcdefghijklmnopqrstuvwxyz012345";
    struct Case {
        ReadResult result;
        const char* message;
    } cases[] = {
        {ReadResult::Bad("page table"), "FontResource: bad file a.qzfnt (page table)\n"},
        {ReadResult::Bad("glyphs of page", 0), "FontResource: bad file a.qzfnt (glyphs of page 0)\n"},
        {Short("header outside the data", 3), "FontResource: bad file a.qzfnt (header outside the data 3)\n"},
        {ReadResult::VersionMismatch(13, 14), "FontResource: version mismatch (13 != 14)\n"},
        {ReadResult::VersionMismatch(0xFFFFFFFFu, 14), "FontResource: version mismatch (-1 != 14)\n"},
        {ReadResult::BadValue("anim: invalid curve type", 9), "anim: invalid curve type 9\n"},
        {ReadResult::NameTooLong(longName, 32),
         "string: failed to copy string 'abcdefghijklmnopqrstuvwxyz012345' (32 < 32)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ExpectFatalRun([&] { FailBadFile("FontResource", "a.qzfnt", c.result); }, c.message);
    }
}

TEST(FailBadFile, TextsWithoutTheFileAreLoggedAfterALineNamingIt) {
    const char* const kNamed = "FontResource: error in file Fonts/a.qzfnt\nFatal error\n";
    struct Case {
        ReadResult result;
        bool enclosed;         // inside a reader's scope that names the file already
        const char* expected;  // the start of the output
    } cases[] = {
        {ReadResult::VersionMismatch(13, 14), false, "FontResource: version mismatch (13 != 14)\n"},
        {ReadResult::BadValue("anim: invalid curve type", 9), false, "anim: invalid curve type 9\n"},
        {ReadResult::Bad("page table"), false, nullptr},
        {ReadResult::VersionMismatch(13, 14), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.what);
        ChildResult r = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            if (c.enclosed) {
                // The scope object must be alive during the call below, since it is what makes the
                // extra line unnecessary.
                FatalErrorFile outer("resource", "/data/Fonts/a.qzfnt", "Fonts/a.qzfnt");
                FailBadFile("FontResource", "Fonts/a.qzfnt", c.result);
            }
            FailBadFile("FontResource", "Fonts/a.qzfnt", c.result);
        });
        EXPECT_EQ(r.exitCode, 255);
        if (c.expected != nullptr) {
            // Searching backwards from position 0 can only match at the very start, so this tests
            // the beginning of the output.
            EXPECT_EQ(r.out.rfind(std::string(kNamed) + c.expected, 0), 0u) << r.out;
        } else {
            EXPECT_EQ(r.out.find("FontResource: error in file"), std::string::npos) << "one line names the file\n"
                                                                                    << r.out;
        }
    }
}

}  // namespace
