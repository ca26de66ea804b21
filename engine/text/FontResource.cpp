/*
 * Loads bitmap fonts, chooses a size for a requested height and finds glyphs by code. Load has
 * ReadFontData fill the tables, then gives each page a texture and a material; those may finish
 * loading later, which IsReady reports. One default font is kept in a global that holds its own
 * reference and is exchanged through SetDefault.
 */
#include "engine/text/FontResource.h"

#include <cassert>
#include <cmath>

#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/text/FontFileReader.h"

namespace {

FontResource* g_defaultFont = nullptr;

}  // namespace

Resource* CreateFontResource(ResourceId id) {
    FontResource* font = new FontResource(id);
    font->AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(FontResource)));
    return font;
}

// Binary search, which needs ascending codes. With codes 32, 65, 90 a search for 65 hits at once,
// at (0 + 2) / 2 = 1. An empty table starts with high at -1 and goes straight to the fallback.
const GlyphRef* FontSize::GetGlyph(uint16_t code) const {
    int low = 0;
    int high = table.Num() - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        uint16_t found = table[middle].code;
        if (found == code) return &table[middle];
        if (found < code)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return fallback;
}

FontResource::FontResource(ResourceId resourceId) : Resource(resourceId) {}

FontResource::~FontResource() {
    for (FontSize* fontSize : fontSizes) delete fontSize;
    for (FontPage* page : pages) {
        // Both pointers are null until Load reaches the page.
        if (page->material != nullptr) page->material->Release();
        if (page->texture != nullptr) page->texture->Release();
        delete page;
    }
    fontSizes.Clear();
    pages.Clear();
}

const char* FontResource::GetName() { return GetDatabaseRecord()->name; }

void FontResource::Load(DataBuffer* data) {
    DynArray<FontTextureBlock> blocks;
    ReadResult result = ReadFontData(*this, data->data, data->used, blocks);
    if (!result.Ok()) FailBadFile("FontResource", GetName(), result);
    for (int i = 0; i < pages.Num(); ++i) {
        TextureResource* texture = TextureResource::LoadFromMemory(blocks[i].data, blocks[i].size);
        TextureHandle* handle = TextureHandle::FromTexture(texture);
        Material* material = Material::CreateFromTexture(handle, 1);
        material->SetCullMode(0);
        // The page holds the only references.
        texture->Release();
        pages[i]->texture = handle;
        pages[i]->material = material;
    }
    // Comes last, so that the font is not marked loaded while a page still lacks its texture or
    // material.
    SetLoaded();
}

bool FontResource::IsReady() {
    for (FontPage* page : pages)
        if (page->material == nullptr || !page->material->IsLoaded()) return false;
    return true;
}

const FontSize* FontResource::FindNearestSize(float pixels) const {
    if (fontSizes.IsEmpty()) return nullptr;
    const FontSize* best = fontSizes[0];
    if (fontSizes.Num() < 2) return best;
    // Positive when the size is smaller than the request. For 20 pixels, size 16 gives 0.25 and
    // size 32 gives -0.375. In the file order 32, 16 the result is 32, as a nearer smaller size
    // does not displace a larger one; in the order 16, 32 it is 16, as 32 lies farther off.
    float bestDiff = pixels / best->pixelSize - 1.0f;
    for (int i = 1; i < fontSizes.Num(); ++i) {
        const FontSize* candidate = fontSizes[i];
        float diff = pixels / candidate->pixelSize - 1.0f;
        // On equal distance the earlier size stays; the negated form also skips a candidate whose
        // difference is NaN.
        if (!(std::fabs(diff) < std::fabs(bestDiff))) continue;
        // A size below the request gives way to any nearer one; a size at
        // least as large only to a nearer larger one below twice the request.
        if (bestDiff > 0.0f || (diff > -0.5f && diff < 0.0f)) {
            best = candidate;
            bestDiff = diff;
        }
    }
    return best;
}

void FontResource::RegisterType() {
    const char* const extensions[] = {"qzfnt"};
    ResourceManager::RegisterType(kFontResourceType, CreateFontResource, extensions, 1);
    g_defaultFont = nullptr;
}

void FontResource::UnregisterType() {
    // The default's reference is given up while the type is still registered.
    SetDefault(nullptr);
    ResourceManager::UnregisterType(kFontResourceType);
}

FontResource* FontResource::Get(const char* name) {
    Path path(name);
    if (GetExtension(path.text) == nullptr) StrAppendOrDie(path.text, ".qzfnt", kPathSize);
    Resource* resource = ResourceManager::Load(path.text);
    assert(resource == nullptr || GetResourceIdType(resource->id) == kFontResourceType);
    return static_cast<FontResource*>(resource);
}

FontResource* FontResource::GetDefault() { return g_defaultFont; }

void FontResource::SetDefault(FontResource* font) {
    if (font == g_defaultFont) return;
    // The new font gets its reference before the old one loses its own, so the release cannot take
    // the new font with it.
    if (font != nullptr) font->AddRef();
    if (g_defaultFont != nullptr) g_defaultFont->Release();
    g_defaultFont = font;
}
