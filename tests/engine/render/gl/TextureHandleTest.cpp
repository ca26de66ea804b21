// Texture handles through the resource manager: missing files share the
// invalid handle, loading and undecodable textures bind the invalid texture,
// atlases answer for their sub-images; and the textures mkdata writes.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "authoring/PackageTocWriter.h"
#include "authoring/TextureFileWriter.h"
#include "engine/core/Image.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourceType.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/TempDir.h"

namespace {

// ASSERT_TRUE needs a function that returns void. A failure leaves this helper with the writer's
// error in the message.
void WriteFile(const std::string& path, const TextureFileDef& def) {
    std::string error;
    ASSERT_TRUE(WriteTextureFile(path, def, &error)) << error;
}

// Format 9 takes one byte per pixel, so the single level is width * height bytes, 16 for a 4 x 4
// texture. The storage stays at the definition's default.
TextureFileDef Grey(int width, int height) {
    TextureFileDef def;
    def.format = 9;
    def.width = width;
    def.height = height;
    def.levels = {std::string(static_cast<size_t>(width) * height, '\x44')};
    return def;
}

// The manager on dir with the texture type and an invalid texture as its default, as the renderer sets them up.
void StartTextures(const std::string& dir) {
    // File requests are set up before the manager, whose loads go through them. StopTextures
    // undoes this in the opposite order.
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
    ResourceManager::Init(config);
    const char* const extensions[] = {"tga", "png", "jpg", "qztex"};
    ResourceType* type = ResourceManager::RegisterType(kTextureResourceType, TextureResource::Create, extensions, 4);
    Image image(2, 2, ImageFormat::Rgba8, true);
    image.Fill(PackColor(255, 0, 255, 255));
    // This function keeps the first reference. SetDefault and the handle below take one each, so
    // the texture ends up with three, the count that the missing-file case checks.
    InvalidTexture = TextureResource::CreateFromImage(image, "!invalid!", kTextureFormatFromImage);
    type->SetDefault(InvalidTexture);
    InvalidTextureHandle = TextureHandle::FromTexture(InvalidTexture);
}

// Gives back the two references that StartTextures kept, on the handle and on the texture, and
// clears the globals so that no stale pointer remains. Pending file requests are cancelled before
// the manager goes away, so none can complete into it.
void StopTextures() {
    InvalidTextureHandle->Release();
    InvalidTextureHandle = nullptr;
    InvalidTexture->Release();
    InvalidTexture = nullptr;
    CancelFileRequests();
    ResourceManager::Shutdown();
}

// Loads move on only while UpdateFileRequests is called, so this loop drives them until the
// manager is idle. The 20 second limit, on a clock that ignores changes of the system time, turns
// a stuck load into a failed check instead of a hang.
void PumpUntilIdle() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
    GL_CHECK(!ResourceManager::IsLoading());
}

// Gives each case its own directory with one good texture, one that cannot be decoded and one
// atlas, so the cases share no files.
class TextureHandleTest : public testing::Test {
protected:
    void SetUp() override {
        std::string dir = m_temp.Join("Textures");
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        WriteFile(dir + "/wall.qztex", Grey(4, 4));
        TextureFileDef broken = Grey(4, 4);
        // Storage 2 means TGA levels, and 40 bytes of 0x7f are no TGA image. The header stays well
        // formed, so the failure comes from decoding level 0 and not from reading the file's
        // structure.
        broken.storage = 2;
        broken.levels = {std::string(40, '\x7f')};
        WriteFile(dir + "/broken.qztex", broken);
        TextureFileDef atlas = Grey(8, 8);
        // Name, then x, y, width and height: the top left quarter of the 8 x 8 texture.
        atlas.subImages = {{"icon.play", 0, 0, 4, 4}};
        WriteFile(dir + "/atlas.qztex", atlas);
        std::string error;
        // The table of contents is written last, when the files it describes are in place.
        ASSERT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
    }

    TempDir m_temp;
};

}  // namespace

TEST_F(TextureHandleTest, MissingFilesShareTheInvalidHandle) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([&] {
        StartTextures(m_temp.Path());
        TextureHandle* first = TextureHandle::FromName("Textures/missing.qztex");
        TextureHandle* second = TextureHandle::FromName("Textures/gone.qztex");
        GL_CHECK(first == InvalidTextureHandle);
        GL_CHECK(second == InvalidTextureHandle);
        // One reference is held by StartTextures and one by each of the two FromName calls. A
        // caller therefore releases what it was given even when that is the shared handle.
        GL_CHECK_EQ(InvalidTextureHandle->refCount, 3);
        // The loads' own references on the invalid texture were given back.
        GL_CHECK_EQ(InvalidTexture->refCount, 3);  // ours, the type's default, the handle's
        first->Release();
        second->Release();
        StopTextures();
    }));
}

TEST_F(TextureHandleTest, LoadingAndUndecodableTexturesBindTheInvalidOne) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ChildResult r = RunWithGL([&] {
        StartTextures(m_temp.Path());
        TextureUnit& unit = CurrentGLRenderDevice()->GetTextureUnit(0);
        // The name differs from the file on disk in case, yet it finds the texture: lookups ignore
        // case.
        TextureHandle* wall = TextureHandle::FromName("textures/WALL.qztex");
        GL_CHECK(wall != InvalidTextureHandle);
        // FromName returns before the file is read. Nothing has pumped the file requests yet, so
        // the texture must still be unloaded.
        GL_CHECK_EQ(wall->texture->loaded, 0);
        GL_CHECK_EQ(wall->texture->refCount, 2);  // the handle's and the pending load's
        wall->Bind(unit);
        // Bind chooses the texture at the time of the call. After loading, the same handle has to
        // be bound again to get its own texture, as is done below.
        GL_CHECK(unit.pendingTexture == InvalidTexture);

        TextureHandle* broken = TextureHandle::FromName("Textures/broken.qztex");
        PumpUntilIdle();
        GL_CHECK_EQ(wall->texture->loaded, 1);
        // The pending load dropped its reference when it finished, leaving the handle's.
        GL_CHECK_EQ(wall->texture->refCount, 1);
        wall->Bind(unit);
        GL_CHECK(unit.pendingTexture == wall->texture);

        // A level that is no TGA image leaves the texture unloaded, without a GL texture.
        GL_CHECK_EQ(broken->texture->loaded, 0);
        GL_CHECK_EQ(broken->texture->glTexture, 0u);
        broken->Bind(unit);
        GL_CHECK(unit.pendingTexture == InvalidTexture);

        // The unit still names the invalid texture, so it is cleared before the textures are
        // released.
        unit.SetTexture(nullptr);
        wall->Release();
        broken->Release();
        StopTextures();
    });
    ExpectCleanGLRun(r);
    // The message gives the file name without its directory, and the level that failed.
    EXPECT_NE(r.out.find("TextureResource: broken.qztex: level 0 is not a readable TGA image"), std::string::npos)
        << r.out;
}

TEST_F(TextureHandleTest, AtlasesAnswerForTheirSubImages) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([&] {
        StartTextures(m_temp.Path());
        TextureAtlas* atlas = TextureAtlas::Load("Textures/atlas.qztex");
        // The sub-images come with the atlas file, so the load has to finish before one can be
        // looked up by name.
        PumpUntilIdle();
        GL_CHECK_EQ(TextureAtlasCount(), 1);
        // Acquire finds the loaded atlas by bare file name, in any case, and adds a reference
        // instead of loading it twice.
        TextureAtlas* again = TextureAtlas::Acquire("ATLAS.qztex");
        GL_CHECK(again == atlas);
        GL_CHECK_EQ(atlas->refCount, 2);
        again->Release();

        // No file has this name. It resolves to the sub-image, and the handle refers to the
        // atlas's own texture.
        TextureHandle* icon = TextureHandle::FromName("Icon.Play");
        GL_CHECK(icon->texture == atlas->texture);
        float scale[4];
        icon->GetUvScale(scale);
        // 4 / 8 = 0.5 is exact in binary, so comparing with == is sound.
        GL_CHECK(scale[0] == 0.5f && scale[1] == 0.5f);
        icon->Release();
        atlas->Release();
        // An atlas is counted only while someone holds it: the last release takes it off the list.
        GL_CHECK_EQ(TextureAtlasCount(), 0);
        StopTextures();
    }));
}

TEST(MkdataTexturesTest, NullInvalidAndIconLoad) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    TempDir temp;
    ChildProcess mkdata;
    // Runs the real data tool and waits for it, since the files read below exist only once it has
    // succeeded.
    ASSERT_TRUE(mkdata.Start({ZINTARO_MKDATA_EXE, temp.Path()}));
    ASSERT_EQ(mkdata.Wait().exitCode, 0);
    std::string nullBytes = ReadFileBytes(temp.Join("Textures/null.qztex"));
    std::string invalidBytes = ReadFileBytes(temp.Join("Textures/invalid.qztex"));
    std::string icon = temp.Join("Zintaro.tga");
    ExpectCleanGLRun(RunWithGL([&] {
        ResourceDatabase& database = ResourceManager::GetDatabase();
        // The database is set up on its own, without the manager: the bytes are already in memory
        // and are loaded directly.
        database.Init(8);
        const std::string* files[2] = {&nullBytes, &invalidBytes};
        const int sides[2] = {2, 32};
        for (int i = 0; i < 2; ++i) {
            ResourceRecord* record = database.AllocRecord(i == 0 ? "null.qztex" : "invalid.qztex");
            auto* texture = static_cast<TextureResource*>(
                TextureResource::Create(MakeResourceId(kTextureResourceType, database.GetIndex(record))));
            DataBuffer* data =
                DataBuffer::Wrap(const_cast<char*>(files[i]->data()), static_cast<uint32_t>(files[i]->size()));
            texture->Load(data);
            data->Release();
            GL_CHECK_EQ(texture->loaded, 1);
            GL_CHECK_EQ(texture->width, sides[i]);
            GL_CHECK_EQ(texture->format, 1);
            // Sized for the larger texture. The 2 x 2 one fills just the first 16 bytes.
            uint8_t pixels[32 * 32 * 4];
            glBindTexture(GL_TEXTURE_2D, texture->glTexture);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            glBindTexture(GL_TEXTURE_2D, 0);
            if (i == 0) {
                // The AND is 255 only if all four channels are, so the pixel is opaque white.
                GL_CHECK_EQ(pixels[0] & pixels[1] & pixels[2] & pixels[3], 255);
            } else {
                GL_CHECK(pixels[0] == 255 && pixels[1] == 0 && pixels[2] == 255);  // (0, 0) magenta
                // Pixel 2 starts at byte 2 * 4 = 8. The colour changes every two pixels along this
                // row, as the three samples at x = 0, 2 and 4 show.
                GL_CHECK(pixels[8] == 0 && pixels[9] == 255 && pixels[10] == 0);   // (2, 0) green
                GL_CHECK(pixels[4 * 4] == 255 && pixels[4 * 4 + 1] == 0);          // (4, 0) magenta again
            }
            texture->Release();
        }
        database.Clear();
        Image* image = Image::Load(icon.c_str());
        GL_CHECK(image != nullptr);
        // Leaves the body here, because the checks below would read through the null image.
        if (image == nullptr) return;
        GL_CHECK_EQ(image->width, 32);
        GL_CHECK_EQ(image->height, 32);
        uint8_t corner[4];
        uint8_t letter[4];
        image->GetPixel(corner, 0, 0);
        image->GetPixel(letter, 12, 8);  // on the top bar of the Z
        // The corner is transparent, while the letter is opaque white.
        GL_CHECK_EQ(corner[3], 0);
        GL_CHECK(letter[0] == 255 && letter[1] == 255 && letter[2] == 255 && letter[3] == 255);
        delete image;
    }));
}
