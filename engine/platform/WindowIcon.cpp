/*
 * Copies an RGBA image into a temporary SDL surface and hands that to the window manager, freeing
 * the surface on each path out.
 */
#include "engine/platform/WindowIcon.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Image.h"

namespace {
constexpr int32_t kRgbaFormat = 2;
}

bool SetWindowIcon(const Image& image) {
    if (image.format != kRgbaFormat || image.pixels == nullptr) return false;
    SDL_Surface* surface = SDL_CreateRGBSurface(image.hasAlpha ? SDL_SRCALPHA : 0, image.width, image.height, 32,
                                                0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u);
    if (surface == nullptr) return false;
    if (SDL_LockSurface(surface) != 0) {
        SDL_FreeSurface(surface);
        return false;
    }
    size_t rowBytes = 4u * static_cast<size_t>(image.width);
    uint8_t* destination = static_cast<uint8_t*>(surface->pixels);
    // Copied row by row because the surface's rows lie pitch bytes apart, which can be more than
    // the image's tightly packed four bytes per pixel.
    for (int32_t row = 0; row < image.height; ++row)
        std::memcpy(destination + static_cast<size_t>(row) * surface->pitch, image.pixels + row * rowBytes, rowBytes);
    SDL_UnlockSurface(surface);
    SDL_WM_SetIcon(surface, nullptr);
    SDL_FreeSurface(surface);
    return true;
}
