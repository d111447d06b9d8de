/*
 * Copies SDL's preferred locales, in their order, into strings the caller owns.
 */
#include "engine/sdl/SdlLocales.h"

#include <SDL.h>

namespace engine::sdl {

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // An entry with a null language ends the array.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string name = l->language;
        if (l->country) name += std::string("_") + l->country;
        out.push_back(name);
    }
    // The names in `out` are copies, so they outlive this.
    SDL_free(locales);
    return out;
}

}  // namespace engine::sdl
