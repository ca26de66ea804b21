#pragma once
// Drawing debug pages inside a RunWithGL body: the renderer on the demo data
// with its default font, a scene over the test window's pixels, and a check
// that a page queued exactly the text a reference renderer queues for the
// lines the page should show.

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

inline void StartRendererWithDefaultFont(const std::string& dir) {
    StartRenderer(dir, false);
    FontResource::RegisterType();
    FontResource* font = FontResource::Get("Fonts/populaire");
    PumpLoads();
    FontResource::SetDefault(font);
    font->Release();
}

inline void StopRendererWithDefaultFont() {
    FontResource::UnregisterType();
    StopRenderer();
}

// Begun over the window's pixels (y = 0 at the top); End flushes it.
struct WindowScene {
    WindowScene() {
        scene.projection.SetOrthographic(0, kGLTestWindowSize, 0, kGLTestWindowSize, -1, 1);
        scene.Begin(Matrix4::Identity);
    }
    // The queued draws that are not on the flat material: the text.
    DynArray<const PrimitiveBatch*> TextBatches() const {
        DynArray<const PrimitiveBatch*> out;
        for (const RenderQueueEntry& entry : scene.blendedQueue.entries)
            if (entry.material != DefaultFlatMaterial) out.Append(entry.geometry);
        return out;
    }
    // Every text draw has the identity world matrix: the page's text shares
    // the scene's units with its quads.
    bool TextInSceneUnits() const {
        const RenderQueue& queue = scene.blendedQueue;
        for (const RenderQueueEntry& entry : queue.entries) {
            if (entry.material == DefaultFlatMaterial) continue;
            if (entry.firstMatrix < 0 ||
                std::memcmp(queue.matrices[entry.firstMatrix].m, Matrix4::Identity.m, sizeof(Matrix4::Identity.m)) != 0)
                return false;
        }
        return true;
    }
    RenderScene scene;
};

// The batch holds the vertices that `draw` gives on a renderer with the
// default font at pixels; prints a FAIL line naming what differs.
inline bool SameText(const PrimitiveBatch* batch, float pixels, const std::function<void(TextRenderer&)>& draw,
                     const char* what) {
    TextRenderer reference(FontResource::GetDefault(), pixels);
    draw(reference);
    TextDrawList* list = reference.BuildBatches();
    bool same = list != nullptr && list->batches.Num() == 1 && list->batches[0]->vertices.Num() == batch->vertexCount &&
                std::memcmp(list->batches[0]->vertices.Data(), batch->vertices,
                            static_cast<size_t>(batch->vertexCount) * sizeof(TextVertex)) == 0;
    if (!same) {
        std::printf("FAIL %s: %d vertices queued, %d expected\n", what, batch->vertexCount,
                    list != nullptr && list->batches.Num() > 0 ? list->batches[0]->vertices.Num() : 0);
    }
    if (list != nullptr) {
        TextRenderer::FreeDrawList(list);
        delete list;
    }
    return same;
}

// The scene's text is one batch in its own units (at least one when
// firstOfSeveral), and its first batch is what draw gives at pixels.
inline void ExpectText(const WindowScene& window, float pixels, const std::function<void(TextRenderer&)>& draw,
                       const char* what, bool firstOfSeveral = false) {
    DynArray<const PrimitiveBatch*> text = window.TextBatches();
    GL_CHECK(window.TextInSceneUnits());
    if (firstOfSeveral)
        GL_CHECK(text.Num() >= 1);
    else
        GL_CHECK_EQ(text.Num(), 1);
    if (text.Num() >= 1) SameText(text[0], pixels, draw, what);
}
