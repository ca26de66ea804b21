#pragma once
// A bitmap font ("qzfnt", resource type 9): texture pages holding glyph
// rectangles, and per pixel size a table from 16-bit character codes to
// glyphs on those pages. Text renderers pick the size nearest to what they
// are asked for and scale it. One default font serves code that is given
// none. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/resource/Resource.h"
#include "engine/text/FontFormat.h"

class Material;
class TextureHandle;

// A glyph record as the pages keep it. The quad lies relative to the pen in
// pixels of its size: x from xOffset, y from the baseline up by yOffset (its
// bottom edge) to yOffset + height. Texture rows run from v (bottom edge) to
// v - dv (top edge).
struct FontGlyph {
    float xOffset;
    float yOffset;
    float width;
    float height;
    float advance;
    float u;
    float v;
    float du;
    float dv;
    uint16_t code;
};

struct FontPage {
    DynArray<FontGlyph> glyphs;
    TextureHandle* texture = nullptr;  // holds a reference
    Material* material = nullptr;      // holds a reference; alpha-blended, no culling
};

struct GlyphRef {
    uint16_t code;
    FontPage* page;
    const FontGlyph* glyph;
};

struct FontSize {
    // The glyph of the code, or fallback when the table has none.
    const GlyphRef* GetGlyph(uint16_t code) const;

    float pixelSize = 0;
    float ascent = 0;
    float descent = 0;  // below the baseline: negative
    float lineHeight = 0;
    float unused = 0;
    DynArray<GlyphRef> table;            // ascending codes
    const GlyphRef* fallback = nullptr;  // the '?' glyph, or null
};

class FontResource : public Resource {
public:
    explicit FontResource(ResourceId id);
    // Frees the sizes and the pages, releasing each page's material and texture.
    ~FontResource() override;

    // Everything is copied out of the file: it may be read into the shared buffer.
    uint32_t GetLoadFlags() override { return 1; }
    // Builds the pages (texture, material, glyphs) and then the sizes, and
    // marks the font loaded. Fatal: "FontResource: version mismatch (%d !=
    // %d)"; "FontResource: bad file %s (%s)" when a record lies outside the
    // file; a bad page texture as the texture loader reports it. Glyph
    // entries naming a page or glyph that does not exist are skipped.
    void Load(DataBuffer* data) override;
    // Every page's material has its shader and texture loaded.
    bool IsReady() override;

    // The size for a request of pixels: the nearest by relative difference,
    // where a size at least as large as the request (below twice it) is kept
    // against a nearer smaller one. The first size when there are fewer than
    // two; null when there is none (a font still loading has none).
    const FontSize* FindNearestSize(float pixels) const;
    const char* GetName();

    // Registers type 9 for "qzfnt" and clears the default font.
    static void RegisterType();
    // Releases the default font, then unregisters the type.
    static void UnregisterType();
    // ResourceManager::Load of the name, ".qzfnt" appended when it has no
    // extension; returned at once (possibly still loading) with a reference
    // for the caller.
    static FontResource* Get(const char* name);
    // The default font, or null; no reference is added.
    static FontResource* GetDefault();
    // Holds a reference to font (or null) and releases the previous default.
    static void SetDefault(FontResource* font);

    DynArray<FontSize*> fontSizes;  // owned, in file order
    DynArray<FontPage*> pages;      // owned, in file order
};

// The create function of the font resource type.
Resource* CreateFontResource(ResourceId id);
