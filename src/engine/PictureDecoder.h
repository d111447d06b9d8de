#pragma once
// Pictures that come as file bytes (a PNG or JPEG downloaded at run time) made into sprites.
#include <string_view>

#include "engine/Sprite.h"

namespace engine {

/// The picture the bytes hold, or null when they hold none this build can read (nothing else
/// happens: a broken picture is no fault of the game).
SpritePtr DecodePicture(std::string_view bytes);

}  // namespace engine
