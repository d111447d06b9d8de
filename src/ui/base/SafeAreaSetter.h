#pragma once
// Keeps a bar clear of the notch on the tall phones: on a 1125 × 2436, 828 × 1792 or
// 1242 × 2688 screen it moves itself 140 layout units down (top bars) or up (bottom bars)
// when it is created. Everything placed under it moves with it.
#include <string>

#include "engine/Node.h"

namespace KQ::Base {

class SafeAreaSetter : public engine::Node {
  public:
    SafeAreaSetter(std::string name, bool isTopStretch, bool isBottomStretch);

    bool isTopStretch = false;
    bool isBottomStretch = false;

    /// Whether the screen is one of the notched sizes.
    static bool IsNotchScreen(int width, int height);

  private:
    void Awake();
};

}  // namespace KQ::Base
