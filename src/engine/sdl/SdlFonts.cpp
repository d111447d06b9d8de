#include "engine/sdl/SdlFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine::sdl {

bool SdlFonts::Init(std::string* error) {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        if (error) *error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
    return true;
}

SdlFonts& SdlFonts::Get() {
    static SdlFonts fonts;
    return fonts;
}

TTF_Font* SdlFonts::Font(int pixelSize, bool bold) {
    return Open(pixelSize, bold, false);
}

TTF_Font* SdlFonts::FontFor(const std::string& line, int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    if (!font || Resources::FallbackFontFile(bold).empty()) return font;
    // the code points of the UTF-8 line; a broken sequence is left to the font library
    for (size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        const int extra = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + size_t(extra) + 1 > line.size()) return font;
        uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3Fu);
        i += size_t(extra) + 1;
        if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp)) {
            TTF_Font* other = Open(pixelSize, bold, true);
            // the chosen face may have gone to make room: ask for it again when the other fails
            return other ? other : Font(pixelSize, bold);
        }
    }
    return font;
}

TTF_Font* SdlFonts::Open(int pixelSize, bool bold, bool fallback) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (fontGeneration_ != Resources::FontGeneration()) {
        // another font file was chosen (the language changed): every face reopens from it
        CloseAll();
        fontGeneration_ = Resources::FontGeneration();
        reportedMissing_ = false;
    }
    const auto key = std::make_tuple(pixelSize, bold, fallback);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.font;
    }
    if (fonts_.size() >= kMaxFaces) {
        // the face used longest ago makes room; one of the same weight is only set to the new
        // size, which is much cheaper than opening the file again
        auto oldest = fonts_.begin(), oldestSame = fonts_.end();
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            if (std::get<1>(it->first) == bold && std::get<2>(it->first) == fallback &&
                (oldestSame == fonts_.end() || it->second.lastUse < oldestSame->second.lastUse))
                oldestSame = it;
        }
        if (oldestSame != fonts_.end() && TTF_SetFontSize(oldestSame->second.font, pixelSize) == 0) {
            TTF_Font* font = oldestSame->second.font;
            fonts_.erase(oldestSame);
            fonts_[key] = Face{font, ++uses_};
            return font;
        }
        if (oldestSame != fonts_.end()) oldest = oldestSame;  // it could not be resized: it goes
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    std::string error;
    if (!Init(&error)) {
        if (!reportedMissing_) Log::Error(error);
        reportedMissing_ = true;
        return nullptr;
    }
    TTF_Font* font = nullptr;
    try {
        const std::string path =
            (fallback ? Resources::FallbackFontFile(bold) : Resources::FontFile(bold)).string();
        if (path.empty()) return nullptr;
        font = TTF_OpenFont(path.c_str(), pixelSize);
        if (!font) error = "cannot open font " + path + ": " + TTF_GetError();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!font) {
        if (!reportedMissing_) Log::Error(error);
        reportedMissing_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = Face{font, ++uses_};
    return font;
}

void SdlFonts::CloseAll() {
    if (TTF_WasInit() > 0)
        for (auto& [key, face] : fonts_) TTF_CloseFont(face.font);
    fonts_.clear();
}

SdlFonts::~SdlFonts() {
    CloseAll();
}

}  // namespace engine::sdl
