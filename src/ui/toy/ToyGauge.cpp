/*
 * Shows progress by sliding a bar of fixed size, so its rounded ends keep their shape at any
 * share. InitGauge stores the maximum and the bar's width, and UpdateGauge and FillShare calculate
 * with them, so InitGauge has to run first. Both turn a count into a whole percent through
 * GetPercent, which keeps the bar's resting place and the percent label in step. The slide is a
 * tween on the bar and the bounce is a tween on the gauge itself, so each is stopped through its
 * own target.
 */
#include "ui/toy/ToyGauge.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;

namespace {
constexpr Color kTrackColor = Color::Hex(0x5A4A6E, 0.35f);
constexpr Color kFillColor = Color::Hex(0x3FBF6A);
constexpr Color kInkColor = Color::Hex(0x3B3552);
constexpr float kBounceTime = 0.15f;
}  // namespace

std::unique_ptr<ToyGauge> ToyGauge::Create(float width, float height, std::string name) {
    auto gauge = std::make_unique<ToyGauge>(std::move(name));
    gauge->SetSizeDelta({width, height});
    auto* track = gauge->AddChild<engine::Image>(
        "Track", engine::SpriteCanvas::RoundedRect(96, 96, 48, Color::White()));
    track->SetType(engine::Image::Type::Sliced);
    track->SetColor(kTrackColor);
    track->SetSizeDelta({width, height});
    track->SetRaycastTarget(false);
    // the window the fill bar slides in, a little inside the track
    auto* window = gauge->AddChild<engine::Node>("FillWindow");
    window->SetSizeDelta({width - 8, height - 8});
    window->SetClipsChildren(true);
    auto* fill = window->AddChild<engine::Image>(
        "Fill", engine::SpriteCanvas::RoundedRect(96, 96, 48, Color::White()));
    fill->SetType(engine::Image::Type::Sliced);
    fill->SetColor(kFillColor);
    fill->SetSizeDelta({width - 8, height - 8});
    // One full width to the left puts the bar just outside the window, so a new gauge looks empty
    // until InitGauge places it.
    fill->SetAnchoredPosition({-(width - 8), 0});
    fill->SetRaycastTarget(false);
    gauge->fillGaugeTrs = fill;
    auto* percent = gauge->AddChild<engine::Text>("GaugeText", "0%", static_cast<int>(height * 0.7f));
    percent->SetBold(true);
    percent->SetColor(Color::White());
    percent->SetSizeDelta({width, height});
    percent->SetRaycastTarget(false);
    gauge->percentText = percent;
    auto* count = gauge->AddChild<engine::Text>("CountText", "(0/0)", static_cast<int>(height * 0.7f));
    count->SetColor(kInkColor);
    count->SetSizeDelta({width, height});
    count->SetAnchoredPosition({0, -(height + 6)});
    count->SetRaycastTarget(false);
    gauge->countText = count;
    gauge->group = &gauge->AddGroupFader();
    return gauge;
}

int32_t ToyGauge::GetPercent(int32_t curCount, int32_t maxCount) {
    if (maxCount <= 0) return 0;
    // The cast below drops the fraction, so 199 of 200 shows 99 and not 100. A count past the
    // maximum, such as 12 of 10, is held at 100.
    const float share = static_cast<float>(curCount) / static_cast<float>(maxCount) * 100.f;
    return std::min(static_cast<int32_t>(share), 100);
}

float ToyGauge::FillXFor(int32_t percent) const {
    // At the default width of 420 the bar is 412 wide: 25 percent gives 103 - 412 = -309, and 100
    // percent gives 0.
    return static_cast<float>(percent) / 100.f * _gaugeFillWidth - _gaugeFillWidth;
}

void ToyGauge::SetLabels(int32_t curCount, int32_t percent) {
    std::string count = "(";
    count.append(std::to_string(curCount)).append("/").append(std::to_string(_maxCount)).append(")");
    if (countText) countText->SetText(count);
    if (percentText) percentText->SetText(std::to_string(percent) + "%");
}

void ToyGauge::InitGauge(int32_t curCount, int32_t maxCount) {
    _maxCount = maxCount;
    _gaugeFillWidth = fillGaugeTrs ? fillGaugeTrs->SizeDelta().x : 0;
    const int32_t p = GetPercent(curCount, maxCount);
    SetLabels(curCount, p);
    if (fillGaugeTrs) {
        // A slide still running from UpdateGauge would carry the bar away from the position set
        // next.
        engine::Tweens::KillAll(fillGaugeTrs);
        fillGaugeTrs->SetAnchoredPosition({FillXFor(p), fillGaugeTrs->AnchoredPosition().y});
    }
    ShowGauge();
}

float ToyGauge::UpdateGauge(int32_t updateCount, float time, bool isScaleUp) {
    const int32_t p = GetPercent(updateCount, _maxCount);
    engine::Tweens::KillAll(this);
    if (fillGaugeTrs) engine::Tweens::KillAll(fillGaugeTrs);
    if (isScaleUp) engine::Tweens::Scale(this, 1.1f, kBounceTime).SetTarget(this);
    if (fillGaugeTrs) {
        // The slide starts from wherever the bar stands now, and the shrink back to normal size
        // waits for its end.
        auto move = engine::Tweens::AnchorPosX(fillGaugeTrs, FillXFor(p), time).SetTarget(fillGaugeTrs);
        if (isScaleUp)
            move.OnComplete([this] { engine::Tweens::Scale(this, 1.f, kBounceTime).SetTarget(this); });
    }
    SetLabels(updateCount, p);
    // Leaves time for the shrink after the slide: 0.3 gives 0.45. The extra is added without a
    // bounce too.
    return time + kBounceTime;
}

void ToyGauge::ShowGauge() {
    if (group) group->alpha = 1;
}

void ToyGauge::HideGauge() {
    if (group) group->alpha = 0;
}

float ToyGauge::FillShare() const {
    // The width is 0 until InitGauge has run, so this also avoids a division by zero.
    if (!fillGaugeTrs || _gaugeFillWidth <= 0) return 0;
    return (fillGaugeTrs->AnchoredPosition().x + _gaugeFillWidth) / _gaugeFillWidth;
}

}  // namespace KQ::UI
