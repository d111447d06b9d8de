#include "logic/InGameController.h"

#include <algorithm>
#include <utility>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ParticleEmitter.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "lib/GameUtil.h"
#include "logic/BottomArea.h"
#include "logic/ChangeItem.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/GameBoard.h"
#include "logic/IShowingBlock.h"
#include "logic/InGameButtonController.h"
#include "logic/InGameData.h"
#include "logic/ShapeGenerator.h"
#include "logic/TutorialLesson.h"
#include "save/GameDataManager2.h"
#include "sdb/CommonSetting.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/ShapeArray.h"
#include "services/ads/AdManager.h"
#include "services/sound/SoundManager.h"
#include "types/ShapeLockType.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/BackKeyManager.h"
#include "ui/scene/CongText.h"
#include "ui/scene/SpecialGauge.h"
#include "ui/scene/TopArea.h"

namespace KQ::Logic {

using KQ::UI::CongTextType;

namespace {
// The name the scheduled rotate-all hint is kept under (on this controller only).
const char* const kRotateAllHint = "PlayRotateAllIconAnimation";
// Before the entrance the gauge waits this far above its place (its resting height 665 plus
// this is the 1000 it starts from).
constexpr float kGaugeParkedAbove = 335;
}  // namespace

InGameController::InGameController() {
    SetName("InGameController");
}

std::vector<int32_t>& InGameController::UnlockShapeList() {
    auto& user = GameDataManager2::Instance()->userInfo_Cache;
    if (!user.unblockIdList) user.unblockIdList = std::make_shared<std::vector<int32_t>>();
    return *user.unblockIdList;
}

void InGameController::PreInit() {
    KQObject::PreInit();
    gameSetting = KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get();
    commonSetting = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    if (!inGameData) inGameData = InGameData::Instance();
    auto* data = inGameData;
    data->PreInitInGameData(gameSetting->gameScoreSetting, topArea, commonSetting->interIntervalStartInGame,
                            commonSetting->interIntervalInGame);
    data->inGameController = this;
    // a change-item use: its count, the new piece and the coins paid go into one store
    changeCountSubscription_ = data->OnNotifyChangedChangeCount.Add([this] { StoreGame(true, false); });
    if (gameBoard) {
        gameBoard->PreInit();
        lineCheckSubscription_ = gameBoard->OnCheckGetStar.Add([this](int lines) { LineCheck(lines); });
    }
    currUnlockShapeList.clear();
    defaultGameSituation = KQ::GameSituation::MakeDefault(gameSetting->changeCount);

    auto& eng = engine::Engine::Get();
    pauseSubscription_ = eng.onApplicationPause.Add([this](bool out) { OnApplicationPause(out); });
    quitSubscription_ = eng.onApplicationQuit.Add([this] { OnApplicationQuit(); });

    if (topArea) topArea->PreInit();
    if (congText) congText->PreInit();
    if (specialGauge) {
        if (!specialGauge->inGameData) specialGauge->inGameData = inGameData;
        if (!specialGauge->inGameController) specialGauge->inGameController = this;
        specialGauge->PreInit();
        specialGaugeEndAnchorY = specialGauge->AnchoredPosition().y;
    }
    if (topArea) topAreaEndAnchorY = topArea->AnchoredPosition().y;
    if (bottomArea) bottomAreaEndAnchorY = bottomArea->AnchoredPosition().y;
    IsShowAni = false;
    EnableRotateAni(false);
}

void InGameController::InitData() {
    // a fresh game from ResetGame waits in the cache for its first tray; the stored record is
    // still the finished game
    if (!freshGamePending_)
        gameSituation_Cache =
            GameDataManager2::Instance()->InitData(DataType::GameSituation, defaultGameSituation);
    spawnBoomCount = gameSituation_Cache.spawnBoomCount ? gameSituation_Cache.spawnBoomCount->val : 0;
    if (topArea) {
        auto& user = GameDataManager2::Instance()->userInfo_Cache;
        topArea->InitTopArea(user.highScore ? user.highScore->val : 0,
                             gameSituation_Cache.saveInGameData->currScore);
    }
}

void InGameController::BeforeShow() {
    if (specialGauge) {
        engine::Tweens::KillAll(specialGauge);
        specialGauge->SetAnchoredPosition({0, specialGaugeEndAnchorY + kGaugeParkedAbove});
        specialGauge->BeforeInit();
    }
    if (topArea) {
        engine::Tweens::KillAll(topArea);
        topArea->SetAnchoredPosition({0, topAreaEndAnchorY + topArea->RectSize().y});
    }
    if (gameBoard) {
        engine::Tweens::KillAll(gameBoard);
        const engine::Vec3 p = gameBoard->LocalPosition();
        gameBoard->SetLocalPosition({-1200, p.y, p.z});
    }
    if (bottomArea) {
        engine::Tweens::KillAll(bottomArea);
        bottomArea->SetAnchoredPosition({0, bottomAreaEndAnchorY - 400});
    }
}

engine::Routine InGameController::PlayShowAnimation() {
    IsShowAni = true;
    if (gameBoard) gameBoard->isBoardAnimating = true;
    if (specialGauge)
        engine::Tweens::AnchorPosY(specialGauge, specialGaugeEndAnchorY, 0.3f).SetEase(engine::Ease::OutBack);
    if (topArea) engine::Tweens::AnchorPosY(topArea, topAreaEndAnchorY, 0.3f).SetEase(engine::Ease::OutBack);
    if (bottomArea)
        co_await engine::Tweens::AnchorPosY(bottomArea, bottomAreaEndAnchorY, 0.3f)
            .SetEase(engine::Ease::OutBack);
    if (gameBoard) {
        engine::Tweens::LocalMoveX(gameBoard, 0, 0.3f).SetEase(engine::Ease::OutBack);
        co_await engine::NextFrame{};
    }
    co_await engine::Seconds{0.2f};
    IsShowAni = false;
    if (gameBoard) gameBoard->isBoardAnimating = false;  // its slide may still be ending
}

engine::Routine InGameController::PlayTutorial() {
    if (!tutorialPrefab || !tutorialParent || !gameBoard || !shapeGenerator) co_return;
    std::unique_ptr<KQ::Base::KQObject> owned = tutorialPrefab();
    auto* lesson = dynamic_cast<TutorialLesson*>(owned.get());
    if (!lesson) co_return;
    if (buttonController) buttonController->SetInteratableButton(false);
    KQ::Base::KQObject* view = owned.get();
    tutorialParent->Adopt(std::move(owned));
    if (fallingParent && fallingParent->Parent() == tutorialParent)
        view->SetSiblingIndex(fallingParent->SiblingIndex());
    tutorialView_ = view;
    isPlayedTuto = true;
    SetBackKey(false);
    inGameData->isTutorial = true;
    // however the lesson ends, its view goes and the screen is given back
    struct EndAtExit {
        InGameController* c;
        bool finished = false;
        ~EndAtExit() { c->EndTutorial(finished); }
    } end{this};
    co_await engine::NextFrame{};
    lesson->InitTutorialController(gameBoard, shapeGenerator);
    // the lesson runs on its view: it stops with it
    engine::CoHandle lessonCo = view->StartCo(lesson->PlayTutorialRoutine(), "PlayTutorialRoutine");
    co_await lessonCo;
    end.finished = true;
}

void InGameController::EndTutorial(bool finished) {
    KQ::Base::KQObject* view = std::exchange(tutorialView_, nullptr);
    if (!view) return;
    view->Release();
    view->Destroy();
    if (buttonController) buttonController->SetInteratableButton(true);
    // (the counters may be gone already when a teardown stops the lesson)
    if (auto* data = InGameData::Existing(); data && data == inGameData) data->isTutorial = false;
    SetBackKey(true);
    // The lesson's pieces and counters are not the game's: the real game deals and stores its
    // own first tray with fresh counters, and the lesson's clearings leave no boom count.
    if (shapeGenerator) {
        shapeGenerator->SetLockShapes(KQ::Tutorial::ShapeLockType::All, true, -1);
        shapeGenerator->Release();
    }
    if (gameBoard) gameBoard->AllLockBoard(false);
    spawnBoomCount = gameSituation_Cache.spawnBoomCount ? gameSituation_Cache.spawnBoomCount->val : 0;
    if (!finished) return;
    auto* mgr = GameDataManager2::Instance();
    auto& user = mgr->userInfo_Cache;
    if (!user.isFirstTutorial) user.isFirstTutorial = KQ::MakeSave(true);
    user.isFirstTutorial->val = false;
    mgr->SaveCache(DataType::UserInfo);
}

void InGameController::PlayGame(bool, bool) {
    isInit = true;
    StartWaitAndPlayRotateAnimation();  // only while the player has never turned a piece
    NoLandNoRotate = false;
    auto* data = inGameData;
    data->ResetInGameData(*gameSituation_Cache.saveInGameData);
    GameDataManager2::Instance()->SaveCache(DataType::AdInfo);
    if (isPlayedTuto) data->isShowBestScore = false;
    isPlayedTuto = false;
    isAbilityTurn = false;

    // a stored game that lacks a cycle (say the table gained one since) starts that cycle at 0
    auto nextLines = *gameSituation_Cache.nextLineDic;
    if (!nextLines.empty())
        for (const auto& [key, cycle] : gameSetting->specialBlockCycleDic) nextLines.try_emplace(key, 0);
    gameSetting->ResetSpecialBlockCycle(nextLines);
    if (gameBoard) gameBoard->InitGameBoard(*gameSituation_Cache.boardData);
    // the board writes into its own copy of the grid; the record is refreshed from it on save
    const bool dealsATray = gameSituation_Cache.shapeDataList->empty();
    if (bottomArea)
        bottomArea->InitBottomArea(*gameSituation_Cache.shapeDataList,
                                   gameSituation_Cache.saveInGameData->leftChangeItemCount,
                                   *gameSituation_Cache.ignoreBlockIdList);
    else if (shapeGenerator)
        shapeGenerator->InitShapeGenerator(*gameSituation_Cache.shapeDataList,
                                           *gameSituation_Cache.ignoreBlockIdList);
    if (specialGauge) specialGauge->InitSpecialGauge(data->specialGaugeCount);
    // A fresh tray is stored at once (with a fresh game from ResetGame, in the same store): a
    // kill from here on resumes the tray the player is shown.
    freshGamePending_ = false;
    if ((dealsATray && shapeGenerator) || userPendingWithFreshGame_)
        StoreGame(userPendingWithFreshGame_, false);
    userPendingWithFreshGame_ = false;

    isReseted = false;
    isLineClearAnimating = false;
    WillInterShowIngame = false;
    showCongTextType = CongTextType::None;
    if (shapeGenerator) shapeGenerator->SetLockShapes(KQ::Tutorial::ShapeLockType::All, true, -1);
    isReviewCountUp = data->gameEndState != KQ::GameEndState::GameEnd;

    if (data->gameEndState != KQ::GameEndState::None) {
        OnGameOver(false, false);
        return;
    }
    if (gameBoard && shapeGenerator) gameBoard->CheckNoLandNoRotate(shapeGenerator->shapeList);
}

void InGameController::LineCheck(int clearLines) {
    auto* data = inGameData;
    showCongTextType = CongTextType::None;
    if (clearLines >= gameSetting->oneShotLines_cong || (gameBoard && gameBoard->specialBlockCount > 0) ||
        (gameBoard && gameBoard->IsClear()))
        showCongTextType = CongTextType::Common;
    auto& user = GameDataManager2::Instance()->userInfo_Cache;
    int32_t best = user.highScore ? user.highScore->val : 0;
    if (!data->isTutorial && data->isShowBestScore && best < data->score) {
        showCongTextType = CongTextType::HighScore;
        // cleared now, before the placement stores the game: a kill cannot show it twice
        data->isShowBestScore = false;
    }

    auto& cycles = gameSetting->specialBlockCycleDic;
    if (auto it = cycles.find(OnBlockType::BoomBlock); it != cycles.end())
        if (KQ::Util::GameUtil::IsSpawnSpecialBlock(it->second, data->breakLineCount))
            spawnBoomCount = InGameData::SaturatedAdd(spawnBoomCount, 1);

    if (data->isTutorial) return;

    currUnlockShapeList.clear();
    auto& unlocked = UnlockShapeList();
    for (const auto& shape : KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Get()->shapes) {
        if (shape.requireAndFreq.empty()) continue;
        int32_t first = shape.requireAndFreq.front().requireLine;
        if (first == 0 || first > data->breakLineCount) continue;
        if (std::find(unlocked.begin(), unlocked.end(), shape.shapeId) != unlocked.end()) continue;
        unlocked.push_back(shape.shapeId);
        currUnlockShapeList.push_back(shape.shapeId);
        GameDataManager2::Instance()->SaveCache(DataType::UserInfo);
        engine::Log::Info("ADD!, " + std::to_string(shape.shapeId) +
                          ", currLine: " + std::to_string(data->breakLineCount));
    }
}

engine::Routine InGameController::LineClearAnimationRoutine() {
    // the clear itself is already done when this starts; it plays what the clear did
    SetBackKey(false);
    isLineClearAnimating = true;
    if (gameBoard) co_await gameBoard->PlayBoardAnimation(BoardActionAni::BreakBlock, specialGauge);
    // the lesson keeps the back key off to its end
    SetBackKey(!inGameData->isTutorial);
    auto* data = inGameData;
    if (topArea) topArea->SetScore(data->score, false, true, data->lastScore);
    data->lastScore = data->score;
    if (showCongTextType != CongTextType::None) {
        if (showCongTextType == CongTextType::HighScore) data->isShowBestScore = false;
        if (isAbilityTurn) {
            co_await engine::Seconds{0.4f};
            isAbilityTurn = false;
        }
        if (congText) {
            congTextCo = RestartCo(congTextCo, congText->ShowCongText(showCongTextType), "congTextCo");
            co_await engine::Seconds{0.4f};
        }
    }
    if (congTextCo) co_await congTextCo;
    if (!currUnlockShapeList.empty()) {
        int32_t id = currUnlockShapeList.back();
        const auto& ignore = gameSetting->ignoreUnlockIds;
        if (std::find(ignore.begin(), ignore.end(), id) == ignore.end()) {
            data->unlockShowShapeID = id;
            KQ::UI::PopupManager::Instance()->ShowPopup(KQ::UI::PopupType::ShapeUnlockPopup, true, 0);
        }
    }
    isLineClearAnimating = false;
    engine::Log::Info(std::string("[ZD] WILL INTER SHOW!!: ") + (WillInterShowIngame ? "true" : "false"));
    if (WillInterShowIngame)
        KQ::AdManager::Instance()->ShowInterstitial({}, KQ::InterPlacement::DefaultInter);
    WillInterShowIngame = false;
}

void InGameController::SaveInGameData() {
    StoreGame(false, false);
}

InGameController::StoreBatch::StoreBatch(InGameController* c) : controller_(c) {
    if (controller_) ++controller_->batchDepth_;
}

void InGameController::StoreBatch::Commit() {
    InGameController* c = std::exchange(controller_, nullptr);
    if (!c || --c->batchDepth_ > 0 || !c->batchPending_) return;
    c->batchPending_ = false;
    const bool withUser = std::exchange(c->batchWithUser_, false);
    const bool withAd = std::exchange(c->batchWithAd_, false);
    c->StoreGame(withUser, withAd);
}

InGameController::StoreBatch::~StoreBatch() {
    if (!controller_ || --controller_->batchDepth_ > 0) return;
    controller_->batchPending_ = controller_->batchWithUser_ = controller_->batchWithAd_ = false;
}

void InGameController::StoreGame(bool withUser, bool withAd) {
    auto* data = inGameData;
    if (data->isTutorial || !gameSetting) return;  // nothing to store before the screen is set up
    if (batchDepth_ > 0) {
        batchPending_ = true;
        batchWithUser_ = batchWithUser_ || withUser;
        batchWithAd_ = batchWithAd_ || withAd;
        return;
    }
    if (gameBoard) *gameSituation_Cache.boardData = gameBoard->GetSaveBoardData();
    if (shapeGenerator) {
        *gameSituation_Cache.shapeDataList = shapeGenerator->GetSaveShapeData();
        *gameSituation_Cache.ignoreBlockIdList = shapeGenerator->blockIgnoreList;
    }
    *gameSituation_Cache.saveInGameData = data->GetSaveInGameData();
    // A full gauge whose boom block has not dropped yet is stored full (its count already reads
    // 0): a kill before the drop resumes with the gauge full, and the block drops after the next
    // clear instead of being lost. The drop itself stores the block and the empty gauge together.
    if (specialGauge && specialGauge->IsMax)
        gameSituation_Cache.saveInGameData->specialGaugeCount = gameSetting->gaugeMax;
    *gameSituation_Cache.nextLineDic = gameSetting->GetSpecialNextClearLine();
    gameSituation_Cache.spawnBoomCount = std::make_shared<KQ::SaveType<int32_t>>(spawnBoomCount);
    auto* mgr = GameDataManager2::Instance();
    if (withUser && withAd)
        mgr->SaveGameWithCaches(gameSituation_Cache, {DataType::UserInfo, DataType::AdInfo});
    else if (withUser)
        mgr->SaveGameWithCaches(gameSituation_Cache, {DataType::UserInfo});
    else if (withAd)
        mgr->SaveGameWithCaches(gameSituation_Cache, {DataType::AdInfo});
    else
        mgr->SaveDataToJson(DataType::GameSituation, gameSituation_Cache);
    isReseted = false;
}

void InGameController::OnGameOver(bool foreceEnd, bool isPopupRespone) {
    NoLandNoRotate = false;
    CancelRotateAllHint();
    StopWaitAndPlayRotateAnimation();
    gameOverRoutine =
        RestartCo(gameOverRoutine, GameOverRoutine(foreceEnd, isPopupRespone), "GameOverRoutine");
}

engine::Routine InGameController::GameOverRoutine(bool foreceEnd, bool isPopupRespone) {
    auto* data = inGameData;
    // whatever way the routine ends (a release stops it), the screen takes presses again
    struct UnlockAtEnd {
        InGameController* c;
        ~UnlockAtEnd() {
            if (c->shapeGenerator)
                c->shapeGenerator->SetLockShapes(KQ::Tutorial::ShapeLockType::All, true, -1);
            if (c->buttonController) c->buttonController->SetInteratableButton(true);
            c->SetBackKey(true);
        }
    } unlock{this};
    SetBackKey(false);
    if (buttonController) buttonController->SetInteratableButton(false);
    if (shapeGenerator) shapeGenerator->SetLockShapes(KQ::Tutorial::ShapeLockType::All, false, -1);
    if (foreceEnd) data->isCounted = true;
    const KQ::GameEndState state =
        data->isReviveRespone ? KQ::GameEndState::GameEnd : KQ::GameEndState::ReviveBoard;
    if (state == KQ::GameEndState::GameEnd) {
        if (bottomArea) bottomArea->OnGameEnd();
        // marks a new best score; the user record is stored below with the game's end
        if (topArea) topArea->OnGameEnd(false);
    }
    data->gameEndState = state;
    // The decided state is stored at once, so that a kill from here on resumes into the flow
    // instead of losing the placement that ended the game. A finished game is counted in the same
    // store, and a new best goes in with the game that made it (its mark in the game record): a
    // kill can neither count it twice nor lose the count or the celebration.
    bool counted = false;
    if (state == KQ::GameEndState::GameEnd && isReviewCountUp) {
        auto& ad = GameDataManager2::Instance()->adInfo_Cache;
        if (!ad.gameEndCount) ad.gameEndCount = KQ::MakeSave<int32_t>(0);
        ad.gameEndCount->val += 1;
        isReviewCountUp = false;
        counted = true;
    }
    StoreGame(state == KQ::GameEndState::GameEnd, counted);
    while (isLineClearAnimating) co_await engine::NextFrame{};
    const bool fadeOut = state == KQ::GameEndState::ReviveBoard || !isPopupRespone;
    if (fadeOut) {
        KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::GameOver);
        if (gameBoard) co_await gameBoard->ActivateAllBlockEach(false, 0.05f, 0.2f);
        if (shapeGenerator) co_await shapeGenerator->ActivateAllBlockEach(false, 0.2f);
    }
    co_await engine::Seconds{0.3f};
    OnGameOverState.Invoke(state);
    OnGameEnd(state == KQ::GameEndState::ReviveBoard);
}

void InGameController::OnGameEnd(bool isReviveAsk) {
    if (bottomArea) bottomArea->OnCounterEnd();
    auto* popups = KQ::UI::PopupManager::Instance();
    if (isReviveAsk) {
        popups->ShowPopup(KQ::UI::PopupType::GameOverAdPopup, false, 0);
        return;
    }
    // the toy blocks of this game, once: the mark and the new total go into one store
    auto& user = GameDataManager2::Instance()->userInfo_Cache;
    if (!user.getOnceBlock) user.getOnceBlock = KQ::MakeSave(false);
    if (!user.getOnceBlock->val) {
        user.getOnceBlock->val = true;
        const int32_t per = gameSetting ? gameSetting->oneBlockByLine : 0;
        const int32_t award = per > 0 ? inGameData->breakLineCount / per : 0;
        const int32_t blocks = user.block ? user.block->val : 0;
        KQ::Util::GameUtil::UpdateNewBlock(int64_t{blocks} + award);
    }
    const bool celebrate = inGameData->isBestScore && !inGameData->isBestScoreCelebrated;
    popups->ShowPopup(celebrate ? KQ::UI::PopupType::BestScorePopup : KQ::UI::PopupType::GameOverPopup, true,
                      0);
}

void InGameController::OnBestScoreCelebrated() {
    if (!inGameData || !inGameData->isBestScore || inGameData->isBestScoreCelebrated) return;
    inGameData->isBestScoreCelebrated = true;
    StoreGame(false, false);
}

void InGameController::OnReviveBoard() {
    if (gameBoard) gameBoard->ActivateAllBlock(true, 0.2f);
    if (shapeGenerator) shapeGenerator->ActivateAllBlock(true, 0.2f);
    inGameData->gameEndState = KQ::GameEndState::None;
    if (shapeGenerator) shapeGenerator->SetLockShapes(KQ::Tutorial::ShapeLockType::All, true, -1);
    if (gameBoard) gameBoard->ReviveBoard(specialGauge);
    if (bottomArea && bottomArea->changeItem) bottomArea->changeItem->StartImpactIconCo();
    // with the user record: the coins a revive was paid with go into the same store
    StoreGame(true, false);
    StartWaitAndPlayRotateAnimation();
    NoLandNoRotate = false;
}

void InGameController::ResetGame() {
    // ReleaseGame keeps the fresh game in the cache; PlayGame stores it with its first tray
    freshGamePending_ = true;
    ReleaseGame(true);
    OnStartGameStartAni.Invoke(true);
    KQ::AdManager::Instance()->ShowInterstitial({}, KQ::InterPlacement::DefaultInter);
}

void InGameController::ResetAndSaveGame() {
    ResetGameSituation(true);
}

void InGameController::ResetGameSituation(bool store) {
    auto* mgr = GameDataManager2::Instance();
    auto& user = mgr->userInfo_Cache;
    // a new best goes into the user record before the finished game is replaced; the record is
    // stored with the fresh game
    if (topArea) {
        topArea->SaveBestScore(false);
    } else if (user.highScore && inGameData->score > user.highScore->val) {
        user.highScore->val = inGameData->score;
    }
    // The award mark is cleared in the same store as the fresh game: stored apart, a kill
    // between would resume the finished game with its blocks to award once more.
    if (user.getOnceBlock) user.getOnceBlock->val = false;
    gameSituation_Cache.ResetGameSituation(gameSetting->changeCount);
    if (store) mgr->SaveGameWithCaches(gameSituation_Cache, {DataType::UserInfo});
    userPendingWithFreshGame_ = !store;
    isReseted = store;
}

void InGameController::ReleaseGame(bool isReset) {
    isInit = false;
    StopCo(gameOverRoutine);
    gameOverRoutine = {};
    if (isReseted)
        isReseted = false;
    else if (isReset)
        ResetGameSituation(!freshGamePending_);
    else
        SaveInGameData();
    StopCo(LineClearCo);
    LineClearCo = {};
    SetBackKey(true);  // the clearing held it
    StopCo(congTextCo);
    congTextCo = {};
    isLineClearAnimating = false;
    if (congText) congText->Release();
    if (topArea) topArea->Release();
    if (gameBoard) gameBoard->Release();
    if (bottomArea)
        bottomArea->Release();
    else if (shapeGenerator)
        shapeGenerator->Release();
    NoLandNoRotate = false;
    StopWaitAndPlayRotateAnimation();
    CancelRotateAllHint();
}

void InGameController::ForgetScene() {
    // what runs here may still reach into the screen's parts: it stops while they are whole
    EndTutorial(false);
    const bool heldBackKey = isLineClearAnimating || gameOverRoutine.IsRunning();
    StopCo(gameOverRoutine);
    gameOverRoutine = {};
    StopCo(LineClearCo);
    LineClearCo = {};
    StopCo(congTextCo);
    congTextCo = {};
    StopWaitAndPlayRotateAnimation();
    CancelRotateAllHint();
    if (heldBackKey) SetBackKey(true);
    isLineClearAnimating = false;
    isInit = false;  // no game runs without its screen: nothing is stored from here on
    if (auto* data = InGameData::Existing(); data && data->_topArea == topArea) data->_topArea = nullptr;
    topArea = nullptr;
    bottomArea = nullptr;
    rotateIconAni = nullptr;
    rotateIconGroup = nullptr;
    buttonController = nullptr;
    congText = nullptr;
    specialGauge = nullptr;
    shapeGenerator = nullptr;
    gameBoard = nullptr;
    fallingParent = nullptr;
}

void InGameController::SetBackKey(bool on) {
    if (auto* keys = KQ::Scene::BackKeyManager::Existing()) keys->isEnable = on;
}

void InGameController::EnableRotateAni(bool enable) {
    if (rotateIconAni) rotateIconAni->SetActive(enable);
    if (rotateIconGroup) rotateIconGroup->alpha = enable ? 1.f : 0.f;
}

void InGameController::PlayRotateAllIconAnimation() {
    EnableRotateAni(true);
    rotateIconCo_ = RestartCo(rotateIconCo_, PlayRotateIconAni(), "PlayRotateIconAni");
}

engine::Routine InGameController::PlayRotateIconAni() {
    if (!rotateIconAni) co_return;
    rotateIconAni->Play("Reset");
    co_await engine::NextFrame{};
    rotateIconAni->Play("Rotate_All");
    co_await engine::NextFrame{};
    co_await engine::Seconds{rotateIconAni->CurrentStateLength()};
    EnableRotateAni(false);
}

void InGameController::StartWaitAndPlayRotateAnimation() {
    const auto& user = GameDataManager2::Instance()->userInfo_Cache;
    if (user.isRotateOnce && user.isRotateOnce->val) return;
    waitRotateCo_ = RestartCo(waitRotateCo_, WaitAndPlayRotateAnimation(), "WaitAndPlayRotateAnimation");
}

engine::Routine InGameController::WaitAndPlayRotateAnimation() {
    CurrRotateTime = 0;
    for (;;) {
        while (CurrRotateTime <= showTimeRotateIcon) {
            CurrRotateTime += engine::Time::DeltaTime();
            co_await engine::NextFrame{};
        }
        EnableRotateAni(true);
        CurrRotateTime = 0;
        co_await PlayRotateIconAni();
        co_await engine::NextFrame{};
        if (rotateIconAni) co_await engine::Seconds{rotateIconAni->CurrentStateLength()};
        EnableRotateAni(false);
    }
}

void InGameController::ScheduleRotateAllHint(float delay) {
    auto& eng = engine::Engine::Get();
    eng.CancelInvoke(this, kRotateAllHint);
    eng.Invoke(this, kRotateAllHint, delay, [this] {
        if (isInit) PlayRotateAllIconAnimation();
    });
}

void InGameController::CancelRotateAllHint() {
    engine::Engine::Get().CancelInvoke(this, kRotateAllHint);
}

bool InGameController::IsRotateAllHintScheduled() const {
    return engine::Engine::Get().IsInvoking(this, kRotateAllHint);
}

void InGameController::StopWaitAndPlayRotateAnimation() {
    StopCo(waitRotateCo_);
    waitRotateCo_ = {};
    StopCo(rotateIconCo_);
    rotateIconCo_ = {};
    EnableRotateAni(false);
}

void InGameController::OnApplicationPause(bool isFocusOut) {
    auto* ads = KQ::AdManager::Instance();
    // a rewarded video takes the app away and back by itself: not the player leaving
    if (ads && ads->isRewardVideoShown) return;
    auto* mgr = GameDataManager2::Instance();
    auto& ad = mgr->adInfo_Cache;
    if (!ad.isFocusOuted || !ad.outDateTime) return;
    if (isFocusOut) {
        ad.isFocusOuted->val = true;
        ad.outDateTime->val = engine::Clock::Now();
        mgr->SaveCache(DataType::AdInfo);
    } else if (!isInit) {
        return;
    }
    ad.isFocusOuted->val = isFocusOut;
    mgr->SaveCache(DataType::AdInfo);
    if (!isInit) return;
    if (isFocusOut) {
        SaveInGameData();
    } else if (inGameData->gameEndState == KQ::GameEndState::None && ads) {
        ads->ShowInterstitial(ad.outDateTime->val, commonSetting->ingameInsterstitialMinInterval);
    }
}

void InGameController::OnApplicationQuit() {
    auto* mgr = GameDataManager2::Instance();
    if (!mgr) return;
    auto& ad = mgr->adInfo_Cache;
    if (ad.isFocusOuted && ad.outDateTime) {
        ad.isFocusOuted->val = true;
        ad.outDateTime->val = engine::Clock::Now();
        mgr->SaveCache(DataType::AdInfo);
    }
    if (isInit) SaveInGameData();
}

// ---------------------------------------------------------------- the special gauge's boom drop

namespace {
// The boom block of a drop, from the pool: it lands on its cell when the star arrives, or at once
// when the drop is stopped half way (the board value already holds it); it goes back to the pool
// when the board has let go of the cell meanwhile (the game was released).
struct PendingDrop {
    GameBoard* board = nullptr;
    OnBoardBlock* boom = nullptr;
    OnBoardBlock* old = nullptr;
    IntVec2 pos;
    PendingDrop(GameBoard* b, OnBoardBlock* block, OnBoardBlock* replaced, IntVec2 p)
        : board(b), boom(block), old(replaced), pos(p) {}
    PendingDrop(const PendingDrop&) = delete;
    PendingDrop& operator=(const PendingDrop&) = delete;
    ~PendingDrop() { Land(); }
    /// Returns whether the block now lies on the cell.
    bool Land() {
        OnBoardBlock* block = std::exchange(boom, nullptr);
        if (!block) return false;
        if (board->IsOnBoard(pos) && board->GetBlockByOnBoard(pos) == old &&
            board->PlayReplaceBlockAni(block, pos, false)) {
            block->SetActive(true);
            return true;
        }
        board->blockPool->PushBlock(block, true);
        return false;
    }
};

// The star is put out when nothing comes of the drop.
void PutOutStar(engine::Image* starImage, engine::ParticleEmitter* spawnPs) {
    if (starImage) starImage->SetActive(false);
    if (spawnPs) spawnPs->Stop();
}
}  // namespace

engine::Routine InGameController::UseAbility(engine::Node* starImageTrs, engine::Image* starImage,
                                             engine::ParticleEmitter* spawnPs, float moveTime) {
    engine::Log::Info("USE Ability!");
    isAbilityTurn = true;
    GameBoard* board = gameBoard;
    if (!board || !board->blockPool) {
        PutOutStar(starImage, spawnPs);
        co_return;
    }

    IntVec2 pos{2, 3};
    if (!inGameData->isTutorial) {
        try {
            pos = board->GetRandomPosByNormalBlock();
        } catch (const std::exception&) {
            engine::Log::Info("CATCH!!");
            PutOutStar(starImage, spawnPs);
            co_return;
        }
    }
    OnBoardBlock* old = board->IsOnBoard(pos) ? board->GetBlockByOnBoard(pos) : nullptr;
    if (!old) {
        PutOutStar(starImage, spawnPs);
        co_return;
    }

    // The drop is decided: the board and the emptied gauge are stored together now, so a kill
    // during the star's flight keeps the earned block.
    board->ReplaceBlock(OnBlockType::BoomBlock, pos);
    SaveInGameData();

    OnBoardBlock* boom = board->GetOnBoardBlock(OnBlockType::BoomBlock);
    if (!boom) {
        PutOutStar(starImage, spawnPs);
        co_return;
    }
    PendingDrop drop(board, boom, old, pos);
    const engine::Vec3 target = board->GetBoardTrsPosByPos(pos);
    // the old block's shape id and sprite: the boom block keeps its colour
    boom->InitOnBoardBlock(old->shapeID, old->oriSprite, board->fallingTrs);
    boom->SetParent(fallingParent ? fallingParent : board->fallingTrs, false);
    boom->SetLocalScale({1, 1, 1});
    boom->SetLocalRotationZ(0);
    boom->SetPosition(target);
    boom->SetActive(false);
    auto* showing = dynamic_cast<IShowingBlock*>(boom);
    if (showing) showing->ShowWill();

    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::SpawnBoomBlock_1);
    if (starImageTrs) {
        engine::Tweens::MoveX(starImageTrs, target.x, moveTime).SetEase(engine::Ease::OutQuad);
        co_await engine::Tweens::MoveY(starImageTrs, target.y, moveTime).SetEase(engine::Ease::OutQuad);
    }

    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::SpawnBoomBlock_2);
    PutOutStar(starImage, spawnPs);
    if (drop.Land() && showing) showing->ShowDone();
}

}  // namespace KQ::Logic
