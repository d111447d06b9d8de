#pragma once
// The fonts of the SDL backends: starts SDL_ttf once and keeps one open DejaVu Sans face per
// pixel size and weight. Shared by the window renderer, the offscreen renderer and the measurer.
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class SdlFonts {
  public:
    /// Starts SDL_ttf if nobody has yet; false (with a reason in `error`) when it cannot.
    static bool Init(std::string* error = nullptr);
    static SdlFonts& Get();

    /// The face at `pixelSize` (clamped to 1..512), opened on first use; nullptr when the font
    /// file cannot be opened (logged once).
    TTF_Font* Font(int pixelSize, bool bold);
    /// Closes every open face (tests, shutdown).
    void CloseAll();

    ~SdlFonts();

  private:
    SdlFonts() = default;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool reportedMissing_ = false;
};

}  // namespace engine::sdl
