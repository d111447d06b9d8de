#pragma once
// One block skin set: pictures by colour id for normal, boom and two-layer blocks, the boom
// range marker, and the score pop-up colours.
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace KQ {

struct SkinData {
    std::vector<engine::SpritePtr> normalSkins;
    std::vector<engine::SpritePtr> boomSkins;
    std::vector<engine::SpritePtr> layer2Skins;
    /// Carried with the set; nothing reads it yet.
    std::vector<engine::SpritePtr> boomRangeSkins;
    std::vector<engine::Color> scoreSkin;
};

}  // namespace KQ
