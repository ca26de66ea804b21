/*
 * Keeps the installed back end in one pointer and ends in FatalError when it is asked for while
 * null.
 */
#include "engine/render/RenderBackend.h"

#include "engine/platform/os/FatalError.h"

namespace {

RenderBackend* g_backend = nullptr;

}  // namespace

RenderBackend& CurrentRenderBackend() {
    if (g_backend == nullptr) FatalError("render: no render back end");
    return *g_backend;
}

void SetRenderBackend(RenderBackend* backend) { g_backend = backend; }
