/*
 * Keeps a list of the live atlases and searches it by texture name or sub-image name. Atlases
 * enter in their constructor and leave in their destructor, so the list holds plain pointers and
 * no references.
 */
#include "engine/render/TextureAtlas.h"

#include <strings.h>

#include "engine/core/DynArray.h"
#include "engine/render/TextureResource.h"

namespace {

DynArray<TextureAtlas*>& Registry() {
    // Built on first use, so it exists before the first atlas registers.
    static DynArray<TextureAtlas*> atlases;
    return atlases;
}

}  // namespace

TextureAtlas::TextureAtlas(TextureResource* texture_) : texture(texture_) {
    if (texture != nullptr) texture->AddRef();
    Registry().Append(this);
}

TextureAtlas::~TextureAtlas() {
    DynArray<TextureAtlas*>& atlases = Registry();
    for (int i = 0; i < atlases.Num(); ++i) {
        if (atlases[i] != this) continue;
        // This changes the order of the list, and with it which atlas FindAtlasTextureFor finds
        // first when two share a sub-image name.
        atlases[i] = atlases[atlases.Num() - 1];
        atlases.SetNum(atlases.Num() - 1);
        break;
    }
    if (texture != nullptr) texture->Release();
}

TextureAtlas* TextureAtlas::Load(const char* name) {
    TextureResource* loaded = LoadTextureResource(name);
    TextureAtlas* atlas = new TextureAtlas(loaded);
    // The atlas took its own reference, so the one from loading is given back.
    if (loaded != nullptr) loaded->Release();
    return atlas;
}

TextureAtlas* TextureAtlas::Acquire(const char* name) {
    for (TextureAtlas* atlas : Registry()) {
        if (atlas->texture != nullptr && strcasecmp(atlas->texture->GetName(), name) == 0) {
            atlas->AddRef();
            return atlas;
        }
    }
    return Load(name);
}

TextureResource* FindAtlasTextureFor(const char* name) {
    for (TextureAtlas* atlas : Registry())
        if (atlas->texture != nullptr && atlas->texture->FindSubImage(name) >= 0) return atlas->texture;
    return nullptr;
}

int TextureAtlasCount() { return Registry().Num(); }
