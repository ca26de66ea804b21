// The game fonts: which one becomes the default, and what shutdown lets go.

#include <gtest/gtest.h>

#include <string>

#include "authoring/FontFileWriter.h"
#include "engine/core/Path.h"
#include "engine/text/FontResource.h"
#include "game/levels/GameFonts.h"
#include "tests/game/levels/LevelsTestSupport.h"

namespace {

// A font without sizes or pages, which loads without a renderer.
std::string EmptyFont(const char* name) {
    FontFileDef def;
    def.name = name;
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildFontFile(def, &bytes, &error)) << error;
    return bytes;
}

}  // namespace

TEST(GameFontsTest, TheFirstFontIsTheDefaultAndShutdownReleasesBoth) {
    LevelsDataDir data(
        {{"Fonts/populaire.qzfnt", EmptyFont("populaire")}, {"Fonts/hitchcock.qzfnt", EmptyFont("hitchcock")}});
    // The font type has to be known before InitGameFonts asks for the two files, and it goes in
    // after LevelsDataDir has set up the resource manager.
    FontResource::RegisterType();
    EXPECT_EQ(GetHitchcockFont(), nullptr);

    InitGameFonts();
    FontResource* populaire = FontResource::GetDefault();
    FontResource* hitchcock = GetHitchcockFont();
    ASSERT_NE(populaire, nullptr);
    ASSERT_NE(hitchcock, nullptr);
    EXPECT_STREQ(GetFileNamePart(populaire->GetName()), "populaire.qzfnt");
    EXPECT_STREQ(GetFileNamePart(hitchcock->GetName()), "hitchcock.qzfnt");
    // InitGameFonts may return while the files are still queued, so loaded is read only after the
    // queue has run dry.
    LevelsDataDir::Pump();
    EXPECT_EQ(populaire->loaded, 1);
    EXPECT_EQ(hitchcock->loaded, 1);

    // The test's own references keep both objects alive through the shutdown, so that refCount can
    // still be read; a count of 1 afterwards is the test's share alone.
    populaire->AddRef();
    hitchcock->AddRef();
    ShutdownGameFonts();
    EXPECT_EQ(FontResource::GetDefault(), nullptr);
    EXPECT_EQ(GetHitchcockFont(), nullptr);
    EXPECT_EQ(populaire->refCount, 1) << "the default's and the game's references are gone";
    EXPECT_EQ(hitchcock->refCount, 1);
    populaire->Release();
    hitchcock->Release();
    // This comes after the last Release and while data still keeps the resource manager up.
    FontResource::UnregisterType();
}
