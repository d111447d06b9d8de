#pragma once
// What an item of the item bar offers to the bar and to the tray: the tray starts a use with its
// shapes, a press on a tray shape picks it for the item, and the item can be cancelled.
#include <vector>

namespace KQ::Logic {

class Shape;

class ShapeItemInterface {
  public:
    virtual ~ShapeItemInterface() = default;
    /// A use begins with the shapes now in the tray.
    virtual void StartItemUsing(const std::vector<Shape*>& shapes) = 0;
    /// The player pressed this tray shape while the item waited for a choice.
    virtual void OnClickedShape(Shape* shape) = 0;
    /// The use ends without a choice (or a shape that was offered is taken back).
    virtual void OnCancelUsingItem() = 0;
    virtual void SetEffectButton(bool isOn) = 0;
    virtual void SetEnableButton(bool isOn) = 0;
    virtual bool IsCanItemUse() = 0;
};

}  // namespace KQ::Logic
