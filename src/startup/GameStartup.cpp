#include "startup/GameStartup.h"

#include "engine/Canvas.h"
#include "lib/GameUtil.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "sdb/ToyCollectionSetting.h"
#include "services/ads/AdManager.h"
#include "services/crosspromo/BannerVideo.h"
#include "services/crosspromo/CrossIntersitial.h"
#include "services/crosspromo/CrossVideo.h"
#include "services/crosspromo/NewCrossPromotionManager.h"
#include "services/effects/EffectManager.h"
#include "services/gameservice/GameServiceManager.h"
#include "services/skin/SkinManager.h"
#include "services/sound/SoundManager.h"
#include "ui/goods/GoodsBar.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/CoinEventAdPopup.h"
#include "ui/popup/DailyRewardPopup.h"
#include "ui/popup/GameOverAdPopup.h"
#include "ui/popup/GameOverPopup.h"
#include "ui/popup/MenuPopups.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/ShapeUnlockPopup.h"
#include "ui/popup/ShopPopup.h"
#include "ui/scene/BackKeyManager.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/scene/InGameScene.h"
#include "ui/scene/SplashScene.h"
#include "ui/scene/TitleScene.h"
#include "ui/toy/GetNewToyPopup.h"
#include "ui/toy/ToyArtwork.h"
#include "ui/toy/ToyCollectionScrollView2.h"
#include "ui/toy/ToyDetailPopup.h"
#include "ui/toy/ToyListPopup.h"
#include "ui/toy/ToyPopups.h"
#include "ui/tutorial/TutorialController.h"
#include "ui/tutorial/TutorialPopup.h"

namespace KQ::Main {

namespace {

// The promotion views: the full-screen interstitial and video over everything the game shows,
// the video banner under the result's panel; the title offers the promotion, the back key closes
// it, the result hides and shows its banner.
void WireCrossPromotion(engine::Node& ui, KQ::Scene::TitleScene& title, KQ::UI::GameOverPopup& gameOver) {
    using namespace NewCrossPromotion;
    auto* canvas = ui.AddChild<engine::Canvas>("PromoCanvas", engine::Vec2{1080, 1920},
                                               KQ::Util::GameUtil::GetScaleMatch());
    // (the interstitial over the video: the back key closes it first)
    auto* video = canvas->AddChild<CrossVideo>();
    auto* inter = canvas->AddChild<CrossIntersitial>();
    auto* banner = gameOver.AddChild<BannerVideo>();
    banner->SetLocalScale({0.85f, 0.85f, 1});
    banner->SetAnchoredPosition({0, -722});  // below the panel, above the ad banner
    banner->ShowBefore();
    auto* promo = NewCrossPromotionManager::Instance();
    promo->crossIntersitial = inter;
    promo->crossVideo = video;
    promo->bannerVideo = banner;
    title.showCrossPromotion = [promo] {
        promo->ShowIntersitial();
        promo->StartCo(promo->ShowVideo(2), "ShowVideo");
    };
    gameOver.hideBannerVideo = [promo] { promo->HideBannerVideo(); };
    gameOver.showBannerVideo = [promo] { promo->ShowBannerVideo(); };
    KQ::Scene::BackKeyManager::Instance()->closeCrossPromotion = [inter, video] {
        if (inter->Model() && inter->IsSwitchedOn()) {
            inter->OnPressedCloseButton();
            return true;
        }
        if (video->Model() && video->IsActive()) {
            video->OnPressedCloseButton();
            return true;
        }
        return false;
    };
}

}  // namespace

bool BuildGame(engine::Node& ui, std::unique_ptr<KQ::Platform::AdNetwork> adNetwork, BuiltGame& out,
               std::string& error) {
    // the data manager first: the scene manager shows the stored coins and blocks
    KQ::GameDataManager2::Instance()->InitGameDataManager2();
    auto* ads = KQ::AdManager::Instance();
    ads->SetNetwork(std::move(adNetwork));
    if (!ads->InitAdManager(error)) return false;
    KQ::GameServiceManager::Instance()->InitGameServiceManager();
    KQ::SoundManager::Instance()->InitSoundManager();
    auto* popupMgr = KQ::UI::PopupManager::Instance();
    popupMgr->CreatePopupLayer(ui);
    const auto menus = KQ::UI::MenuPopups::Register(*popupMgr);
    const auto closing = KQ::UI::ClosingPopups::Register(*popupMgr);
    KQ::UI::DailyRewardPopup::Register(*popupMgr);
    closing.gameOverAd->showRewardVideo = [] {
        return KQ::AdManager::Instance()->ShowRewradVideo(KQ::RewardPlacement::ContinueReward);
    };
    closing.gameOverAd->isRewardCapped = [] {
        return KQ::AdManager::Instance()->IsCapped(KQ::RewardPlacement::ContinueReward);
    };
    KQ::UI::ShopPopup::Register(*popupMgr);
    KQ::UI::CoinEventAdPopup::Register(*popupMgr);
    // the toy collection's popups and the shape unlock; their hooks and the generator are wired
    // once the scenes exist
    auto* toyList = KQ::UI::ToyListPopup::Register(*popupMgr);
    const auto toyPopups = KQ::UI::ToyPopups::Register(*popupMgr);
    auto* shapeUnlock = KQ::UI::ShapeUnlockPopup::Register(*popupMgr);
    KQ::Tutorial::TutorialPopup::Register(*popupMgr);
    popupMgr->InitPopupManager();
    // the skin before the scenes (not after them): their layouts take the stored skin's colours
    KQ::SkinManager::Instance()->InitSkinManager();

    // the scenes under the popup layer, the shared counters bar between them
    auto* splash = ui.AddChild<KQ::Scene::SplashScene>();
    auto* title = ui.AddChild<KQ::Scene::TitleScene>();
    auto* scene = ui.AddChild<KQ::Scene::InGameScene>();
    auto* goodsCanvas = ui.AddChild<engine::Canvas>("GoodsCanvas", engine::Vec2{1080, 1920},
                                                    KQ::Util::GameUtil::GetScaleMatch());
    goodsCanvas->SetSiblingIndex(0);
    scene->SetAsFirstSibling();
    title->SetAsFirstSibling();
    splash->SetAsFirstSibling();
    auto* goods = static_cast<KQ::UI::GoodsBar*>(goodsCanvas->Adopt(KQ::UI::GoodsBar::Create()));
    goods->SetAnchoredPosition({0, 860});
    goods->PreInit();
    goods->SetActiveGoodsArea(false);
    auto* scenes = KQ::Scene::GameSceneManager::Instance();
    scenes->sceneDic = {{KQ::Scene::SceneType::SplashScene, splash},
                        {KQ::Scene::SceneType::TitleScene, title},
                        {KQ::Scene::SceneType::InGameScene, scene}};
    scenes->goodsBar = goods;
    scenes->InitSceneManager();
    auto toTitle = [scenes] { scenes->ChangeScene(KQ::Scene::SceneType::TitleScene); };
    menus.pause->goToTitle = toTitle;
    closing.gameOver->goToTitle = toTitle;
    closing.gameOver->openLeaderboard = [] { KQ::GameServiceManager::Instance()->ShowHighScoreRanking(); };
    KQ::Scene::BackKeyManager::Instance()->InitBackKeyManager();
    ads->isInGameScene = [scenes] { return scenes->CurrSceneType() == KQ::Scene::SceneType::InGameScene; };
    // the unlock popup borrows the play scene's blocks; the toy popups hide the counters in play
    // and build the title shelf again when they changed the collection
    shapeUnlock->shapeGene = scene->Generator();
    // a new player's first game is the lesson
    scene->ingameController->tutorialPrefab = []() -> std::unique_ptr<KQ::Base::KQObject> {
        return KQ::Tutorial::TutorialController::Create();
    };
    auto inPlay = [scenes] { return scenes->CurrSceneType() == KQ::Scene::SceneType::InGameScene; };
    toyList->isInGameScene = toyPopups.detail->isInGameScene = inPlay;
    // (the shelf is built on every arrival at the title anyway: changes made in play wait for it)
    auto rebuildShelf = [title, scenes] {
        if (scenes->CurrSceneType() == KQ::Scene::SceneType::TitleScene)
            title->toyCollectionScrollView->Init();
    };
    toyList->rebuildShelf = toyPopups.detail->rebuildShelf = toyPopups.newToy->rebuildShelf = rebuildShelf;
    // the toys' pictures are drawn on a worker thread while the splash plays, so that neither the
    // title's shelf nor the toy list draws them on its first frame
    std::vector<std::pair<std::string, int>> toyArt;
    if (const auto* toys = KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get())
        for (const auto& toy : toys->toyCollectionDataArray)
            toyArt.emplace_back(toy.toyName, toy.totalPieceCount);
    ui.AddChild<KQ::UI::ToyArtPreparer>(std::move(toyArt));
    // no interstitial over the tutorial nor over the revive offer (it is waiting for an answer)
    ads->canShowInterstitialNow = [popupMgr] {
        const auto* data = KQ::Logic::InGameData::Instance();
        if (data && data->isTutorial) return false;
        for (auto type : popupMgr->PopupStack())
            if (type == KQ::UI::PopupType::GameOverAdPopup) return false;
        return true;
    };
    WireCrossPromotion(ui, *title, *closing.gameOver);
    // the effects draw above the game (after the play scene's layout) and above the popups
    auto* effects = KQ::EffectManager::Instance();
    effects->CreateEffectLayers(*scene, ui);
    effects->PreInit();
    out = {splash, title, scene, scenes};
    return true;
}

}  // namespace KQ::Main
