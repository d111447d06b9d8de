#pragma once
// The coin counter of the shared counters bar, one for the whole game: a tap opens the coin
// shop, unless the tap is turned off (CanClick) or the first-game tutorial runs.
#include <memory>
#include <string>

#include "ui/base/ButtonBase.h"
#include "ui/goods/GoodsArea.h"

namespace KQ::UI {

class CoinArea : public GoodsArea {
  public:
    explicit CoinArea(std::string name = "CoinArea");

    /// The coin counter in its pill, with a small plus badge that says a tap buys coins.
    static std::unique_ptr<CoinArea> Create();

    /// Its parent when created (a popup may borrow the counter and give it back).
    engine::Node* oriParent = nullptr;

    /// Base, notes the parent and pre-initialises the button.
    void PreInit() override;
    /// Base, and the button comes into use.
    void Init() override;

    /// The tap on the counter: opens ShopPopup (not queued) when CanClick and no tutorial runs.
    void OnPressedCoinArea();

    bool CanClick() const { return _canClick; }
    /// Also sets the button's interactable flag.
    void SetCanClick(bool canClick);

    KQ::Base::ButtonBase* Button() const { return _button; }

  private:
    KQ::Base::ButtonBase* _button = nullptr;
    bool _canClick = true;
};

}  // namespace KQ::UI
