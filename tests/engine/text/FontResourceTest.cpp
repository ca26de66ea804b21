// Font files read back through the reader (no GL: the page textures are the
// texture loader's business), the size choice, glyph lookup, bad files, and
// the font type in the resource manager.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/PackageTocWriter.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceType.h"
#include "tests/engine/text/FontFixtures.h"
#include "tests/support/BytePatch.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Builds fonts in memory with the font writer, reads them back, and checks the contents, the
// choice of size and the glyph lookup at their edges. Tests on this fixture go from a definition
// to bytes to a font, which they release before the resource database is cleared. Files that must
// stop the program are loaded in child processes, and the writer's refusals are checked without
// loading anything. The last test goes another way: it writes fonts to a temporary directory and
// loads them through the resource manager, starting and stopping the file requests and the manager
// itself.
class FontTest : public testing::Test {
protected:
    void SetUp() override { ResourceManager::GetDatabase().Init(64); }
    void TearDown() override { ResourceManager::GetDatabase().Clear(); }
};

// Reads a little-endian value on a host of either byte order. Nothing checks the range, so offset
// + 4 must not pass the end of the bytes.
uint32_t U32At(const std::string& bytes, size_t offset) {
    return ReadLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}

}  // namespace

// Each case builds a font with its sizes in the listed order, since the result can depend on that
// order. With 16, 24 and 32, a request for 20 is 4 away from both 16 and 24, and the larger one is
// expected.
TEST_F(FontTest, NearestSizeFollowsTheRelativeDifference) {
    struct Case {
        std::vector<float> sizes;
        float request;
        float chosen;
    };
    const Case cases[] = {
        {{16, 24, 32}, 20, 24},
        {{16, 24, 32}, 17, 16},
        {{16, 24, 32}, 30, 32},
        {{16, 24, 32}, 40, 32},
        {{16, 24, 32}, 8, 16},
        {{16, 24, 32}, 24, 24},
        // Once a size at least as large is chosen, a smaller one does not replace it.
        {{32, 16}, 20, 32},
        // A larger size only below twice the request: 16 stays against 64 for 24.
        {{16, 64}, 24, 16},
        {{24}, 100, 24},
        {{24}, 1, 24},
    };
    for (const Case& c : cases) {
        FontResource* font = ReadTestFont(FontBytes(TestFontDef(c.sizes, 256)));
        ASSERT_EQ(font->fontSizes.Num(), static_cast<int>(c.sizes.size()));
        const FontSize* size = font->FindNearestSize(c.request);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->pixelSize, c.chosen) << "request " << c.request << " of " << c.sizes.size() << " sizes";
        font->Release();
    }
    // A default definition has no sizes at all, the one case here where the search has nothing to
    // return and gives null.
    FontResource* empty = ReadTestFont(FontBytes(FontFileDef()));
    EXPECT_EQ(empty->FindNearestSize(16), nullptr);
    empty->Release();
}

TEST_F(FontTest, ReadsPagesAndSizesInFileOrder) {
    // Pages of 32 pixels hold a few glyphs each, so the sizes spread over several.
    FontFileDef def = TestFontDef({16, 32}, 32);
    ASSERT_GT(def.pages.size(), 2u);
    std::string bytes = FontBytes(def);
    EXPECT_EQ(U32At(bytes, 4), kFontFileVersion);
    // The terminator is appended as a separate character because a string made from a literal ends
    // at the first NUL. Comparing five characters shows that the name is stored with its end.
    EXPECT_EQ(bytes.substr(kFontNameOffset, 5), std::string("test") + '\0');
    FontResource* font = ReadTestFont(bytes);

    ASSERT_EQ(font->pages.Num(), static_cast<int>(def.pages.size()));
    for (size_t p = 0; p < def.pages.size(); ++p) {
        const FontPage& page = *font->pages[static_cast<int>(p)];
        ASSERT_EQ(page.glyphs.Num(), static_cast<int>(def.pages[p].glyphs.size()));
        EXPECT_EQ(page.material, nullptr);
        for (size_t g = 0; g < def.pages[p].glyphs.size(); ++g) {
            const FontGlyphDef& want = def.pages[p].glyphs[g];
            const FontGlyph& got = page.glyphs[static_cast<int>(g)];
            // Both arrays list the fields in the same order, so index i in a failure message names
            // the same field on each side. The comparison is exact because the floats should pass
            // through the file without any arithmetic.
            const float wanted[9] = {want.xOffset, want.yOffset, want.width, want.height, want.advance,
                                     want.u,       want.v,       want.du,    want.dv};
            const float read[9] = {got.xOffset, got.yOffset, got.width, got.height, got.advance,
                                   got.u,       got.v,       got.du,    got.dv};
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(read[i], wanted[i]) << "page " << p << " glyph " << g << " field " << i;
            EXPECT_EQ(got.code, want.code);
        }
    }

    ASSERT_EQ(font->fontSizes.Num(), 2);
    // The second size is the 32 pixel one, as file order is kept. Its scale is 32 / 16 = 2, so
    // ascent 12 becomes 24, descent -4 becomes -8 and line height 18 becomes 36.
    const FontSize& large = *font->fontSizes[1];
    EXPECT_EQ(large.pixelSize, 32);
    EXPECT_EQ(large.ascent, 24);
    EXPECT_EQ(large.descent, -8);
    EXPECT_EQ(large.lineHeight, 36);
    ASSERT_EQ(large.table.Num(), static_cast<int>(TestGlyphs().size()));
    // Strictly rising codes mean the table is sorted and also holds no code twice.
    for (int i = 1; i < large.table.Num(); ++i) EXPECT_LT(large.table[i - 1].code, large.table[i].code);
    for (const TestGlyph& g : TestGlyphs()) {
        // A missing code would give the question mark instead of null, so the null check alone
        // proves little; the code comparisons below show that the right entry was found.
        const GlyphRef* ref = large.GetGlyph(static_cast<uint16_t>(g.code));
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->code, g.code);
        EXPECT_EQ(ref->glyph->code, g.code);
        EXPECT_EQ(ref->glyph->width, g.width * 2.0f);
        // The glyph lies on the page the reference names.
        EXPECT_GE(ref->glyph, ref->page->glyphs.begin());
        EXPECT_LT(ref->glyph, ref->page->glyphs.end());
    }
    ASSERT_NE(large.fallback, nullptr);
    EXPECT_EQ(large.fallback->code, '?');
    EXPECT_GT(font->sizes[kResourceMemoryMain], 0);
    font->Release();
}

TEST_F(FontTest, MissingCodesGiveTheQuestionMarkWhenThereIsOne) {
    FontResource* font = ReadTestFont(FontBytes(TestFontDef({16})));
    const FontSize& size = *font->fontSizes[0];
    // The codes cover the ways to miss: 'Z' falls in a gap between 'F' and 'g', 0 lies below the
    // first entry, 0xFFFF far above the last, and 0x20AD just one past the last, 0x20AC.
    for (uint16_t code : {uint16_t{'Z'}, uint16_t{0}, uint16_t{0xFFFF}, uint16_t{0x20AD}}) {
        ASSERT_EQ(size.GetGlyph(code), size.fallback) << code;
        EXPECT_EQ(size.GetGlyph(code)->code, '?');
    }
    font->Release();

    FontResource* plain = ReadTestFont(FontBytes(TestFontDef({16}, 64, false)));
    EXPECT_EQ(plain->fontSizes[0]->fallback, nullptr);
    EXPECT_EQ(plain->fontSizes[0]->GetGlyph('Z'), nullptr);
    EXPECT_NE(plain->fontSizes[0]->GetGlyph('A'), nullptr);
    plain->Release();
}

// A bad page or glyph index in a single entry only drops that entry, unlike a table that runs past
// the end of the file, which stops the load.
TEST_F(FontTest, EntriesNamingNoGlyphAreSkipped) {
    FontFileDef def = TestFontDef({16});
    // The entries below rely on there being one page: page 1 must not exist, and glyphCount must
    // be the first index past the glyphs of page 0.
    ASSERT_EQ(def.pages.size(), 1u);
    const uint16_t glyphCount = static_cast<uint16_t>(def.pages[0].glyphs.size());
    def.sizes[0].entries.push_back({'X', 1, 0});           // no page 1
    def.sizes[0].entries.push_back({'Y', 0, glyphCount});  // one past the page's glyphs
    def.sizes[0].entries.push_back({'?' - 1, 0xFFFF, 0xFFFF});
    FontSizeDef onlyBad;
    onlyBad.entries = {{'A', 7, 0}};
    def.sizes.push_back(onlyBad);
    FontResource* font = ReadTestFont(FontBytes(def));
    const FontSize& size = *font->fontSizes[0];
    // Eleven entries were written, eight good and three bad, so eight must remain.
    EXPECT_EQ(size.table.Num(), static_cast<int>(TestGlyphs().size()));
    EXPECT_EQ(size.GetGlyph('X'), size.fallback);
    EXPECT_EQ(size.GetGlyph('Y'), size.fallback);
    EXPECT_EQ(size.GetGlyph('A')->code, 'A');
    // A size left with an empty table has no fallback either.
    EXPECT_EQ(font->fontSizes[1]->table.Num(), 0);
    EXPECT_EQ(font->fontSizes[1]->GetGlyph('A'), nullptr);
    font->Release();
}

// Uses no fixture, because each child process sets up its own database and this process only
// builds bytes.
TEST(FontResourceFatal, BadFilesStopWithAMessage) {
    FontFileDef def;
    def.sizes.push_back(TestFontDef({16}).sizes[0]);
    def.pages.push_back(TestFontDef({16}).pages[0]);
    const std::string good = FontBytes(def);
    // The table positions come from the header of the good file, so the patches below still hit
    // the first page and size records if the tables move.
    const uint32_t sizeTable = U32At(good, kFontSizeTableOffset);
    const uint32_t pageTable = U32At(good, kFontPageTableOffset);
    const auto size = static_cast<uint32_t>(good.size());
    struct Case {
        std::string bytes;
        std::string message;
    };
    // Each case spoils one thing in a good file, so the message shows which check caught it. Some
    // values test for wrap-around in 32 bits: a size table at 0xFFFFFFF0 with a record of at least
    // 28 bytes would end at 12, which looks inside the file. Others leave too little room, such as
    // a page table with 4 bytes left before the end.
    const Case cases[] = {
        {PatchU32(good, 4, 13), "FontResource: version mismatch (13 != 14)"},
        {good.substr(0, 40), "FontResource: bad file test.qzfnt (header)"},
        {PatchU32(good, kFontPageTableOffset, size - 4), "FontResource: bad file test.qzfnt (page table)"},
        {PatchU32(good, kFontPageCountOffset, 0x40000000), "FontResource: bad file test.qzfnt (page table)"},
        {PatchU32(good, kFontSizeTableOffset, 0xFFFFFFF0u), "FontResource: bad file test.qzfnt (size table)"},
        {PatchU32(good, pageTable, size), "FontResource: bad file test.qzfnt (glyphs of page 0)"},
        {PatchU32(good, pageTable + 4, 0x10000000), "FontResource: bad file test.qzfnt (glyphs of page 0)"},
        {PatchU32(good, pageTable + 8, size), "FontResource: bad file test.qzfnt (texture of page 0)"},
        {PatchU32(good, sizeTable + 24, 0xFFFFFFFFu), "FontResource: bad file test.qzfnt (glyph entries of size 0)"},
        {PatchU32(good, sizeTable + 20, size - 2), "FontResource: bad file test.qzfnt (glyph entries of size 0)"},
    };
    for (const Case& c : cases) {
        // The failed load ends the process, so it runs in a child. The log must be created first
        // and write to standard output, where the parent looks for the message.
        ChildResult r = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            ResourceManager::GetDatabase().Init(64);
            // Every case fails before a texture would be made, so no GL is needed.
            LoadTestFont(c.bytes);
        });
        EXPECT_EQ(r.exitCode, 255) << c.message;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in:\n" << r.out;
    }
}

TEST(FontFileWriterTest, RefusesWhatCannotBeWritten) {
    std::string bytes;
    std::string error;
    FontFileDef longName;
    // The longest name is 31 characters, which makes 32 bytes with the terminator; both sides of
    // the limit are tried.
    longName.name = std::string(32, 'n');
    EXPECT_FALSE(BuildFontFile(longName, &bytes, &error));
    longName.name = std::string(31, 'n');
    EXPECT_TRUE(BuildFontFile(longName, &bytes, &error)) << error;

    FontFileDef twice = TestFontDef({16});
    twice.sizes[0].entries.push_back(twice.sizes[0].entries[0]);
    EXPECT_FALSE(BuildFontFile(twice, &bytes, &error));
    EXPECT_NE(error.find("two glyph entries"), std::string::npos);

    FontSizeBitmaps huge = TestSize(16);
    // Glyph 1 is the '?', widened from 5 to 40 pixels. Its coverage grows to the matching 400
    // bytes, so the page of 32 pixels is the reason for the refusal.
    huge.glyphs[1].width = 40;
    huge.glyphs[1].coverage.assign(40 * 10, 255);
    FontFileDef out;
    FontSheetOptions options;
    options.pageSize = 32;
    EXPECT_FALSE(BuildFontSheet("huge", {huge}, options, &out, &error));
    // Now 399 bytes stand for 40 x 10 = 400 pixels. The page grows to 64 so that the glyph would
    // fit and the short coverage is what gets refused.
    huge.glyphs[1].coverage.pop_back();
    options.pageSize = 64;
    EXPECT_FALSE(BuildFontSheet("huge", {huge}, options, &out, &error));
}

// Through the resource manager: fonts without pages load without a GL device.
TEST(FontResourceManager, GetAppendsTheExtensionAndLoads) {
    TempDir temp;
    std::string dir = temp.Join("data");
    std::filesystem::create_directories(dir + "/Fonts");
    std::string error;
    FontFileDef menu;
    menu.name = "menu";
    FontFileDef title;
    title.name = "title";
    // One empty size tells this font from the menu font after loading, still without any page.
    title.sizes.push_back(FontSizeDef());
    ASSERT_TRUE(WriteFontFile(dir + "/Fonts/menu.qzfnt", menu, &error)) << error;
    ASSERT_TRUE(WriteFontFile(dir + "/Fonts/title.qzfnt", title, &error)) << error;
    // Comes after both fonts are written, since the call gets just the directory to work from.
    ASSERT_TRUE(WritePackageToc(dir, &error)) << error;

    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
    ResourceManager::Init(config);
    FontResource::RegisterType();
    ResourceType* type = ResourceManager::GetType(kFontResourceType);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->extensions.Num(), 1);
    // The extension is matched without regard to case.
    EXPECT_EQ(ResourceManager::FindTypeForName("Fonts/menu.QZFNT"), type);
    EXPECT_EQ(FontResource::GetDefault(), nullptr);

    // The same font is asked for without and with its extension, and must come back as one
    // resource. Each call adds a reference, so the menu font is released twice below.
    FontResource* menuFont = FontResource::Get("Fonts/menu");
    FontResource* same = FontResource::Get("Fonts/menu.qzfnt");
    FontResource* titleFont = FontResource::Get("Fonts/title.qzfnt");
    ASSERT_NE(menuFont, nullptr);
    EXPECT_EQ(same, menuFont);
    EXPECT_NE(titleFont, menuFont);
    EXPECT_STREQ(GetFileNamePart(menuFont->GetName()), "menu.qzfnt");
    // Loading goes on only while the file requests are updated here. The limit of 20 seconds turns
    // a load that never finishes into failed expectations instead of a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((menuFont->loaded == 0 || titleFont->loaded == 0) && std::chrono::steady_clock::now() < deadline)
        UpdateFileRequests();
    EXPECT_EQ(menuFont->loaded, 1);
    EXPECT_TRUE(menuFont->IsReady());
    EXPECT_EQ(titleFont->fontSizes.Num(), 1);

    // The default holds its own reference; setting it again changes nothing.
    int menuRefs = menuFont->refCount;
    int titleRefs = titleFont->refCount;
    FontResource::SetDefault(menuFont);
    FontResource::SetDefault(menuFont);
    EXPECT_EQ(FontResource::GetDefault(), menuFont);
    EXPECT_EQ(menuFont->refCount, menuRefs + 1);
    // Changing the default gives up the reference on the old font and takes one on the new.
    FontResource::SetDefault(titleFont);
    EXPECT_EQ(menuFont->refCount, menuRefs);
    EXPECT_EQ(titleFont->refCount, titleRefs + 1);

    // These match the three Get calls. The title font outlives its release because the default
    // still refers to it.
    same->Release();
    menuFont->Release();
    titleFont->Release();
    // Unregistering lets go of the default, the last reference on the title font.
    FontResource::UnregisterType();
    EXPECT_EQ(FontResource::GetDefault(), nullptr);
    EXPECT_EQ(ResourceManager::GetType(kFontResourceType), nullptr);
    CancelFileRequests();
    ResourceManager::Shutdown();
}
