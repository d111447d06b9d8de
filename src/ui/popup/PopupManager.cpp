/*
 * Runs the popups as a stack with a waiting queue beside it. A request enters at ShowPopup and
 * either joins the queue or starts ShowPopupRoutine, which hides the popup on top and pushes the
 * new one; PopHidePopup pops the stack at once and leaves the animation to HidePopupRoutine, which
 * brings back the popup below or opens the next in the queue. The flag isTransition covers an
 * opening, not a closing, and while it is set new openings, closings and the back key are refused.
 * InitPopupManager has to come first, since it makes the backdrop pool and the loading popup.
 */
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
    // The layer is made once: a later call returns the same canvas and does nothing with its
    // uiRoot.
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
    if (!isInitialised) return;  // InitPopupManager prepares it (and the coin popup's alias)
    // registered late: the coin popup serves the lacking-coins form too
    if (popupType == PopupType::ShopPopup) popupDic[PopupType::ShopLackPopup] = popup;
    // A null popup may sit in the table; GetPopup then gives null and ShowPopup refuses the type
    // as if it were not registered.
    if (popup) popup->PreInit();
}

void PopupManager::InitPopupManager() {
    engine::Canvas& layer = GetPopupLayer();
    layer.SetMatch(KQ::Util::GameUtil::GetScaleMatch());

    commonSetting = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    popupStack.clear();
    popupQueue.clear();
    coveredPopups.clear();
    // The lists are read when a dump is asked for, not here, so each dump shows the state of that
    // moment.
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        nlohmann::json stack = nlohmann::json::array(), queue = nlohmann::json::array();
        for (auto t : PopupStack()) stack.push_back(std::string(PopupTypeName(t)));
        for (auto t : PopupQueue()) queue.push_back(std::string(PopupTypeName(t)));
        out["popups"] = stack;
        out["popupQueue"] = queue;
        // the same lists with what each popup shows
        auto details = [this](auto types) {
            nlohmann::json list = nlohmann::json::array();
            for (auto t : types) {
                nlohmann::json entry = {{"type", std::string(PopupTypeName(t))}};
                if (const PopupBase* p = GetPopup(t)) p->DumpInfo(entry);
                list.push_back(std::move(entry));
            }
            return list;
        };
        out["popupDetails"] = details(PopupStack());
        out["popupQueueDetails"] = details(PopupQueue());
    });

    KQ::Util::ObjectPool<Dimming>::Template prefab = dimmingPrefab;
    if (!prefab) prefab = [] { return std::make_unique<Dimming>(); };
    dimmingPool = std::make_unique<KQ::Util::ObjectPool<Dimming>>(prefab, "Dimming", &layer,
                                                                  static_cast<int>(popupDic.size()), 4, true);
    dimmingStack.clear();

    // This runs before the ShopLackPopup alias is added below; with the alias already in the
    // table, the shop popup would be met twice and prepared twice.
    for (auto& [type, popup] : popupDic)
        if (popup) popup->PreInit();

    if (auto it = popupDic.find(PopupType::ShopPopup); it != popupDic.end())
        popupDic[PopupType::ShopLackPopup] = it->second;

    if (!loadingPopup) loadingPopup = layer.AddChild<LoadingPopup>();
    loadingPopup->PreInit();
    isTransition = false;
    isInitialised = true;
}

bool PopupManager::ShowPopup(PopupType showingPopup, bool isQueued, float delay) {
    if (!IsInPopupDic(showingPopup)) {
        engine::Log::Error("This PopupType is Not Impl!!");
        return false;
    }
    if (isQueued) {
        // It waits its turn behind those queued before it, and for an empty stack with no
        // opening under way: then nothing can overlap it.
        popupQueue.push_back(showingPopup);
        // With nothing open, the request just queued is opened straight away; otherwise
        // HidePopupRoutine calls this again once the stack is empty.
        OpenNextQueued();
        return true;
    }
    if (IsOverlapPopup(showingPopup) || isTransition) return false;
    OpenPopup(showingPopup, delay);
    return true;
}

void PopupManager::OpenPopup(PopupType showingPopup, float delay) {
    // A piece still held by the player is let go before a popup comes over the board.
    if (allCancelShpaesHook) allCancelShpaesHook();
    StartCo(ShowPopupRoutine(showingPopup, delay), "ShowPopupRoutine");
}

void PopupManager::OpenNextQueued() {
    if (popupQueue.empty() || !popupStack.empty() || isTransition) return;
    const PopupType next = popupQueue.front();
    popupQueue.pop_front();
    OpenPopup(next, 0);
}

void PopupManager::StartContent(PopupBase* popup) {
    // The old content routine stops first, so one popup's content loads at a time. A popup without
    // ILoadContentPopup leaves none running.
    StopCo(loadContentRoutine);
    if (auto* content = dynamic_cast<ILoadContentPopup*>(popup))
        loadContentRoutine = StartCo(content->WaitforContent(), "WaitforContent");
}

engine::Routine PopupManager::ShowPopupRoutine(PopupType showingPopup, float delay) {
    isTransition = true;
    co_await engine::NextFrame{};
    if (delay > 0) co_await engine::Seconds{delay};
    PushDimming();

    // The popup on top goes under the new one, unless it is still hidden under one that a
    // closing has just taken off.
    if (!popupStack.empty() && !IsCovered(popupStack.back())) {
        const PopupType top = popupStack.back();
        PopupBase* under = popupDic.at(top);
        while (under->IsShowing()) co_await engine::NextFrame{};  // it is just coming back
        // its content stops with it; it loads again when the popup is back
        StopCo(loadContentRoutine);
        // Marked before the hiding starts, so the set already names it as covered while its
        // animation runs.
        coveredPopups.insert(top);
        // The game over popup is hidden in a way that keeps its content; HidePopupRoutine relies
        // on this when it skips Init on its return, or calls Release if it is closed while
        // covered.
        co_await under->HidePopup(top == PopupType::GameOverPopup);
    }

    popupStack.push_back(showingPopup);
    PopupBase* popup = popupDic.at(showingPopup);
    // The title depends on the type and not on the object, because ShopPopup and ShopLackPopup
    // share one object.
    if (auto* editable = dynamic_cast<ITitleEditablePopup*>(popup)) editable->SetTitle(showingPopup);
    popup->Init();
    co_await popup->ShowPopup(false);

    StartContent(popup);
    // Cleared only after the show animation has ended, so a close request during the animation is
    // dropped.
    isTransition = false;
}

void PopupManager::PopHidePopup() {
    if (popupStack.empty() || isTransition) return;
    const PopupType hiding = popupStack.back();
    // The entry leaves the stack before its animation runs. Take A with B on top: closing B leaves
    // A, still covered. A second close before A is back takes A off too, with wasCovered true, so
    // its routine plays no hide animation for it.
    popupStack.pop_back();
    const bool wasCovered = coveredPopups.erase(hiding) > 0;
    StartCo(HidePopupRoutine(hiding, wasCovered), "HidePopupRoutine");
}

engine::Routine PopupManager::HidePopupRoutine(PopupType hidingPopup, bool wasCovered) {
    StopCo(loadContentRoutine);
    PopupBase* hiding = popupDic.at(hidingPopup);
    if (!wasCovered) {
        while (hiding->IsShowing()) co_await engine::NextFrame{};  // let it finish coming back
        co_await hiding->HidePopup(false);
    } else if (hidingPopup == PopupType::GameOverPopup) {
        hiding->Release();  // already hidden, but it kept its content under the other popup
    }

    // The popup now on top comes back, unless another closing brought it back already or a
    // newer popup opened over it meanwhile.
    if (!popupStack.empty() && IsCovered(popupStack.back())) {
        const PopupType top = popupStack.back();
        PopupBase* popup = popupDic.at(top);
        // Uncovered before the wait below, so another closing that runs meanwhile does not bring
        // the same popup back a second time.
        coveredPopups.erase(top);
        if (auto* editable = dynamic_cast<ITitleEditablePopup*>(popup)) editable->SetTitle(top);
        const bool isGameOver = top == PopupType::GameOverPopup;
        if (!isGameOver) popup->Init();
        co_await popup->ShowPopup(isGameOver);
        // The stack may have changed during the animation, so content starts only if this popup is
        // still on top and not covered.
        if (!popupStack.empty() && popupStack.back() == top && !IsCovered(top)) StartContent(popup);
    }

    // The backdrop stays while any popup is open; only an empty stack lets it go or moves the
    // queue on.
    if (!popupStack.empty()) co_return;
    if (popupQueue.empty()) {
        PopDimming();
    } else {
        // The backdrop stays for the next in line. When another opening started meanwhile, its
        // popup goes first and the queue waits until that one has closed.
        OpenNextQueued();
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

bool PopupManager::IsCovered(PopupType popupType) const {
    return coveredPopups.contains(popupType);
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
    // One backdrop serves the whole stack, so a popup opened over another adds none. Before
    // InitPopupManager there is no pool, and nothing is shown.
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
    // The earlier timer is dropped so the time counts afresh. With a duration of 3 seconds, calls
    // at 0 and at 2 hide the indicator at 5, not at 3.
    engine::Engine::Get().CancelInvoke(this, "HideLoadingPopup");
    engine::Engine::Get().Invoke(this, "HideLoadingPopup", duration, [this] { HideLoadingPopup(); });
    isShowLoading = true;
}

void PopupManager::HideLoadingPopup() {
    // Both the timer and a direct call end here; whichever comes first hides the indicator, and
    // the other finds the flag cleared.
    if (!isShowLoading) return;
    isShowLoading = false;
    engine::Engine::Get().CancelInvoke(this, "HideLoadingPopup");
    StopCo(loadingPopupRoutine);
    StartCo(loadingPopup->HidePopup(false), "HideLoadingPopup");
}

}  // namespace KQ::UI
