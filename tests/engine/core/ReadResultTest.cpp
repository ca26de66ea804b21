#include <gtest/gtest.h>

#include <string>

#include "engine/core/ReadResult.h"
#include "tests/support/FatalChild.h"

namespace {

ReadResult Short(const char* what, int32_t index) {
    ReadResult result = ReadResult::Bad(what, index);
    result.status = ReadStatus::kShort;
    return result;
}

TEST(FailBadFile, NamesTheClassAndTheFile) {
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

}  // namespace
