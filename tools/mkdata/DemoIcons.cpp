/*
 * Draws small button icons in code and writes each as its own texture file. For an entry of
 * kIcons, DrawIcon clears a 32 x 32 image, fills the pixels that InShape accepts, lets DrawLabel
 * stamp the letters on top and wraps the image as a texture with a single level. WriteDemoIcons
 * creates the folder and goes through the table, stopping at the first file that fails.
 */
#include "tools/mkdata/DemoIcons.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "authoring/TextureFileWriter.h"
#include "engine/core/Image.h"

namespace {

constexpr int kIconSize = 32;
constexpr int kGlyphScale = 2;  // each font pixel is 2 x 2

// A 3 x 5 font for the letters the labels use: five rows of three bits,
// the highest bit leftmost.
struct Glyph {
    char letter;
    uint8_t rows[5];
};

// Holds just the letters that the labels in kIcons use, so a label with a new letter needs a glyph
// here. 'L' is {4, 4, 4, 4, 7}: four rows with the left pixel set, then a full row.
constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}},
    {'T', {7, 2, 2, 2, 2}}, {'W', {5, 5, 5, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}},
};

enum class Shape { kKeyCap, kDisc, kBar, kArrowUp, kArrowDown, kRing };

// The name is also the file name, so it must be unique or a later icon would overwrite an earlier
// one.
struct IconDef {
    const char* name;
    Shape shape;
    const char* label;  // may be empty
    uint32_t color;     // the shape's colour
};

constexpr uint32_t kCapGrey = PackColor(200, 200, 200, 255);
constexpr uint32_t kPadGrey = PackColor(90, 90, 100, 255);

constexpr IconDef kIcons[] = {
    {"ButtonJump", Shape::kKeyCap, "SP", kCapGrey},
    {"ButtonKick", Shape::kKeyCap, "K", kCapGrey},
    {"ButtonSlide", Shape::kKeyCap, "S", kCapGrey},
    {"ButtonBlock", Shape::kKeyCap, "D", kCapGrey},
    {"ButtonSpring", Shape::kKeyCap, "W", kCapGrey},
    {"ButtonDance", Shape::kKeyCap, "A", kCapGrey},
    {"ButtonMenuAccept", Shape::kKeyCap, "RET", kCapGrey},
    {"ButtonSquareRight", Shape::kKeyCap, "D", kCapGrey},
    {"ButtonSquareTop", Shape::kKeyCap, "W", kCapGrey},
    {"ButtonSquareLeft", Shape::kKeyCap, "A", kCapGrey},
    {"ButtonSquareBottom", Shape::kKeyCap, "S", kCapGrey},
    {"ButtonMenuBack", Shape::kKeyCap, "ESC", kCapGrey},
    {"ButtonMenuAlt1", Shape::kKeyCap, "J", kCapGrey},
    {"ButtonMenuAlt2", Shape::kKeyCap, "K", kCapGrey},
    {"ButtonMenuSectionPrev", Shape::kKeyCap, "Q", kCapGrey},
    {"ButtonMenuSectionNext", Shape::kKeyCap, "E", kCapGrey},
    {"ButtonMenuPagePrev", Shape::kKeyCap, "A", kCapGrey},
    {"ButtonMenuPageNext", Shape::kKeyCap, "D", kCapGrey},
    {"ButtonGamepadA", Shape::kDisc, "A", PackColor(60, 170, 60, 255)},
    {"ButtonGamepadB", Shape::kDisc, "B", PackColor(200, 50, 50, 255)},
    {"ButtonGamepadX", Shape::kDisc, "X", PackColor(50, 90, 210, 255)},
    {"ButtonGamepadY", Shape::kDisc, "Y", PackColor(220, 190, 40, 255)},
    {"ButtonGamepadUp", Shape::kArrowUp, "", kPadGrey},
    {"ButtonGamepadDown", Shape::kArrowDown, "", kPadGrey},
    {"ButtonGamepadLB", Shape::kBar, "LB", kPadGrey},
    {"ButtonGamepadRB", Shape::kBar, "RB", kPadGrey},
    {"ButtonGamepadLT", Shape::kBar, "LT", kPadGrey},
    {"ButtonGamepadRT", Shape::kBar, "RT", kPadGrey},
    {"JoystickTraceLoop", Shape::kRing, "", kPadGrey},
};

const Glyph* FindGlyph(char letter) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.letter == letter) return &glyph;
    return nullptr;
}

// The label centred, in dark ink on a light cap and white on the rest.
void DrawLabel(Image& image, const char* label, uint32_t ink) {
    int count = static_cast<int>(std::strlen(label));
    if (count == 0) return;
    // Letters are 6 pixels wide with gaps of 2. "RET" takes 3 * 6 + 2 * 2 = 22, so it starts at 5
    // and its letters stand at 5, 13 and 21.
    int width = count * 3 * kGlyphScale + (count - 1) * kGlyphScale;
    int left = (kIconSize - width) / 2;
    int top = (kIconSize - 5 * kGlyphScale) / 2;
    for (int i = 0; i < count; ++i) {
        const Glyph* glyph = FindGlyph(label[i]);
        // A letter without a glyph is skipped but keeps its space, since the width was counted
        // from the whole label.
        if (glyph == nullptr) continue;
        int x0 = left + i * 4 * kGlyphScale;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column) {
                // 4 >> column gives 4, 2 and 1, testing the three bits from left to right.
                if ((glyph->rows[row] & (4 >> column)) == 0) continue;
                for (int dy = 0; dy < kGlyphScale; ++dy)
                    for (int dx = 0; dx < kGlyphScale; ++dx)
                        image.SetPixel(x0 + column * kGlyphScale + dx, top + row * kGlyphScale + dy, ink);
            }
    }
}

bool InShape(Shape shape, int x, int y) {
    // 15.5, the point between the two middle pixels, which keeps the shapes symmetric: dx is a
    // half at the nearest pixels and never 0.
    const float centre = (kIconSize - 1) / 2.0f;
    float dx = x - centre;
    float dy = y - centre;
    float distance = std::sqrt(dx * dx + dy * dy);
    switch (shape) {
        case Shape::kKeyCap:
            return x >= 2 && x <= 29 && y >= 4 && y <= 27;
        case Shape::kDisc:
            return distance <= 14.0f;
        case Shape::kBar:
            return x >= 1 && x <= 30 && y >= 8 && y <= 23;
        case Shape::kArrowUp:  // a triangle on a stem
            // The head widens by one pixel on each side per row, from 2 pixels at y 5 to 24 at y
            // 16; at y 4 no pixel is close enough to the centre. The stem is 8 pixels wide.
            return (y >= 4 && y <= 16 && std::fabs(dx) <= (y - 4)) || (y > 16 && y <= 27 && std::fabs(dx) <= 4.0f);
        case Shape::kArrowDown:
            // The up arrow mirrored top to bottom: row y here matches row 31 - y there.
            return (y >= 15 && y <= 27 && std::fabs(dx) <= (27 - y)) || (y >= 4 && y < 15 && std::fabs(dx) <= 4.0f);
        case Shape::kRing:
            // A band 4 pixels thick with an empty middle, on the same outer radius as the disc.
            return distance <= 14.0f && distance >= 10.0f;
    }
    return false;
}

TextureFileDef DrawIcon(const IconDef& icon) {
    Image image(kIconSize, kIconSize, ImageFormat::Rgba8, true);
    // Pixels outside the shape keep alpha 0, so the icon has no square background.
    image.Fill(PackColor(0, 0, 0, 0));
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x)
            if (InShape(icon.shape, x, y)) image.SetPixel(x, y, icon.color);
    uint32_t ink = icon.shape == Shape::kKeyCap ? PackColor(30, 30, 30, 255) : PackColor(255, 255, 255, 255);
    // Must follow the fill, which would otherwise paint over the letters.
    DrawLabel(image, icon.label, ink);
    TextureFileDef def;
    def.format = 1;
    def.width = kIconSize;
    def.height = kIconSize;
    // Just the full-size level; no smaller ones are made.
    def.levels.push_back(RawLevel(image));
    return def;
}

}  // namespace

bool WriteDemoIcons(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Graphics/icons";
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made) {
        *error = "cannot create " + dir;
        return false;
    }
    // An icon is drawn right before it is written, so a failure leaves the earlier files in place
    // and the later icons undrawn.
    for (const IconDef& icon : kIcons)
        if (!WriteTextureFile(dir + "/" + icon.name + ".qztex", DrawIcon(icon), error)) return false;
    return true;
}
