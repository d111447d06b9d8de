#pragma once
// The two sound switches of the player.

namespace KQ {

enum class SoundType {
    Bgm = 0,  // music
    SFX = 1,  // sound effects
};

}  // namespace KQ
