/*
 * Owns a pixel surface, an SDL software renderer over it and a rasteriser on top, built in that
 * order and torn down in reverse. Render fills the surface with the clear colour and has the
 * rasteriser draw into the same memory, which SavePng and the pixel getters then read back. When
 * construction stops early the later members stay null, and these methods test for that before
 * touching pixels.
 */
#include "engine/headless/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/sdl/SdlRenderer.h"

namespace engine::headless {

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        error_ = std::string("cannot make an offscreen surface: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
        return;
    }
    raster_ = std::make_unique<engine::sdl::SdlRenderer>(renderer_);
    raster_->SetDirectTarget(surface_);
}

OffscreenRenderer::~OffscreenRenderer() {
    raster_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Render(const DrawList& list) {
    if (!renderer_) return;
    // Clamping keeps a channel from spilling into its neighbour's bits, and adding 0.5 rounds to
    // nearest: 0.5 gives 127.5 + 0.5 = 128.
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    // the rasteriser draws straight into the surface, so it is cleared straight as well (and
    // a plain fill is several times quicker than SDL's)
    const uint32_t clear = byte(clear_.r) | byte(clear_.g) << 8 | byte(clear_.b) << 16 | byte(clear_.a) << 24;
    static_assert(std::endian::native == std::endian::little, "RGBA32 bytes are read as little-endian words");
    auto* pixels = static_cast<uint8_t*>(surface_->pixels);
    // Rows are stepped by pitch, in bytes, because a row may be padded beyond width * 4.
    for (int y = 0; y < height_; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(surface_->pitch)), width_, clear);
    SDL_RenderSetClipRect(renderer_, nullptr);
    raster_->Render(list);
    SDL_RenderFlush(renderer_);
}

bool OffscreenRenderer::SavePng(const std::string& path) const {
    if (!surface_) return false;
    return IMG_SavePNG(surface_, path.c_str()) == 0;
}

void OffscreenRenderer::GetPixelRgba(int x, int yUp, uint8_t out[4]) const {
    // Zeroed first, so a missing surface or an outside position yields transparent black.
    out[0] = out[1] = out[2] = out[3] = 0;
    if (!surface_ || x < 0 || yUp < 0 || x >= width_ || yUp >= height_) return;
    // The surface stores its top row first: with height 100, yUp 0 reads row 99.
    const int row = height_ - 1 - yUp;
    const auto* p =
        static_cast<const uint8_t*>(surface_->pixels) + size_t(row) * size_t(surface_->pitch) + size_t(x) * 4;
    std::copy(p, p + 4, out);  // RGBA32 is R, G, B, A in memory
}

Color OffscreenRenderer::GetPixel(int x, int yUp) const {
    uint8_t p[4];
    GetPixelRgba(x, yUp, p);
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

}  // namespace engine::headless
