#pragma once
// The only reader of the back key (Escape, Android's Back): once per fixed step, when the key
// went down and handling is on, it goes to the top popup, or to the scene on screen when no
// popup is open.
#include "lib/Singleton.h"
#include "ui/base/KQObject.h"

namespace KQ::Base {
class SceneBase;
}
namespace KQ::UI {
class PopupManager;
}

namespace KQ::Scene {

class BackKeyManager : public KQ::Util::Singleton<BackKeyManager, KQ::Base::KQObject> {
  public:
    BackKeyManager();

    /// Takes the popup manager; handling on.
    void InitBackKeyManager();

    KQ::UI::PopupManager* popupMgr = nullptr;
    /// The scene on screen, told by whoever changes scenes.
    KQ::Base::SceneBase* currentScene = nullptr;
    /// Back-key handling on or off (off while a clearing or the game-over flow runs).
    bool isEnable = true;

    void OnFixedUpdate() override;
    /// One back key press, routed (the fixed step calls it when the key went down).
    void OnBackKey();
};

}  // namespace KQ::Scene
