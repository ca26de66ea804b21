/*
 * Takes the due captures one after another and writes each as its own file, reading the pixels
 * anew each time so that flipping one image does not affect the next.
 */
#include "game/app/RecordingCapture.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/Image.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/Log.h"
#include "engine/render/gl/RenderTexture.h"
#include "game/app/RecordingPlayback.h"

namespace {
// snprintf cuts a path that is too long and still ends it with a zero.
void FormCapturePath(char* out, size_t size, uint32_t frame) {
    std::snprintf(out, size, "%s/capture-%u.tga", GetSaveDirectory(), frame);
}
}  // namespace

void SaveRecordingCaptures(const ColorRenderTexture& window) {
    uint32_t frame = 0;
    while (TakeRecordingCapture(&frame)) {
        Image* image = window.ReadPixels();
        // The window's rows come bottom first; an image keeps its top row first.
        image->FlipVertical();
        char path[600];
        FormCapturePath(path, sizeof path, frame);
        if (image->SaveTGA(path))
            LogMessage("recording: captured %s", path);
        else
            LogMessage("recording: capture %u failed", frame);
        // The image belongs to this function and is freed whether or not the save worked.
        delete image;
    }
}
