#include "ui/popup/PopupManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StateDump.h"
#include "lib/GameUtil.h"
#include "sdb/SdbInstance.h"
#include "ui/base/ILoadContentPopup.h"
#include "ui/base/ITitleEditablePopup.h"

namespace KQ::UI {

using KQ::Base::ILoadContentPopup;
using KQ::Base::ITitleEditablePopup;
using KQ::Base::PopupBase;

engine::Canvas& PopupManager::CreatePopupLayer(engine::Node& uiRoot) {
    if (!scaler) {
        scaler = uiRoot.AddChild<engine::Canvas>("PopupCanvas", engine::Vec2{1080, 1920},
                                                 KQ::Util::GameUtil::GetScaleMatch());
    }
    return *scaler;
}

engine::Canvas& PopupManager::GetPopupLayer() {
    return scaler ? *scaler : CreatePopupLayer(*this);
}

void PopupManager::RegisterPopup(PopupType popupType, PopupBase* popup) {
    popupDic[popupType] = popup;
    if (isInitialised && popup) popup->PreInit();
}

void PopupManager::InitPopupManager() {
    engine::Canvas& layer = GetPopupLayer();
    layer.SetMatch(KQ::Util::GameUtil::GetScaleMatch());

    commonSetting = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    popupStack.clear();
    popupQueue.clear();
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        nlohmann::json stack = nlohmann::json::array(), queue = nlohmann::json::array();
        for (auto t : PopupStack()) stack.push_back(std::string(PopupTypeName(t)));
        for (auto t : PopupQueue()) queue.push_back(std::string(PopupTypeName(t)));
        out["popups"] = stack;
        out["popupQueue"] = queue;
    });

    KQ::Util::ObjectPool<Dimming>::Template prefab = dimmingPrefab;
    if (!prefab) prefab = [] { return std::make_unique<Dimming>(); };
    dimmingPool = std::make_unique<KQ::Util::ObjectPool<Dimming>>(
        prefab, "Dimming", &layer, static_cast<int>(popupDic.size()), 4, false);
    dimmingStack.clear();

    for (auto& [type, popup] : popupDic)
        if (popup) popup->PreInit();

    if (auto it = popupDic.find(PopupType::ShopPopup); it != popupDic.end())
        popupDic[PopupType::ShopLackPopup] = it->second;

    if (!loadingPopup) loadingPopup = layer.AddChild<LoadingPopup>();
    loadingPopup->PreInit();
    isTransition = false;
    isInitialised = true;
}

void PopupManager::ShowPopup(PopupType showingPopup, bool isQueued, float delay) {
    if (!IsInPopupDic(showingPopup)) {
        engine::Log::Error("This PopupType is Not Impl!!");
        return;
    }
    if (isQueued) {
        if (!popupStack.empty()) {
            popupQueue.push_back(showingPopup);
            return;
        }
    } else if (IsOverlapPopup(showingPopup) || isTransition) {
        return;
    }
    if (allCancelShpaesHook) allCancelShpaesHook();
    StartCo(ShowPopupRoutine(showingPopup, delay), "ShowPopupRoutine");
}

engine::Routine PopupManager::ShowPopupRoutine(PopupType showingPopup, float delay) {
    isTransition = true;
    co_await engine::NextFrame{};
    if (delay > 0) co_await engine::Seconds{delay};
    PushDimming();

    if (!popupStack.empty()) {
        const PopupType top = popupStack.back();
        co_await popupDic.at(top)->HidePopup(top == PopupType::GameOverPopup);
    }

    popupStack.push_back(showingPopup);
    PopupBase* popup = popupDic.at(showingPopup);
    if (auto* editable = dynamic_cast<ITitleEditablePopup*>(popup)) editable->SetTitle(showingPopup);
    popup->Init();
    co_await popup->ShowPopup(false);

    if (auto* content = dynamic_cast<ILoadContentPopup*>(popup))
        loadContentRoutine = StartCo(content->WaitforContent(), "WaitforContent");
    isTransition = false;
}

void PopupManager::PopHidePopup() {
    if (popupStack.empty() || isTransition) return;
    const PopupType hiding = popupStack.back();
    popupStack.pop_back();
    StartCo(HidePopupRoutine(hiding), "HidePopupRoutine");
}

engine::Routine PopupManager::HidePopupRoutine(PopupType hidingPopup) {
    StopCo(loadContentRoutine);
    co_await popupDic.at(hidingPopup)->HidePopup(false);

    if (!popupStack.empty()) {
        const PopupType top = popupStack.back();
        PopupBase* popup = popupDic.at(top);
        if (popup->IsShowing()) co_return;
        if (auto* editable = dynamic_cast<ITitleEditablePopup*>(popup)) editable->SetTitle(top);
        const bool isGameOver = top == PopupType::GameOverPopup;
        if (!isGameOver) popup->Init();
        co_await popup->ShowPopup(isGameOver);
    }

    if (popupStack.empty() && !popupQueue.empty()) {
        const PopupType next = popupQueue.front();
        popupQueue.pop_front();
        ShowPopup(next, false, 0);
    } else if (popupStack.empty()) {
        PopDimming();
    }
}

void PopupManager::OnPressedBackKey() {
    if (popupStack.empty() || isTransition) return;
    popupDic.at(popupStack.back())->OnPressedBackKey();
}

PopupBase* PopupManager::GetPopup(PopupType popupType) const {
    auto it = popupDic.find(popupType);
    return it == popupDic.end() ? nullptr : it->second;
}

bool PopupManager::IsInPopupDic(PopupType checkType) const {
    return GetPopup(checkType) != nullptr;
}

bool PopupManager::IsOverlapPopup(PopupType checkType) const {
    auto inStack = [this](PopupType t) {
        for (PopupType s : popupStack)
            if (s == t) return true;
        return false;
    };
    if (inStack(checkType)) return true;
    return checkType == PopupType::LackStarPopup && inStack(PopupType::ShopPopup);
}

void PopupManager::PushDimming() {
    if (!dimmingStack.empty() || !dimmingPool) return;
    Dimming* d = dimmingPool->Pop();
    d->Init();
    d->ShowDimming();
    dimmingStack.push_back(d);
}

void PopupManager::PopDimming() {
    if (dimmingStack.empty()) return;
    Dimming* d = dimmingStack.back();
    dimmingStack.pop_back();
    d->HideDimming();
    dimmingPool->Push(d);
}

void PopupManager::ShowLoadingPopup() {
    if (!loadingPopup) return;
    loadingPopupRoutine = RestartCo(loadingPopupRoutine, loadingPopup->ShowPopup(false), "LoadingPopup");
    const float duration = commonSetting ? static_cast<float>(commonSetting->loadingPopupDuration) : 0.f;
    engine::Engine::Get().CancelInvoke(this, "HideLoadingPopup");
    engine::Engine::Get().Invoke(this, "HideLoadingPopup", duration, [this] { HideLoadingPopup(); });
    isShowLoading = true;
}

void PopupManager::HideLoadingPopup() {
    if (!isShowLoading) return;
    isShowLoading = false;
    engine::Engine::Get().CancelInvoke(this, "HideLoadingPopup");
    StopCo(loadingPopupRoutine);
    StartCo(loadingPopup->HidePopup(false), "HideLoadingPopup");
}

}  // namespace KQ::UI
