/*
 * Lays out the title screen in code and routes its buttons to popups, the ranking or the play
 * scene. The tree is built once, while each arrival runs ShowWill, which settles the visible
 * buttons and refreshes the play button and the shelf, and then ShowDone, which decides on the
 * collection popups or the cross promotion. Leaving releases the shelf's values, so the next
 * ShowWill has to Init it again. Popups that may not be registered are looked up in the popup
 * manager first, which also decides whether the shop and toy buttons appear.
 */
#include "ui/scene/TitleScene.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "engine/Text.h"
#include "lib/GameUtil.h"
#include "lib/Localize.h"
#include "save/GameDataManager2.h"
#include "services/ads/AdManager.h"
#include "services/gameservice/GameServiceManager.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/DailyRewardPopup.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/scene/SceneLook.h"
#include "ui/scene/TitleBottomButtonType.h"
#include "ui/toy/ToyCollectionScrollView2.h"

namespace KQ::Scene {

using engine::Color;
using engine::Vec2;
using KQ::UI::PopupManager;
using KQ::UI::PopupType;

namespace {
constexpr float kLogoY = 540;
constexpr float kShelfY = 52;
constexpr float kPlayY = -440;
constexpr float kBottomY = -760;
constexpr Color kInk = Color::Hex(0x3B3552);

constexpr SceneLook::LogoBlock kLogo[] = {
    {-1, 0, 0xFF6B6B}, {0, 0, 0xFFC83D}, {1, 0, 0x3FBF6A}, {0, 1, 0x4C8DF0}};

/// The caption of a button made with one.
engine::Text* LabelOf(KQ::Base::ButtonBase& b) {
    // The text hangs under the button's image, not under the button node itself. The result is
    // null for a button that MakeRoundButton made with an empty label.
    return b.button->GetChildOrNull<engine::Text>("Label");
}

// Makes a coloured rounded button, ready to be placed and given a handler. The label decides the
// inner layout: at 220 x 170 with a label the icon is 85 wide and raised by 20.4, with the text 51
// below the middle; at 150 x 150 without one the icon is 90 wide and centred.
KQ::Base::ButtonBase* MakeRoundButton(engine::Node& parent, const std::string& name, Color color,
                                      const std::string& icon, const std::string& label, Vec2 size) {
    auto* b = parent.AddChild<KQ::Base::ButtonBase>(
        name, engine::SpriteCanvas::RoundedRect(96, 96, 40, Color::White()));
    // The source picture is 96 x 96 with a corner radius of 40; slicing stretches its middle and
    // keeps the corners round at other sizes.
    b->button->SetType(engine::Image::Type::Sliced);
    b->button->SetColor(color);
    b->SetSizeDelta(size);
    const float iconSize = label.empty() ? size.y * 0.6f : size.y * 0.5f;
    auto* img =
        b->button->AddChild<engine::Image>("Icon", engine::SpriteCanvas::Icon(icon, 96, Color::White()));
    img->SetSizeDelta({iconSize, iconSize});
    img->SetAnchoredPosition({0, label.empty() ? 0.f : size.y * 0.12f});
    // The icon and the label lie over the button's image, so they must let the touch through to
    // it.
    img->SetRaycastTarget(false);
    if (!label.empty()) {
        auto* t = b->button->AddChild<engine::Text>("Label", label, 36);
        t->SetBold(true);
        t->SetBestFit(24);
        t->SetSizeDelta({size.x, 44});
        t->SetAnchoredPosition({0, -size.y * 0.3f});
        t->SetRaycastTarget(false);
    }
    b->PreInit();
    b->Init();
    return b;
}
}  // namespace

TitleScene::TitleScene() : KQ::Base::SceneBase("TitleScene") {}

void TitleScene::PreInit() {
    SceneBase::PreInit();
    if (!canvas_) BuildLayout();
    // Needs the pointer that BuildLayout sets, so it has to follow the layout. Unlike the layout
    // it runs on every PreInit.
    toyCollectionScrollView->PreInit();
}

void TitleScene::BuildLayout() {
    canvas_ = AddChild<engine::Canvas>("TitleCanvas", Vec2{1080, 1920}, KQ::Util::GameUtil::GetScaleMatch());
    // the same sky as the play screen, so that going to play feels like one place
    SceneLook::AddSky(*canvas_);

    // the name, with a little pile of blocks
    auto* logo = canvas_->AddChild<engine::Node>("Logo");
    logo->SetAnchoredPosition({0, kLogoY});
    SceneLook::AddLogoBlocks(*logo, kLogo, 74, 70, {0, 110});
    auto* name = logo->AddChild<engine::Text>("Title", "", 140);
    KQ::Util::Localize::On(*name, "appName");
    name->SetBold(true);
    name->SetSizeDelta({1000, 170});
    name->SetAnchoredPosition({0, -30});
    name->SetRaycastTarget(false);

    // the toy shelf: a soft wall behind the boards, the rows scroll inside it
    auto* wall = canvas_->AddChild<engine::Image>(
        "ShelfWall", engine::SpriteCanvas::RoundedRect(96, 96, 36, Color::White()));
    wall->SetType(engine::Image::Type::Sliced);
    wall->SetColor(Color{1, 1, 1, 0.16f});
    // The wall is 40 wider and 24 taller than the shelf. Both are placed at kShelfY, so they move
    // together when that value changes.
    wall->SetSizeDelta(
        {KQ::UI::ToyCollectionScrollView2::kWidth + 40, KQ::UI::ToyCollectionScrollView2::kHeight + 24});
    wall->SetAnchoredPosition({0, kShelfY});
    wall->SetRaycastTarget(false);
    toyCollectionScrollView = canvas_->AddChild<KQ::UI::ToyCollectionScrollView2>();
    toyCollectionScrollView->SetAnchoredPosition({0, kShelfY});

    // play, with the toy list beside it
    playButton = static_cast<PlayButton*>(canvas_->Adopt(PlayButton::Create()));
    playButton->SetAnchoredPosition({0, kPlayY});
    playButton->button->onClick += [this] { OnPressedPlayButton(); };
    playButton->PreInit();

    toyButton = MakeRoundButton(*canvas_, "ToyButton", Color::Hex(0x4C8DF0), "gift", "", {150, 150});
    toyButton->SetAnchoredPosition({-395, kPlayY});
    toyButton->button->onClick += [this] { OnPressedToyButton(); };

    bottomBar_ = canvas_->AddChild<engine::Node>("BottomButtons");
    bottomBar_->SetAnchoredPosition({0, kBottomY});
    // The dash is a placeholder: an empty label would create no text node, and LabelOf would then
    // return null for the localisation call below.
    shopButton_ = MakeRoundButton(*bottomBar_, "ShopButton", Color::Hex(0xFFB020), "coin", "-", {220, 170});
    KQ::Util::Localize::On(*LabelOf(*shopButton_), "storeTitle");
    shopButton_->button->onClick += [this] { OnPressedBottomButtons("Shop"); };
    rankingButton_ =
        MakeRoundButton(*bottomBar_, "RankingButton", Color::Hex(0x8E7CC3), "trophy", "-", {220, 170});
    KQ::Util::Localize::On(*LabelOf(*rankingButton_), "ranking");
    rankingButton_->button->onClick += [this] { OnPressedBottomButtons("Ranking"); };
    settingButton_ = MakeRoundButton(*bottomBar_, "SettingButton", kInk, "settings", "-", {220, 170});
    KQ::Util::Localize::On(*LabelOf(*settingButton_), "settingsTitle");
    settingButton_->button->onClick += [this] { OnPressedBottomButtons("Setting"); };
}

// Decides which buttons show and centres the remaining bottom ones. It runs on each arrival, so a
// change in the game service's availability shows at the next visit.
void TitleScene::LayOutBottomButtons() {
    // a button whose screen this build does not have yet (or a device without a game service)
    // is not shown: the others share the row
    auto* popups = PopupManager::Instance();
    shopButton_->SetActive(popups->IsInPopupDic(PopupType::ShopPopup));
    rankingButton_->SetActive(KQ::GameServiceManager::Instance()->Platform().IsAvailable());
    toyButton->SetActive(popups->IsInPopupDic(PopupType::ToyListPopup));
    std::vector<KQ::Base::ButtonBase*> shown;
    // Relies on the SetActive calls above. The settings button is not switched by this method, and
    // the toy button stays out of the row because it has its own place beside the play button.
    for (auto* b : {shopButton_, rankingButton_, settingButton_})
        if (b->ActiveSelf()) shown.push_back(b);
    const float pitch = 280;
    // Centres the row around x = 0: three buttons land at -280, 0 and 280, two at -140 and 140,
    // one at 0. With an empty list the loop body never runs, so the unsigned size() - 1 is not
    // evaluated.
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->SetAnchoredPosition({(static_cast<float>(i) - (shown.size() - 1) / 2.f) * pitch, 0});
}

engine::Routine TitleScene::ShowWill() {
    auto* scenes = GameSceneManager::Instance();
    scenes->SetActiveGoodsArea(true);
    co_await SceneBase::ShowWill();
    auto* ads = KQ::AdManager::Instance();
    ads->isShowBannerDuringBackground = false;
    ads->ShowBanner(false);
    KQ::SoundManager::Instance()->ApplySetting();
    LayOutBottomButtons();
    playButton->Init();
    // Fills the shelf again after DismissDone released its values, so each arrival shows the
    // current collection.
    toyCollectionScrollView->Init();
    KQ::UI::DailyRewardPopup::CheckAndShowDailyPopup(*PopupManager::Instance());
    // Holds ShowWill open for three more frames once the shelf and the daily check have run;
    // ShowDone's collection check is meant to come after them.
    for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
}

void TitleScene::ShowDone() {
    SceneBase::ShowDone();
    CheckAndShowCollectionPopup();
}

engine::Routine TitleScene::DimissWill() {
    GameSceneManager::Instance()->SetActiveGoodsArea(true);
    co_await SceneBase::DimissWill();
}

void TitleScene::DismissDone() {
    SceneBase::DismissDone();
    // Comes after the base has hidden the scene, so the shelf is not seen losing its items.
    toyCollectionScrollView->ReleaseValues();
}

void TitleScene::OnPressedBackKey() {
    engine::Engine::Get().NotifyQuit();
}

void TitleScene::OnPressedPlayButton() {
    playButton->OnPressedPlayButton();
    GameSceneManager::Instance()->ChangeScene(SceneType::InGameScene);
}

void TitleScene::OnPressedToyButton() {
    // Popups opened by a press pass false here, while those raised on arrival pass true and wait
    // their turn.
    PopupManager::Instance()->ShowPopup(PopupType::ToyListPopup, false, 0);
}

void TitleScene::OnPressedBottomButtons(const std::string& buttonStr) {
    // The match is exact and case-sensitive, so the strings given in BuildLayout must equal the
    // enum member names. Any other string is logged and ignored.
    const auto type = ParseTitleBottomButtonType(buttonStr);
    if (!type) {
        engine::Log::Error("no title button " + buttonStr);
        return;
    }
    switch (*type) {
        case TitleBottomButtonType::Shop:
            PopupManager::Instance()->ShowPopup(PopupType::ShopPopup, false, 0);
            break;
        case TitleBottomButtonType::Ranking:
            KQ::GameServiceManager::Instance()->ShowHighScoreRanking();
            break;
        case TitleBottomButtonType::Setting:
            PopupManager::Instance()->ShowPopup(PopupType::SettingPopup, false, 0);
            break;
    }
}

// Runs on every arrival and takes one branch. While the tutorial flag is unset, the lesson and the
// first toy are offered each time and the promotion is not reached; the first arrival with the
// flag set offers the promotion, and later ones do nothing.
void TitleScene::CheckAndShowCollectionPopup() {
    auto* popups = PopupManager::Instance();
    const auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    // A save entry that does not exist yet counts as not played.
    const bool tutorialPlayed = user.isPlayedCollectionTuto && user.isPlayedCollectionTuto->val;
    if (!tutorialPlayed) {
        // the collection's first visit: its lesson, then the first toy (the toy popup sets the
        // flag once the toy is received); both wait behind the daily reward
        if (popups->IsInPopupDic(PopupType::CollectionTutoPopup))
            popups->ShowPopup(PopupType::CollectionTutoPopup, true, 0);
        // The 0.1 s delay puts the toy popup in the queue after the lesson requested just above,
        // which keeps their order.
        StartCo(DelayPopupRoutine(0.1f), "DelayPopup");
        return;
    }
    if (!_isWatchedCross) {
        // one cross promotion per launch
        _isWatchedCross = true;
        // The mark is already set at this point, so an arrival with no callback wired uses up the
        // one offer as well. The callback has to be set before the first arrival that gets here.
        if (showCrossPromotion) showCrossPromotion();
    }
}

engine::Routine TitleScene::DelayPopupRoutine(float seconds) {
    co_await engine::Seconds{seconds};
    DelayPopup();
}

void TitleScene::DelayPopup() {
    auto* popups = PopupManager::Instance();
    // Checked when the delay is over; an unregistered popup is skipped without an error.
    if (popups->IsInPopupDic(PopupType::GetNewToyPopup))
        popups->ShowPopup(PopupType::GetNewToyPopup, true, 0);
}

}  // namespace KQ::Scene
