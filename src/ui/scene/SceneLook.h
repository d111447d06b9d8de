#pragma once
// Pieces the scenes share in their layouts: the sky behind the title and the play screen, and
// the logo's little pile of blocks.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Image.h"
#include "engine/Node.h"

namespace KQ::Scene {

class SceneLook {
  public:
    /// One block of a logo pile: cell (x, y), y up, and its colour as 0xRRGGBB.
    struct LogoBlock {
        int x, y;
        uint32_t color;
    };

    /// A full-screen background running from the skin's background colour at the top to a
    /// deeper shade at the bottom.
    static engine::Image* AddSky(engine::Node& canvas);
    /// The blocks of `blocks` under `parent`, `pitch` apart, each `size` wide, drawn as the
    /// game's normal blocks; in the order given.
    static std::vector<engine::Image*> AddLogoBlocks(engine::Node& parent, std::span<const LogoBlock> blocks,
                                                     float pitch, float size, engine::Vec2 origin = {0, 0});
};

}  // namespace KQ::Scene
