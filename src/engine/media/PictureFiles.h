#pragma once
// PNG and JPEG bytes made into sprites with SDL_image: no window, no renderer, any thread.
#include <string_view>

#include "engine/Sprite.h"

namespace engine::media {

/// Pictures wider or taller than this are refused before they are decoded (a downloaded file
/// that claims to be 100,000 pixels wide costs nothing).
inline constexpr int kMaxPictureSide = 4096;

/// Straight-alpha RGBA rows, top first; null for bytes that are no PNG or JPEG, a truncated or
/// broken one, or one past kMaxPictureSide.
SpritePtr DecodePictureFile(std::string_view bytes);

}  // namespace engine::media
