/*
 * Builds the result screen of a finished game, fills it from the game's data and routes its
 * buttons. Init prepares an opening: it lays out the small buttons, works out the block count,
 * chooses the title and puts the score at 0. ShowPopup then counts the score up and, for a new
 * best, starts the particles; it reads _isBestScoreMode, so Init has to run first. Buttons send a
 * type name to OnPressedGameOverPopup, and both ways to the title go through ResetAndGoTitle. The
 * function members for banner, rating prompt, leaderboard and title are optional and skipped when
 * empty.
 */
#include "ui/popup/GameOverPopup.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/SpriteCanvas.h"
#include "lib/Localize.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"
#include "services/ads/AdManager.h"
#include "services/gameservice/GameServiceManager.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/PausePopupButtonType.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;

namespace {

constexpr Color kCarpetColor = Color::Hex(0xD8344F);

/// A ribbon banner with folded, notched ends.
engine::SpritePtr CarpetSprite() {
    engine::SpriteCanvas cv(512, 128);
    const Color dark = Color::Hex(0x9E1F36);
    // The two tails are drawn first so that the main band covers their inner ends: the left one
    // reaches x 90 and the band starts at 60. The last point, at x 30, cuts the notch into the
    // outer end; the right tail mirrors it around the middle of the canvas.
    cv.FillPolygon({{0, 30}, {90, 30}, {90, 118}, {0, 118}, {30, 74}}, dark);
    cv.FillPolygon({{512, 30}, {422, 30}, {422, 118}, {512, 118}, {482, 74}}, dark);
    cv.FillRoundedRect(60, 8, 392, 96, 10, kCarpetColor);
    // Both gold stripes lie 6 pixels inside the band, which spans y 8 to 104: this one from 14 to
    // 20, the other from 92 to 98.
    cv.FillRoundedRect(60, 14, 392, 6, 3, Color::Hex(0xFFD27A));
    cv.FillRoundedRect(60, 92, 392, 6, 3, Color::Hex(0xFFD27A));
    return cv.ToSprite();
}

/// A gold crown with three points and jewels.
engine::SpritePtr CrownSprite() {
    engine::SpriteCanvas cv(256, 192);
    const Color gold = ClosingPopups::kGoldColor;
    // Canvas y grows downwards, so the middle point at y 20 is the highest and the base lies at
    // 170.
    cv.FillPolygon({{20, 170}, {20, 60}, {75, 110}, {128, 20}, {181, 110}, {236, 60}, {236, 170}}, gold);
    cv.FillRoundedRect(14, 150, 228, 36, 10, Color::Hex(0xE8A92A));
    cv.FillCircle(20, 56, 16, gold);
    cv.FillCircle(128, 18, 18, gold);
    cv.FillCircle(236, 56, 16, gold);
    // The jewels come after the rim because they sit on it: the rim spans y 150 to 186, and its
    // middle is their y of 168.
    cv.FillCircle(128, 168, 12, Color::Hex(0xD8344F));
    cv.FillCircle(70, 168, 9, Color::Hex(0x4C8DF0));
    cv.FillCircle(186, 168, 9, Color::Hex(0x3FBF6A));
    return cv.ToSprite();
}

// Adds an emitter that stays inactive until ShowPopup wakes it. The parent owns it and the
// returned pointer is borrowed. The end colours passed in have alpha 0, so particles fade out
// instead of vanishing.
engine::ParticleEmitter* MakeParticles(engine::Node& parent, const std::string& name,
                                       engine::SpritePtr sprite, Color from, Color to, Vec2 pos) {
    auto* ps = parent.AddChild<engine::ParticleEmitter>(name);
    ps->sprite = std::move(sprite);
    ps->startColor = from;
    ps->endColor = to;
    ps->SetAnchoredPosition(pos);
    ps->SetActive(false);
    return ps;
}

}  // namespace

GameOverPopup::GameOverPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::None;
    StretchToParent();

    auto* panel = ClosingPopups::MakePanel(*this, {900, 1160});

    // Ribbon, crown and crown particles all hang under this node, so switching it on or off in
    // Init handles the whole new-best decoration. The crown particles can only be seen while it is
    // active.
    carpet = panel->AddChild<engine::Node>("Carpet");
    // The panel's top edge is at 1160 / 2 = 580, so the ribbon lies across it.
    carpet->SetAnchoredPosition({0, 590});
    auto* ribbon = carpet->AddChild<engine::Image>("Ribbon", CarpetSprite());
    ribbon->SetSizeDelta({1000, 250});
    ribbon->SetRaycastTarget(false);
    auto* crown = carpet->AddChild<engine::Image>("Crown", CrownSprite());
    crown->SetSizeDelta({240, 180});
    crown->SetAnchoredPosition({0, 170});
    crown->SetRaycastTarget(false);
    carpet->SetActive(false);

    titleText =
        ClosingPopups::MakeText(*panel, "TitleText", "", 88, ClosingPopups::kInkColor, {760, 130}, {0, 440});
    titleText->SetBestFit(56);
    KQ::Util::Localize::On(*titleText, "gameOverTitle");
    auto* scoreLabel =
        ClosingPopups::MakeText(*panel, "ScoreLabel", "", 52, Color::Hex(0x8A8499), {600, 70}, {0, 320});
    scoreLabel->SetBestFit(36);
    KQ::Util::Localize::On(*scoreLabel, "scoreLabel");
    scoreText = ClosingPopups::MakeText(*panel, "ScoreText", "0", 170, ClosingPopups::kAccentColor,
                                        {800, 200}, {0, 190});

    auto* best = panel->AddChild<engine::Image>(
        "BestBand", engine::SpriteCanvas::RoundedRect(96, 96, 40, Color::White()));
    // Slicing stretches the 96 × 96 picture to 720 × 110 without distorting its round corners. The
    // picture is white so that the tint set next comes out as given.
    best->SetType(engine::Image::Type::Sliced);
    best->SetColor(Color::Hex(0xF1E4CF));
    best->SetSizeDelta({720, 110});
    best->SetAnchoredPosition({0, 30});
    auto* bestIcon = best->AddChild<engine::Image>(
        "Icon", engine::SpriteCanvas::Icon("trophy", 128, ClosingPopups::kGoldColor));
    bestIcon->SetSizeDelta({80, 80});
    bestIcon->SetAnchoredPosition({-300, 0});
    auto* bestLabel =
        ClosingPopups::MakeText(*best, "BestLabel", "", 50, ClosingPopups::kInkColor, {200, 110}, {-160, 0});
    bestLabel->SetBestFit(30);
    KQ::Util::Localize::On(*bestLabel, "bestLabel");
    bestScoreText = ClosingPopups::MakeText(*best, "BestScoreText", "0", 60, ClosingPopups::kInkColor,
                                            {360, 110}, {140, 0});

    auto* blocks = panel->AddChild<engine::Image>(
        "BlockBand", engine::SpriteCanvas::RoundedRect(96, 96, 40, Color::White()));
    blocks->SetType(engine::Image::Type::Sliced);
    blocks->SetColor(Color::Hex(0xF1E4CF));
    blocks->SetSizeDelta({720, 110});
    blocks->SetAnchoredPosition({0, -100});
    auto* blockIcon = blocks->AddChild<engine::Image>(
        "Icon", engine::SpriteCanvas::Icon("block", 128, ClosingPopups::kBlueColor));
    blockIcon->SetSizeDelta({80, 80});
    blockIcon->SetAnchoredPosition({-300, 0});
    auto* blockLabel = ClosingPopups::MakeText(*blocks, "BlockLabel", "", 50, ClosingPopups::kInkColor,
                                               {240, 110}, {-140, 0});
    blockLabel->SetBestFit(30);
    KQ::Util::Localize::On(*blockLabel, "blocksLabel");
    blockCountText = ClosingPopups::MakeText(*blocks, "BlockCountText", "0", 60, ClosingPopups::kInkColor,
                                             {360, 110}, {140, 0});

    // The callback keeps the bare pointer, which is fine for the string literals passed below
    // because they live as long as the program; a temporary string's text would be gone by the
    // time of the press. Each name must be one that ParsePausePopupButtonType knows, or the press
    // does nothing.
    auto bind = [this](KQ::Base::ButtonBase* b, const char* type) {
        b->button->onClick += [this, type] { OnPressedGameOverPopup(type); };
    };
    newGameButton = ClosingPopups::MakeButton(*panel, "NewGameButton", ClosingPopups::kGreenColor, "refresh",
                                              "-", {620, 150}, {0, -270});
    ClosingPopups::LabelOf(*newGameButton).SetBestFit(36);
    KQ::Util::Localize::On(ClosingPopups::LabelOf(*newGameButton), "newGame");
    bind(newGameButton, "Reset");
    // The x positions of the three small buttons are only a starting point; Init spreads the
    // visible ones anew at each opening.
    homeButton = ClosingPopups::MakeButton(*panel, "HomeButton", ClosingPopups::kAccentColor, "home", "",
                                           {150, 150}, {-220, -450});
    bind(homeButton, "GoHome");
    toyButton = ClosingPopups::MakeButton(*panel, "ToyButton", ClosingPopups::kBlueColor, "gift", "",
                                          {150, 150}, {0, -450});
    bind(toyButton, "Toy");
    rankingButton = ClosingPopups::MakeButton(*panel, "RankingButton", Color::Hex(0x8E7CC3), "trophy", "",
                                              {150, 150}, {220, -450});
    bind(rankingButton, "Ranking");

    flowerParticle = MakeParticles(*panel, "FlowerParticle", engine::SpriteCanvas::Circle(48, Color::White()),
                                   Color::Hex(0xFF7BAC), Color::Hex(0xFFE27A, 0), {0, 190});
    flowerParticle->burstCount = 40;
    flowerParticle->startLifetime = 1.2f;
    // Unlike the flowers, the twinkle goes on after its opening burst of 12, with 14 stars a
    // second. Without gravity they drift straight outwards.
    twinkcleParticle =
        MakeParticles(*panel, "TwinkleParticle", engine::SpriteCanvas::Star(48, Color::White()),
                      Color::White(), Color::Hex(0xFFF2B0, 0), {0, 190});
    twinkcleParticle->gravity = 0;
    twinkcleParticle->startSpeedMin = 60;
    twinkcleParticle->startSpeedMax = 260;
    twinkcleParticle->ratePerSecond = 14;
    twinkcleParticle->duration = 0;
    twinkcleParticle->burstCount = 12;
    twinkcleParticle->startLifetime = 1.4f;
    crownParticle = MakeParticles(*carpet, "CrownParticle", engine::SpriteCanvas::Star(48, Color::White()),
                                  ClosingPopups::kGoldColor, Color::Hex(0xFFFFFF, 0), {0, 170});
    crownParticle->burstCount = 24;
    crownParticle->startSpeedMin = 150;
    crownParticle->startSpeedMax = 450;
    crownParticle->gravity = -300;
}

GameOverPopup::~GameOverPopup() {
    // The count-up calls back into this popup and its score text, so it must not outlive them.
    countTween_.Kill();
}

GameOverPopup* GameOverPopup::Create(PopupManager& mgr) {
    return mgr.AddPopup<GameOverPopup>(PopupType::GameOverPopup);
}

// Sets number and text together, so the score in the dump is the one on screen, even halfway
// through the count.
void GameOverPopup::CurrScore(int32_t value) {
    _currScore = value;
    scoreText->SetText(std::to_string(value));
}

void GameOverPopup::Init() {
    PopupBase::Init();
    // the small buttons this build has (the toy list, a game service for the ranking) share
    // their row
    {
        const auto* popups = PopupManager::Existing();
        // The toy button appears only when a toy list popup is registered; with no popup manager
        // it is hidden as well.
        toyButton->SetActive(popups && popups->IsInPopupDic(PopupType::ToyListPopup));
        rankingButton->SetActive(KQ::GameServiceManager::Instance()->Platform().IsAvailable());
        std::vector<KQ::Base::ButtonBase*> shown;
        for (auto* b : {homeButton, toyButton, rankingButton})
            if (b->ActiveSelf()) shown.push_back(b);
        // Centres the visible buttons 220 apart: three stand at -220, 0 and 220, two at -110 and
        // 110, one at 0. With none visible the loop body does not run, so the unsigned size - 1
        // cannot wrap.
        for (size_t i = 0; i < shown.size(); ++i)
            shown[i]->SetAnchoredPosition({(static_cast<float>(i) - (shown.size() - 1) / 2.f) * 220.f, -450});
    }
    const auto* data = KQ::Logic::InGameData::Instance();
    _isBestScoreMode = data->isBestScore;
    const int32_t perBlock = KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get()->oneBlockByLine;
    // Whole blocks only: 25 broken lines at 10 a block give 2, and the remainder is dropped. A
    // setting of 0 gives 0 blocks instead of a division by zero.
    _curGetBlocks = perBlock == 0 ? 0 : data->breakLineCount / perBlock;
    blockCountText->SetText(std::to_string(_curGetBlocks));
    const auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    bestScoreText->SetText(std::to_string(user.highScore ? user.highScore->val : 0));
    carpet->SetActive(_isBestScoreMode);
    // The popup is reused, so the title is set in both cases; otherwise a new-best title would
    // remain for the next ordinary game.
    if (_isBestScoreMode)
        KQ::Util::Localize::On(*titleText, "newBestTitle");
    else
        KQ::Util::Localize::On(*titleText, "gameOverTitle");
    // A count still running from the last opening would write over the 0 set below, so it is
    // stopped first. The scale is put back in case a punch was cut short.
    countTween_.Kill();
    scoreText->SetLocalScale(engine::Vec3::One());
    CurrScore(0);
}

void GameOverPopup::Release() {
    PopupBase::Release();
    HideParticles();
}

void GameOverPopup::HideParticles() {
    for (auto* ps : {flowerParticle, twinkcleParticle, crownParticle}) {
        // Clears the particles already in flight before switching the emitter off, so that the
        // next opening starts with none.
        ps->Reset();
        ps->SetActive(false);
    }
}

engine::Routine GameOverPopup::ShowPopup(bool isSkipShow) {
    if (isSkipShow) {
        co_await PopupBase::ShowPopup(true);
        co_return;
    }
    // The counterpart is showBannerVideo at the end of this routine, once the entrance is over.
    if (hideBannerVideo) hideBannerVideo();
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ScoreText);
    const int32_t target = KQ::Logic::InGameData::Instance()->score;
    countTween_.Kill();
    // Started before the base show is awaited, so the score counts while the popup scales in. Each
    // step drops the fraction, and a float cannot hold every whole number above 16,777,216; the
    // completion therefore sets the exact target before the punch.
    countTween_ = engine::Tweens::Value(
                      0.f, static_cast<float>(target), 0.6f,
                      [this](float v) { CurrScore(static_cast<int32_t>(v)); }, this)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([this, target] {
                          CurrScore(target);
                          engine::Tweens::PunchScale(scoreText, {0.3f, 0.3f, 0.3f}, 0.4f, 2);
                      });
    co_await PopupBase::ShowPopup(false);

    // the rating prompt opens once, after the fourth finished game
    auto* mgr = KQ::GameDataManager2::Instance();
    // Moving the count from 4 to 5 and storing it before the prompt opens keeps it from opening
    // again, even if the game is closed while it is up. A missing count skips the prompt.
    if (auto& count = mgr->adInfo_Cache.gameEndCount; count && count->val == 4) {
        count->val = 5;
        mgr->SaveCache(KQ::DataType::AdInfo);
        if (openRatingPrompt) openRatingPrompt();
    }
    if (_isBestScoreMode) {
        isShown_ = false;
        KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::GameOverHighScore);
        for (auto* ps : {flowerParticle, twinkcleParticle, crownParticle}) {
            // The emitters were left inactive, so each is switched on before it plays.
            ps->SetActive(true);
            ps->Play();
        }
    }
    isShown_ = true;
    if (showBannerVideo) showBannerVideo();
}

void GameOverPopup::OnPressedGameOverPopup(const std::string& stringButtonType) {
    // Presses during the entrance are dropped, so a hasty tap cannot leave before the result is
    // shown.
    if (!isShown()) return;
    const auto type = ParsePausePopupButtonType(stringButtonType);
    // An unknown name parses to nothing and is ignored.
    if (!type) return;
    auto* popups = PopupManager::Instance();
    switch (*type) {
        case PausePopupButtonType::GoHome:
            // The result is closed before the title is asked for. Reset below keeps the same
            // order, closing first and then restarting the game.
            popups->PopHidePopup();
            ResetAndGoTitle();
            break;
        case PausePopupButtonType::Reset:
            popups->PopHidePopup();
            if (auto* controller = KQ::Logic::InGameController::Existing()) controller->ResetGame();
            break;
        // Toy list and ranking are side trips: the result stays open, and the player returns to
        // it.
        case PausePopupButtonType::Toy:
            popups->ShowPopup(PopupType::ToyListPopup, false, 0);
            break;
        case PausePopupButtonType::Ranking:
            if (openLeaderboard) openLeaderboard();
            break;
        // The type is shared with the pause popup; its other values have no button here.
        default:
            break;
    }
}

// Goes to the title as the home button does, but leaves the rest to the base's back key handling,
// which runs after the reset.
void GameOverPopup::OnPressedBackKey() {
    ResetAndGoTitle();
    PopupBase::OnPressedBackKey();
}

void GameOverPopup::ResetAndGoTitle() {
    // With no controller there is no game to reset, and the way to the title goes on regardless.
    if (auto* controller = KQ::Logic::InGameController::Existing()) controller->ResetAndSaveGame();
    auto* ads = KQ::AdManager::Instance();
    // The banner is taken down before the scene changes.
    ads->ShowBanner(false);
    if (goToTitle) goToTitle();
    // Asked for last, so going to the title does not wait for an ad: the change has been requested
    // whether or not one appears.
    ads->ShowInterstitial({}, KQ::InterPlacement::DefaultInter);
}

void GameOverPopup::DumpInfo(nlohmann::json& out) const {
    out["title"] = titleText->GetText();
    out["mode"] = _isBestScoreMode ? "BestScore" : "Normal";
    out["score"] = _currScore;
    // Taken from the label, so this entry is text while the score and the blocks are numbers.
    out["bestScore"] = bestScoreText->GetText();
    out["blocks"] = _curGetBlocks;
}

}  // namespace KQ::UI
