#pragma once
// The congratulation text a line clearing shows.
#include <cstdint>

namespace KQ::UI {

enum class CongTextType : int32_t {
    None = 0,
    Common = 1,
    HighScore = 2,
};

}  // namespace KQ::UI
