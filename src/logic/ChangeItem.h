#pragma once
// The change item of the item bar: for coins it replaces one tray shape, chosen by the player,
// with a kind that can land. A game allows a limited number of changes (the counters'
// curChangeCount). While the player chooses, a marker pulses on every tray shape.
#include <vector>

#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "logic/ItemTutorialInterface.h"
#include "logic/ShapeItemInterface.h"
#include "ui/base/KQObject.h"

namespace KQ::Base {
class ButtonBase;
}
namespace KQ::Sdb {
struct CommonSetting;
}
namespace KQ::UI {
class InfoToast;
}

namespace KQ::Logic {

class BottomCoinArea;
class InGameData;
class Shape;

class ChangeItem : public KQ::Base::KQObject, public ShapeItemInterface {
  public:
    explicit ChangeItem(std::string name = "ChangeItem");

    /// The item button with its icon, back light, slot markers, toast and coin display, sized
    /// for the play screen's item bar (`slotCount` markers).
    static std::unique_ptr<ChangeItem> Create(int slotCount = 3);

    // ---- layout ----
    KQ::Base::ButtonBase* button = nullptr;
    engine::Image* iconImage = nullptr;
    engine::Node* iconTrs = nullptr;
    KQ::UI::InfoToast* infoToast = nullptr;
    engine::ParticleEmitter* butotnBackLight = nullptr;
    /// One marker per tray slot, shown over the shapes while choosing (a press on one picks
    /// the shape under it, as a press on the shape does).
    std::vector<engine::Image*> changeIcons;
    /// The price in coins, under the button.
    engine::Text* priceText = nullptr;
    BottomCoinArea* bottomCoinArea = nullptr;
    /// Layout: the finger that shows the first choice (prepared with the item, played during
    /// the player's first choice, stopped when a choice ends or the item's effects stop).
    ItemTutorialInterface* itemTutorial = nullptr;
    /// Wired by the scene (the process-wide counters when unset at PreInit).
    InGameData* inGameData = nullptr;

    // ---- state ----
    /// The tray shapes offered in the current use.
    std::vector<Shape*> shapes;
    engine::CoHandle impactIconRoutine;
    const KQ::Sdb::CommonSetting* commonSetting = nullptr;
    /// The item has uses left in this game.
    bool curEnable = false;

    void PreInit() override;
    void InitChangeItem(int32_t leftCount);
    void Release() override;
    void OnGameEnd();
    /// Ends the current choice: offered shapes back to their tray look, markers and light off.
    void ReleaseItemUse();

    // ---- ShapeItemInterface ----
    void StartItemUsing(const std::vector<Shape*>& shapes) override;
    void OnClickedShape(Shape* shape) override;
    void OnCancelUsingItem() override;
    void SetEffectButton(bool isOn) override;
    void SetEnableButton(bool isOn) override;
    bool IsCanItemUse() override;

    /// The idle wiggle of the icon (restarted only while the item has uses left).
    void StartImpactIconCo();
    void StopImpactIconCo();

  private:
    engine::Routine ImpactIconRoutine();
    std::vector<engine::Tween> markerTweens_;
};

}  // namespace KQ::Logic
