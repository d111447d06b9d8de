#pragma once
// Shows and hides every dialog of the game. The open popups form a stack of which only the top
// one is visible; queued popups wait until no popup is open; one dim backdrop lies behind the
// open popups; and only one opening animation runs at a time.
//
// Building the popup layer (what the layout does):
//   auto* mgr = KQ::UI::PopupManager::Instance();
//   mgr->CreatePopupLayer(uiRoot);                          // a 1080 × 1920 canvas on top
//   mgr->AddPopup<MessagePopup>(PopupType::SettingPopup);    // each popup once, by type
//   mgr->InitPopupManager();                                 // start-up
//   mgr->ShowPopup(PopupType::SettingPopup);
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Event.h"
#include "lib/ObjectPool.h"
#include "lib/Singleton.h"
#include "sdb/CommonSetting.h"
#include "ui/base/PopupBase.h"
#include "ui/popup/Dimming.h"
#include "ui/popup/LoadingPopup.h"
#include "ui/popup/PopupType.h"

namespace KQ::UI {

class PopupManager : public KQ::Util::Singleton<PopupManager> {
  public:
    PopupManager() = default;

    // ---- layout ----
    /// Makes the popup layer (a canvas on the 1080 × 1920 reference) as the last child of
    /// uiRoot, so it is drawn above what is already there. Call it before adding popups.
    engine::Canvas& CreatePopupLayer(engine::Node& uiRoot);
    /// The popup layer; made under the manager itself when nobody made one.
    engine::Canvas& GetPopupLayer();
    /// Puts a popup object in the table under popupType. A popup registered after
    /// InitPopupManager is pre-initialised at once.
    void RegisterPopup(PopupType popupType, KQ::Base::PopupBase* popup);
    /// Makes a popup of type T under the popup layer and registers it.
    template <class T, class... A>
    T* AddPopup(PopupType popupType, A&&... args) {
        T* p = GetPopupLayer().AddChild<T>(std::forward<A>(args)...);
        RegisterPopup(popupType, p);
        return p;
    }
    /// Builds one backdrop; the default is the plain dark Dimming.
    std::function<std::unique_ptr<Dimming>()> dimmingPrefab;
    /// Cancels every shape that the player is dragging on the board. The in-game controller
    /// hands in its shape generator's AllCancelShpaes here; without one nothing is cancelled.
    void SetAllCancelShpaesHook(std::function<void()> hook) { allCancelShpaesHook = std::move(hook); }

    // ---- start-up ----
    void InitPopupManager();

    // ---- popups ----
    /// Opens a popup. A queued one waits, in the order of the requests, until no popup is open
    /// and no opening runs; a non-queued one is dropped when the same type is open or an opening
    /// runs. `delay` is in seconds. True when the request was taken (opening, or queued).
    bool ShowPopup(PopupType showingPopup, bool isQueued = false, float delay = 0);
    /// Closes the top popup; dropped while an opening runs or with nothing open.
    void PopHidePopup();
    /// The top popup handles the back key (by default it closes).
    void OnPressedBackKey();
    KQ::Base::PopupBase* GetPopup(PopupType popupType) const;
    bool IsInPopupDic(PopupType checkType) const;
    /// True when checkType is open, and for LackStarPopup while ShopPopup is open.
    bool IsOverlapPopup(PopupType checkType) const;

    // ---- backdrop ----
    void PushDimming();
    void PopDimming();
    /// The backdrop in use, or nullptr.
    Dimming* CurrentDimming() const { return dimmingStack.empty() ? nullptr : dimmingStack.back(); }

    // ---- loading indicator ----
    void ShowLoadingPopup();
    void HideLoadingPopup();
    LoadingPopup* GetLoadingPopup() const { return loadingPopup; }
    bool IsShowLoading() const { return isShowLoading; }

    // ---- state ----
    /// The open popups, bottom first; the last one is on top.
    const std::vector<PopupType>& PopupStack() const { return popupStack; }
    /// The popups waiting for an empty stack, first in line first.
    const std::deque<PopupType>& PopupQueue() const { return popupQueue; }
    bool IsTransition() const { return isTransition; }
    bool IsInit() const { return isInitialised; }

  private:
    void OpenPopup(PopupType showingPopup, float delay);
    /// Opens the first queued popup when the stack is empty and no opening runs.
    void OpenNextQueued();
    /// (Re)starts the content routine of the popup now on top, when it has one.
    void StartContent(KQ::Base::PopupBase* popup);
    engine::Routine ShowPopupRoutine(PopupType showingPopup, float delay);
    /// wasCovered: the popup was hidden under another one when it was taken off the stack.
    engine::Routine HidePopupRoutine(PopupType hidingPopup, bool wasCovered);
    /// On the stack but hidden under the popup above it.
    bool IsCovered(PopupType popupType) const;

    std::map<PopupType, KQ::Base::PopupBase*> popupDic;
    LoadingPopup* loadingPopup = nullptr;
    engine::Canvas* scaler = nullptr;
    bool isTransition = false;
    std::vector<PopupType> popupStack;
    std::deque<PopupType> popupQueue;
    /// The stack entries hidden under the popup above them (every entry but the top, unless a
    /// closing has just taken the top off and the one below is not back yet).
    std::set<PopupType> coveredPopups;
    std::unique_ptr<KQ::Util::ObjectPool<Dimming>> dimmingPool;
    std::vector<Dimming*> dimmingStack;
    engine::CoHandle loadContentRoutine;
    const KQ::Sdb::CommonSetting* commonSetting = nullptr;
    std::function<void()> allCancelShpaesHook;
    engine::CoHandle loadingPopupRoutine;
    bool isShowLoading = false;
    bool isInitialised = false;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::UI
