#pragma once
// The desktop window: opens it with a renderer, turns SDL events into engine input and
// notices, keeps the engine's screen size current and presents frames.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine::sdl {

class SdlRenderer;

class SdlWindow {
  public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Opens a resizable window with a renderer (vsync when available). False with Error() set
    /// when there is no display or no renderer.
    bool Open(int width, int height, const std::string& title);
    /// The same, with the reason copied into `error` on failure.
    bool Open(int width, int height, const std::string& title, std::string& error);
    const std::string& Error() const { return error_; }
    bool IsOpen() const { return window_ != nullptr; }

    /// Handles every pending event: pointer (left mouse or the first finger) and back key go to
    /// engine::Input, close goes to Engine::NotifyQuit, focus and minimise to NotifyPause.
    void PollEvents();
    /// Clears, draws the list and shows the frame.
    void Present(const DrawList& list);
    void SetClearColor(Color c) { clear_ = c; }
    /// Writes what is on screen now as PNG.
    bool SaveScreenshot(const std::string& path);
    /// True once after the screenshot key (F12) went down; the owner takes the picture after
    /// the next Present.
    bool TakeScreenshotRequest() {
        const bool r = screenshotRequested_;
        screenshotRequested_ = false;
        return r;
    }

    /// Sleeps so that frames come at most `fps` times a second (on top of vsync) and returns
    /// the seconds since the previous call.
    float PaceFrame(float fps = 60);

    /// Size of the drawable area in pixels.
    int PixelWidth() const { return pixelW_; }
    int PixelHeight() const { return pixelH_; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SdlRenderer& Rasteriser() { return *raster_; }

    /// One event as PollEvents sees it (tests feed events through here).
    void HandleEvent(const SDL_Event& e);

  private:
    bool screenshotRequested_ = false;
    void UpdateSize();
    void SetPaused(bool paused);
    void QueuePointerAt(int kind, float pixelX, float pixelYDown);

    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> raster_;
    Color clear_ = Color::Black();
    int pixelW_ = 0, pixelH_ = 0, windowW_ = 0, windowH_ = 0;
    bool paused_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    int64_t fingerId_ = 0;
    uint64_t lastFrameCounter_ = 0;
    bool videoStarted_ = false;
};

}  // namespace engine::sdl
