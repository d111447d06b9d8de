/*
 * Switches the game between its scenes, one change at a time. ChangeScene checks a request and
 * starts one of two routines; the routine takes the old scene off if there is one, moves
 * currSceneType_ over, brings the new scene in and then reports it through onSceneShown.
 * isTransition is the lock held for the whole of this. The scene table must be filled before
 * InitSceneManager, which prepares the scenes and puts the stored counts into the counters bar.
 */
#include "ui/scene/GameSceneManager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.h"
#include "engine/StateDump.h"
#include "save/GameDataManager2.h"
#include "ui/base/SceneBase.h"
#include "ui/goods/GoodsBar.h"
#include "ui/scene/BackKeyManager.h"

namespace KQ::Scene {

GameSceneManager::GameSceneManager() {
    SetName("GameSceneManager");
}

void GameSceneManager::InitSceneManager() {
    isTransition = false;
    currSceneType_ = SceneType::None;
    for (auto& [type, scene] : sceneDic)
        if (scene) scene->PreInit();
    if (!goodsBar) goodsBar = KQ::UI::GoodsBar::Current();
    if (goodsBar) {
        // A coin or block record that is null shows as 0.
        const auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
        goodsBar->InitGoodsBar(user.coin ? user.coin->val : 0, user.block ? user.block->val : 0);
    }
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        out["scene"] = std::string(SceneTypeName(currSceneType_));
        out["sceneChanging"] = isTransition;
    });
}

KQ::Base::SceneBase* GameSceneManager::SceneOf(SceneType t) const {
    auto it = sceneDic.find(t);
    return it == sceneDic.end() ? nullptr : it->second;
}

void GameSceneManager::ChangeScene(SceneType newSceneType) {
    if (isTransition || newSceneType == currSceneType_) return;
    // Checked before the lock is taken: a missing scene leaves isTransition false, so the next
    // request still gets through, and the routines can use what SceneOf returns without a null
    // test.
    if (!SceneOf(newSceneType)) {
        engine::Log::Error("no scene " + std::string(SceneTypeName(newSceneType)));
        return;
    }
    // set here, not a frame later inside the routine: a second request in this frame is dropped
    isTransition = true;
    changeRoutine_ = currSceneType_ == SceneType::None
                         ? StartCo(ShowFirstScene(newSceneType), "ShowFirstScene")
                         : StartCo(ChangeSceneRoutine(newSceneType), "ChangeSceneRoutine");
}

engine::Routine GameSceneManager::ShowFirstScene(SceneType firstSceneType) {
    isTransition = true;
    currSceneType_ = firstSceneType;
    auto* scene = SceneOf(firstSceneType);
    co_await scene->ShowWill();
    scene->ShowDone();
    isTransition = false;
    if (onSceneShown) onSceneShown(firstSceneType);
}

engine::Routine GameSceneManager::ChangeSceneRoutine(SceneType newSceneType) {
    isTransition = true;
    auto* current = SceneOf(currSceneType_);
    auto* next = SceneOf(newSceneType);
    co_await current->DimissWill();
    current->DismissDone();
    // Up to here GetCurrScene gives the old scene; during the new scene's ShowWill it already
    // gives the new one.
    currSceneType_ = newSceneType;
    SetBackKey(false);
    co_await next->ShowWill();
    SetBackKey(true);
    next->ShowDone();
    // Cleared before the callback, so a change requested from onSceneShown is not dropped as
    // overlapping.
    isTransition = false;
    if (onSceneShown) onSceneShown(newSceneType);
}

void GameSceneManager::SetBackKey(bool enable) {
    if (auto* keys = BackKeyManager::Existing()) keys->isEnable = enable;
}

KQ::Base::SceneBase* GameSceneManager::GetCurrScene() const {
    return SceneOf(currSceneType_);
}

KQ::UI::CoinArea* GameSceneManager::GetCurrSceneCoinArea() const {
    return goodsBar ? goodsBar->coinArea : nullptr;
}

KQ::UI::GoodsArea* GameSceneManager::GetCurrSceneBlockArea() const {
    return goodsBar ? goodsBar->blockArea : nullptr;
}

void GameSceneManager::SetActiveGoodsArea(bool isEnable) {
    if (goodsBar) goodsBar->SetActiveGoodsArea(isEnable);
}

}  // namespace KQ::Scene
