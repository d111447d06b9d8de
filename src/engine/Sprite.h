#pragma once
// A picture made of pixels that our own code drew (see SpriteCanvas). Shared by images.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Sprite {
    int width = 0, height = 0;
    /// Straight-alpha RGBA, 8 bits per channel, row 0 at the top.
    std::vector<uint8_t> rgba;
    /// Nine-slice borders in pixels (left, bottom, right, top); all 0 = not sliced.
    float borderL = 0, borderB = 0, borderR = 0, borderT = 0;
    /// Unique per sprite, so backends can cache textures.
    uint64_t id = NextId();
    /// Sprites are drawn once and never change, but for one kind: a video's frame, whose owner
    /// puts the next picture into the same sprite on the game thread between two frames and then
    /// counts this up, so backends refresh their copy instead of making a texture per frame.
    uint64_t revision = 0;

    bool HasBorder() const { return borderL > 0 || borderB > 0 || borderR > 0 || borderT > 0; }
    static uint64_t NextId();
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
