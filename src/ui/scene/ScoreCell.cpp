/*
 * Keeps one shown number, its stored value and its punch animation in step. Create builds the
 * nodes and fixes whether the cell is the best one; SetScore writes a value and restarts the
 * punch, and Release ends it and returns the number to 0. Both act on PunchTarget, which falls
 * back to the number text before PreInit has run.
 */
#include "ui/scene/ScoreCell.h"

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "engine/Tween.h"

namespace KQ::UI {

std::unique_ptr<ScoreCell> ScoreCell::Create(std::string name, bool isBest, engine::Vec2 size, int fontSize,
                                             engine::Color color) {
    auto cell = std::make_unique<ScoreCell>(std::move(name));
    cell->isBest = isBest;
    cell->SetSizeDelta(size);
    auto* text = cell->AddChild<engine::Text>("ScoreText", "0", fontSize);
    text->StretchToParent();
    text->SetBold(true);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    if (isBest) {
        // the trophy sits left of the number, which reads from its right
        const float icon = size.y * 0.8f;
        auto* trophy = cell->AddChild<engine::Image>(
            "Trophy", engine::SpriteCanvas::Icon("trophy", static_cast<int>(icon), engine::Color::White()));
        trophy->SetColor(color);
        trophy->SetRaycastTarget(false);
        trophy->SetAnchor({0, 0.5f});
        trophy->SetSizeDelta({icon, icon});
        trophy->SetAnchoredPosition({icon * 0.5f, 0});
        text->SetAlignment(engine::TextAlign::MiddleLeft);
        // The text is stretched, so a negative width delta narrows it. At a height of 100 the icon
        // is 80: the text loses 100 and moves right by 50, which keeps its right edge and leaves a
        // gap of 20 after the trophy.
        text->SetSizeDelta({-icon * 1.25f, 0});
        text->SetAnchoredPosition({icon * 0.625f, 0});
    }
    cell->scoreText = text;
    return cell;
}

void ScoreCell::CurrScore(int32_t value) {
    currScore = value;
    if (scoreText) scoreText->SetText(std::to_string(value));
}

void ScoreCell::PreInit() {
    KQObject::PreInit();
    scoreTextTrs = scoreText;
}

void ScoreCell::SetScore(int32_t newScore) {
    CurrScore(newScore);
    engine::Node* trs = PunchTarget();
    if (!trs) return;
    engine::Tweens::KillAll(trs);
    // A punch killed midway leaves an in-between scale, which the next punch would take as its
    // rest size.
    trs->SetLocalScale({1, 1, 1});
    if (newScore > 0 && !isBest) engine::Tweens::PunchScale(trs, {0.3f, 0.3f, 0}, 0.4f, 10, 1);
}

void ScoreCell::Release() {
    KQObject::Release();
    if (engine::Node* trs = PunchTarget()) {
        engine::Tweens::KillAll(trs);
        trs->SetLocalScale({1, 1, 1});
    }
    CurrScore(0);
}

}  // namespace KQ::UI
