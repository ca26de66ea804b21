// Render textures against Mesa: cleared and read back, depth drawn and read
// back, the size and format fallbacks, and what happens when a target
// cannot be made or bound.

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/core/Image.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/StandardDeclarations.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/GLShaderProgram.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/RenderTexture.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "tests/engine/render/gl/GLTestProgram.h"
#include "tests/support/GLTestWindow.h"

namespace {

// Every pixel of a grey or RGBA image has the value, within one step.
void CheckAllPixels(const Image* image, const uint8_t expected[4], int channels, const char* what) {
    // The count is of channel values, not pixels: a 32x16 RGBA image that is wrong everywhere
    // gives 2048. The result is one printed FAIL line with that count and the first pixel, so a
    // completely wrong image does not flood the output.
    int wrong = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const uint8_t* p = image->PixelAt(x, y);
            // The sum is done in int and on both sides by adding, so 0 and 255 need no special
            // case: for 255 a 254 passes and a 253 fails, since 254 < 255. Bytes past the given
            // channels are not looked at, which lets a grey caller pass a one-element array.
            for (int c = 0; c < channels; ++c)
                if (p[c] + 1 < expected[c] || p[c] > expected[c] + 1) ++wrong;
        }
    }
    if (wrong != 0) {
        // The first pixel is printed even when the wrong one lies elsewhere. The channel tests
        // keep a grey image from being read past its one byte.
        const uint8_t* p = image->PixelAt(0, 0);
        std::printf("FAIL %s: %d channel values off; first pixel %d %d %d %d\n", what, wrong, p[0],
                    channels > 1 ? p[1] : 0, channels > 2 ? p[2] : 0, channels > 3 ? p[3] : 0);
    }
}

GLint BoundFramebuffer() {
    // A failed query leaves the variable untouched, and -1 is no framebuffer name, so it cannot
    // pass for a real binding.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

}  // namespace

TEST(RenderTargetTest, ColorTargetIsClearedReadBackAndLeftAgain) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        ResourceManager::GetDatabase().Init(16);
        GLRenderDevice* device = CurrentGLRenderDevice();
        // What GL reports for the window's own framebuffer (not always 0).
        GLint windowFramebuffer = BoundFramebuffer();
        ColorRenderTexture* target = ColorRenderTexture::Create(32, 16, 125, 0);
        GL_CHECK(target != nullptr);
        // The lines below dereference the target, so the body has to leave here when there is
        // none.
        if (target == nullptr) return;
        GL_CHECK_EQ(target->format, 1);  // the window default is plain RGBA here
        // Level 0 asks for no multisampling, so there is no separate renderbuffer. The
        // multisampled targets further down are the ones that have one.
        GL_CHECK_EQ(target->renderbuffer, 0);
        GL_CHECK_EQ(target->texture->texture->width, 32);
        GL_CHECK_EQ(target->texture->texture->filterMode, 1);

        device->SetColorTarget(0, target);
        device->SetViewport(0, 0, 32, 16);
        const float color[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        device->SetClearColor(color);
        // The checks on the framebuffer follow the clear and not SetColorTarget: the test counts
        // on the clear to have put the new target in place.
        device->Clear(kClearColor);
        GL_CHECK(device->framebuffer != 0);
        GL_CHECK_EQ(BoundFramebuffer(), device->framebuffer);
        GL_CHECK((device->faceFlags & kFaceOffscreenTarget) != 0);
        // The size the device reports is now that of the texture, not of the window.
        GL_CHECK_EQ(device->GetTargetWidth(), 32);
        Image* image = target->ReadPixels();
        GL_CHECK_EQ(image->width, 32);
        GL_CHECK_EQ(image->height, 16);
        // The clear colour times 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153 and 1.0 gives
        // 255. The one step of tolerance absorbs the driver's rounding.
        const uint8_t expected[4] = {51, 102, 153, 255};
        CheckAllPixels(image, expected, 4, "colour target");
        delete image;

        TextureHandle* handle = target->GetTexture();
        GL_CHECK(handle == target->texture);
        // GetTexture hands out the target's own handle with a reference added: one for the target
        // and one for the caller, who must release it.
        GL_CHECK_EQ(handle->refCount, 2);
        handle->Release();

        // Back on the window: its framebuffer, and the drawing one is gone.
        device->SetColorTarget(0, device->GetDisplay()->colorBuffer);
        device->Clear(kClearColor);
        // The device counts the window as framebuffer 0, while GL may have another name bound for
        // it. That is why the next check compares with the name read at the start.
        GL_CHECK_EQ(device->framebuffer, 0);
        GL_CHECK_EQ(BoundFramebuffer(), windowFramebuffer);
        GL_CHECK((device->faceFlags & kFaceOffscreenTarget) == 0);
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
        // The target goes last, once the device has moved to the window's buffer and no longer
        // points at it.
        delete target;
    }));
}

TEST(RenderTargetTest, DepthTargetHoldsWhatWasDrawn) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        ResourceManager::GetDatabase().Init(16);
        AcquireStandardDeclarations();
        GLRenderDevice* device = CurrentGLRenderDevice();
        ColorRenderTexture* color = ColorRenderTexture::CreateDefault(32, 32);
        DepthRenderTexture* depth = DepthRenderTexture::CreateDefault(32, 32);
        GLShaderProgram* program = BuildTestProgram(kPassThroughVertex, kPassThroughFragment, 1);
        GL_CHECK(color != nullptr && depth != nullptr);
        if (color == nullptr || depth == nullptr || program == nullptr) return;
        GL_CHECK_EQ(depth->format, 22);  // Mesa has float depth buffers
        // Depth textures have filter mode 0, where the colour target in the test above has 1.
        GL_CHECK_EQ(depth->texture->texture->filterMode, 0);

        device->SetColorTarget(0, color);
        device->SetDepthTarget(depth);
        device->SetViewport(0, 0, 32, 32);
        device->Clear(kClearColor | kClearDepth);
        Image* cleared = depth->ReadPixels();
        // No clear depth is set here, so the far plane is expected: depth 1.0, which reads back as
        // the grey byte 255.
        const uint8_t far[1] = {255};
        CheckAllPixels(cleared, far, 1, "cleared depth");
        GL_CHECK_EQ(cleared->format, ImageFormat::Grey);
        GL_CHECK(!cleared->hasAlpha);
        delete cleared;

        // One triangle over the whole target at z = 0: depth 0.5.
        PrimitiveBatch* batch = PrimitiveBatch::CreateColor(3, 0, kPrimitiveTriangles);
        // The corners at 3 lie outside clip space on purpose. The long edge runs from (3, -1) to
        // (-1, 3) along x + y = 2 and so touches the corner (1, 1), which leaves the whole -1 to 1
        // square inside one triangle.
        const float corners[3][3] = {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
        for (int i = 0; i < 3; ++i) {
            // A colour vertex takes 16 bytes: three floats of position, then four colour bytes at
            // offset 12. The fourth float slot belongs to the colour and must not be written as a
            // float.
            float* v = reinterpret_cast<float*>(batch->vertices + 16 * i);
            v[0] = corners[i][0];
            v[1] = corners[i][1];
            v[2] = corners[i][2];
            std::memset(batch->vertices + 16 * i + 12, 0xFF, 4);
        }
        // The vertices were written straight into the batch's memory, so the count has to be set
        // by hand before drawing.
        batch->vertexCount = 3;
        device->SetShader(program);
        device->SetCullMode(0);
        batch->Draw();
        Image* drawn = depth->ReadPixels();
        // Depth 0.5 times 255 is 127.5, so the driver may give 127 or 128, and both are within the
        // tolerance. The value is far from the cleared 255, so a draw that missed the depth buffer
        // would show.
        const uint8_t middle[1] = {127};
        CheckAllPixels(drawn, middle, 1, "drawn depth");
        delete drawn;
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);

        // The window's buffers go back first, so that the device no longer refers to the two
        // textures when they are deleted below.
        device->SetColorTarget(0, device->GetDisplay()->colorBuffer);
        device->SetDepthTarget(device->GetDisplay()->depthBuffer);
        device->ReleaseResources();
        batch->Release();
        delete program;
        delete depth;
        delete color;
        ReleaseStandardDeclarations();
    }));
}

TEST(RenderTargetTest, SizeFormatAndSampleFallbacks) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        ResourceManager::GetDatabase().Init(16);
        // This is a reference to the device's own record, so each change below acts on the next
        // Create. The changes stay in the child process and do not reach the other tests.
        GLCapabilities& caps = CurrentGLRenderDevice()->caps;
        caps.flags &= ~kGLCapNonPowerOfTwo;
        // Each side goes up to a power of two by itself: 1280 to 2048, 720 to 1024 and 3 to 4,
        // while 64 already is one and stays. The 1x1 case shows that the smallest side allocated
        // is 2.
        struct SizeCase {
            int width, height, allocatedWidth, allocatedHeight;
        } sizes[] = {{1280, 720, 2048, 1024}, {1, 1, 2, 2}, {64, 3, 64, 4}};
        for (const SizeCase& c : sizes) {
            ColorRenderTexture* target = ColorRenderTexture::CreateDefault(c.width, c.height);
            GL_CHECK(target != nullptr);
            if (target == nullptr) continue;
            // The target and the texture's content size keep what was asked for; only the
            // allocated size grows. Code that draws from such a texture needs both to find the
            // used part.
            GL_CHECK_EQ(target->width, c.width);
            GL_CHECK_EQ(target->height, c.height);
            GL_CHECK_EQ(target->texture->texture->width, c.allocatedWidth);
            GL_CHECK_EQ(target->texture->texture->height, c.allocatedHeight);
            GL_CHECK_EQ(target->texture->texture->contentWidth, c.width);
            delete target;
        }

        // Taken after the power-of-two flag was cleared, so putting this value back below leaves
        // that flag off and undoes only the changes in between.
        uint32_t detected = caps.flags;
        caps.flags &= ~kGLCapSRGB;
        // 129 is format 1 with the sRGB bit 0x80. Without the sRGB capability the bit is dropped
        // and plain 1 remains.
        ColorRenderTexture* plain = ColorRenderTexture::Create(8, 8, 129, 0);
        caps.flags |= kGLCapSRGB;
        // Here the default format 125 first becomes 1, and the sRGB bit asked for along with it is
        // kept: 1 + 128 is 129.
        ColorRenderTexture* srgb = ColorRenderTexture::Create(8, 8, 125 | 0x80, 0);
        caps.flags &= ~kGLCapFloatDepth;
        // Format 22 needs float depth. With that flag off the request ends at 18 and does not
        // fail.
        DepthRenderTexture* depth = DepthRenderTexture::Create(8, 8, 22, 0);
        GL_CHECK(plain != nullptr && srgb != nullptr && depth != nullptr);
        if (plain != nullptr) GL_CHECK_EQ(plain->format, 1);
        if (srgb != nullptr) GL_CHECK_EQ(srgb->format, 129);
        if (depth != nullptr) GL_CHECK_EQ(depth->format, 18);
        delete plain;
        delete srgb;
        delete depth;
        caps.flags = detected;

        // Level 3 (8 samples) falls back to the level the device has.
        caps.flags |= kGLCapMultisample;
        caps.maxSamples = 4;
        ColorRenderTexture* four = ColorRenderTexture::Create(16, 16, 1, 3);
        // A maximum of 6 gives level 0, not level 2, so the fallback is not a rounding down to the
        // nearest lower level: 4 samples would have fitted under 6.
        caps.maxSamples = 6;
        ColorRenderTexture* none = ColorRenderTexture::Create(16, 16, 1, 3);
        GL_CHECK(four != nullptr && none != nullptr);
        if (four != nullptr) {
            GL_CHECK_EQ(four->multisampleLevel, 2);
            GL_CHECK(four->renderbuffer != 0);
        }
        if (none != nullptr) {
            GL_CHECK_EQ(none->multisampleLevel, 0);
            GL_CHECK_EQ(none->renderbuffer, 0);
        }
        delete four;
        delete none;
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
    }));
}

TEST(RenderTargetTest, MultisampledTargetResolvesIntoItsTexture) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        ResourceManager::GetDatabase().Init(16);
        GLRenderDevice* device = CurrentGLRenderDevice();
        // This test really draws with 4 samples, so it asks what the device has and does not set
        // the flags itself as the fallback test does. Elsewhere the body ends here.
        if ((device->caps.flags & kGLCapMultisample) == 0 || device->caps.maxSamples < 4) return;
        ColorRenderTexture* target = ColorRenderTexture::Create(16, 16, 1, 2);
        GL_CHECK(target != nullptr);
        if (target == nullptr) return;
        GL_CHECK(target->renderbuffer != 0);
        device->SetColorTarget(0, target);
        device->SetViewport(0, 0, 16, 16);
        const float green[4] = {0, 1, 0, 1};
        device->SetClearColor(green);
        device->Clear(kClearColor);
        TextureHandle* handle = target->GetTexture();
        // Resolving the samples into the texture needs other framebuffer bindings, so the targets
        // must be marked dirty again for the next draw to bind its own.
        GL_CHECK((device->dirty & kDirtyTargets) != 0);
        GL_CHECK_EQ(handle->refCount, 2);
        // Read the resolved texture through the resolve framebuffer.
        GLEntry.BindFramebuffer(GL_READ_FRAMEBUFFER, device->resolveFramebuffer);
        Image* image = target->ReadPixels();
        const uint8_t expected[4] = {0, 255, 0, 255};
        CheckAllPixels(image, expected, 4, "resolved texture");
        delete image;
        handle->Release();
        device->SetColorTarget(0, device->GetDisplay()->colorBuffer);
        device->Clear(kClearColor);
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
        delete target;
    }));
}

TEST(RenderTargetTest, TargetsThatCannotBeMadeAreNullAndLogged) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ChildResult r = RunWithGL([] {
        ResourceManager::GetDatabase().Init(16);
        GLCapabilities& caps = CurrentGLRenderDevice()->caps;
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        // The limit is known only in the child. It is printed so that the parent can read it from
        // the output and build the messages it expects.
        std::printf("max size %d\n", maxSize);
        // Twice the limit is too large for any texture here. The colour case exceeds the width and
        // the depth case the height, so a message with the two sides swapped would be noticed.
        GL_CHECK(ColorRenderTexture::Create(maxSize * 2, 8, 1, 0) == nullptr);
        GL_CHECK(DepthRenderTexture::Create(8, maxSize * 2, 18, 0) == nullptr);
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);  // taken, not left for others
        // 1024x1024 is an ordinary size, so with this flag off the missing framebuffer objects are
        // the reason for the null results.
        caps.flags &= ~kGLCapFramebufferObjects;
        GL_CHECK(ColorRenderTexture::CreateDefault(1024, 1024) == nullptr);
        GL_CHECK(DepthRenderTexture::CreateDefault(1024, 1024) == nullptr);
    });
    ExpectCleanGLRun(r);
    std::string out = r.out;
    // The 9 skips the characters of "max size " itself, and stoi stops at the line end, so the
    // rest of the output may follow.
    std::string size = out.substr(out.find("max size ") + 9);
    int maxSize = std::stoi(size);
    std::string big = std::to_string(maxSize * 2);
    // 0x501 is GL_INVALID_VALUE, which GL raises for a texture size over its limit.
    EXPECT_NE(out.find("render: failed to create " + big + "x8 color target (GL error 0x501)"), std::string::npos)
        << out;
    EXPECT_NE(out.find("render: failed to create 8x" + big + " depth target (GL error 0x501)"), std::string::npos)
        << out;
    EXPECT_NE(out.find("render: no framebuffer objects for a 1024x1024 color target"), std::string::npos) << out;
    EXPECT_NE(out.find("render: no framebuffer objects for a 1024x1024 depth target"), std::string::npos) << out;
}

TEST(RenderTargetTest, FormatFaultsAndBadTargetsAreFatal) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    struct Case {
        std::function<void()> body;
        const char* message;
    } cases[] = {
        {[] { ColorRenderTexture::Create(8, 8, 40, 0); }, "render: unsupported texture format 40"},
        {[] { ColorRenderTexture::Create(8, 8, 11, 0); }, "render: unsupported texture format 11"},
        // A depth texture cannot take colour.
        {[] {
             GLRenderDevice* device = CurrentGLRenderDevice();
             // The expected message is about the framebuffer, not the format: Create has to accept
             // 18 here, and the fault comes out when the target is put to use by the clear.
             device->SetColorTarget(0, ColorRenderTexture::Create(8, 8, 18, 0));
             device->Clear(kClearColor);
         },
         "gl: incomplete framebuffer"},
    };
    for (const Case& c : cases) {
        // A fatal error ends the process, so each case gets a child of its own. The captures by
        // reference hold because the child's result is in hand before the loop moves on.
        ChildResult r = RunWithGL([&] {
            ResourceManager::GetDatabase().Init(16);
            c.body();
        });
        EXPECT_EQ(r.exitCode, 255) << c.message << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}
