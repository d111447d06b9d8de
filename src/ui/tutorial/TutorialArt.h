#pragma once
// The lesson's pictures, drawn by code: the pointing hand, the tap ripple, the start banner's
// ribbon, and the open-cell mask and guide line of a drop (one per set of cells).
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "types/IntVec2.h"

namespace KQ::Tutorial {

class TutorialArt {
  public:
    /// A white hand with a raised index finger, dark outline; the fingertip is at the top centre
    /// (half the width from the left, 4 % of the height from the top).
    static engine::SpritePtr Finger(int size);
    /// A white ring for the tap ripple.
    static engine::SpritePtr Ripple(int size);
    /// The banner's ribbon: a rounded band with folded ends.
    static engine::SpritePtr Ribbon(int w, int h, engine::Color c);
    /// The open cells `cells` of one drop, each `pitch` pixels: light rounded tiles (the mask)
    /// or a dashed outline around the tiles (the guide line). The sprite spans the cells'
    /// bounding box, plus `pad` pixels on each side.
    static engine::SpritePtr CellMask(const std::vector<KQ::Logic::IntVec2>& cells, int pitch, int pad);
    static engine::SpritePtr CellGuide(const std::vector<KQ::Logic::IntVec2>& cells, int pitch, int pad);
};

}  // namespace KQ::Tutorial
