/*
 * Celebrates a new best score. The constructor lays out the trophy, the texts and the two particle
 * emitters, and describes the entrance as a scale tween plus three delayed calls. When the
 * entrance plays, those calls drive the rest: the bursts, the counting score and finally the
 * close. Init clears what an earlier showing left behind and asks for the game-over popup, so that
 * one is already waiting when this one is popped.
 */
#include "ui/popup/BestScorePopup.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/AnimationPlayer.h"
#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "lib/Localize.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {

using engine::Color;

BestScorePopup::BestScorePopup(std::string name) : AnimatorPopup(std::move(name)) {
    // No show effect from the base, because the animator state below is the entrance; only the
    // closing uses a stock effect.
    popupShowType = KQ::Base::PopupShowType::None;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    content_ = AddChild<engine::Node>("Content");
    // soft rays behind the trophy
    auto* glow = content_->AddChild<engine::Image>("Glow", engine::SpriteCanvas::Circle(256, Color::White()));
    glow->SetColor(Color::Hex(0xFFE27A, 0.35f));
    glow->SetSizeDelta({640, 640});
    glow->SetAnchoredPosition({0, 240});
    // Eight stars, 45 degrees apart, on a circle of radius 290 around the glow's centre, just
    // inside its 320 rim: i = 0 sits at (290, 0), i = 2 at (0, 290).
    for (int i = 0; i < 8; ++i) {
        auto* star = glow->AddChild<engine::Image>("Star", engine::SpriteCanvas::Star(64, Color::White()));
        star->SetColor(ClosingPopups::kGoldColor);
        star->SetSizeDelta({56, 56});
        const float a = static_cast<float>(i) * 3.14159265f / 4.f;
        star->SetAnchoredPosition({std::cos(a) * 290.f, std::sin(a) * 290.f});
    }
    auto* trophy = content_->AddChild<engine::Image>(
        "Trophy", engine::SpriteCanvas::Icon("trophy", 256, ClosingPopups::kGoldColor));
    trophy->SetSizeDelta({420, 420});
    trophy->SetAnchoredPosition({0, 220});

    titleText =
        ClosingPopups::MakeText(*content_, "TitleText", "", 96, Color::White(), {1000, 140}, {0, -110});
    titleText->SetBestFit(60);
    KQ::Util::Localize::On(*titleText, "bestScoreTitle");
    scoreText = ClosingPopups::MakeText(*content_, "ScoreText", "0", 180, ClosingPopups::kGoldColor,
                                        {1000, 220}, {0, -290});

    thropyPS = content_->AddChild<engine::ParticleEmitter>("ThropyPS");
    thropyPS->sprite = engine::SpriteCanvas::Star(48, Color::White());
    thropyPS->SetAnchoredPosition({0, 220});
    thropyPS->startColor = ClosingPopups::kGoldColor;
    // Alpha 0 at the end of life makes the stars fade out instead of vanishing at once.
    thropyPS->endColor = Color::Hex(0xFFFFFF, 0);
    thropyPS->burstCount = 40;
    thropyPS->startLifetime = 1.2f;
    thropyPS->startSizeMin = 30;
    thropyPS->startSizeMax = 60;
    thropyPS->gravity = -400;

    flowerBoom = content_->AddChild<engine::ParticleEmitter>("FlowerBoom");
    flowerBoom->sprite = engine::SpriteCanvas::Circle(48, Color::White());
    flowerBoom->SetAnchoredPosition({0, -200});
    flowerBoom->startColor = Color::Hex(0xFF7BAC);
    flowerBoom->endColor = Color::Hex(0x7BD3FF, 0);
    flowerBoom->burstCount = 50;
    flowerBoom->startLifetime = 1.4f;
    flowerBoom->startSpeedMin = 300;
    flowerBoom->startSpeedMax = 900;
    flowerBoom->startSizeMin = 20;
    flowerBoom->startSizeMax = 44;

    // the entrance: the trophy grows in, then the marked moments call back into the popup
    auto* animator = AddChild<engine::AnimationPlayer>("Animator", content_);
    animator->AddState(
        _animationIn, kInLength, [this](engine::Node& target, std::vector<engine::Tween>& started) {
            // OutBack carries the scale a little past 1 before it settles, so the content pops in
            // from 0.4.
            target.SetLocalScale({0.4f, 0.4f, 1});
            started.push_back(engine::Tweens::Scale(&target, 1.f, 0.35f).SetEase(engine::Ease::OutBack));
            started.push_back(engine::Tweens::DelayedCall(
                kParticleTime, [this] { OnStartParticle(); }, this));
            // The times leave room for each other: the count starts at 0.4 s and takes 0.8 s, its
            // punch takes 0.6 s more and ends at about 1.8 s, before the done call at 2.0 s.
            // Lengthening the count or the punch means moving kDoneTime and kInLength too.
            started.push_back(engine::Tweens::DelayedCall(
                kScoreTime, [this] { OnStartScoreAnimation(); }, this));
            started.push_back(engine::Tweens::DelayedCall(
                kDoneTime, [this] { OnAnimationDone(); }, this));
        });
}

BestScorePopup::~BestScorePopup() {
    // The count's callbacks hold this popup's pointer, so the tween must not outlive it.
    countTween_.Kill();
}

BestScorePopup* BestScorePopup::Create(PopupManager& mgr) {
    return mgr.AddPopup<BestScorePopup>(PopupType::BestScorePopup);
}

// Sets the number and its text together; the count goes through here on every step so that the two
// stay equal.
void BestScorePopup::CurrScore(int32_t value) {
    _currScore = value;
    scoreText->SetText(std::to_string(value));
}

void BestScorePopup::Init() {
    AnimatorPopup::Init();
    // A count or a pending close from the last showing would otherwise overwrite the 0 or pop this
    // showing early.
    countTween_.Kill();
    StopCo(hideRoutine_);
    // A punch that was cut short can leave the text at an odd scale.
    scoreText->SetLocalScale(engine::Vec3::One());
    CurrScore(0);
    PopupManager::Instance()->ShowPopup(PopupType::GameOverPopup, true, 0);
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::HighScorePopup);
}

void BestScorePopup::OnStartScoreAnimation() {
    // The target is read once, here, and captured; a later change of the game's score does not
    // alter a running count.
    const int32_t target = KQ::Logic::InGameData::Instance()->score;
    countTween_.Kill();
    countTween_ = engine::Tweens::Value(
                      static_cast<float>(_currScore), static_cast<float>(target), 0.8f,
                      [this](float v) { CurrScore(static_cast<int32_t>(v)); }, this)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([this, target] {
                          // The steps run in float and are cut to whole numbers, so the exact
                          // integer is written at the end; a float cannot hold every integer above
                          // 16,777,216.
                          CurrScore(target);
                          engine::Tweens::PunchScale(scoreText, {0.3f, 0.3f, 0.3f}, 0.6f, 2);
                      });
}

void BestScorePopup::OnStartParticle() {
    thropyPS->Play();
    flowerBoom->Play();
}

void BestScorePopup::OnAnimationDone() {
    // Keeps at most one pending close, since two would pop two popups.
    StopCo(hideRoutine_);
    hideRoutine_ = StartCo(HideRoutine(), "BestScoreHide");
}

engine::Routine BestScorePopup::HideRoutine() {
    // The done call comes at 2.0 s, so this delay ends at about 2.1 s, still inside the 2.2 s
    // entrance; the loop below bridges the remainder.
    co_await engine::Seconds{0.1f};
    // the opening that shows this popup ends with its entrance; the close waits for it
    while (PopupManager::Instance()->IsTransition()) co_await engine::NextFrame{};
    InvokeHide();
}

// Without a game controller the notice is skipped and the popup still closes.
void BestScorePopup::InvokeHide() {
    // the celebration is over: a game resumed from here shows only the result
    if (auto* controller = KQ::Logic::InGameController::Existing()) controller->OnBestScoreCelebrated();
    PopupManager::Instance()->PopHidePopup();
}

void BestScorePopup::DumpInfo(nlohmann::json& out) const {
    out["title"] = titleText->GetText();
    // The number on display, which is below the final score while the count runs.
    out["score"] = _currScore;
}

}  // namespace KQ::UI
