#include "ui/scene/InGameScene.h"

#include <nlohmann/json.hpp>

#include "engine/AnimationPlayer.h"
#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "lib/GameUtil.h"
#include "lib/Localize.h"
#include "logic/BottomArea.h"
#include "logic/ChangeItem.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/GameBoard.h"
#include "logic/InGameButtonController.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "save/GameDataManager2.h"
#include "sdb/UISkinObjectType.h"
#include "services/ads/AdManager.h"
#include "services/skin/SkinManager.h"
#include "services/sound/SoundManager.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/ButtonWithText.h"
#include "ui/goods/BottomCoinArea.h"
#include "ui/goods/FreeCoinButton.h"
#include "ui/goods/GoodsBar.h"
#include "ui/goods/InfoToast.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/BackKeyManager.h"
#include "ui/scene/CongText.h"
#include "ui/scene/SceneLook.h"
#include "ui/scene/SceneType.h"
#include "ui/scene/SpecialGauge.h"
#include "ui/scene/TopArea.h"
#include "ui/tutorial/ItemTutorial.h"

namespace KQ::Scene {

using engine::Color;
using engine::Vec2;
using KQ::Logic::InGameController;
using KQ::Logic::InGameData;

namespace {
constexpr float kBoardY = 80;   // canvas-local centre of the board
constexpr float kTrayY = -575;  // canvas-local centre of the tray (the banner takes the bottom 120)
constexpr float kTraySlotPitch = 360;
constexpr float kGaugeY = 652;
constexpr float kToastHolderY = 655;  // in the item bar                      // just above the board
constexpr engine::Vec2 kChangeItemPos{-440, -152};  // in the item bar, below the tray
}  // namespace

InGameScene::InGameScene() : KQ::Base::SceneBase("InGameScene") {}

InGameScene::~InGameScene() {
    // the controller outlives the screen (unless the whole tree goes): it must not keep
    // pointers into it
    if (auto* controller = InGameController::Existing(); controller && controller == ingameController)
        controller->ForgetScene();
    if (auto* popups = KQ::UI::PopupManager::Existing()) popups->SetAllCancelShpaesHook({});
}

void InGameScene::BuildLayout() {
    canvas_ = AddChild<engine::Canvas>("PlayCanvas", Vec2{1080, 1920}, KQ::Util::GameUtil::GetScaleMatch());
    using KQ::Sdb::UISkinObjectType;
    auto* skin = KQ::SkinManager::Instance();

    SceneLook::AddSky(*canvas_);

    // the score view across the top, the lines total and the special gauge above the board
    topArea_ = static_cast<KQ::UI::TopArea*>(canvas_->Adopt(KQ::UI::TopArea::Create()));
    linesText_ = topArea_->AddChild<engine::Text>("Lines", "", 44);
    linesText_->SetBestFit(30);
    KQ::Util::Localize::On(*linesText_, "linesCount").SetValue("0");
    linesText_->SetSizeDelta({420, 64});
    linesText_->SetAlignment(engine::TextAlign::MiddleRight);
    linesText_->SetAnchoredPosition({300, 70});  // beside the score, in the band
    linesText_->SetColor(skin->GetUISkinColor(UISkinObjectType::ScoreTitleText));
    linesText_->SetRaycastTarget(false);

    pool_ = canvas_->AddChild<KQ::Logic::DynamicOnBoardBlockPool>();
    pool_->SetActive(false);  // blocks waiting in the pools are not drawn
    board_ = canvas_->AddChild<KQ::Logic::GameBoard>();
    board_->SetAnchoredPosition({0, kBoardY});
    auto* boardBack = board_->AddChild<engine::Image>(
        "BoardBack", engine::SpriteCanvas::RoundedRect(96, 96, 28, Color::White()));
    boardBack->SetType(engine::Image::Type::Sliced);
    boardBack->SetColor(skin->GetUISkinColor(UISkinObjectType::BottomBg));
    boardBack->SetSizeDelta({1044, 1044});
    boardBack->SetAnchoredPosition({0, 0});  // it slides in with the board
    board_->blockPrefab = [] {
        auto cell = KQ::Logic::BoardBlock::Create({96, 96});
        if (cell->blockBG)
            cell->blockBG->SetColor(KQ::SkinManager::Instance()->GetUISkinColor(UISkinObjectType::BoardCell));
        return cell;
    };
    board_->blockMargin = 6;

    // the congratulation words over the board, under the gauge's flying star
    congText_ = static_cast<KQ::UI::CongText*>(canvas_->Adopt(KQ::UI::CongText::Create()));
    congText_->SetAnchoredPosition({0, kBoardY});

    specialGauge_ = static_cast<KQ::UI::SpecialGauge*>(canvas_->Adopt(KQ::UI::SpecialGauge::Create()));
    specialGauge_->SetAnchoredPosition({0, kGaugeY});

    // the item bar holds the tray and the change item
    bottomArea_ = canvas_->AddChild<KQ::Logic::BottomArea>();
    bottomArea_->SetAnchoredPosition({0, kTrayY});
    generator_ = bottomArea_->AddChild<KQ::Logic::ShapeGenerator>();
    generator_->SetSizeDelta({kTraySlotPitch - 100, kTraySlotPitch - 100});
    generator_->shapePrefab = [] { return KQ::Logic::Shape::CreateDefault(kTraySlotPitch - 100); };
    {
        auto item = KQ::Logic::ChangeItem::Create(3);
        changeItem_ = item.get();
        bottomArea_->Adopt(std::move(item));
        changeItem_->SetAnchoredPosition(kChangeItemPos);
    }
    BuildRotateHint();
    {
        // the finger of the change item's first choice, over the tray
        auto aid = KQ::Tutorial::ItemTutorial::Create();
        changeItem_->itemTutorial = aid.get();
        itemTutorial_ = aid.get();
        bottomArea_->Adopt(std::move(aid));
    }
    {
        // the free coins wait in the top corner, between the lines total and the gauge's star
        auto button = KQ::UI::FreeCoinButton::Create();
        freeCoinButton = button.get();
        canvas_->Adopt(std::move(button));
        freeCoinButton->SetAnchoredPosition({445, 765});
        freeCoinButton->SetLocalScale({0.78f, 0.78f, 1});
    }
    {
        auto coins = KQ::Logic::BottomCoinArea::Create();
        bottomCoinArea_ = coins.get();
        bottomArea_->Adopt(std::move(coins));
        bottomCoinArea_->SetAnchoredPosition(kChangeItemPos + Vec2{250, 0});
        changeItem_->bottomCoinArea = bottomCoinArea_;
    }
    {
        // the toast's kinds place it below this holder: over the middle of the board, where it
        // hides no button
        auto* holder = bottomArea_->AddChild<engine::Node>("ToastHolder");
        holder->SetAnchoredPosition({0, kToastHolderY});
        auto toast = KQ::UI::InfoToast::Create();
        infoToast_ = toast.get();
        holder->Adopt(std::move(toast));
        infoToast_->PreInit();
        infoToast_->Init();  // hidden until a kind is shown
        changeItem_->infoToast = infoToast_;
        bottomArea_->emptyItemToast = infoToast_;
    }

    // falling blocks and dragged pieces fly above everything on the screen
    auto* falling = canvas_->AddChild<engine::Node>("Falling");
    board_->fallingTrs = falling;
    generator_->fallingTrs = falling;
}

void InGameScene::BuildRotateHint() {
    // the hint that a tap turns a piece: a turning arrow over each tray slot, drawn above the
    // pieces; it never takes a press
    rotateHint_ = bottomArea_->AddChild<engine::Node>("RotateHint");
    rotateHintGroup_ = &rotateHint_->AddGroupFader();
    rotateHintGroup_->alpha = 0;
    rotateHintGroup_->interactable = false;
    rotateHintGroup_->blocksPointer = false;
    std::vector<engine::Node*> icons;
    for (int k = 0; k < 3; ++k) {
        auto* icon = rotateHint_->AddChild<engine::Image>(
            "RotateIcon" + std::to_string(k),
            engine::SpriteCanvas::Icon("refresh", 96, Color::Hex(0xFFFFFF)));
        icon->SetSizeDelta({110, 110});
        icon->SetColor({1, 1, 1, 0.9f});
        icon->SetRaycastTarget(false);
        icon->SetAnchoredPosition({(k - 1) * kTraySlotPitch, 150});
        icons.push_back(icon);
    }
    rotateHintAni_ = rotateHint_->AddChild<engine::AnimationPlayer>("RotateHintAni", rotateHint_);
    rotateHintAni_->AddState("Reset", 0.05f, [icons](engine::Node&, std::vector<engine::Tween>&) {
        for (auto* icon : icons) {
            icon->SetLocalRotationZ(0);
            icon->SetLocalScale({1, 1, 1});
        }
    });
    // each arrow turns a quarter turn clockwise twice, with a small bounce
    rotateHintAni_->AddState("Rotate_All", 1.4f, [icons](engine::Node&, std::vector<engine::Tween>& started) {
        for (auto* icon : icons) {
            started.push_back(engine::Tweens::RotateZ(icon, -180, 1.0f, engine::RotateMode::FastBeyond360)
                                  .SetEase(engine::Ease::OutBack));
            started.push_back(engine::Tweens::PunchScale(icon, {0.25f, 0.25f, 0}, 0.5f));
        }
    });
}

void InGameScene::PreInit() {
    SceneBase::PreInit();
    BuildLayout();

    // Every part gets the others it talks to here, once; none looks another up on its own.
    auto* data = InGameData::Instance();
    ingameController = InGameController::Instance();
    ingameController->gameBoard = board_;
    ingameController->shapeGenerator = generator_;
    ingameController->topArea = topArea_;
    ingameController->bottomArea = bottomArea_;
    ingameController->specialGauge = specialGauge_;
    buttonController_.ingameButtons = {topArea_->pauseButton ? topArea_->pauseButton->button : nullptr,
                                       changeItem_->button ? changeItem_->button->button : nullptr};
    ingameController->buttonController = &buttonController_;
    ingameController->congText = congText_;
    ingameController->rotateIconAni = rotateHintAni_;
    ingameController->rotateIconGroup = rotateHintGroup_;
    ingameController->fallingParent = board_->fallingTrs;
    ingameController->tutorialParent = canvas_;
    specialGauge_->inGameData = data;
    specialGauge_->inGameController = ingameController;
    // the pause button follows the back key, which the clearing and the game-over flow hold
    topArea_->isBackKeyEnabled = [] {
        auto* keys = BackKeyManager::Existing();
        return !keys || keys->isEnable;
    };
    ingameController->inGameData = data;
    topArea_->inGameData = data;
    board_->blockPool = pool_;
    board_->shapeGenerator = generator_;
    board_->inGameController = ingameController;
    board_->inGameData = data;
    generator_->gameBoard = board_;
    generator_->blockPool = pool_;
    generator_->inGameController = ingameController;
    generator_->inGameData = data;
    bottomArea_->shapeGenerator = generator_;
    bottomArea_->changeItem = changeItem_;
    bottomArea_->gameBoard = board_;
    bottomArea_->inGameData = data;
    changeItem_->inGameData = data;

    // The controller pre-initialises the board; the item bar its tray and item.
    ingameController->PreInit();
    bottomArea_->PreInit();
    freeCoinButton->PreInit();
    freeCoinDump_ = engine::StateDump::Add([this](nlohmann::json& out) { freeCoinButton->DumpInfo(out); });
    restartSubscription_ =
        ingameController->OnStartGameStartAni.Add([this](bool isReset) { StartGame(isReset); });
    linesSubscription_ = data->OnNotifyChangedBreakLine.Add([this](int32_t lines) { ShowLines(lines); });
    KQ::UI::PopupManager::Instance()->SetAllCancelShpaesHook([this] { generator_->AllCancelShpaes(); });
}

engine::Routine InGameScene::ShowWill() {
    if (auto* bar = KQ::UI::GoodsBar::Current()) bar->SetActiveGoodsArea(false);
    const auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    isFirstTutorial =
        !skipLesson && user.isFirstTutorial && user.isFirstTutorial->val && ingameController->tutorialPrefab;
    // the banner stays at the bottom during play, and comes back with the app from the
    // background; no ad of any kind covers the lesson
    auto* ads = KQ::AdManager::Instance();
    ads->isShowBannerDuringBackground = !isFirstTutorial;
    if (!isFirstTutorial) ads->ShowBanner(true);
    ingameController->InitData();
    ingameController->BeforeShow();
    co_await SceneBase::ShowWill();
    co_await ingameController->PlayShowAnimation();
    if (isFirstTutorial) {
        isTutorialPlayed = true;
        co_await ingameController->PlayTutorial();
        isFirstTutorial = false;
        ads->isShowBannerDuringBackground = true;
        ads->ShowBanner(true);
    }
}

void InGameScene::ShowDone() {
    SceneBase::ShowDone();
    freeCoinButton->Init();
    ingameController->PlayGame(isTutorialPlayed, false);
    isTutorialPlayed = false;
    ShowLines(ingameController->inGameData->breakLineCount);  // the resumed game's total
}

void InGameScene::StartGame(bool isReset) {
    if (isReset) startAniRoutine = RestartCo(startAniRoutine, ShowWill(), "ShowWill");
    ingameController->PlayGame(false, isReset);
    ShowLines(ingameController->inGameData->breakLineCount);
}

void InGameScene::DismissDone() {
    SceneBase::DismissDone();
    freeCoinButton->Release();
    ingameController->ReleaseGame(false);
}

void InGameScene::OnPressedBackKey() {
    KQ::UI::PopupManager::Instance()->ShowPopup(KQ::UI::PopupType::PausePopup, false, 0);
}

void InGameScene::Open() {
    startAniRoutine = RestartCo(startAniRoutine, OpenRoutine(), "OpenRoutine");
    KQ::SoundManager::Instance()->ApplySetting();  // the music follows the player's switch
}

bool InGameScene::IsInLesson() const {
    return ingameController && ingameController->IsTutorialRunning() && generator_->isInit;
}

bool InGameScene::IsPlaying() const {
    return ingameController && ingameController->isInit && !ingameController->IsShowAni &&
           !generator_->IsShowingAnimation();
}

engine::Routine InGameScene::OpenRoutine() {
    co_await ShowWill();
    ShowDone();
}

void InGameScene::ShowLines(int32_t lines) {
    KQ::Util::Localize::On(*linesText_, "linesCount").SetValue(std::to_string(lines));
}

KQ::Logic::Shape* InGameScene::ShapeInSlot(int slot) const {
    return generator_->ShapeInSlot(slot);
}

}  // namespace KQ::Scene
