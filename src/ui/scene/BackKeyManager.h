#pragma once
// The only reader of the back key (Escape, Android's Back): once per fixed step, when the key
// went down and handling is on, it goes to the top popup, or to the scene on screen (the scene
// manager's) when no popup is open.
#include <functional>

#include "lib/Singleton.h"
#include "ui/base/KQObject.h"

namespace KQ::Base {
class SceneBase;
}
namespace KQ::UI {
class PopupManager;
}

namespace KQ::Scene {

class GameSceneManager;

class BackKeyManager : public KQ::Util::Singleton<BackKeyManager, KQ::Base::KQObject> {
  public:
    BackKeyManager();

    /// Takes the popup and scene managers; handling on.
    void InitBackKeyManager();

    KQ::UI::PopupManager* popupMgr = nullptr;
    GameSceneManager* sceneMgr = nullptr;
    /// Back-key handling on or off (off during a scene change, a clearing or the game-over flow).
    bool isEnable = true;
    /// The cross promotion's views take the key first: true when one of them was open and
    /// closed (wired with the promotion views).
    std::function<bool()> closeCrossPromotion;

    void OnFixedUpdate() override;
    /// One back key press, routed (the fixed step calls it when the key went down).
    void OnBackKey();
};

}  // namespace KQ::Scene
