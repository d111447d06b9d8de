#pragma once
// Draws the block pictures of a skin set in one colour: the plain tile, the boom tile with its
// bomb mark, the two-layer tile with its inner layer, and the boom range marker.
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace KQ {

class BlockSkinPainter {
  public:
    /// Side of a block picture in pixels (a board cell shows it at this size).
    static constexpr int kSize = 102;

    static engine::SpritePtr Normal(engine::Color base);
    static engine::SpritePtr Boom(engine::Color base);
    static engine::SpritePtr Layer2(engine::Color base);
    static engine::SpritePtr BoomRange(engine::Color base);
    /// Background colour of the score pop-up for blocks of this colour.
    static engine::Color ScoreColor(engine::Color base);

    /// `c` moved towards white (amount > 0) or black (amount < 0); alpha kept.
    static engine::Color Shade(engine::Color c, float amount);
};

}  // namespace KQ
