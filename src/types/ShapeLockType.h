#pragma once
// What a lock on a tray shape takes away: dragging, turning or both. Shared by the tray and the
// first-game lesson.
#include <cstdint>

namespace KQ::Tutorial {

enum class ShapeLockType : int32_t {
    Drag = 0,    // isCanDrag
    Rotate = 1,  // isCanRotate
    All = 2,     // both
};

}  // namespace KQ::Tutorial
