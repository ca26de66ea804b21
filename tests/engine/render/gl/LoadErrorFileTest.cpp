// Fatal errors while a file is parsed name that file: where the text itself
// names only the problem (a version, a filter mode) or a texture inside a
// font ("auto"), a line naming the file comes just before it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "authoring/PackageTocWriter.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceManager.h"
#include "engine/text/FontResource.h"
#include "tests/support/BytePatch.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {

class LoadErrorFileTest : public DemoDataTest {};

// Where the first page's texture of a font file begins.
uint32_t FirstPageTexture(const std::string& font) { return GetU32(font, GetU32(font, 52) + 8); }

}  // namespace

TEST_F(LoadErrorFileTest, TextsWithoutTheFileGetALineNamingIt) {
    const std::string dir = m_temp.Path();
    const std::string texture = ReadFileBytes(dir + "/Textures/null.qztex");
    const std::string font = ReadFileBytes(dir + "/Fonts/populaire.qzfnt");
    const std::string model = ReadFileBytes(dir + "/Models/demo.qzmod");
    ASSERT_FALSE(texture.empty() || font.empty() || model.empty());
    struct Case {
        const char* name;  // written below the data directory
        std::string bytes;
        const char* message;
        bool named;  // the message names the file itself: no line before it
    } const cases[] = {
        {"Textures/version.qztex", PatchU32(texture, 4, 9), "TextureResource: version mismatch (9 != 10)", false},
        {"Textures/filter.qztex", PatchU16(texture, 20, 7), "TextureResource: unsupported filter mode 7", false},
        {"Textures/size.qztex", PatchU16(texture, 16, 0), "TextureResource: size.qztex: invalid size 0x", true},
        {"Fonts/page.qzfnt", PatchU32(font, FirstPageTexture(font) + 4, 9),
         "TextureResource: version mismatch (9 != 10)", false},
        {"Fonts/pagesize.qzfnt", PatchU16(font, FirstPageTexture(font) + 16, 0),
         "TextureResource: auto: invalid size 0x", false},
        {"Models/version.qzmod", PatchU32(model, 4, 41), "ModelResource: version mismatch (41 != 40)", false},
    };
    for (const Case& c : cases) m_temp.WriteFile(c.name, c.bytes);
    std::string error;
    ASSERT_TRUE(WritePackageToc(dir, &error)) << error;

    for (const Case& c : cases) {
        ChildResult r = RunWithGL([&] {
            StartRenderer(dir, false);
            FontResource::RegisterType();
            ResourceManager::LoadNow(c.name);
            std::printf("survived\n");
        });
        EXPECT_EQ(r.exitCode, 255) << c.name << "\n" << r.out;
        const std::string fatal = std::string("Fatal error\n") + c.message;
        size_t at = r.out.find(fatal);
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << r.out;
        const std::string line = "resource: error in file " + dir + "/" + c.name + "\n";
        bool lineBefore = at >= line.size() && r.out.compare(at - line.size(), line.size(), line) == 0;
        EXPECT_EQ(lineBefore, !c.named) << c.name << "\n" << r.out;
    }
}
