/*
 * Hands out SDL_ttf faces from one shared map that owns them until CloseAll(): a miss starts the
 * library if needed, opens the font file and stores the result.
 */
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
    // Clamped before the key is made, so requests for 600 and 512 share one face.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string error;
    if (!Init(&error)) {
        if (!reportedMissing_) Log::Error(error);
        reportedMissing_ = true;
        return nullptr;
    }
    TTF_Font* font = nullptr;
    try {
        const std::string path = Resources::FontFile(bold).string();
        font = TTF_OpenFont(path.c_str(), pixelSize);
        if (!font) error = "cannot open font " + path + ": " + TTF_GetError();
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Failures are not stored, so the next call tries again; the one flag covers all sizes and
    // both weights.
    if (!font) {
        if (!reportedMissing_) Log::Error(error);
        reportedMissing_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

void SdlFonts::CloseAll() {
    // Once SDL_ttf has been shut down, its faces must not be closed, so the pointers are just
    // dropped.
    if (TTF_WasInit() > 0)
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

SdlFonts::~SdlFonts() {
    CloseAll();
}

}  // namespace engine::sdl
