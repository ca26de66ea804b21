/*
 * Turns strings into textured quads in two stages. Draw calls lay the text out with the current
 * font size and queue one entry per line, which captures scale, colours and clip rectangle at that
 * moment; Flush or the draw-list functions later turn the queue into vertices grouped by material.
 * Spacing, matrix and font are not stored with a line, so their setters flush before changing
 * them. The queue and the flush batches are recycled through one shared store, which ties all
 * renderers to the same thread.
 */
#include "engine/text/TextRenderer.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderScene.h"
#include "engine/text/FontResource.h"

namespace {

// Shared by the formatting draws (main thread only).
char g_formatBuffer[kTextFormatBufferSize];

constexpr float kSpacingTolerance = 1.0f / 524288.0f;  // 2^-19

constexpr uint16_t kSpaceCode = 32;

// The pen advance of a glyph in unscaled font pixels.
float GlyphAdvance(uint32_t mode, float spacing, const GlyphRef& ref) {
    const FontGlyph& glyph = *ref.glyph;
    // With advance 10, width 7 and spacing 2, proportional gives 12 and tight 9, though a space
    // still gets 12. The cell modes give 7, as the cell is never narrower than the glyph; with
    // spacing 12 they give 12.
    switch (mode) {
        case kTextSpacingProportional:
            return glyph.advance + spacing;
        case kTextSpacingTight:
            return ref.code == kSpaceCode ? glyph.advance + spacing : glyph.width + spacing;
        default:
            return std::fmax(spacing, glyph.width);
    }
}

// The line's width once its last glyph ends at its own width.
float TrimLastGlyph(uint32_t mode, float spacing, float width, const GlyphRef& last) {
    const FontGlyph& glyph = *last.glyph;
    // Continuing those numbers, a single glyph ends at its width of 7: proportional 12 - 12 + 7,
    // tight 9 - 2, left cells with spacing 12 also 12 - 12 + 7. The default keeps the full cell,
    // because BuildInto centres the glyph in it.
    switch (mode) {
        case kTextSpacingProportional:
            return width - (glyph.advance + spacing) + glyph.width;
        case kTextSpacingTight:
            if (last.code == kSpaceCode) return width - (glyph.advance + spacing) + glyph.width;
            return width - spacing;
        case kTextSpacingCellsLeft:
            return width - std::fmax(spacing, glyph.width) + glyph.width;
        default:
            return width;
    }
}

// The next code of the text at p, p moved past it; false when the text ends
// (at its terminator or inside a cut-short sequence).
bool DecodeUtf8(const char*& p, uint16_t& code) {
    auto lead = static_cast<uint8_t>(*p);
    if (lead == 0) return false;
    int continuation;
    uint32_t value;
    if (lead < 0x80) {
        code = lead;
        ++p;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        continuation = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3;
        value = lead & 0x07;
    } else {
        // A byte that can start no sequence, 80 to BF or F8 and above, becomes one '?' and is
        // stepped over alone.
        code = kFontFallbackCode;
        ++p;
        return true;
    }
    ++p;
    // For the bytes E2 82 AC the value runs from 2 to 2 << 6 | 2 = 130 and then to 130 << 6 | 44 =
    // 8364, which is 0x20AC.
    for (int i = 0; i < continuation; ++i) {
        auto next = static_cast<uint8_t>(*p);
        // p stays on the terminator, so the caller cannot read past the end of the text.
        if (next == 0) return false;
        value = value << 6 | (next & 0x3F);
        ++p;
    }
    code = static_cast<uint16_t>(value & 0xFFFF);
    return true;
}

// One line from p: its glyphs appended to glyphs (when given) and its width
// returned. more is set when another line follows; p is left after the line
// and its '\n'.
float LayoutLine(const char*& p, const FontSize& size, uint32_t mode, float spacing, DynArray<const GlyphRef*>* glyphs,
                 bool& more) {
    float width = 0.0f;
    const GlyphRef* last = nullptr;
    more = false;
    for (;;) {
        if (*p == '\n') {
            ++p;
            // A newline at the very end opens no further line: "a\n" is one line, while "a\n\nb"
            // is three with an empty one in the middle.
            more = *p != '\0';
            break;
        }
        uint16_t code;
        if (!DecodeUtf8(p, code)) break;
        const GlyphRef* ref = size.GetGlyph(code);
        if (ref == nullptr) continue;  // no glyph and no '?' either
        if (glyphs != nullptr) glyphs->Append(ref);
        width += GlyphAdvance(mode, spacing, *ref);
        last = ref;
    }
    if (last != nullptr) width = TrimLastGlyph(mode, spacing, width, *last);
    return width;
}

// The batch of the material among the first used ones, else the next
// unused one (made when there is none) taken into use, emptied, with a
// reference on the material instead of the one it held.
GlyphBatch* BatchFor(DynArray<GlyphBatch*>& batches, int& used, Material* material) {
    for (int i = 0; i < used; ++i)
        if (batches[i]->material == material) return batches[i];
    if (used == batches.Num()) batches.Append(new GlyphBatch);
    GlyphBatch* batch = batches[used++];
    // Referenced before the release below: a batch left from an earlier build may still hold this
    // same material, perhaps with its last reference.
    material->AddRef();
    if (batch->material != nullptr) batch->material->Release();
    batch->material = material;
    batch->vertices.Empty();
    return batch;
}

// Without its material and its vertices; the storage stays.
void EmptyBatch(GlyphBatch* batch) {
    if (batch->material != nullptr) batch->material->Release();
    batch->material = nullptr;
    batch->vertices.Empty();
}

void FreeBatches(DynArray<GlyphBatch*>& batches) {
    for (GlyphBatch* batch : batches) {
        EmptyBatch(batch);
        delete batch;
    }
    // Without this the destructor of a list already passed to FreeDrawList would delete the
    // batches a second time.
    batches.Clear();
}

// Flush's batches and the queue of the last renderer that went, kept with
// their storage for the next flush and the next renderer: text drawn by a
// local renderer every frame then allocates nothing once it has been drawn.
// Main thread only.
struct SpareStorage {
    ~SpareStorage() {
        for (GlyphBatch* batch : flushBatches) delete batch;
    }
    DynArray<GlyphBatch*> flushBatches;  // no material between flushes
    DynArray<QueuedLine> queue;          // every entry's glyph array empty
};
SpareStorage g_spare;

void SubmitBatches(GlyphBatch* const* batches, int count, const Matrix4& world) {
    RenderScene* scene = CurrentRenderScene;
    // Without a current scene nothing is drawn. Flush has emptied its queue by then, so such text
    // is dropped and not kept for a later scene.
    if (scene == nullptr) return;
    for (int b = 0; b < count; ++b) {
        const GlyphBatch* batch = batches[b];
        // Four vertices per glyph, as BuildInto appends them. A batch emptied by EmptyBatch has no
        // quads, so its null material never reaches Submit.
        int quads = batch->vertices.Num() / 4;
        // Each primitive batch stays within what 16-bit indices reach.
        for (int firstQuad = 0; firstQuad < quads; firstQuad += kTextMaxQuadsPerBatch) {
            int batchQuads = quads - firstQuad < kTextMaxQuadsPerBatch ? quads - firstQuad : kTextMaxQuadsPerBatch;
            PrimitiveBatch* primitives =
                PrimitiveBatch::CreateTextured(batchQuads * 4, batchQuads * 6, kPrimitiveIndexedTriangles);
            std::memcpy(primitives->vertices, batch->vertices.Data() + firstQuad * 4,
                        static_cast<size_t>(batchQuads) * 4 * sizeof(TextVertex));
            primitives->vertexCount = batchQuads * 4;
            uint16_t* indices = primitives->indexData;
            for (int q = 0; q < batchQuads; ++q) {
                // Indices count from the start of this primitive batch, which has its own copy of
                // the vertices. Quad 1 has i = 4 and gives the triangles 4, 5, 6 and 5, 7, 6,
                // which share the edge from 5 to 6.
                auto i = static_cast<uint16_t>(q * 4);
                const uint16_t quad[6] = {i,
                                          static_cast<uint16_t>(i + 1),
                                          static_cast<uint16_t>(i + 2),
                                          static_cast<uint16_t>(i + 1),
                                          static_cast<uint16_t>(i + 3),
                                          static_cast<uint16_t>(i + 2)};
                std::memcpy(indices + q * 6, quad, sizeof quad);
            }
            primitives->indexCount = batchQuads * 6;
            scene->Submit(primitives, batch->material, world, nullptr);
            primitives->Release();
        }
    }
}

}  // namespace

TextRenderer::TextRenderer(FontResource* font_, float pixels_) : font(font_), size(nullptr), pixels(0), sizeScale(1) {
    // Takes over the kept queue with its storage. How many of its entries are live is told by
    // queuedLines, not by the array's size.
    queue = std::move(g_spare.queue);
    // Read once, here: a renderer made without a current scene keeps the identity until SetMatrix
    // is called.
    if (CurrentRenderScene != nullptr)
        CurrentRenderScene->GetPixelToWorldMatrix(matrix);
    else
        matrix = Matrix4::Identity;
    if (font != nullptr) font->AddRef();
    SetSize(pixels_);
}

TextRenderer::~TextRenderer() {
    // Must come before the font's release, since queued lines point at its glyphs. It also empties
    // the glyph arrays, as g_spare expects of a queue it keeps.
    Flush();
    if (font != nullptr) font->Release();
    // The larger of the two is kept for the next renderer.
    if (queue.Capacity() > g_spare.queue.Capacity()) g_spare.queue = std::move(queue);
    queue.Clear();
}

// Needs no flush, because queued lines hold their own scale and point at glyphs of the same font.
// A font that is still loading has no sizes; size is then null, and drawing yields nothing until
// this runs again after the load.
void TextRenderer::SetSize(float pixels_) {
    pixels = pixels_;
    size = font != nullptr ? font->FindNearestSize(pixels) : nullptr;
    // A request for 24 pixels served by a 16-pixel size gives 24 / 16 = 1.5.
    sizeScale = size != nullptr ? pixels / size->pixelSize : 1.0f;
}

// Scale, colours and clip rectangle are copied into each line as it is queued, so this and the
// colour and clip setters below affect only later draws and need no flush.
void TextRenderer::SetScale(float x, float y) {
    xScale = x;
    yScale = y;
}

void TextRenderer::SetColor(uint32_t color) {
    for (uint32_t& corner : colors) corner = color;
}

// The corners are bottom left, top left, bottom right, top right, the order in which BuildInto
// writes the vertices.
void TextRenderer::SetColors(const uint32_t corners[4]) {
    for (int i = 0; i < 4; ++i) colors[i] = corners[i];
}

void TextRenderer::SetClipRect(float x, float y, float width, float height) {
    clip[0] = x;
    clip[1] = y;
    clip[2] = width;
    clip[3] = height;
    clipEnabled = 1;
}

void TextRenderer::ClearClipRect() { clipEnabled = 0; }

void TextRenderer::SetLayout(uint32_t flags, const float values[4]) {
    if (flags == layoutFlags && std::fabs(values[0] - letterSpacing) < kSpacingTolerance &&
        std::fabs(values[1] - lineSpacing) < kSpacingTolerance)
        return;
    // Queued lines were measured with the old spacing, and BuildInto reads the spacing from the
    // renderer, so they have to go out before it changes.
    Flush();
    layoutFlags = flags;
    letterSpacing = values[0];
    lineSpacing = values[1];
    layoutExtra[0] = values[2];
    layoutExtra[1] = values[3];
}

void TextRenderer::SetMatrix(const Matrix4& world) {
    // One matrix serves a whole flush, so lines queued under the old one are submitted first.
    Flush();
    matrix = world;
}

void TextRenderer::SetFont(FontResource* newFont) {
    if (newFont == font) return;
    // The queued lines point at glyphs of the old font, which the release below may free.
    Flush();
    if (newFont != nullptr) newFont->AddRef();
    if (font != nullptr) font->Release();
    font = newFont;
    // The old size lay inside the old font.
    SetSize(pixels);
}

float TextRenderer::GetLineHeight() const {
    if (size == nullptr) return 0.0f;
    // With line height 20, line spacing 4 and a total scale of 1.5 this flag gives 4 * 1.5 = 6;
    // without it the result is 24 * 1.5 = 36.
    if ((layoutFlags & kTextLineSpacingOnly) != 0) return sizeScale * yScale * lineSpacing;
    return (size->lineHeight + lineSpacing) * sizeScale * yScale;
}

// Works in two passes, because alignment needs the total height and each line's width before a
// line can be placed. Without queueLines it stops after the first pass and leaves the queue alone.
// Returns the scaled width of the widest line in x and the total height in y, or zeros when there
// is no text or no font size.
Vector4 TextRenderer::Layout(const Vector4& position, uint32_t alignment, const char* text, bool queueLines) {
    if (text == nullptr || text[0] == '\0' || size == nullptr) return Vector4(0, 0, 0, 0);
    uint32_t mode = layoutFlags & kTextSpacingModeMask;
    int first = queuedLines;
    int count = 0;
    float widest = 0.0f;
    const char* p = text;
    bool more = true;
    while (more) {
        DynArray<const GlyphRef*>* glyphs = nullptr;
        if (queueLines) {
            // Entries past queuedLines are left from earlier text and are reused before the queue
            // grows. The glyph pointer is taken after the append, which may move the entries.
            if (queuedLines == queue.Num()) queue.Append(QueuedLine());
            glyphs = &queue[queuedLines++].glyphs;
            glyphs->Empty();
        }
        float width = LayoutLine(p, *size, mode, letterSpacing, glyphs, more);
        // The width waits in x until the line's place is known.
        if (queueLines) queue[first + count].x = width;
        widest = std::fmax(widest, width);
        ++count;
    }

    float sx = sizeScale * xScale;
    float sy = sizeScale * yScale;
    // The descent is negative, so subtracting it adds. With ascent 12, descent -4, line height 20,
    // no extra spacing and scale 1, the extent is 16 and three lines are 2 * 20 + 16 = 56 high.
    float extent = (size->ascent - size->descent) * sy;
    float advance =
        (layoutFlags & kTextLineSpacingOnly) != 0 ? lineSpacing * sy : (size->lineHeight + lineSpacing) * sy;
    float height = static_cast<float>(count - 1) * advance + extent;
    if (!queueLines) return Vector4(widest * sx, height, 0, 0);

    float baseline;
    // y grows downward. With those figures the first baseline lies at y + 12 for top, y - 28 + 12
    // = y - 16 for middle and y - 40 - 4 = y - 44 for bottom; there the third baseline is y - 4
    // and its descent ends exactly at y.
    switch (alignment & 12) {
        case kTextAlignTop:
            baseline = position.y + size->ascent * sy;
            break;
        case kTextAlignMiddle:
            baseline = position.y - height / 2 + size->ascent * sy;
            break;
        default:
            baseline = position.y - (height - extent) + size->descent * sy;
            break;
    }
    for (int i = 0; i < count; ++i) {
        QueuedLine& line = queue[first + i];
        // Read before x is overwritten. An unscaled width of 50 at sx = 2 covers 100, so a line
        // centred on 300 starts at 250 and a right-aligned one at 200.
        float width = line.x;
        switch (alignment & 3) {
            case kTextAlignLeft:
                line.x = position.x;
                break;
            case kTextAlignCenter:
                line.x = position.x - sx * width / 2;
                break;
            default:
                line.x = position.x - sx * width;
                break;
        }
        line.y = baseline;
        line.xScale = sx;
        line.yScale = sy;
        for (int c = 0; c < 4; ++c) line.colors[c] = colors[c];
        // Stored as edges, the form BuildInto compares with: x 10 and width 30 become 10 and 40.
        line.clipX0 = clip[0];
        line.clipX1 = clip[0] + clip[2];
        line.clipY0 = clip[1];
        line.clipY1 = clip[1] + clip[3];
        line.clipEnabled = clipEnabled;
        baseline += advance;
    }
    return Vector4(widest * sx, height, 0, 0);
}

Vector4 TextRenderer::Draw(const Vector4& position, uint32_t alignment, const char* text) {
    return Layout(position, alignment, text, true);
}

Vector4 TextRenderer::DrawText(const Vector4& position, const char* text) { return Draw(position, 0, text); }

// Only picks the anchor point; Layout then places the text around it by the same alignment bits.
// For a rectangle at 100, 50 of size 200 by 40, centre and middle give 200, 70. The text is
// neither wrapped nor clipped to the rectangle.
Vector4 TextRenderer::DrawInRect(const float rect[4], uint32_t alignment, const char* text) {
    float x = rect[0];
    float y = rect[1];
    switch (alignment & 3) {
        case kTextAlignLeft:
            break;
        case kTextAlignCenter:
            x += rect[2] / 2;
            break;
        default:
            x += rect[2];
            break;
    }
    switch (alignment & 12) {
        case kTextAlignTop:
            break;
        case kTextAlignMiddle:
            y += rect[3] / 2;
            break;
        default:
            y += rect[3];
            break;
    }
    return Draw(Vector4(x, y, 0, 0), alignment, text);
}

Vector4 TextRenderer::DrawFormat(const Vector4& position, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Longer text is cut to the buffer. The next formatted draw may overwrite the buffer, because
    // queued lines keep glyph pointers and not characters.
    std::vsnprintf(g_formatBuffer, sizeof g_formatBuffer, format, args);
    va_end(args);
    g_formatBuffer[kTextFormatBufferSize - 1] = '\0';
    return Draw(position, 0, g_formatBuffer);
}

Vector4 TextRenderer::DrawFormatAligned(const Vector4& position, uint32_t alignment, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_formatBuffer, sizeof g_formatBuffer, format, args);
    va_end(args);
    g_formatBuffer[kTextFormatBufferSize - 1] = '\0';
    return Draw(position, alignment, g_formatBuffer);
}

// Position and alignment have no effect here, as Layout returns before it uses them.
Vector4 TextRenderer::Measure(const char* text) { return Layout(Vector4(0, 0, 0, 0), 0, text, false); }

// Appends four vertices for each visible glyph to the batch of its page's material, so glyphs from
// different pages land in different batches. Returns how many batches are in use; those after them
// are left as they were, for the caller to deal with. The queue is not emptied here, so each
// caller does that next.
int TextRenderer::BuildInto(DynArray<GlyphBatch*>& batches) {
    int used = 0;
    uint32_t mode = layoutFlags & kTextSpacingModeMask;
    float spacing = letterSpacing;
    for (int l = 0; l < queuedLines; ++l) {
        const QueuedLine& line = queue[l];
        float pen = line.x;
        for (const GlyphRef* ref : line.glyphs) {
            const FontGlyph& glyph = *ref->glyph;
            float advance = GlyphAdvance(mode, spacing, *ref);
            float x0 = pen + glyph.xOffset * line.xScale;
            // Centres the glyph in its cell: width 6 in a cell of 10 moves it right by 2 at scale
            // 1.
            if (mode == kTextSpacingCells) x0 += 0.5f * line.xScale * std::fmax(0.0f, advance - glyph.width);
            float x1 = x0 + glyph.width * line.xScale;
            float y0 = line.y - glyph.yOffset * line.yScale;
            float y1 = y0 - glyph.height * line.yScale;
            float s0 = glyph.u;
            float s1 = glyph.u + glyph.du;
            float t0 = glyph.v;
            float t1 = glyph.v - glyph.dv;
            // Moved before the clip test, so that a glyph skipped there still takes up its place
            // in the line.
            pen += advance * line.xScale;

            if (line.clipEnabled != 0) {
                // y1 is the top edge and y0 the bottom one. Dropping what lies wholly outside also
                // keeps the divisions below from a zero width or height: a glyph with x0 == x1
                // left of clipX0 has already been skipped.
                if (x1 < line.clipX0 || x0 > line.clipX1 || y0 < line.clipY0 || y1 > line.clipY1) continue;
                if (line.clipX0 > x0) {
                    // A glyph from 10 to 20 cut at 14 has f = 0.4; with s from 0.5 to 0.6 the new
                    // s0 is 0.5 * 0.6 + 0.6 * 0.4 = 0.54.
                    float f = (line.clipX0 - x0) / (x1 - x0);
                    s0 = s0 * (1 - f) + s1 * f;
                    x0 = line.clipX0;
                } else if (x1 > line.clipX1) {
                    float f = (line.clipX1 - x0) / (x1 - x0);
                    s1 = s0 * (1 - f) + s1 * f;
                    x1 = line.clipX1;
                }
                if (line.clipY0 > y1) {
                    // f is measured from the top edge here, so t0, which belongs to the bottom, is
                    // the one weighted by f.
                    float f = (line.clipY0 - y1) / (y0 - y1);
                    t1 = t0 * f + t1 * (1 - f);
                    y1 = line.clipY0;
                } else if (y0 > line.clipY1) {
                    float f = (line.clipY1 - y1) / (y0 - y1);
                    t0 = t0 * f + t1 * (1 - f);
                    y0 = line.clipY1;
                }
            }
            // A page without a material (its texture was never made) has nothing to draw with.
            if (ref->page->material == nullptr) continue;
            GlyphBatch* batch = BatchFor(batches, used, ref->page->material);
            batch->vertices.Append(TextVertex{x0, y0, 0, line.colors[0], s0, t0});
            batch->vertices.Append(TextVertex{x0, y1, 0, line.colors[1], s0, t1});
            batch->vertices.Append(TextVertex{x1, y0, 0, line.colors[2], s1, t0});
            batch->vertices.Append(TextVertex{x1, y1, 0, line.colors[3], s1, t1});
        }
    }
    return used;
}

void TextRenderer::EmptyQueue() {
    // The entries themselves stay in the queue, so their glyph storage serves the next lines.
    for (int l = 0; l < queuedLines; ++l) queue[l].glyphs.Empty();
    queuedLines = 0;
}

void TextRenderer::Flush() {
    if (queuedLines == 0) return;
    // Shared by all renderers; each flush counts from zero and leaves the batches empty, so
    // nothing carries over.
    DynArray<GlyphBatch*>& batches = g_spare.flushBatches;
    const int used = BuildInto(batches);
    // Possible before the submission because the batches hold finished vertices and no longer
    // refer to the lines.
    EmptyQueue();
    SubmitBatches(batches.Data(), used, matrix);
    // The batches stay for the next flush, without their materials.
    for (int i = 0; i < used; ++i) EmptyBatch(batches[i]);
}

// Fills a new array and not the shared one, since the returned list owns its batches. The queue is
// emptied even when the result is null, so the next Flush does not draw this text again. The
// matrix is not stored in the list; it is supplied on submission.
TextDrawList* TextRenderer::BuildBatches() {
    DynArray<GlyphBatch*> batches;
    BuildInto(batches);
    EmptyQueue();
    if (batches.IsEmpty()) return nullptr;
    auto* list = new TextDrawList;
    list->batches = std::move(batches);
    return list;
}

bool TextRenderer::RebuildDrawList(TextDrawList* list) {
    const int used = BuildInto(list->batches);
    EmptyQueue();
    // If the list had three batches and the new text needs two, the third would otherwise still
    // draw its old glyphs.
    for (int i = used; i < list->batches.Num(); ++i) EmptyBatch(list->batches[i]);
    return used > 0;
}

void TextRenderer::SubmitDrawList(const TextDrawList* list) { SubmitDrawList(list, matrix); }

void TextRenderer::SubmitDrawList(const TextDrawList* list, const Matrix4& world) {
    // Passes every batch, including those emptied by a rebuild, which submit nothing.
    if (list != nullptr) SubmitBatches(list->batches.Data(), list->batches.Num(), world);
}

TextDrawList::~TextDrawList() { FreeBatches(batches); }

// Deletes the batches but not the list object, which RebuildDrawList can fill again.
void TextRenderer::FreeDrawList(TextDrawList* list) {
    if (list != nullptr) FreeBatches(list->batches);
}

void TextRenderer::EmptyDrawList(TextDrawList* list) {
    if (list == nullptr) return;
    // The batches stay in the list with their vertex storage, so a later rebuild can reuse them;
    // only the materials are given up.
    for (GlyphBatch* batch : list->batches) EmptyBatch(batch);
}
