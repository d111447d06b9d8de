#include "ui/scene/BackKeyManager.h"

#include "engine/Input.h"
#include "services/ads/AdManager.h"
#include "ui/base/SceneBase.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/GameSceneManager.h"

namespace KQ::Scene {

BackKeyManager::BackKeyManager() {
    SetName("BackKeyManager");
}

void BackKeyManager::InitBackKeyManager() {
    popupMgr = KQ::UI::PopupManager::Instance();
    sceneMgr = GameSceneManager::Instance();
    isEnable = true;
    SetFixedUpdateEnabled(true);
}

void BackKeyManager::OnFixedUpdate() {
    if (engine::Input::BackKeyDown()) OnBackKey();
}

void BackKeyManager::OnBackKey() {
    // an ad on screen covers everything: it takes the key before popups and scenes
    if (auto* ads = KQ::AdManager::Existing(); ads && ads->OnBackKey()) return;
    if (!isEnable) return;
    // then an open promotion (its interstitial, else its video)
    if (closeCrossPromotion && closeCrossPromotion()) return;
    if (!popupMgr || popupMgr->PopupStack().empty()) {
        if (auto* scene = sceneMgr ? sceneMgr->GetCurrScene() : nullptr) scene->OnPressedBackKey();
        return;
    }
    popupMgr->OnPressedBackKey();
}

}  // namespace KQ::Scene
