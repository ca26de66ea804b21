// The button icons: which files the tables ask for, which one a prompt
// gets, that shutdown lets each go once, and, with the real renderer on the
// demo data, that every icon has its picture and a missing one the invalid
// texture.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "authoring/PackageTocWriter.h"
#include "engine/core/Str.h"
#include "engine/platform/Events.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "game/zavuzi/ButtonIcons.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {

// Writes down every path asked for and answers with a material on a bare
// shader, keeping a reference of its own so that the test sees the module's
// releases; the paths in missing get null.
class RecordingIconSource : public ButtonIconSource {
public:
    // Nothing but a table of contents is written to the temp directory, so no icon file is
    // involved. File requests and the resource manager are set up before the shader, which is
    // created while the scoped transient id is alive.
    RecordingIconSource() {
        std::string error;
        EXPECT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, m_temp.Path().c_str(), kPathSize);
        ResourceManager::Init(config);
        ScopedResourceId scope("bare.qzshader", kShaderResourceType, kScopedResourceIdTransient);
        m_shader = new ShaderResource(scope.Get());
    }
    // Teardown runs against the order of construction: the test's own material references go
    // first, then the shader they were built on, and the resource manager only after both.
    ~RecordingIconSource() override {
        for (Material* material : made) material->Release();
        m_shader->Release();
        CancelFileRequests();
        ResourceManager::Shutdown();
    }
    // A copy would hold the same raw pointers, and its destructor would release each material and
    // the shader a second time.
    RecordingIconSource(const RecordingIconSource&) = delete;
    RecordingIconSource& operator=(const RecordingIconSource&) = delete;

    // The path is noted before the check for missing ones, so paths has an entry for each request
    // while made has one only for each success. A new material starts with the caller's reference,
    // and AddRef adds the test's, which gives a count of 2.
    Material* CreateIcon(const char* path) override {
        paths.push_back(path);
        if (missing.count(path) != 0) return nullptr;
        Material* material = new Material(m_shader);
        material->AddRef();
        made.push_back(material);
        return material;
    }

    // The material made for the nth request.
    Material* ForRequest(int n) const {
        // Requests that got null left no entry in made, so they are not counted on the way to n.
        // With request 23 missing, request 24 is made[23]. The nth request must itself have
        // succeeded, otherwise the result is a neighbour's material.
        int index = 0;
        for (int i = 0; i < n; ++i)
            if (missing.count(paths[i]) == 0) ++index;
        return made[index];
    }

    std::vector<std::string> paths;
    std::set<std::string> missing;
    std::vector<Material*> made;

private:
    TempDir m_temp;
    ShaderResource* m_shader;
};

std::string IconPath(const char* name) { return std::string("Graphics/icons/") + name + ".qztex"; }

class ButtonIconsTest : public PlayerInputTest {
protected:
    // The source is installed before the test body runs, so the loads in it reach the recorder.
    void SetUp() override {
        PlayerInputTest::SetUp();
        SetButtonIconSource(&m_icons);
    }
    // The icons go back while m_icons still exists, and the source pointer is cleared before the
    // fixture destroys the object it points to.
    void TearDown() override {
        ReleaseButtonIcons();
        SetButtonIconSource(nullptr);
        PlayerInputTest::TearDown();
    }

    RecordingIconSource m_icons;
};

}  // namespace

TEST_F(ButtonIconsTest, TheKeyboardIconsComeFirstThenTheGamepadOnesInIdOrder) {
    // A name may stand under more than one id, as ButtonMenuAccept does under 6 and 11. Each id
    // makes its own request, so a load asks for 38 paths in all, 19 per table.
    const char* keyboard[kButtonIconCount] = {
        "ButtonJump",
        "ButtonKick",
        "ButtonSlide",
        "ButtonBlock",
        "ButtonSpring",
        "ButtonDance",
        "ButtonMenuAccept",
        "ButtonSquareRight",
        "ButtonSquareTop",
        "ButtonSquareLeft",
        "ButtonSquareBottom",
        "ButtonMenuAccept",
        "ButtonMenuBack",
        "ButtonMenuAlt1",
        "ButtonMenuAlt2",
        "ButtonMenuSectionPrev",
        "ButtonMenuSectionNext",
        "ButtonMenuPagePrev",
        "ButtonMenuPageNext",
    };
    const char* gamepad[kButtonIconCount] = {
        "ButtonGamepadA",  "ButtonGamepadX",    "ButtonGamepadDown", "ButtonGamepadB",  "ButtonGamepadUp",
        "ButtonGamepadRT", "JoystickTraceLoop", "ButtonGamepadB",    "ButtonGamepadY",  "ButtonGamepadX",
        "ButtonGamepadA",  "ButtonGamepadA",    "ButtonGamepadB",    "ButtonGamepadX",  "ButtonGamepadY",
        "ButtonGamepadLB", "ButtonGamepadRB",   "ButtonGamepadLT",   "ButtonGamepadRT",
    };
    std::vector<std::string> expected;
    for (const char* name : keyboard) expected.push_back(IconPath(name));
    for (const char* name : gamepad) expected.push_back(IconPath(name));
    LoadButtonIcons();
    EXPECT_EQ(m_icons.paths, expected);
}

TEST_F(ButtonIconsTest, PromptsFollowTheKeyboardFlagAndFallBackOnTheKeyboardIcon) {
    // The path must be marked before the load, since CreateIcon looks it up at the moment of the
    // request.
    m_icons.missing.insert(IconPath("ButtonGamepadUp"));
    LoadButtonIcons();
    Material* slide = m_icons.ForRequest(2);
    // The gamepad table follows the keyboard's 19 entries, so id 2 there is request 21. The
    // missing icon is request 23, which shifts none of the requests used here.
    Material* gamepadDown = m_icons.ForRequest(kButtonIconCount + 2);
    Material* spring = m_icons.ForRequest(4);
    // With equal pointers the flag could do nothing and the checks below would still pass.
    ASSERT_NE(slide, gamepadDown);

    SetKeyboardInputActive(true);
    EXPECT_EQ(GetButtonIcon(2), slide);
    EXPECT_EQ(GetButtonIcon(4), spring);
    SetKeyboardInputActive(false);
    EXPECT_EQ(GetButtonIcon(2), gamepadDown);
    EXPECT_EQ(GetButtonIcon(4), spring) << "no gamepad icon for id 4: the keyboard's";
}

TEST_F(ButtonIconsTest, ShutdownReleasesEveryIconOnceAndRemovesTheHandler) {
    // ButtonMenuBack occurs once, under keyboard id 12, so 38 requests give 37 materials.
    m_icons.missing.insert(IconPath("ButtonMenuBack"));
    InitPlayerInput();
    EXPECT_NE(GetInputListener(), nullptr);
    ASSERT_EQ(m_icons.made.size(), 37u);
    for (Material* material : m_icons.made) EXPECT_EQ(material->refCount, 2);

    ShutdownPlayerInput();
    EXPECT_EQ(GetInputListener(), nullptr);
    for (Material* material : m_icons.made) EXPECT_EQ(material->refCount, 1) << "the test's own reference is left";
    // With both tables emptied there is no keyboard icon left to fall back on, so each id answers
    // null.
    for (int id = 0; id < kButtonIconCount; ++id) EXPECT_EQ(GetButtonIcon(id), nullptr);
    ShutdownPlayerInput();  // nothing is held twice
    for (Material* material : m_icons.made) EXPECT_EQ(material->refCount, 1);

    // A second load lets the first set go.
    size_t first = m_icons.made.size();
    LoadButtonIcons();
    LoadButtonIcons();
    // The first of the two loads made entries 37 to 73, and the second load must have dropped them
    // to the test's reference. The set from the second load is still held here and goes in
    // TearDown.
    for (size_t i = first; i < first + 37; ++i) EXPECT_EQ(m_icons.made[i]->refCount, 1) << "icon " << i - first;
}

// The demo data's icons through the renderer; one file taken away.
class ButtonIconsDrawTest : public DemoDataTest {};

TEST_F(ButtonIconsDrawTest, EveryIconHasItsPictureAndAMissingFileTheInvalidTexture) {
    std::string dir = m_temp.Path();
    // The file is removed before the table of contents is written again, and both happen before
    // the renderer starts on the directory.
    ASSERT_TRUE(std::filesystem::remove(dir + "/Graphics/icons/ButtonMenuAlt2.qztex"));
    std::string error;
    ASSERT_TRUE(WritePackageToc(dir, &error)) << error;
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, true);
        LoadButtonIcons();
        // The loads are pumped before the pictures are looked at, because the checks below expect
        // finished textures.
        PumpLoads();
        for (bool keyboard : {true, false}) {
            SetKeyboardInputActive(keyboard);
            for (int id = 0; id < kButtonIconCount; ++id) {
                Material* icon = GetButtonIcon(id);
                GL_CHECK(icon != nullptr);
                if (icon == nullptr) continue;
                GL_CHECK_EQ(icon->blendMode, 1);
                TextureHandle* handle = icon->textures[0].texture;
                // ButtonMenuAlt2 is id 14 in the keyboard table only. The gamepad's id 14 is
                // ButtonGamepadY, whose file is still there.
                bool lost = keyboard && id == 14;
                if (lost) {
                    // A lost file still yields a material, so the icon is not null and only its
                    // texture handle shows the loss.
                    GL_CHECK(handle == InvalidTextureHandle);
                    continue;
                }
                GL_CHECK(handle != InvalidTextureHandle);
                // A valid handle is not enough: the texture behind it must be there, must not be
                // the invalid one and must have finished loading.
                GL_CHECK(handle->texture != nullptr && handle->texture != InvalidTexture);
                if (handle->texture != nullptr) GL_CHECK_EQ(handle->texture->loaded, 1);
            }
        }
        // The icons are released while the renderer is still running.
        ReleaseButtonIcons();
        StopRenderer();
    }));
}
