#pragma once
// How a popup leaves the screen.

namespace KQ::Base {

enum class PopupHideType {
    None = 0,       // no animation
    Common = 1,     // no animation either
    ScaleDown = 2,  // shrinks to nothing
};

}  // namespace KQ::Base
