#pragma once
// How a popup comes on screen.

namespace KQ::Base {

enum class PopupShowType {
    None = 0,     // no animation
    Common = 1,   // a punch of the scale
    ScaleUp = 2,  // grows from nothing with an overshoot
};

}  // namespace KQ::Base
