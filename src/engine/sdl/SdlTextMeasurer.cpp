/*
 * Gives layout a text's width and height by asking SDL_ttf for each line's width in the face
 * SdlFonts picks for it. One shared instance is installed as the current TextMeasurer, and
 * Estimate answers whenever the base font cannot be had.
 */
#include "engine/sdl/SdlTextMeasurer.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/sdl/SdlFonts.h"

namespace engine::sdl {

Vec2 SdlTextMeasurer::Measure(const std::string& text, int fontSize, bool bold) {
    TTF_Font* font = fontSize > 0 ? SdlFonts::Get().Font(fontSize, bold) : nullptr;
    if (!font) return Estimate(text, fontSize, bold);
    int widest = 0, lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        TTF_Font* face = line.empty() ? nullptr : SdlFonts::Get().FontFor(line, fontSize, bold);
        // An empty or unmeasurable line adds no width but still counts in the height, so empty
        // text is one line high.
        if (face && TTF_SizeUTF8(face, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    font = SdlFonts::Get().Font(fontSize, bold);  // FontFor may have made room with it
    if (!font) return Estimate(text, fontSize, bold);
    // Height 20 and skip 24 give 20 + 2 × 24 = 68 for three lines.
    const int height = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    // measured at the pixel size closest to fontSize, which is fontSize itself
    return {float(widest), float(height)};
}

SdlTextMeasurer& SdlTextMeasurer::Instance() {
    static SdlTextMeasurer m;
    return m;
}

void SdlTextMeasurer::InstallShared() {
    TextMeasurer::Install(&Instance());
}

void SdlTextMeasurer::UninstallShared() {
    // A different measurer installed since then stays in place.
    if (&TextMeasurer::Current() == &Instance()) TextMeasurer::Install(nullptr);
}

}  // namespace engine::sdl
