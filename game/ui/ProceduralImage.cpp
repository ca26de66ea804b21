/*
 * Turns keyed texture requests into materials and draws the selected one as a single quad.
 * AddImage starts a request, Update later makes a material under the same key, and Draw shows
 * nothing until that material exists, so SetImage may select a key before its texture has arrived.
 * The maps share their keys, and a request stays held beside its material until the destructor
 * releases both.
 */
#include "game/ui/ProceduralImage.h"

#include "engine/math/Matrix4.h"
#include "engine/menu/Widget.h"
#include "engine/render/Material.h"
#include "engine/render/Quad.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"

namespace {

ProceduralImage::QuadDrawer g_quadDrawer = nullptr;

// Pivot bits that place a texture-sized image.
constexpr uint32_t kPivotCentreX = 1;
constexpr uint32_t kPivotMiddleY = 4;
constexpr uint32_t kPivotBottom = 8;

constexpr int kAlphaBlend = 1;

// The cast drops the fraction, so 0.5 becomes 127.5 and then 127; the clamp comes after scaling.
uint32_t ColorByte(float value) {
    int scaled = static_cast<int>(value * 255.0f);
    if (scaled < 0) return 0;
    return scaled > 255 ? 255u : static_cast<uint32_t>(scaled);
}

const TextureResource* TextureOf(const Material* material) {
    if (material->textureCount < 1 || material->textures[0].texture == nullptr) return nullptr;
    return material->textures[0].texture->texture;
}

}  // namespace

// A tint of 1, 0.5, 0, 1 packs to 0xFF007FFF: alpha 255 on top, then blue 0, green 127 and red
// 255.
uint32_t PackTint(const float tint[4]) {
    return ColorByte(tint[0]) | ColorByte(tint[1]) << 8 | ColorByte(tint[2]) << 16 | ColorByte(tint[3]) << 24;
}

ProceduralImage::ProceduralImage(Menu* menu_, Widget* parent_, const char* className_)
    : CustomWidget(menu_, parent_, className_) {}

ProceduralImage::~ProceduralImage() {
    for (auto& request : requests) request.second->Release();
    for (auto& material : materials) material.second->Release();
    requests.clear();
    materials.clear();
    names.clear();
}

void ProceduralImage::AddImage(int32_t key, const char* fileName) {
    names.emplace(key, fileName);
    // The lookup must come first: emplace would evaluate LoadTextureResource even for a key
    // already present, and no map would hold the returned pointer for the destructor to release.
    if (requests.find(key) == requests.end()) requests.emplace(key, LoadTextureResource(fileName));
    loading = true;
}

void ProceduralImage::SetImage(int32_t key, const float color[4]) {
    currentKey = key;
    for (int i = 0; i < 4; ++i) tint[i] = color[i];
}

void ProceduralImage::SetImage(int32_t key) {
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SetImage(key, white);
}

void ProceduralImage::Update(float) {
    bool waiting = false;
    for (auto& request : requests) {
        // A key that has its material is finished, so later frames neither make a second one nor
        // count it as waiting.
        if (materials.find(request.first) != materials.end()) continue;
        Resource* resource = request.second;
        if (resource->loaded == 0 || !resource->IsReady()) {
            waiting = true;
            continue;
        }
        TextureHandle* handle = TextureHandle::FromTexture(static_cast<TextureResource*>(resource));
        Material* material = Material::CreateFromTexture(handle, kAlphaBlend);
        // The handle serves only to make the material, so the reference taken here is given back
        // at once.
        handle->Release();
        materials.emplace(request.first, material);
    }
    loading = waiting;
}

void ProceduralImage::Draw(const Matrix4& world, const float rect[4]) {
    if (GetEffectiveAlpha() < kWidgetLeastAlpha || currentKey < 0) return;
    Material* material = GetMaterial(currentKey);
    if (material == nullptr) return;
    const TextureResource* texture = TextureOf(material);
    int x = static_cast<int>(rect[0]);
    int y = static_cast<int>(rect[1]);
    int width;
    int height;
    if (rect[2] == 0.0f) {
        width = texture != nullptr ? texture->contentWidth : 0;
        // Integer halving: a texture 65 wide at x 100 starts at 68. A width given by the rectangle
        // skips the pivot, and each axis decides this for itself.
        if ((pivot & kPivotCentreX) != 0) x -= width / 2;
    } else {
        width = static_cast<int>(rect[2]);
    }
    if (rect[3] == 0.0f) {
        height = texture != nullptr ? texture->contentHeight : 0;
        // Bottom wins when both vertical bits are set; with neither, y stays the top edge.
        if ((pivot & kPivotBottom) != 0)
            y -= height;
        else if ((pivot & kPivotMiddleY) != 0)
            y -= height / 2;
    } else {
        height = static_cast<int>(rect[3]);
    }
    const float quad[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                           static_cast<float>(height)};
    (g_quadDrawer != nullptr ? g_quadDrawer : DrawQuad)(world, quad, material, PackTint(tint));
}

void ProceduralImage::SetQuadDrawer(QuadDrawer drawer) { g_quadDrawer = drawer; }

const char* ProceduralImage::GetImageName(int32_t key) const {
    auto found = names.find(key);
    return found != names.end() ? found->second.c_str() : nullptr;
}

Material* ProceduralImage::GetMaterial(int32_t key) const {
    auto found = materials.find(key);
    return found != materials.end() ? found->second : nullptr;
}
