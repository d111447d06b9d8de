/*
 * Passes the start, end and release of play on to the tray and the change item, and decides what a
 * press on an item button does. A press first runs through a row of refusals, then either starts a
 * use through the tray or cancels the one that is running. Coins are only checked here; ChangeItem
 * takes them once a shape is picked. PreInit has to run first, as it fills the item map and the
 * settings a press reads.
 */
#include "logic/BottomArea.h"

#include "engine/Log.h"
#include "logic/ChangeItem.h"
#include "logic/GameBoard.h"
#include "logic/InGameData.h"
#include "logic/ShapeGenerator.h"
#include "save/GameDataManager2.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "ui/base/ButtonBase.h"
#include "ui/goods/InfoToast.h"
#include "ui/popup/PopupManager.h"

namespace KQ::Logic {

BottomArea::BottomArea(std::string name) : KQ::Base::KQObject(std::move(name)) {}

void BottomArea::PreInit() {
    KQObject::PreInit();
    if (!inGameData) inGameData = InGameData::Instance();
    commonSetting = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    curItemType = ItemType::None;
    itemDic.clear();
    if (changeItem) {
        itemDic[ItemType::ChangeShape] = changeItem;
        if (changeItem->button && changeItem->button->button) {
            // the button lives as long as this bar: wired once
            changeItem->button->button->onClick += [this] { OnPressedItemButton(ItemType::ChangeShape); };
        }
        // Handed over before the item's own PreInit, which would otherwise fall back to the
        // process-wide counters and could count on a different object than this bar.
        if (!changeItem->inGameData) changeItem->inGameData = inGameData;
        changeItem->PreInit();
    }
    if (shapeGenerator) shapeGenerator->PreInit();
}

void BottomArea::InitBottomArea(const std::vector<SaveShapeData>& saveShapeData, int32_t leftChangeItemCount,
                                const std::vector<int>& ignoreList) {
    Init();
    if (shapeGenerator) shapeGenerator->InitShapeGenerator(saveShapeData, ignoreList);
    if (changeItem) changeItem->InitChangeItem(leftChangeItemCount);
    if (emptyItemToast) emptyItemToast->Init();
}

void BottomArea::OnCounterEnd() {
    if (changeItem) changeItem->SetEffectButton(false);
}

void BottomArea::OnGameEnd() {
    if (changeItem) changeItem->OnGameEnd();
}

void BottomArea::Release() {
    KQObject::Release();
    if (shapeGenerator) shapeGenerator->Release();
    if (changeItem) changeItem->Release();
}

void BottomArea::OnPressedItemButton(ItemType itemTypeIdx) {
    const KQ::GameEndState end = inGameData->gameEndState;
    // This refusal and the ones below stand before the cancel branch, so they block cancelling a
    // use as well as starting one.
    if (end == KQ::GameEndState::ReviveBoard || end == KQ::GameEndState::GameEnd) return;
    if (inGameData->isTutorial) return;
    if (gameBoard && gameBoard->isBoardAnimating) return;
    if (shapeGenerator && shapeGenerator->IsShowingAnimation()) {
        engine::Log::Info("[ZD] IS SHOWING ANIMSTION!!");
        return;
    }
    auto it = itemDic.find(itemTypeIdx);
    if (it == itemDic.end() || !it->second) return;
    ShapeItemInterface* item = it->second;

    const bool usingItem = shapeGenerator && shapeGenerator->IsUsingItem();
    if (!usingItem) {
        // Checked before the coins: a player with neither changes nor coins gets the toast, not
        // the shop popup.
        if (!item->IsCanItemUse()) {
            if (emptyItemToast) emptyItemToast->ShowInfoToast(KQ::UI::InfoToastType::EmptyItem);
            return;
        }
        auto* mgr = KQ::GameDataManager2::Instance();
        auto& user = mgr->userInfo_Cache;
        // A missing coin record counts as 0 coins. With a price of 100, 99 coins open the popup
        // and 100 go on.
        const int32_t coins = user.coin ? user.coin->val : 0;
        if (coins < commonSetting->changeItemCost) {
            KQ::UI::PopupManager::Instance()->ShowPopup(KQ::UI::PopupType::ShopLackPopup, false, 0);
            return;
        }
        if (user.isFirstUseItem && user.isFirstUseItem->val) {
            if (changeItem && changeItem->infoToast) {
                KQ::UI::InfoToast* toast = changeItem->infoToast;
                infoToastRoutine = RestartCo(infoToastRoutine,
                                             toast->ShowInfoToastRoutine(KQ::UI::InfoToastType::ItemTutorial),
                                             "ShowInfoToastRoutine");
            }
            // Cleared and saved at once, even when there is no toast to show, so the hint is given
            // for the first use only.
            user.isFirstUseItem->val = false;
            mgr->SaveCache(KQ::DataType::UserInfo);
        }
        if (shapeGenerator) shapeGenerator->UseItem(item);
        // Stays set after the use has ended, so IsUsingItem, and not this field, tells whether a
        // use is running.
        curItemType = itemTypeIdx;
        return;
    }
    // A second press on the button of the running item cancels it; a press for another item does
    // nothing.
    if (itemTypeIdx == curItemType) item->OnCancelUsingItem();
}

}  // namespace KQ::Logic
