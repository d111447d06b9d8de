#pragma once
// The fonts of the SDL backends: starts SDL_ttf once and keeps one open face of the chosen font
// file (Resources::FontFile) per pixel size and weight. Shared by the window renderer, the offscreen renderer
// and the measurer.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class SdlFonts {
  public:
    /// Starts SDL_ttf if nobody has yet; false (with a reason in `error`) when it cannot.
    static bool Init(std::string* error = nullptr);
    static SdlFonts& Get();

    /// At most this many faces are open at once (each holds the font's tables and its glyphs,
    /// about 300 kB): text that grows or shrinks on screen asks for a new pixel size every frame.
    static constexpr size_t kMaxFaces = 24;

    /// The face at `pixelSize` (clamped to 1..512), opened on first use; nullptr when the font
    /// file cannot be opened (logged once). With kMaxFaces open, the face used longest ago is
    /// set to the new size (or closed), so the pointer holds until the next call for another
    /// size or weight, or until another font file is chosen.
    TTF_Font* Font(int pixelSize, bool bold);
    /// The face to draw `line` with: the chosen font's, or the fallback font's
    /// (Resources::FallbackFontFile) when the chosen one lacks a character of the line and a
    /// fallback is set. The same lifetime as Font's.
    TTF_Font* FontFor(const std::string& line, int pixelSize, bool bold);
    size_t OpenFaces() const { return fonts_.size(); }
    /// Closes every open face (tests, shutdown).
    void CloseAll();

    ~SdlFonts();

  private:
    SdlFonts() = default;
    struct Face {
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    TTF_Font* Open(int pixelSize, bool bold, bool fallback);
    std::map<std::tuple<int, bool, bool>, Face> fonts_;  // pixel size, bold, fallback
    uint64_t uses_ = 0;
    bool reportedMissing_ = false;
    unsigned fontGeneration_ = 0;
};

}  // namespace engine::sdl
