/*
 * Owns a window, its SDL renderer and the rasteriser on top, and links them to the engine. After a
 * successful Open, PollEvents passes SDL events to HandleEvent, which queues pointer and back-key
 * input or sends quit and pause notices. UpdateSize keeps the window size in points and the
 * drawable size in pixels, which pointer conversion and screenshots rely on. Mouse and finger
 * share one engine pointer: whichever is pressed first holds it until release. Present draws a
 * frame, and PaceFrame spaces frames by the performance counter.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine::sdl {

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
    // The rasteriser goes first because it borrows renderer_ and its cached textures belong to it;
    // the renderer in turn goes before its window.
    raster_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::Open(int width, int height, const std::string& title) {
    if (window_) return true;
    // a finger is handled as a finger and the mouse as the mouse, never both for one touch
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(width, 1),
                         std::max(height, 1), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Each fallback gives up one thing: first vsync, then hardware acceleration. Only when the
    // software renderer fails too does opening fail, and the window is destroyed so that IsOpen
    // stays false.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot make a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    raster_ = std::make_unique<SdlRenderer>(renderer_);
    UpdateSize();
    // Starts the frame clock here, so the first PaceFrame measures from opening and not from a
    // counter value of zero.
    lastFrameCounter_ = SDL_GetPerformanceCounter();
    return true;
}

bool SdlWindow::Open(int width, int height, const std::string& title, std::string& error) {
    const bool ok = Open(width, height, title);
    if (!ok) error = error_;
    return ok;
}

void SdlWindow::UpdateSize() {
    if (!window_) return;
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    if (SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_) != 0) {
        pixelW_ = windowW_;
        pixelH_ = windowH_;
    }
    // An empty drawable area is not passed on, so Screen keeps its last usable size.
    if (pixelW_ > 0 && pixelH_ > 0) Screen::SetSize(pixelW_, pixelH_);
}

void SdlWindow::SetPaused(bool paused) {
    // One change can arrive as several events, such as minimised and focus lost; the engine is
    // told only when the state really flips.
    if (paused == paused_) return;
    paused_ = paused;
    Engine::Get().NotifyPause(paused);
}

void SdlWindow::QueuePointerAt(int kind, float pixelX, float pixelYDown) {
    // Flips y, since SDL counts down from the top and the engine up from the bottom: with a height
    // of 800, y 100 becomes 700.
    Input::QueuePointer(Input::RawKind(kind), {pixelX, float(pixelH_) - pixelYDown});
}

void SdlWindow::PollEvents() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    UpdateSize();
}

void SdlWindow::HandleEvent(const SDL_Event& e) {
    // mouse positions are in window points; the engine works in drawable pixels
    const float sx = windowW_ > 0 ? float(pixelW_) / float(windowW_) : 1.f;
    // In a window 400 points high with 800 pixels the factor is 2, so a mouse y of 100 becomes
    // 200. The fallback of 1 avoids dividing by zero before a size is known.
    const float sy = windowH_ > 0 ? float(pixelH_) / float(windowH_) : 1.f;
    switch (e.type) {
        case SDL_QUIT:
            Engine::Get().NotifyQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    Engine::Get().NotifyQuit();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateSize();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                Input::QueueBackKey();
            if (!e.key.repeat && e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes from touches are dropped, and a real press is ignored
            // while a finger holds the pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_)
                break;
            mouseDown_ = true;
            QueuePointerAt(int(Input::RawKind::Down), float(e.button.x) * sx, float(e.button.y) * sy);
            break;
        case SDL_MOUSEMOTION:
            // Without an accepted press there is no move, so plain hovering never reaches the
            // engine.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            QueuePointerAt(int(Input::RawKind::Move), float(e.motion.x) * sx, float(e.motion.y) * sy);
            break;
        case SDL_MOUSEBUTTONUP:
            // Requiring mouseDown_ pairs each Up with a Down that was queued; the release of an
            // ignored press is dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            QueuePointerAt(int(Input::RawKind::Up), float(e.button.x) * sx, float(e.button.y) * sy);
            break;
        case SDL_FINGERDOWN:
            // only the first finger on the glass is the pointer; others are ignored until it lifts
            if (fingerDown_ || mouseDown_) break;
            fingerDown_ = true;
            fingerId_ = e.tfinger.fingerId;
            // SDL gives finger positions as 0..1 fractions of the window, so they are multiplied
            // by the pixel size directly, without sx and sy.
            QueuePointerAt(int(Input::RawKind::Down), e.tfinger.x * float(pixelW_),
                           e.tfinger.y * float(pixelH_));
            break;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || e.tfinger.fingerId != fingerId_) break;
            QueuePointerAt(int(Input::RawKind::Move), e.tfinger.x * float(pixelW_),
                           e.tfinger.y * float(pixelH_));
            break;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.fingerId != fingerId_) break;
            fingerDown_ = false;
            QueuePointerAt(int(Input::RawKind::Up), e.tfinger.x * float(pixelW_),
                           e.tfinger.y * float(pixelH_));
            break;
        default:
            break;
    }
}

void SdlWindow::Present(const DrawList& list) {
    if (!renderer_) return;
    // Clamps before converting, as a value outside 0..1 would not fit a byte, and adds 0.5 to
    // round: 0.5 becomes 128.
    auto byte = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    SDL_SetRenderDrawColor(renderer_, byte(clear_.r), byte(clear_.g), byte(clear_.b), 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    raster_->Render(list);
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::SaveScreenshot(const std::string& path) {
    if (!renderer_ || pixelW_ <= 0 || pixelH_ <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pixelW_, pixelH_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // The && stops the PNG from being written when reading the pixels failed; the surface is freed
    // either way.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

float SdlWindow::PaceFrame(float fps) {
    const double freq = double(SDL_GetPerformanceFrequency());
    if (fps > 0) {
        const double target = 1.0 / double(fps);
        // At 60 fps the target is about 16.7 ms. With 5 ms already used, the sleep is 9 ms after
        // truncation, and the loop below waits out the rest. The 2 ms margin is there because
        // SDL_Delay may oversleep. A rate of 0 or less skips all waiting.
        double elapsed = double(SDL_GetPerformanceCounter() - lastFrameCounter_) / freq;
        // sleep most of the gap, then spin the last bit for an even rhythm
        if (elapsed < target - 0.002) SDL_Delay(Uint32((target - elapsed - 0.002) * 1000.0));
        while ((elapsed = double(SDL_GetPerformanceCounter() - lastFrameCounter_) / freq) < target) {
        }
    }
    // Read again after the wait, so the returned time includes it and the next frame is measured
    // from here.
    const uint64_t now = SDL_GetPerformanceCounter();
    const float dt = float(double(now - lastFrameCounter_) / freq);
    lastFrameCounter_ = now;
    return dt;
}

}  // namespace engine::sdl
