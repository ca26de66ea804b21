#pragma once
// Draws UTF-8 text with a FontResource in the current render scene. A short-
// lived drawing context, usually a local object: it picks the font size
// nearest to the requested pixel size and scales it, lays out lines and
// queues them; the queue becomes glyph batches, one per font page, when the
// renderer is flushed (explicitly, when the layout, matrix or font changes,
// or when it is destroyed). Colours, clip, size and scales are taken per
// line when it is drawn; the layout and the matrix when it is flushed.
//
// Text coordinates are y-down pixels: a line's glyphs sit on its baseline,
// and following lines lie below. A renderer whose font is still loading, or
// has no sizes, draws nothing and measures (0, 0). Main thread only.
//
// The storage of the queue and of the flush's batches outlives a renderer:
// the next one starts on it, so that text drawn every frame by a local
// renderer allocates nothing once it has been drawn.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"

class FontResource;
class Material;
struct FontSize;
struct GlyphRef;

// Bits of the alignment: bits 0-1 horizontal, bits 2-3 vertical.
constexpr uint32_t kTextAlignLeft = 0;
constexpr uint32_t kTextAlignCenter = 1;
constexpr uint32_t kTextAlignRight = 2;
constexpr uint32_t kTextAlignTop = 0;
constexpr uint32_t kTextAlignMiddle = 4;
constexpr uint32_t kTextAlignBottom = 8;

// Layout flags: bits 0-1 the spacing mode, bit 2 line advance = line spacing alone.
constexpr uint32_t kTextSpacingProportional = 0;  // advance + letter spacing
constexpr uint32_t kTextSpacingTight = 1;         // width + letter spacing; a space keeps its advance
constexpr uint32_t kTextSpacingCells = 2;         // cells of max(letter spacing, width), glyph centred
constexpr uint32_t kTextSpacingCellsLeft = 3;     // the same cells, glyph at the cell's left
constexpr uint32_t kTextSpacingModeMask = 3;
constexpr uint32_t kTextLineSpacingOnly = 4;

// Largest formatted text: longer output is cut.
constexpr int kTextFormatBufferSize = 256;
// Quads of one submitted primitive batch: its 16-bit indices reach 65535.
constexpr int kTextMaxQuadsPerBatch = 16384;

// A glyph quad's corner: position, packed colour, texture coordinates.
struct TextVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(TextVertex) == 24, "text vertex size");

// The quads of one page material.
struct GlyphBatch {
    Material* material = nullptr;  // holds a reference
    DynArray<TextVertex> vertices;
};

// Built text that its owner submits as often as it likes. FreeDrawList
// frees its batches; the owner then deletes the list (which frees whatever
// batches are still in it). A list kept for RebuildDrawList may hold batches
// without a material or vertices: they draw nothing.
struct TextDrawList {
    TextDrawList() = default;
    ~TextDrawList();
    TextDrawList(const TextDrawList&) = delete;
    TextDrawList& operator=(const TextDrawList&) = delete;

    DynArray<GlyphBatch*> batches;  // owned, one per page in order of first use
};

// A line as Draw queues it.
struct QueuedLine {
    DynArray<const GlyphRef*> glyphs;
    float x, y;            // pen start and baseline
    float xScale, yScale;  // size scale times the renderer's scales at queue time
    uint32_t colors[4];
    float clipX0, clipX1, clipY0, clipY1;
    uint8_t clipEnabled;
};

class TextRenderer {
public:
    // On the font (a reference is added; null draws nothing) at the size
    // nearest to pixels; the matrix maps viewport pixels of the current
    // scene (RenderScene::GetPixelToWorldMatrix), else the identity.
    TextRenderer(FontResource* font, float pixels);
    // Flushes, then releases the font.
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The nearest size of the font and the scale to pixels; queued text keeps its own.
    void SetSize(float pixels);
    void SetScale(float x, float y);
    // Packed RGBA (red in the lowest byte) for all four corners.
    void SetColor(uint32_t color);
    // Corner colours of each glyph quad: (x0, y0), (x0, y1), (x1, y0), (x1,
    // y1), where y0 is the bottom edge and y1 the top edge.
    void SetColors(const uint32_t colors[4]);
    // Glyphs outside the rectangle are dropped and those across its edges cut
    // (their texture coordinates with them); each line keeps the clip it was
    // drawn with.
    void SetClipRect(float x, float y, float width, float height);
    void ClearClipRect();
    // Spacing flags and four values: letter spacing, line spacing and two
    // that are kept without effect. Flushes when something changes.
    void SetLayout(uint32_t flags, const float values[4]);
    // Flushes, then draws later text with this world matrix.
    void SetMatrix(const Matrix4& world);
    // Flushes, then takes the font (reference counted) with the size nearest
    // to the last requested pixels.
    void SetFont(FontResource* font);
    // The advance from one line's baseline to the next; 0 without a size.
    float GetLineHeight() const;

    // Queues the text at position with the alignment and returns (width,
    // height, 0, 0) of its block. Top alignment puts the block's top at
    // position.y, bottom its bottom, middle its centre. Bytes that are no
    // UTF-8 lead byte, and codes without a glyph, draw '?'.
    Vector4 Draw(const Vector4& position, uint32_t alignment, const char* text);
    Vector4 DrawText(const Vector4& position, const char* text);
    // Anchored on the rectangle's (x, y, width, height) edge or centre by the alignment.
    Vector4 DrawInRect(const float rect[4], uint32_t alignment, const char* text);
    // printf-style text cut to kTextFormatBufferSize - 1 bytes, through one
    // shared buffer.
    Vector4 DrawFormat(const Vector4& position, const char* format, ...) __attribute__((format(printf, 3, 4)));
    Vector4 DrawFormatAligned(const Vector4& position, uint32_t alignment, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Draw's result without queuing anything.
    Vector4 Measure(const char* text);

    // Submits the queued text to the current scene and empties the queue.
    void Flush();
    // The queued text as a new draw list (null when no glyph is queued); the queue is emptied.
    TextDrawList* BuildBatches();
    // The queued text into list in place of what it held, on its batches and
    // their vertex storage (text built again at most its old size allocates
    // nothing); batches left over give up their materials. The queue is
    // emptied. False when no glyph is queued.
    bool RebuildDrawList(TextDrawList* list);
    // Submits the list to the current scene with this renderer's matrix, or
    // with world; the list stays as it is.
    void SubmitDrawList(const TextDrawList* list);
    void SubmitDrawList(const TextDrawList* list, const Matrix4& world);
    // Frees the list's batches, releasing their materials; the list is left empty.
    static void FreeDrawList(TextDrawList* list);
    // Releases the materials and drops the vertices; the storage stays for RebuildDrawList.
    static void EmptyDrawList(TextDrawList* list);

    Matrix4 matrix;
    DynArray<QueuedLine> queue;  // entries [0, queuedLines) are in use; the rest keep their storage
    int queuedLines = 0;
    FontResource* font;    // holds a reference
    const FontSize* size;  // of font; null when it has none
    float pixels;          // the last requested size
    float sizeScale;       // pixels / size->pixelSize
    float xScale = 1.0f;
    float yScale = 1.0f;
    float letterSpacing = 0.0f;
    float lineSpacing = 0.0f;
    float layoutExtra[2] = {0.0f, 0.0f};
    uint32_t layoutFlags = 0;
    uint32_t colors[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    float clip[4] = {0, 0, 0, 0};
    uint8_t clipEnabled = 0;

private:
    Vector4 Layout(const Vector4& position, uint32_t alignment, const char* text, bool queueLines);
    // Fills batches from the queue, taking its entries from the first on
    // into use (new ones appended as needed); returns how many are used.
    int BuildInto(DynArray<GlyphBatch*>& batches);
    void EmptyQueue();
};
