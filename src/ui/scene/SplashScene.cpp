/*
 * Builds the splash's node tree once and drives it through two states of one animation player: the
 * first puts the blocks and words in their starting pose, the second starts the tweens that lead
 * out of it. ShowWill applies the starting pose, then ShowDone starts a coroutine that plays the
 * drop, waits and asks the scene manager for the title. Both states pair blocks_[i] with kLogo[i],
 * so the images must stay in the table's order, one for each entry.
 */
#include "ui/scene/SplashScene.h"

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "lib/GameUtil.h"
#include "lib/Localize.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/scene/SceneLook.h"

namespace KQ::Scene {

using engine::Color;
using engine::Vec2;

namespace {
// the logo: a small pile of blocks (x, y in cells, y up) in the pieces' colours
constexpr SceneLook::LogoBlock kLogo[] = {
    {-2, 0, 0xFF6B6B}, {-1, 0, 0xFF6B6B}, {0, 0, 0xFFC83D}, {1, 0, 0x3FBF6A}, {2, 0, 0x3FBF6A},
    {-1, 1, 0x4C8DF0}, {0, 1, 0xFFC83D},  {1, 1, 0x3FBF6A}, {0, 2, 0xB07CF0},
};
constexpr float kCell = 120;
constexpr float kLogoY = 260;
// Added to a block's resting y in the starting pose. The bottom row starts 1300 above the logo
// node, the top row (y = 2) at 240 + 1300 = 1540.
constexpr float kDropHeight = 1300;
}  // namespace

SplashScene::SplashScene() : KQ::Base::SceneBase("SplashScene") {}

void SplashScene::PreInit() {
    SceneBase::PreInit();
    // canvas_ doubles as the "already built" mark, so a repeated PreInit adds no second tree and
    // no second pair of states.
    if (!canvas_) BuildLayout();
}

void SplashScene::BuildLayout() {
    canvas_ = AddChild<engine::Canvas>("SplashCanvas", Vec2{1080, 1920}, KQ::Util::GameUtil::GetScaleMatch());
    auto* bg = canvas_->AddChild<engine::Image>("Background", engine::SpriteCanvas::White());
    bg->StretchToParent();
    bg->SetColor(Color::Hex(0x2B2548));

    logo_ = canvas_->AddChild<engine::Node>("Logo");
    logo_->SetAnchoredPosition({0, kLogoY});
    for (auto* img : SceneLook::AddLogoBlocks(*logo_, kLogo, kCell, kCell - 8)) blocks_.push_back(img);
    auto* title = title_ = canvas_->AddChild<engine::Text>("Title", "", 150);
    KQ::Util::Localize::On(*title, "appName");
    title->SetBold(true);
    title->SetSizeDelta({1000, 200});
    title->SetAnchoredPosition({0, -60});
    title->SetColor(Color::Hex(0xFFF7EA));
    title->SetRaycastTarget(false);

    auto* tagline = tagline_ = canvas_->AddChild<engine::Text>("Tagline", "", 52);
    tagline->SetBestFit(36);
    KQ::Util::Localize::On(*tagline, "tagline");
    tagline->SetSizeDelta({1000, 80});
    tagline->SetAnchoredPosition({0, -190});
    tagline->SetColor(Color::Hex(0xB9B0E0));
    tagline->SetRaycastTarget(false);

    splashAnimator = AddChild<engine::AnimationPlayer>("SplashAnimator", canvas_);
    // Reset: the blocks wait above the screen, the words are clear
    splashAnimator->AddState("Reset", 0, [this](engine::Node&, std::vector<engine::Tween>&) {
        for (size_t i = 0; i < blocks_.size(); ++i) {
            const auto& b = kLogo[i];
            blocks_[i]->SetAnchoredPosition({b.x * kCell, b.y * kCell + kDropHeight});
        }
        title_->SetAlpha(0);
        tagline_->SetAlpha(0);
        title_->SetLocalScale({0.8f, 0.8f, 1});
    });
    // Splash: the blocks drop in one after another, bottom row first, then the words come up
    splashAnimator->AddState("Splash", 2.0f, [this](engine::Node&, std::vector<engine::Tween>& started) {
        for (size_t i = 0; i < blocks_.size(); ++i) {
            const auto& b = kLogo[i];
            // Tweens y alone, because "Reset" has already set x; "Splash" therefore needs "Reset"
            // before it. Block 0 falls at once, and the ninth (i = 8) starts at 0.64 s and lands
            // at 1.09 s.
            started.push_back(engine::Tweens::AnchorPosY(blocks_[i], b.y * kCell, 0.45f)
                                  .SetDelay(0.08f * static_cast<float>(i))
                                  .SetEase(engine::Ease::OutBounce));
        }
        // With nine blocks this is 0.72 + 0.3 = 1.02 s, just before the last one lands. The
        // tagline then starts at 1.32 s and is done at 1.72 s, within the state's 2.0 s; more
        // blocks or longer delays need a longer state.
        const float wordsAt = 0.08f * static_cast<float>(blocks_.size()) + 0.3f;
        started.push_back(engine::Tweens::Fade(title_, 1, 0.4f).SetDelay(wordsAt));
        started.push_back(
            engine::Tweens::Scale(title_, 1.f, 0.5f).SetDelay(wordsAt).SetEase(engine::Ease::OutBack));
        started.push_back(engine::Tweens::Fade(tagline_, 1, 0.4f).SetDelay(wordsAt + 0.3f));
    });
}

engine::Routine SplashScene::ShowWill() {
    // Comes before the base step, which may take several frames, so that the starting pose is in
    // place by then.
    splashAnimator->Play("Reset");
    co_await SceneBase::ShowWill();
}

void SplashScene::ShowDone() {
    SceneBase::ShowDone();
    waitRoutine_ = RestartCo(waitRoutine_, SplashWait(), "SplashWait");
}

engine::Routine SplashScene::SplashWait() {
    splashAnimator->Play("Splash");
    // Counted from the start of the drop, so about 1.8 s of the 3.5 s remain for the finished
    // picture.
    co_await engine::Seconds{kSplashSeconds};
    GameSceneManager::Instance()->ChangeScene(SceneType::TitleScene);
}

}  // namespace KQ::Scene
