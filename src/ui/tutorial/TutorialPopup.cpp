/*
 * Builds the two-page explanation of the lesson in code and shows one page at a time. BuildPage
 * adds a page's fader, text and animator to three lists under the same index; currIdx names the
 * page that SetTutorialGroup makes visible and SetPageAnimation sets moving. Taps and the back key
 * only raise OnSkipPopup, and it is for the listener to call NextTutorial or close the popup.
 */
#include "ui/tutorial/TutorialPopup.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "engine/Tween.h"
#include "lib/Localize.h"
#include "ui/popup/PopupLook.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/PopupType.h"

namespace KQ::Tutorial {

using engine::Color;
using engine::Vec2;
using KQ::UI::PopupLook;

namespace {
constexpr Vec2 kPanelSize{900, 1180};
// The distance between tile centres; Tile draws 86 of it, which leaves a gap of 6.
constexpr float kTile = 92;
constexpr Color kRowColor = Color::Hex(0x4C8DF0);
constexpr Color kPieceColor = Color::Hex(0xFF9F43);

engine::Image* Tile(engine::Node& parent, const std::string& name, Color c, Vec2 at) {
    auto* tile = parent.AddChild<engine::Image>(name, engine::SpriteCanvas::BevelTile(96, c));
    tile->SetSizeDelta({kTile - 6, kTile - 6});
    tile->SetAnchoredPosition(at);
    tile->SetRaycastTarget(false);
    return tile;
}
}  // namespace

TutorialPopup::TutorialPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();
    auto* panel = PopupLook::AddPanel(*this, kPanelSize);
    panel->SetRaycastTarget(false);
    // BuildPage looks the panel up by the name Panel, so the panel has to exist first.
    for (int k = 0; k < 2; ++k) BuildPage(k);
    // the page marks under the pages
    for (int k = 0; k < 2; ++k) {
        auto* dot = panel->AddChild<engine::Image>("PageDot" + std::to_string(k),
                                                   engine::SpriteCanvas::Circle(32, Color::White()));
        dot->SetSizeDelta({26, 26});
        dot->SetColor(PopupLook::kInkColor);
        // (0 - 0.5) * 50 and (1 - 0.5) * 50 put the dots at x -25 and 25; y is -590 + 150 = -440.
        dot->SetAnchoredPosition({(static_cast<float>(k) - 0.5f) * 50.f, -kPanelSize.y * 0.5f + 150});
        dot->SetRaycastTarget(false);
    }
    auto* hint = panel->AddChild<engine::Text>("TapHint", "", 36);
    KQ::Util::Localize::On(*hint, "tutoTapToContinue");
    hint->SetColor(Color::Hex(0x8C86A0));
    hint->SetSizeDelta({780, 60});
    hint->SetBestFit(24);
    hint->SetAnchoredPosition({0, -kPanelSize.y * 0.5f + 80});
    hint->SetRaycastTarget(false);
    // a tap anywhere: the whole popup is its button, drawn clear
    tapButton = AddChild<engine::Button>("TutorialPopupTap", engine::SpriteCanvas::White());
    tapButton->StretchToParent();
    tapButton->SetColor(Color::Clear());
    tapButton->onClick += [this] { OnPressedTutorialPopup(); };
}

void TutorialPopup::BuildPage(int idx) {
    auto* panel = Find("Panel");
    auto* page = panel->AddChild<engine::Node>("TutoGroup" + std::to_string(idx));
    page->SetSizeDelta(kPanelSize);
    engine::GroupFader* fader = &page->AddGroupFader();
    fader->blocksPointer = false;
    fader->alpha = 0;
    tutoGroups.push_back(fader);

    const bool lines = idx == 0;
    auto* title = page->AddChild<engine::Text>("TitleText", "", 74);
    KQ::Util::Localize::On(*title, lines ? "tutoLinesTitle" : "tutoTurnTitle");
    title->SetBold(true);
    title->SetColor(PopupLook::kInkColor);
    title->SetSizeDelta({800, 110});
    title->SetBestFit(40);
    title->SetAnchoredPosition({0, kPanelSize.y * 0.5f - 110});
    title->SetRaycastTarget(false);

    auto* art = page->AddChild<engine::Node>("Art");
    art->SetAnchoredPosition({0, 120});
    std::vector<engine::Node*> moving;
    if (lines) {
        // a row of the board with one gap; a block drops into it and the row lights up
        for (int x = 0; x < 7; ++x) {
            if (x == 4) continue;
            // Seven places centred on 0 run from x -276 to 276. The skipped x = 4 would lie at (4
            // - 3) * 92 = 92, the same 1 * kTile as the falling block and its arrow.
            moving.push_back(Tile(*art, "RowTile" + std::to_string(x), kRowColor,
                                  {(static_cast<float>(x) - 3.f) * kTile, -60}));
        }
        auto* drop = Tile(*art, "DropTile", kPieceColor, {1.f * kTile, 150});
        // The block goes to the front because the animation below takes moving[0] as the falling
        // tile and the rest as the row.
        moving.insert(moving.begin(), drop);
        auto* arrow = art->AddChild<engine::Image>(
            "DropArrow", engine::SpriteCanvas::Icon("arrow_down", 96, Color::White()));
        arrow->SetColor(PopupLook::kInkColor);
        arrow->SetSizeDelta({70, 70});
        arrow->SetAnchoredPosition({1.f * kTile, 50});
        arrow->SetRaycastTarget(false);
    } else {
        // a T piece that turns a quarter at a time under the turn arrow
        auto* piece = art->AddChild<engine::Node>("TurnPiece");
        piece->SetAnchoredPosition({0, -30});
        // In tile units around the piece's own origin: three tiles at y 46 and one at y -46, so
        // turning the parent node turns them together.
        const Vec2 cells[] = {{-1, 0.5f}, {0, 0.5f}, {1, 0.5f}, {0, -0.5f}};
        int n = 0;
        for (const Vec2& c : cells)
            Tile(*piece, "PieceTile" + std::to_string(n++), kPieceColor, {c.x * kTile, c.y * kTile});
        auto* arrow = art->AddChild<engine::Image>("TurnArrow",
                                                   engine::SpriteCanvas::Icon("refresh", 96, Color::White()));
        arrow->SetColor(PopupLook::kInkColor);
        arrow->SetSizeDelta({100, 100});
        arrow->SetAnchoredPosition({230, 130});
        arrow->SetRaycastTarget(false);
        moving.push_back(piece);
    }

    auto* desc = page->AddChild<engine::Text>("DescText", "", 46);
    KQ::Util::Localize::On(*desc, lines ? "tutoLinesDesc" : "tutoTurnDesc");
    desc->SetColor(PopupLook::kInkColor);
    desc->SetSizeDelta({800, 250});
    desc->SetBestFit(28);
    desc->SetAnchoredPosition({0, -290});
    desc->SetRaycastTarget(false);
    pageTexts.push_back(desc);

    auto* ani = page->AddChild<engine::AnimationPlayer>("TutoAnimator", art);
    if (lines) {
        // The list is captured by copy, as the local one is gone when the state is played later.
        ani->AddState("Tutorial", 1.6f, [moving](engine::Node&, std::vector<engine::Tween>& started) {
            engine::Node* drop = moving[0];
            // A stopped animation may leave the block halfway down, so a replay starts from the
            // top. It falls to -60, the row's own y, and so fills the gap.
            drop->SetAnchoredPosition({1.f * kTile, 150});
            started.push_back(
                engine::Tweens::AnchorPosY(drop, -60, 0.6f).SetEase(engine::Ease::OutBounce).SetLoops(-1));
            for (size_t k = 1; k < moving.size(); ++k)
                started.push_back(engine::Tweens::PunchScale(moving[k], {0.15f, 0.15f, 0}, 0.4f)
                                      .SetDelay(0.6f)
                                      .SetLoops(-1));
        });
    } else {
        ani->AddState("Tutorial", 1.2f, [moving](engine::Node&, std::vector<engine::Tween>& started) {
            engine::Node* piece = moving[0];
            // The turn is relative, so the start angle matters: replayed from a leftover -40 it
            // would run to -130 instead of -90.
            piece->SetLocalRotationZ(0);
            started.push_back(engine::Tweens::RotateZ(piece, -90, 0.6f, engine::RotateMode::FastBeyond360)
                                  .SetEase(engine::Ease::OutBack)
                                  .SetRelative()
                                  .SetLoops(-1, engine::LoopType::Restart));
        });
    }
    ani->SetEnabled(false);
    tutoAnimators.push_back(ani);
}

// The manager gets the popup under the same type that TutorialController later asks for.
TutorialPopup* TutorialPopup::Register(KQ::UI::PopupManager& mgr) {
    auto* popup = mgr.GetPopupLayer().AddChild<TutorialPopup>();
    mgr.RegisterPopup(KQ::UI::PopupType::TutorialPopup, popup);
    return popup;
}

// The popup can be shown again, so both pages are reset before it opens and it starts at page 0.
// The animation waits until the opening has finished, and takes currIdx in case the page was
// turned meanwhile.
engine::Routine TutorialPopup::ShowPopup(bool isSkipShow) {
    for (size_t k = 0; k < tutoGroups.size(); ++k) {
        tutoGroups[k]->alpha = 0;
        SetPageAnimation(static_cast<int>(k), false);
    }
    currIdx = 0;
    SetTutorialGroup(0);
    co_await PopupBase::ShowPopup(isSkipShow);
    SetPageAnimation(currIdx, true);
}

// Pages and animations go off before the base class runs the closing, so the panel shrinks without
// its page.
engine::Routine TutorialPopup::HidePopup(bool ignoreRelease) {
    for (size_t k = 0; k < tutoGroups.size(); ++k) {
        tutoGroups[k]->alpha = 0;
        SetPageAnimation(static_cast<int>(k), false);
    }
    co_await PopupBase::HidePopup(ignoreRelease);
}

void TutorialPopup::SetTutorialGroup(int32_t idx) {
    if (idx < 0 || idx >= static_cast<int32_t>(tutoGroups.size())) {
        engine::Log::Error("Tuto Idx is Wrong: " + std::to_string(idx));
        return;
    }
    // The old page is hidden before the new one is shown: when both are the same, as on opening,
    // this order leaves alpha at 1 and not 0.
    tutoGroups[static_cast<size_t>(currIdx)]->alpha = 0;
    tutoGroups[static_cast<size_t>(idx)]->alpha = 1;
    currIdx = idx;
    for (size_t k = 0; k < tutoGroups.size(); ++k)
        if (auto* dot = dynamic_cast<engine::Image*>(FindPath("Panel/PageDot" + std::to_string(k))))
            dot->SetAlpha(static_cast<int32_t>(k) == idx ? 1.f : 0.3f);
}

// On the last page 1 + 1 >= 2 returns at once: the popup stays there and neither wraps nor closes.
void TutorialPopup::NextTutorial() {
    if (currIdx + 1 >= static_cast<int32_t>(tutoGroups.size())) return;
    SetPageAnimation(currIdx, false);
    SetTutorialGroup(currIdx + 1);
    SetPageAnimation(currIdx, true);
}

void TutorialPopup::SetPageAnimation(int idx, bool on) {
    if (idx < 0 || idx >= static_cast<int>(tutoAnimators.size()) || !tutoAnimators[static_cast<size_t>(idx)])
        return;
    engine::AnimationPlayer* ani = tutoAnimators[static_cast<size_t>(idx)];
    if (on) {
        ani->SetEnabled(true);
        ani->Play("Tutorial");
    } else {
        ani->SetEnabled(false);  // its endless tweens stop with it
    }
}

// Counts as a tap and does not close the popup by itself; the lesson routine closes it.
void TutorialPopup::OnPressedBackKey() {
    OnSkipPopup.Invoke();
}

void TutorialPopup::OnPressedTutorialPopup() {
    OnSkipPopup.Invoke();
}

void TutorialPopup::DumpInfo(nlohmann::json& out) const {
    out["page"] = currIdx;
    out["pages"] = static_cast<int>(tutoGroups.size());
}

}  // namespace KQ::Tutorial
