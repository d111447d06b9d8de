/*
 * Builds a progress bar from a track, a clipping window and a full-size bar that slides inside the
 * window, then sets it from a collection cell. Because the bar moves and is not resized, its
 * rounded right end keeps its shape at any percentage.
 */
#include "ui/toy/ToyProgressbar.h"

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "ui/toy/ToyGauge.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;

std::unique_ptr<ToyProgressbar> ToyProgressbar::Create(float width, float height) {
    auto bar = std::make_unique<ToyProgressbar>();
    bar->SetSizeDelta({width, height});
    auto* track =
        bar->AddChild<engine::Image>("Track", engine::SpriteCanvas::RoundedRect(96, 96, 48, Color::White()));
    track->SetType(engine::Image::Type::Sliced);
    track->SetColor(Color::Hex(0x4A3322, 0.75f));
    track->SetSizeDelta({width, height});
    track->SetRaycastTarget(false);
    // the bar slides under a window a little inside the track
    auto* window = bar->AddChild<engine::Node>("FillWindow");
    const Vec2 inner{width - 8, height - 8};
    window->SetSizeDelta(inner);
    window->SetClipsChildren(true);
    auto* fill = window->AddChild<engine::Image>(
        "Fill", engine::SpriteCanvas::RoundedRect(96, 96, 48, Color::White()));
    fill->SetType(engine::Image::Type::Sliced);
    fill->SetColor(Color::Hex(0x3FBF6A));
    // Anchored on the window's left and pivoted on its own right edge, the bar lies wholly outside
    // the window at x = 0, so 0% shows nothing.
    fill->SetAnchor({0, 0.5f});
    fill->SetPivot({1, 0.5f});
    fill->SetSizeDelta(inner);
    fill->SetRaycastTarget(false);
    bar->gaugeTrs = fill;
    auto* text = bar->AddChild<engine::Text>("PercentText", "0%", static_cast<int>(height * 0.74f));
    text->SetBold(true);
    text->SetColor(Color::White());
    text->SetSizeDelta({width, height});
    text->SetRaycastTarget(false);
    bar->percentText = text;
    return bar;
}

void ToyProgressbar::Init(const KQ::Logic::ToyCollectionModel2& model) {
    KQObject::Init();
    const bool inProgress = model.cellType == KQ::CellType::Toy;
    SetActive(inProgress);
    if (!inProgress) return;
    _percent = ToyGauge::GetPercent(model.curBlockCount, model.blockCountMax);
    if (percentText) percentText->SetText(std::to_string(_percent) + "%");
    if (gaugeTrs) {
        const float w = gaugeTrs->SizeDelta().x;
        // For a bar made 208 wide the window and the fill are 200 wide, so 40% puts the right edge
        // at x = 80. The label and the bar use the same whole percentage and cannot disagree.
        gaugeTrs->SetAnchoredPosition({static_cast<float>(_percent) / 100.f * w, 0});
    }
}

}  // namespace KQ::UI
