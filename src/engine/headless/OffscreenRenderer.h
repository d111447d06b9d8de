#pragma once
// Draws frames into memory: no window, no display, no video driver. The rasteriser draws
// straight into an RGBA32 surface (an SDL software renderer only stands behind it for sizes).
// Used for --headless screenshots, tests and the draw benchmark.
#include <memory>
#include <string>

#include "engine/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine::sdl {
class SdlRenderer;
}

namespace engine::headless {

class OffscreenRenderer {
  public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// False when the surface or renderer could not be made (then Error() says why).
    bool Ok() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void SetClearColor(Color c) { clear_ = c; }
    /// Clears to the clear colour and draws the list; the pixels are ready when it returns.
    void Render(const DrawList& list);
    /// Writes the last frame as PNG.
    bool SavePng(const std::string& path) const;
    /// The pixel at window coordinates with y up (0 = bottom row); clear outside the frame.
    Color GetPixel(int x, int yUp) const;
    /// The same as 8-bit RGBA, for exact comparisons.
    void GetPixelRgba(int x, int yUp, uint8_t out[4]) const;

    SDL_Surface* Surface() const { return surface_; }
    engine::sdl::SdlRenderer& Rasteriser() { return *raster_; }

  private:
    int width_, height_;
    Color clear_ = Color::Black();
    std::string error_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::sdl::SdlRenderer> raster_;
};

}  // namespace engine::headless
