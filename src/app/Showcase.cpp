/*
 * Builds a small demo screen with a grid, one draggable block, a placement counter and a popup
 * button, and reacts to their input. Build creates the nodes and connects the events, so it must
 * run before the handlers, ToWindow or WriteDump are used. A press stores where the block was
 * grabbed, drags move it, and DropBlock either snaps it into a cell or sends it home, with
 * dragging_ making sure that each press is dropped once. Node positions are canvas-local, with the
 * origin in the centre and y up; the functions with Script in their name convert to a top-left
 * origin with y down.
 */
#include "app/Showcase.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SpriteCanvas.h"
#include "engine/Tween.h"
#include "lib/GameUtil.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/ButtonWithText.h"
#include "ui/popup/MessagePopup.h"
#include "ui/popup/PopupManager.h"

namespace KQ::Main {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kGridCentreY = 100;     // canvas-local y of the grid's centre
constexpr Vec2 kBlockHome{0, -640};     // canvas-local
constexpr Color kBackground = Color::Hex(0x1B2440);
constexpr Color kCellColour = Color::Hex(0x2C3A63);
constexpr Color kBlockColour = Color::Hex(0xF2A93B);
}  // namespace

Showcase::Showcase() : engine::Node("Showcase") {}

// 540 and 960 are half of the 1080 x 1920 reference canvas. The home (0, -640) becomes (540,
// 1600), in the lower part of the screen.
Vec2 Showcase::BlockHomeScript() { return {540 + kBlockHome.x, 960 - kBlockHome.y}; }

// Must use the same formula as the grid in Build and the snap target in DropBlock, or scripts
// would aim beside the cells. Row 0 is at the top. For a board of 8 with a pitch of 100, cell (0,
// 0) would lie at local (-350, 450), which is (190, 510) in script coordinates.
Vec2 Showcase::CellCentreScript(int x, int y) {
    float half = kBoardSize * kCellPitch * 0.5f;
    float lx = -half + kCellPitch * (x + 0.5f);
    float ly = kGridCentreY + half - kCellPitch * (y + 0.5f);
    return {540 + lx, 960 - ly};
}

Vec2 Showcase::ToWindow(Vec2 p) const { return canvas_->ReferenceTopLeftToWorld(p); }

void Showcase::Build() {
    canvas_ = AddChild<engine::Canvas>("ShowcaseCanvas", Vec2{1080, 1920}, KQ::Util::GameUtil::GetScaleMatch());

    // Added first because later siblings are drawn above earlier ones.
    auto* bg = canvas_->AddChild<engine::Image>("Background", engine::SpriteCanvas::White());
    bg->StretchToParent();
    bg->SetColor(kBackground);

    auto* title = canvas_->AddChild<engine::Text>("Title", "Blockyard", 110);
    title->SetBold(true);
    title->SetSizeDelta({1000, 140});
    title->SetAnchoredPosition({0, 820});

    counterText_ = canvas_->AddChild<engine::Text>("Counter", "Placed: 0", 60);
    counterText_->SetSizeDelta({900, 90});
    counterText_->SetAnchoredPosition({0, 690});
    counterText_->SetColor(Color::Hex(0xCFD8FF));

    grid_ = canvas_->AddChild<engine::Node>("Grid");
    grid_->SetSizeDelta({kBoardSize * kCellPitch, kBoardSize * kCellPitch});
    grid_->SetAnchoredPosition({0, kGridCentreY});
    auto cellSprite = engine::SpriteCanvas::RoundedRect(64, 64, 12, Color::White());
    float half = kBoardSize * kCellPitch * 0.5f;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            auto* cell = grid_->AddChild<engine::Image>("Cell_" + std::to_string(x) + "_" + std::to_string(y), cellSprite);
            cell->SetType(engine::Image::Type::Sliced);
            cell->SetColor(kCellColour);
            cell->SetSizeDelta({kCellSize, kCellSize});
            // Relative to the grid node, which already sits at kGridCentreY, so that offset is
            // left out here.
            cell->SetAnchoredPosition({-half + kCellPitch * (x + 0.5f), half - kCellPitch * (y + 0.5f)});
            // Cells are decoration: the drop cell is computed from the block's position, not from
            // what lies under the pointer.
            cell->SetRaycastTarget(false);
        }
    }

    auto* hint = canvas_->AddChild<engine::Text>("Hint", "Drag the block onto the board", 44);
    hint->SetSizeDelta({1000, 70});
    hint->SetAnchoredPosition({0, -520});
    hint->SetColor(Color::Hex(0x8E9AC8));

    auto* popupButton = canvas_->AddChild<KQ::Base::ButtonBase>(
        "PopupButton", engine::SpriteCanvas::RoundedRect(96, 96, 36, Color::White()));
    popupButton->button->SetType(engine::Image::Type::Sliced);
    popupButton->button->SetColor(Color::Hex(0x4C7CF0));
    popupButton->SetSizeDelta({520, 130});
    popupButton->SetAnchoredPosition({0, -800});
    auto* label = popupButton->button->AddChild<KQ::Base::ButtonWithText>("Label");
    label->StretchToParent();
    label->buttonText = label->AddChild<engine::Text>("ButtonText", "", 54);
    label->buttonText->StretchToParent();
    label->buttonText->SetBold(true);
    label->InitButtonText("Show popup");
    popupButton->button->onClick += [this] { OnPressedPopupButton(); };
    popupButton->PreInit();
    popupButton->Init();

    // the popup layer sits above the whole showcase
    auto* popups = KQ::UI::PopupManager::Instance();
    // The layer's parent is the showcase node, not the canvas, so the block, added to the canvas
    // further down, still stays below it.
    popups->CreatePopupLayer(*this);
    popups->AddPopup<KQ::UI::MessagePopup>(KQ::UI::PopupType::SettingPopup, "Message", "Blockyard",
                                          "Everything on this screen is ours.\nClose me with the back key.");
    popups->InitPopupManager();
    // OnFixedUpdate reads the back key, so it needs fixed updates switched on.
    SetFixedUpdateEnabled(true);

    block_ = canvas_->AddChild<engine::Image>("Block", engine::SpriteCanvas::BevelTile(96, kBlockColour));
    block_->SetSizeDelta({kCellSize, kCellSize});
    block_->SetAnchoredPosition(kBlockHome);
    block_->SetRaycastTarget(true);
    auto& p = block_->Pointer();
    p.down += [this](engine::PointerEventData& e) { OnBlockDown(e); };
    // The start of a drag goes to the same handler as the later moves, so the first movement is
    // applied too.
    p.beginDrag += [this](engine::PointerEventData& e) { OnBlockDrag(e); };
    p.drag += [this](engine::PointerEventData& e) { OnBlockDrag(e); };
    p.endDrag += [this](engine::PointerEventData& e) { OnBlockEndDrag(e); };
    p.up += [this](engine::PointerEventData& e) { OnBlockUp(e); };
}

void Showcase::OnBlockDown(engine::PointerEventData& e) {
    // A snap or return animation may still be running; left alive, it would pull the block away
    // from the finger.
    engine::Tweens::KillAll(block_);
    Vec2 local = canvas_->InverseTransformPoint(e.position);
    Vec2 at = block_->AnchoredPosition();
    // Keeping the offset stops the block from jumping its centre to the finger. Grabbed at (20,
    // -630) while resting at (0, -640), the offset is (20, 10), and a finger at (120, -130) then
    // puts the block at (100, -140).
    grabOffset_ = {local.x - at.x, local.y - at.y};
    dragging_ = true;
    block_->SetLocalScale({1.15f, 1.15f, 1});
    // Raises the block above the other children of the canvas while it is carried.
    block_->SetAsLastSibling();
}

void Showcase::OnBlockDrag(engine::PointerEventData& e) {
    if (!dragging_) return;
    Vec2 local = canvas_->InverseTransformPoint(e.position);
    block_->SetAnchoredPosition({local.x - grabOffset_.x, local.y - grabOffset_.y});
}

void Showcase::OnBlockEndDrag(engine::PointerEventData& e) {
    if (!dragging_) return;  // the release already dropped it
    // Applies the final pointer position first, since DropBlock picks the cell from where the
    // block is.
    OnBlockDrag(e);
    DropBlock();
}

void Showcase::OnBlockUp(engine::PointerEventData&) {
    // a press without a drag puts the block back where it was
    if (dragging_) DropBlock();
}

void Showcase::DropBlock() {
    // Cleared first: a release can arrive both as an up and as an end of drag, and whichever comes
    // second must find nothing to drop.
    dragging_ = false;
    block_->SetLocalScale({1, 1, 1});
    Vec2 at = block_->AnchoredPosition();
    float half = kBoardSize * kCellPitch * 0.5f;
    // Position in units of cells, counted from the top-left corner of the grid. For a board of 8
    // with a pitch of 100, a block at (-120, 130) gives 2.8 and 3.7, so cell (2, 3), whose centre
    // is (-150, 150).
    float gx = (at.x + half) / kCellPitch;
    float gy = (kGridCentreY + half - at.y) / kCellPitch;
    // A plain cast rounds towards zero and would turn -0.3 into column 0, accepting a drop just
    // outside the left or top edge; floor gives -1, which the range test refuses.
    int cx = static_cast<int>(std::floor(gx));
    int cy = static_cast<int>(std::floor(gy));
    if (cx >= 0 && cx < kBoardSize && cy >= 0 && cy < kBoardSize) {
        // Set at once, while the block still glides to the cell, so a dump taken in between shows
        // the new cell with a position on the way there.
        blockCell_ = Vec2{static_cast<float>(cx), static_cast<float>(cy)};
        Vec2 target{-half + kCellPitch * (cx + 0.5f), kGridCentreY + half - kCellPitch * (cy + 0.5f)};
        engine::Tweens::AnchorPos(block_, target, 0.12f).SetEase(engine::Ease::OutQuad);
        ++placements_;
        // Starts from the value on display rather than the previous total, so quick drops do not
        // make the number jump. If the third drop comes while 1.4 is shown, the count runs from
        // 1.4 to 3.
        float from = counterShown_;
        engine::Tweens::KillAll(counterText_);
        // counterText_ is passed along as the tween's owner, which is what the KillAll above goes
        // by on the next drop.
        engine::Tweens::Value(from, static_cast<float>(placements_), 0.5f, [this](float v) { SetCounter(v); }, counterText_)
            .SetEase(engine::Ease::OutCubic);
    } else {
        // A miss forgets the former cell as well and leaves the placement count alone.
        blockCell_.reset();
        engine::Tweens::AnchorPos(block_, kBlockHome, 0.25f).SetEase(engine::Ease::OutBack);
    }
}

void Showcase::OnPressedPopupButton() {
    auto* popups = KQ::UI::PopupManager::Instance();
    // an opening already running or the popup already open drops the request
    bool busy = popups->IsOverlapPopup(KQ::UI::PopupType::SettingPopup) || popups->IsTransition();
    popups->ShowPopup(KQ::UI::PopupType::SettingPopup);
    // Counts only requests that really started an opening: idle before the call and in transition
    // after it. This is why busy is read before ShowPopup.
    if (!busy && popups->IsTransition()) ++popupsShown_;
}

void Showcase::OnFixedUpdate() {
    // the back key closes the top popup; with none open the showcase ignores it
    if (!engine::Input::BackKeyDown()) return;
    auto* popups = KQ::UI::PopupManager::Instance();
    if (!popups->PopupStack().empty()) popups->OnPressedBackKey();
}

// The unrounded value is kept for the next animation to start from, while the text shows the
// nearest whole number: 1.6 reads "Placed: 2".
void Showcase::SetCounter(float v) {
    counterShown_ = v;
    counterText_->SetText("Placed: " + std::to_string(static_cast<int>(std::lround(v))));
}

void Showcase::WriteDump(nlohmann::json& out) const {
    nlohmann::json s;
    if (blockCell_)
        s["blockCell"] = {static_cast<int>(blockCell_->x), static_cast<int>(blockCell_->y)};
    else
        s["blockCell"] = nullptr;
    s["placements"] = placements_;
    s["popupsShown"] = popupsShown_;
    // This is the text on screen now, which can lag behind placements for the half second the
    // count takes.
    s["counterText"] = counterText_->GetText();
    Vec2 at = block_->AnchoredPosition();
    // Uses the same conversion as BlockHomeScript, so the dumped point can be compared with it or
    // with a cell centre directly.
    s["blockScript"] = {540 + at.x, 960 - at.y};
    out["showcase"] = s;
    auto* popups = KQ::UI::PopupManager::Instance();
    nlohmann::json stack = nlohmann::json::array(), queue = nlohmann::json::array();
    for (auto t : popups->PopupStack()) stack.push_back(std::string(KQ::UI::PopupTypeName(t)));
    for (auto t : popups->PopupQueue()) queue.push_back(std::string(KQ::UI::PopupTypeName(t)));
    out["popups"] = stack;
    out["popupQueue"] = queue;
}

}  // namespace KQ::Main
