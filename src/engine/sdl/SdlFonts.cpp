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
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (fontGeneration_ != Resources::FontGeneration()) {
        // another font file was chosen (the language changed): every face reopens from it
        CloseAll();
        fontGeneration_ = Resources::FontGeneration();
        reportedMissing_ = false;
    }
    const auto key = std::make_pair(pixelSize, bold);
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
            if (it->first.second == bold &&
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
        const std::string path = Resources::FontFile(bold).string();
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
