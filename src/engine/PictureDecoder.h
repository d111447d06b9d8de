#pragma once
// Pictures that come as file bytes (a PNG or JPEG downloaded at run time) made into sprites.
// The engine knows no picture format itself: the media backend (engine/media) installs the
// decoder at start-up.
#include <string_view>

#include "engine/Sprite.h"

namespace engine {

/// The picture the bytes hold, or null when they hold none this build can read (nothing else
/// happens: a broken picture is no fault of the game). Safe on any thread.
SpritePtr DecodePicture(std::string_view bytes);

using PictureDecodeFn = SpritePtr (*)(std::string_view bytes);
/// The decoder DecodePicture uses; nullptr = none (every picture is unreadable, said once in
/// the log). Installed before the game starts.
void InstallPictureDecoder(PictureDecodeFn decode);

}  // namespace engine
