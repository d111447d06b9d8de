/*
 * Runs the band at the top of the play screen: current score, best score and pause button.
 * InitTopArea sets up a game, SetScore follows the score during play, and OnGameEnd stores a new
 * best. Two best values are kept apart: bestScore is the mark to beat, shownBest is what the
 * player sees, and they differ once a new best has been stored. The cells and texts are optional
 * after creation, so the methods check each one before using it.
 */
#include "ui/scene/TopArea.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "lib/Localize.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "sdb/UISkinObjectType.h"
#include "services/skin/SkinManager.h"
#include "ui/base/ButtonBase.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/ScoreCell.h"

namespace KQ::UI {

using engine::Color;

namespace {
constexpr float kBandHeight = 320;
}  // namespace

TopArea::TopArea() : KQ::Base::KQObject("TopArea") {
    // The callback captures this, so the subscription is held in a member and must not outlive the
    // object.
    dumpSubscription_ =
        engine::StateDump::Add([this](nlohmann::json& out) { out["shownScore"] = ShownScore(); });
}

std::unique_ptr<TopArea> TopArea::Create() {
    using KQ::Sdb::UISkinObjectType;
    const auto* skin = KQ::SkinManager::Instance();
    auto top = std::make_unique<TopArea>();
    // Anchored to both top corners with the pivot on the top edge: a width delta of 0 means the
    // parent's full width, and the band hangs 320 down from the top.
    top->SetAnchors({0, 1}, {1, 1});
    top->SetPivot({0.5f, 1});
    top->SetSizeDelta({0, kBandHeight});
    top->SetAnchoredPosition({0, 0});

    top->currScoreCell = static_cast<ScoreCell*>(top->Adopt(ScoreCell::Create(
        "CurrScoreCell", false, {700, 150}, 110, skin->GetUISkinColor(UISkinObjectType::ScoreText))));
    top->currScoreCell->SetAnchoredPosition({0, 30});
    top->bestScoreCell = static_cast<ScoreCell*>(top->Adopt(ScoreCell::Create(
        "BestScoreCell", true, {480, 70}, 52, skin->GetUISkinColor(UISkinObjectType::BestScoreText))));
    top->bestScoreCell->SetAnchoredPosition({-250, -100});

    const Color plate = skin->GetUISkinColor(UISkinObjectType::ScoreTitleText);
    auto* pause = top->AddChild<KQ::Base::ButtonBase>(
        "PauseButton", engine::SpriteCanvas::RoundedRect(96, 96, 30, Color::White()));
    pause->button->SetType(engine::Image::Type::Sliced);
    pause->button->SetColor({plate.r, plate.g, plate.b, 0.35f});
    pause->SetSizeDelta({124, 124});
    pause->SetAnchoredPosition({-440, 30});
    auto* icon = pause->button->AddChild<engine::Image>(
        "Icon", engine::SpriteCanvas::Icon("pause", 72, Color::White()));
    icon->SetSizeDelta({72, 72});
    icon->SetRaycastTarget(false);
    top->pauseButton = pause;
    return top;
}

void TopArea::PreInit() {
    KQObject::PreInit();
    if (bestScoreCell) bestScoreCell->PreInit();
    if (currScoreCell) currScoreCell->PreInit();
    if (pauseButton) {
        pauseButton->PreInit();
        pauseButton->Init();
        // Clearing first keeps a repeated PreInit from adding a second handler, which would handle
        // one press twice. It also drops handlers added earlier, so others must attach theirs
        // after this.
        pauseButton->button->onClick.Clear();
        pauseButton->button->onClick += [this] { OnPressedPauseButton(); };
    }
}

void TopArea::InitTopArea(int32_t highScore, int32_t currScore) {
    Init();
    bestScore = highScore;
    shownBest = highScore;
    shownScore = currScore;
    if (bestScoreCell) {
        bestScoreCell->Init();
        bestScoreCell->SetScore(highScore);
    }
    if (currScoreCell) {
        currScoreCell->Init();
        currScoreCell->SetScore(currScore);
    }
    // A new game starts with no record, so the flags left by the previous one are cleared.
    if (inGameData) {
        inGameData->isBestScore = false;
        inGameData->isBestScoreCelebrated = false;
    }
    if (currScoreText) currScoreText->SetText(std::to_string(shownScore));
    ShowBest();
}

void TopArea::SetScore(int32_t newScore, bool isClearLine, bool /*isShowAdding*/, int32_t /*lastScore*/) {
    // An update flagged as a line clear leaves the display alone; the new total appears with the
    // next call that passes isClearLine as false.
    if (isClearLine) return;
    shownScore = newScore;
    if (currScoreCell) currScoreCell->SetScore(newScore);
    if (currScoreText) currScoreText->SetText(std::to_string(shownScore));
    ShowBest();
}

// Stores the score when it beats both the best at the start of the game and the best in the save;
// a tie is no record. With a start best of 500 and a score of 620, a stored 500 becomes 620, while
// a stored 700 stays. With save false just the cached value changes. A second call with the same
// score stops at the stored value.
void TopArea::SaveBestScore(bool save) {
    auto* data = inGameData;
    if (!data || data->score <= bestScore) return;
    auto* mgr = KQ::GameDataManager2::Instance();
    auto& user = mgr->userInfo_Cache;
    // A player without a stored best gets an entry of 0, so the comparison below has a value to
    // read.
    if (!user.highScore) user.highScore = KQ::MakeSave<int32_t>(0);
    // a best stored since this game began (another screen, an import) is never lowered
    if (data->score <= user.highScore->val) return;
    data->isBestScore = true;
    data->isBestScoreCelebrated = false;
    user.highScore->val = data->score;
    if (save) mgr->SaveCache(KQ::DataType::UserInfo);
    // the game is over: the best cell now shows the new best
    shownBest = data->score;
    ShowBest();
}

void TopArea::OnGameEnd(bool save) {
    StopAllCo();
    SaveBestScore(save);
}

void TopArea::Release() {
    KQObject::Release();
    if (bestScoreCell) bestScoreCell->Release();
    if (currScoreCell) currScoreCell->Release();
    shownScore = 0;
    bestScore = 0;
    shownBest = 0;
    if (currScoreText) currScoreText->SetText("0");
    // Has to follow the reset of shownBest, which is the value it draws.
    ShowBest();
}

void TopArea::OnPressedPauseButton() {
    // Each check can refuse the press on its own: not initialised, blocked by the callback, or in
    // the tutorial. An unset callback or unset game data does not block it.
    if (!isInit) return;
    if (isBackKeyEnabled && !isBackKeyEnabled()) return;
    if (inGameData && inGameData->isTutorial) return;
    KQ::UI::PopupManager::Instance()->ShowPopup(KQ::UI::PopupType::PausePopup, false, 0);
}

int32_t TopArea::ShownScore() const {
    // Prefers the cell's own value, so the state dump reports what the cell holds; shownScore is
    // the fallback without a cell.
    return currScoreCell ? currScoreCell->CurrScore() : shownScore;
}

void TopArea::ShowBest() {
    // the best the game began with, even while the game beats it; the new best once it is stored
    const int32_t best = shownBest;
    // SetScore comes through here on each shown change while the best seldom moves, so a cell that
    // already has the value is left untouched.
    if (bestScoreCell && bestScoreCell->CurrScore() != best) bestScoreCell->SetScore(best);
    if (bestScoreText)
        KQ::Util::Localize::On(*bestScoreText, "bestScoreCount").SetValue(std::to_string(best));
}

}  // namespace KQ::UI
