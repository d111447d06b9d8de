#pragma once
// The item bar below the board: it owns the tray (the shape generator) and the items (one: the
// change item), and decides what a press on an item button does.
#include <map>
#include <vector>

#include "engine/Routine.h"
#include "logic/ItemType.h"
#include "types/SaveShapeData.h"
#include "ui/base/KQObject.h"

namespace KQ::Sdb {
struct CommonSetting;
}
namespace KQ::UI {
class InfoToast;
}

namespace KQ::Logic {

class ChangeItem;
class GameBoard;
class InGameData;
class ShapeGenerator;
class ShapeItemInterface;

class BottomArea : public KQ::Base::KQObject {
  public:
    explicit BottomArea(std::string name = "BottomArea");

    // ---- layout (wired by the play scene) ----
    ShapeGenerator* shapeGenerator = nullptr;
    ChangeItem* changeItem = nullptr;
    /// The toast shown when no change is left.
    KQ::UI::InfoToast* emptyItemToast = nullptr;
    /// Refuses presses while its clearing animation runs; the counters say whether play runs.
    GameBoard* gameBoard = nullptr;
    InGameData* inGameData = nullptr;

    // ---- state ----
    engine::CoHandle infoToastRoutine;
    const KQ::Sdb::CommonSetting* commonSetting = nullptr;
    std::map<ItemType, ShapeItemInterface*> itemDic;
    /// The item whose use runs, or was started last.
    ItemType curItemType = ItemType::None;

    void PreInit() override;
    /// Start of play: the tray from its saved pieces and barred ids, the change item with the
    /// changes left.
    void InitBottomArea(const std::vector<SaveShapeData>& saveShapeData, int32_t leftChangeItemCount,
                        const std::vector<int>& ignoreList);
    void OnCounterEnd();
    void OnGameEnd();
    ChangeItem* GetChangeItem() const { return changeItem; }
    void Release() override;
    /// The item button (the change item's button is bound to ChangeShape).
    void OnPressedItemButton(ItemType itemTypeIdx);
};

}  // namespace KQ::Logic
