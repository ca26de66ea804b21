// One frame of the game's 16:9 window, drawn by the engine, read back with
// the device's read-back and written with the engine's own TGA writer; the
// picture is then checked pixel by pixel.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "engine/platform/os/Log.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/StandardDeclarations.h"
#include "engine/render/gl/GLShaderProgram.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/RenderTexture.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "tests/engine/render/gl/GLTestProgram.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/TempDir.h"

namespace {

void SetVertex(PrimitiveBatch* batch, int index, float x, float y, uint32_t rgba) {
    // The position fills bytes 0 to 11 of the 16-byte vertex and the packed colour bytes 12 to 15.
    // z stays 0, since this picture needs no depth.
    float position[3] = {x, y, 0.0f};
    std::memcpy(batch->vertices + 16 * index, position, sizeof position);
    std::memcpy(batch->vertices + 16 * index + 12, &rgba, sizeof rgba);
}

// In the child: a dark blue frame with a red triangle in the top-left
// quarter and a green square in the bottom-right quarter, saved to path.
void DrawAndSaveFrame(const std::string& path) {
    // The exit code tells the parent what went wrong: 3 when there is no SDL or no window, 4 when
    // the shader program could not be built.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) std::exit(3);
    CreateLog(StdoutAndFileSink);
    SDLRenderDevice* device = SDLRenderDevice::CreateWindowed(1280, 720, DisplayFormat());
    if (device == nullptr) std::exit(3);
    AcquireStandardDeclarations();
    GLShaderProgram* program = BuildTestProgram(kPassThroughVertex, kPassThroughFragment, 1);
    if (program == nullptr) std::exit(4);

    device->BeginFrame();
    device->SetViewport(0, 0, device->GetTargetWidth(), device->GetTargetHeight());
    const float background[4] = {0.0f, 0.0f, 0.5f, 1.0f};
    device->SetClearColor(background);
    device->Clear(kClearColor);
    PrimitiveBatch* batch = PrimitiveBatch::CreateColor(9, 0, kPrimitiveTriangles);
    const uint32_t red = PackColor(255, 0, 0, 255);
    const uint32_t green = PackColor(0, 255, 0, 255);
    // Clip space has y pointing up, so (-1, 1) is the top-left corner. The slanted edge runs from
    // the middle of the top side to the middle of the left side.
    SetVertex(batch, 0, -1.0f, 1.0f, red);
    SetVertex(batch, 1, 0.0f, 1.0f, red);
    SetVertex(batch, 2, -1.0f, 0.0f, red);
    // The square takes six vertices: two triangles that share the diagonal from (0, 0) to (1, -1).
    // With the red triangle that makes the nine of the batch.
    SetVertex(batch, 3, 0.0f, 0.0f, green);
    SetVertex(batch, 4, 1.0f, 0.0f, green);
    SetVertex(batch, 5, 1.0f, -1.0f, green);
    SetVertex(batch, 6, 0.0f, 0.0f, green);
    SetVertex(batch, 7, 1.0f, -1.0f, green);
    SetVertex(batch, 8, 0.0f, -1.0f, green);
    batch->vertexCount = 9;
    device->SetShader(program);
    device->SetCullMode(0);
    batch->Draw();
    device->Flush();

    // Read before another BeginFrame presents the frame, because a swap leaves the back buffer
    // undefined.
    Image* frame = device->GetDisplay()->colorBuffer->ReadPixels();
    frame->FlipVertical();  // the window's rows come bottom first
    bool saved = frame->SaveTGA(path.c_str());
    // A failed save does not change the exit code, so the parent has to look for this line too.
    std::printf("saved %d\n", saved ? 1 : 0);
    delete frame;
    device->EndFrame();
    // The GL objects are given up while the device still exists; it goes after them, and SDL last.
    device->ReleaseResources();
    batch->Release();
    delete program;
    ReleaseStandardDeclarations();
    delete device;
    SDL_Quit();
}

}  // namespace

TEST(ScreenshotTest, AFrameOfTheWindowReadsBackAsDrawn) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    TempDir dir;
    std::string path = dir.Join("frame.tga");
    ChildOptions options;
    options.env = {{"LIBGL_ALWAYS_SOFTWARE", std::string("1")}, {"SDL_VIDEODRIVER", std::nullopt}};
    ChildResult r = RunInChild([&] { DrawAndSaveFrame(path); }, options);
    // If the child failed there is no picture to look at, so the test stops here and shows its
    // output.
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_NE(r.out.find("saved 1"), std::string::npos) << r.out;

    std::unique_ptr<Image> frame(Image::Load(path.c_str()));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 1280);
    EXPECT_EQ(frame->height, 720);
    ASSERT_EQ(frame->format, ImageFormat::Rgba8);
    // In pixels the triangle covers x/640 + y/360 < 1. For (600, 20) that is 0.94 + 0.06, just
    // under 1 and red; for (600, 340) it is about 1.88, so background. The square starts at (640,
    // 360), which puts (660, 380) just inside its corner.
    struct Probe {
        int x, y;  // from the top-left corner
        uint8_t r, g, b;
        const char* where;
    } probes[] = {
        {20, 20, 255, 0, 0, "inside the triangle, top left"},      {600, 20, 255, 0, 0, "triangle, near its top edge"},
        {600, 340, 0, 0, 128, "past the triangle's slanted edge"}, {1260, 700, 0, 255, 0, "square, bottom right"},
        {660, 380, 0, 255, 0, "square, its top-left corner"},      {1260, 20, 0, 0, 128, "background, top right"},
        {20, 700, 0, 0, 128, "background, bottom left"},
    };
    for (const Probe& p : probes) {
        uint8_t pixel[4];
        frame->GetPixel(pixel, p.x, p.y);
        // The background's blue is 0.5, or 127.5 of 255, so 127 and 128 are both right.
        EXPECT_NEAR(pixel[0], p.r, 1) << p.where;
        EXPECT_NEAR(pixel[1], p.g, 1) << p.where;
        EXPECT_NEAR(pixel[2], p.b, 1) << p.where;
    }
}
