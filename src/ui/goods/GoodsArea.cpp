/*
 * Draws a counter pill and moves its number to new amounts, either at once or step by step. Every
 * change of the number goes through SetCurrGoodsCost, which keeps goodsCost equal to the text.
 * During a count goodsCost is therefore the number on screen, not the target. One count runs at a
 * time, held in countTween_, and each path that sets a new amount kills it first.
 */
#include "ui/goods/GoodsArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;

GoodsArea::GoodsArea(std::string name) : KQ::Base::CanvasRootObject(std::move(name)) {}

GoodsArea::~GoodsArea() {
    // the count's setter writes into this object
    countTween_.Kill();
}

std::unique_ptr<GoodsArea> GoodsArea::Create(std::string name, const std::string& icon, Color iconColor) {
    auto area = std::make_unique<GoodsArea>(std::move(name));
    BuildPill(*area, icon, iconColor, {300, 96});
    return area;
}

// All offsets follow from the size. For 300 × 96 the icon is 88.32 wide and centred at -102, while
// the text is 180 wide and centred at 36, so it runs from -54 to 126 and clears the icon.
void GoodsArea::BuildPill(GoodsArea& area, const std::string& icon, Color iconColor, Vec2 size) {
    area.SetSizeDelta(size);
    auto* back =
        area.AddChild<engine::Image>("Back", engine::SpriteCanvas::RoundedRect(96, 96, 46, Color::White()));
    back->SetType(engine::Image::Type::Sliced);
    back->SetColor(Color::Hex(0x10131C, 0.55f));
    back->StretchToParent();
    back->SetRaycastTarget(false);

    const float iconSize = size.y * 0.92f;
    auto* iconImage = area.AddChild<engine::Image>("Icon", engine::SpriteCanvas::Icon(icon, 128, iconColor));
    iconImage->SetSizeDelta({iconSize, iconSize});
    iconImage->SetAnchoredPosition({-size.x * 0.5f + size.y * 0.5f, 0});
    iconImage->SetRaycastTarget(false);
    area.iconImageTrs = iconImage;

    auto* text = area.AddChild<engine::Text>("GoodsText", "0", static_cast<int>(size.y * 0.56f));
    text->SetBold(true);
    text->SetAlignment(engine::TextAlign::MiddleRight);
    text->SetSizeDelta({size.x - size.y - 24, size.y});
    text->SetAnchoredPosition({size.y * 0.5f - 12, 0});
    text->SetColor(Color::White());
    text->SetRaycastTarget(false);
    area.goodsText = text;
}

void GoodsArea::SetCurrGoodsCost(int32_t value) {
    goodsCost = value;
    if (goodsText) goodsText->SetText(std::to_string(value));
}

void GoodsArea::InitGoodsArea(int32_t newGoodsCost) {
    Init();
    // A count still running would overwrite the new number at its next step.
    countTween_.Kill();
    SetCurrGoodsCost(newGoodsCost);
}

void GoodsArea::ChangeGoodsValue(int32_t newValue, GoodsChangeType changeType, float changeTime) {
    switch (changeType) {
        case GoodsChangeType::OncePunchScale:
            countTween_.Kill();
            SetCurrGoodsCost(newValue);
            if (goodsText) {
                // The old punch is finished first so the text is back at its resting scale;
                // otherwise repeated punches would start from a distorted one.
                punchTween_.Complete();
                engine::Tweens::CompleteAll(goodsText);
                punchTween_ = engine::Tweens::PunchScale(goodsText, {0.3f, 0.3f, 0.3f}, changeTime, 10, 1);
            }
            break;
        case GoodsChangeType::CountUp:
            if (iconImageTrs) {
                engine::Node* icon = iconImageTrs;
                engine::Tweens::KillAll(icon);
                icon->SetLocalScale({1.5f, 1.5f, 1.5f});
                // Each of the three loops restarts at 1.5 and shrinks to 1.1, which takes 0.6 s; a
                // last 0.2 s brings the icon to 1. The pulse does not depend on changeTime.
                engine::Tweens::Scale(icon, 1.1f, 0.2f)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(3, engine::LoopType::Restart)
                    .OnComplete(
                        [icon] { engine::Tweens::Scale(icon, 1.f, 0.2f).SetEase(engine::Ease::Linear); });
            }
            CountTo(newValue, changeTime);
            break;
    }
}

engine::Tween GoodsArea::CountTo(int32_t newValue, float time) {
    countTween_.Kill();
    if (time <= 0) {
        SetCurrGoodsCost(newValue);
        countTween_ = {};
        return countTween_;
    }
    // The start is the number shown now: a count from 100 to 200 replaced at 150 goes on from 150.
    // Floats are exact only up to 16777216, so a target of 16777217 is reached only by the
    // completion step, which writes the integer itself.
    countTween_ = engine::Tweens::Value(
        static_cast<float>(goodsCost), static_cast<float>(newValue), time,
        [this](float v) {
            // a float near the top of the range rounds past it
            SetCurrGoodsCost(static_cast<int32_t>(std::clamp<long>(std::lround(v), INT32_MIN, INT32_MAX)));
        },
        this);
    // a float cannot hold every large amount: the last step is exact
    countTween_.OnComplete([this, newValue] { SetCurrGoodsCost(newValue); });
    return countTween_;
}

}  // namespace KQ::UI
