/*
 * Draws small images pixel by pixel and wraps them as uncompressed single-level textures, or, for
 * the window icon, saves the image directly. The two engine textures and the icon are written by
 * WriteDemoTextures; the trail texture is only returned, for a caller to write in the colour it
 * wants.
 */
#include "tools/mkdata/DemoTextures.h"

#include <filesystem>
#include <system_error>

#include "authoring/TextureFileWriter.h"
#include "engine/core/Image.h"

TextureFileDef DemoNullTexture() {
    Image image(2, 2, ImageFormat::Rgba8, true);
    image.Fill(PackColor(255, 255, 255, 255));
    TextureFileDef def;
    def.format = 1;
    def.width = 2;
    def.height = 2;
    def.filterMode = 0;
    def.levels.push_back(RawLevel(image));
    return def;
}

TextureFileDef DemoInvalidTexture() {
    Image image(32, 32, ImageFormat::Rgba8, true);
    // Columns 0 and 1 of each four are magenta, 2 and 3 green.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.SetPixel(x, y, x % 4 < 2 ? PackColor(255, 0, 255, 255) : PackColor(0, 255, 0, 255));
    TextureFileDef def;
    def.format = 1;
    def.width = 32;
    def.height = 32;
    def.filterMode = 0;
    def.levels.push_back(RawLevel(image));
    return def;
}

TextureFileDef DemoTrailTexture(uint32_t color) {
    const int width = 32;
    const int height = 8;
    Image image(width, height, ImageFormat::Rgba8, true);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Dividing by width - 1 lets the last column reach 255: x 0 gives 0, x 16 gives 131, x
            // 31 gives 255.
            const uint32_t alpha = static_cast<uint32_t>(255 * x / (width - 1));
            // The colour's own alpha is masked off first, or its bits would mix with the ramp's.
            image.SetPixel(x, y, (color & 0x00FFFFFFu) | alpha << 24);
        }
    }
    TextureFileDef def;
    def.format = 1;
    def.width = width;
    def.height = height;
    def.levels.push_back(RawLevel(image));
    return def;
}

namespace {

// A white Z on a disc that darkens from orange at the top to red below.
bool WriteIcon(const std::string& path, std::string* error) {
    const int size = 32;
    Image image(size, size, ImageFormat::Rgba8, true);
    image.Fill(PackColor(0, 0, 0, 0));
    // 15.5, between pixels 15 and 16, which keeps the disc symmetrical.
    const float centre = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = x - centre;
            float dy = y - centre;
            // Pixels outside the disc keep the transparent fill.
            if (dx * dx + dy * dy > 15.5f * 15.5f) continue;
            bool bar = (y >= 7 && y <= 9) || (y >= 22 && y <= 24);
            // Integer steps from x 24 at y 10 to x 8 at y 21; the stroke is four pixels wide
            // around it.
            int diagonal = 24 - (y - 10) * 16 / 11;  // from the top bar's right end to the bottom bar's left
            bool stroke = y > 9 && y < 22 && x >= diagonal - 2 && x <= diagonal + 1;
            bool letter = (bar && x >= 7 && x <= 24) || stroke;
            // Green falls from 160 at y 0 to 36 at y 31, so it stays within a byte.
            uint32_t color = letter ? PackColor(255, 255, 255, 255) : PackColor(255, 160 - y * 4, 32, 255);
            image.SetPixel(x, y, color);
        }
    }
    if (!image.SaveTGA(path.c_str())) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool WriteDemoTextures(const std::string& outDir, std::string* error) {
    std::error_code made;
    // Also creates outDir itself, where the icon goes.
    std::filesystem::create_directories(outDir + "/Textures", made);
    if (made) {
        *error = "cannot create " + outDir + "/Textures";
        return false;
    }
    return WriteTextureFile(outDir + "/Textures/null.qztex", DemoNullTexture(), error) &&
           WriteTextureFile(outDir + "/Textures/invalid.qztex", DemoInvalidTexture(), error) &&
           WriteIcon(outDir + "/Zintaro.tga", error);
}
