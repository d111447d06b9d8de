/*
 * Declares a class whose member is defined in its own folder, which must pass.
 */
#pragma once

namespace KQ::UI {

class GoodsBar {
  public:
    void Count(int value);
};

}  // namespace KQ::UI
