// The players' popup lists: what an entry keeps (a copy of the text, a
// reference on the icon, its timer), their order, their ageing and removal
// by the step, and that clearing lets every icon go.

#include <gtest/gtest.h>

#include <cstring>

#include "authoring/PackageTocWriter.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "game/zavuzi/PlayerPopups.h"
#include "tests/support/TempDir.h"

namespace {

// Drives the popup functions through a player index and reads the results back from that player's
// list. The fixture sets up the file requests and the resource manager on a temporary directory,
// then builds one shader and one material to serve as the icon. The material's reference count
// shows who holds it: one for the fixture and one more for each entry added with it. The lists are
// reached by index and not owned by the fixture, so teardown empties them between tests.
class PlayerPopups : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, m_temp.Path().c_str(), kPathSize);
        ResourceManager::Init(config);
        ScopedResourceId scope("bare.qzshader", kShaderResourceType, kScopedResourceIdTransient);
        m_shader = new ShaderResource(scope.Get());
        m_icon = new Material(m_shader);
    }
    void TearDown() override {
        // Entries left by a test still hold references on the icon, so all four lists are emptied
        // before the fixture gives up its own and the resource manager shuts down.
        for (int i = 0; i < 4; ++i) ClearPlayerPopups(i);
        m_icon->Release();
        m_shader->Release();
        CancelFileRequests();
        ResourceManager::Shutdown();
    }

    TempDir m_temp;
    ShaderResource* m_shader = nullptr;
    Material* m_icon = nullptr;
};

TEST_F(PlayerPopups, AnEntryKeepsItsOwnTextAndAReferenceOnItsIcon) {
    char text[] = "Great!";
    AddPlayerPopupText(2, 2.0f, text, m_icon, Vector4(1.0f, 2.0f, 3.0f, 0.0f), 0.5f, 1.2f, 1);
    // Overwrites the caller's buffer after the add: an entry that kept only the pointer would now
    // read "xxxxx".
    std::strcpy(text, "xxxxx");
    AddPlayerPopupText(2, 0.017f, nullptr, nullptr, Vector4(4.0f, 5.0f, 0.0f, 0.0f), 0.0f, 0.5f, 0);
    // One reference from the fixture and one from the first entry; the second entry has no icon
    // and adds none.
    EXPECT_EQ(m_icon->refCount, 2);
    EXPECT_TRUE(GetPlayerPopups(1).IsEmpty()) << "each player has a list of its own";

    const DynArray<PlayerPopup>& list = GetPlayerPopups(2);
    ASSERT_EQ(list.Num(), 2);
    EXPECT_STREQ(list[0].text, "Great!");
    EXPECT_EQ(list[0].icon, m_icon);
    EXPECT_FLOAT_EQ(list[0].timer.GetRemaining(), 2.0f);
    EXPECT_FLOAT_EQ(list[0].position.z, 3.0f);
    EXPECT_FLOAT_EQ(list[0].angle, 0.5f);
    EXPECT_FLOAT_EQ(list[0].scale, 1.2f);
    EXPECT_EQ(list[0].flag, 1);
    EXPECT_STREQ(list[1].text, "") << "no text reads as an empty one";
    EXPECT_EQ(list[1].icon, nullptr);
    EXPECT_EQ(list[1].flag, 0);

    ClearPlayerPopups(2);
    EXPECT_TRUE(GetPlayerPopups(2).IsEmpty());
    EXPECT_EQ(m_icon->refCount, 1);
}

TEST_F(PlayerPopups, EntriesAgeAndGoWhenTheirTimeHasRunOutKeepingTheOthersInOrder) {
    const float step = 1.0f / 60.0f;
    AddPlayerPopupText(0, 0.0f, "at once", m_icon, Vector4(), 0.0f, 1.0f, 1);
    AddPlayerPopupText(0, 2.0f * step, "two steps", nullptr, Vector4(), 0.0f, 1.0f, 1);
    AddPlayerPopupText(0, 1.0f, "a second", m_icon, Vector4(), 0.0f, 1.0f, 1);
    AddPlayerPopupText(0, step, "one step", nullptr, Vector4(), 0.0f, 1.0f, 1);
    // Ageing comes before the removal check, so "one step" reaches 0 and goes in this same call,
    // along with "at once", while "two steps" has one step left.
    UpdatePlayerPopups(0, step);
    // Read again after the second update below, so the list must remain the same object from step
    // to step.
    const DynArray<PlayerPopup>& list = GetPlayerPopups(0);
    ASSERT_EQ(list.Num(), 2);
    EXPECT_STREQ(list[0].text, "two steps");
    EXPECT_STREQ(list[1].text, "a second");
    EXPECT_FLOAT_EQ(list[1].timer.GetRemaining(), 1.0f - step);
    // The count was 3 with two entries holding the icon; only "at once" gave one back, as "one
    // step" had none.
    EXPECT_EQ(m_icon->refCount, 2) << "the removed entry let its icon go";
    UpdatePlayerPopups(0, step);
    ASSERT_EQ(list.Num(), 1);
    EXPECT_STREQ(list[0].text, "a second");
}

}  // namespace
