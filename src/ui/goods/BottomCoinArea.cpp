/*
 * Runs a brief coin toast. InitGoodsArea sets the old amount and restarts the routine, which
 * slides the pill between two heights, fades it and counts to the new amount. fadeTween_ and
 * moveTween_ each hold the latest tween of their kind, so a new one replaces the old.
 */
#include "ui/goods/BottomCoinArea.h"

#include "services/sound/SoundManager.h"

namespace KQ::Logic {

BottomCoinArea::BottomCoinArea(std::string name) : KQ::UI::GoodsArea(std::move(name)) {}

std::unique_ptr<BottomCoinArea> BottomCoinArea::Create() {
    auto area = std::make_unique<BottomCoinArea>();
    BuildPill(*area, "coin", engine::Color::Hex(0xFFC53D), {300, 96});
    // a toast: it never takes the pointer from what lies below
    area->ignoreCanvasGroupSetting = true;
    area->group->interactable = false;
    area->group->blocksPointer = false;
    return area;
}

void BottomCoinArea::PreInit() {
    GoodsArea::PreInit();
    canvasGroup = group;
    _rectTrs = this;
    fadeTween_.Kill();
    canvasGroup->alpha = 0;
    _targetPosY = _rectTrs->AnchoredPosition().y;
    _spawnPosY = _targetPosY + 100;
}

void BottomCoinArea::FadeTo(float alpha, float time) {
    fadeTween_.Kill();
    fadeTween_ = engine::Tweens::Fade(canvasGroup, alpha, time);
}

void BottomCoinArea::InitGoodsArea(int32_t newGoodsCost, int32_t oldGoodsCost) {
    GoodsArea::InitGoodsArea(newGoodsCost);
    SetCurrGoodsCost(oldGoodsCost);
    FadeTo(1, 0.2f);
    _boomCoinRoutine = RestartCo(_boomCoinRoutine, BoomCoinRoutine(newGoodsCost), "BoomCoinRoutine");
}

engine::Routine BottomCoinArea::BoomCoinRoutine(int32_t newGoodsCost) {
    moveTween_.Kill();
    // Set back to the spawn height even if an earlier toast was cut short, so each toast drops the
    // full 100 units.
    _rectTrs->SetAnchoredPosition({_rectTrs->AnchoredPosition().x, _spawnPosY});
    moveTween_ = engine::Tweens::AnchorPosY(_rectTrs, _targetPosY, 0.3f);
    FadeTo(1, 0.2f);
    co_await fadeTween_;
    // This pause starts when the 0.2 s fade ends, so the sound comes about 0.5 s in, after the 0.3
    // s drop has finished.
    co_await engine::Seconds{0.3f};
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ToastCoin);
    co_await CountTo(newGoodsCost, 0.4f);
    co_await engine::Seconds{0.8f};
    moveTween_.Kill();
    moveTween_ = engine::Tweens::AnchorPosY(_rectTrs, _spawnPosY, 0.3f);
    FadeTo(0, 0.2f);
    // The routine ends with the fade, about 0.1 s before the rise does.
    co_await fadeTween_;
}

void BottomCoinArea::Release() {
    GoodsArea::Release();
    // a toast of a bar going out of use neither counts on nor plays its coin sound
    StopCo(_boomCoinRoutine);
    FadeTo(0, 0.2f);
}

}  // namespace KQ::Logic
