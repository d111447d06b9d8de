/*
 * Builds the four-step toy lesson and plays it on one timeline. The constructor makes the panel,
 * the title, the close button and the animation states; the step cards and the two pictures with a
 * real toy wait for the first Init, which must therefore come before ShowPopup. The states read
 * `steps` and the picture pointers through `this` when they are played, so they can be added while
 * these are still empty. ShowPopup hides the steps with "Reset", runs the base show, starts "Tuto"
 * and brings the close button in near its end.
 */
#include "ui/toy/CollectionTutoPopup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "lib/Localization.h"
#include "lib/Localize.h"
#include "sdb/SdbInstance.h"
#include "sdb/ToyCollectionSetting.h"
#include "ui/goods/GoodsBar.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/PopupLook.h"
#include "ui/popup/PopupManager.h"
#include "ui/toy/ToyArtwork.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;

namespace {
constexpr Vec2 kPanelSize{900, 1340};
constexpr Vec2 kStepSize{800, 236};
constexpr float kFirstStepY = 360;
// The distance between the centres of two cards, not the space between them: the centres lie at
// 360, 104, -152 and -408. With cards 236 high, 20 units stay free between neighbours, and the
// last card ends at -526, above the panel's lower edge at -670.
constexpr float kStepGap = 256;
constexpr float kPictureX = -270;
constexpr float kPictureSize = 200;
// from the picture's right edge, with a margin, to the card's
constexpr Vec2 kCaptionSize{520, 200};
// Centre of the caption, which then runs from -145 to 375. The picture ends at -170 and the card
// at 400, so both sides keep 25 units of room; a change to kPictureX, kPictureSize or kCaptionSize
// has to keep this sum.
constexpr float kCaptionX = 115;
constexpr int kCaptionMinFont = 28;
constexpr Color kStepColor = Color::Hex(0xFFE9C9);
constexpr Color kBadgeColor = Color::Hex(0xFF8A3D);
constexpr Color kTileColors[] = {Color::Hex(0xFF6B6B), Color::Hex(0x4C8DF0), Color::Hex(0x3FBF6A),
                                 Color::Hex(0xFFC83D), Color::Hex(0xA66BFF)};

// Adds a decorative image to `parent`. Raycasts are turned off so that the picture takes no taps
// from what lies under it.
engine::Image* Img(engine::Node& parent, const std::string& name, engine::SpritePtr sprite, Vec2 size,
                   Vec2 pos) {
    auto* img = parent.AddChild<engine::Image>(name, std::move(sprite));
    img->SetSizeDelta(size);
    img->SetAnchoredPosition(pos);
    img->SetRaycastTarget(false);
    return img;
}
}  // namespace

CollectionTutoPopup::CollectionTutoPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    auto* panel = PopupLook::AddPanel(*this, kPanelSize);
    auto* title = PopupLook::AddTitle(*panel, "", 72, {700, 100}, kPanelSize.y * 0.5f - 90);
    // A long translation may shrink the title from 72 down to 46 rather than run out of its box.
    title->SetBestFit(46);
    KQ::Util::Localize::On(*title, "collectionTutoTitle");
    panel_ = panel;  // the steps are built at the first opening (most players see them once)

    closeButtonTrs = panel->AddChild<KQ::Base::ButtonBase>(
        "CloseButton", engine::SpriteCanvas::Icon("close", 96, PopupLook::kInkColor));
    closeButtonTrs->SetSizeDelta({100, 100});
    closeButtonTrs->SetAnchoredPosition({kPanelSize.x * 0.5f - 70, kPanelSize.y * 0.5f - 70});
    closeButtonTrs->button->onClick += [this] { OnPressedCloseButton(); };

    tutoAnimator = AddChild<engine::AnimationPlayer>("TutoAnimator", panel);
    // `steps` is still empty here. That does no harm because the states loop over the member when
    // they are played, not when they are added.
    AddStates();
}

// Appends four cards to `steps`, so it may run once per popup: a second run would lay four more
// cards over the first and leave eight entries. The flag in BuildToyPictures sees to that.
void CollectionTutoPopup::BuildSteps(engine::Node& panel) {
    for (int i = 0; i < 4; ++i) {
        auto* step = panel.AddChild<engine::Node>("Step" + std::to_string(i + 1));
        step->SetSizeDelta(kStepSize);
        step->SetAnchoredPosition({0, kFirstStepY - kStepGap * static_cast<float>(i)});
        // The fader gives the step its Group(), through which both animation states and DumpInfo
        // reach the alpha of the whole card.
        step->AddGroupFader();
        auto* card = Img(*step, "Card", engine::SpriteCanvas::RoundedRect(120, 120, 40, Color::White()),
                         kStepSize, {0, 0});
        // The sprite is 120 by 120 and the card 800 by 236; slicing stretches the middle and keeps
        // the round corners in shape.
        card->SetType(engine::Image::Type::Sliced);
        card->SetColor(kStepColor);
        auto* badge = Img(*step, "Badge", engine::SpriteCanvas::Circle(96, Color::White()), {64, 64},
                          {-kStepSize.x * 0.5f + 10, kStepSize.y * 0.5f - 10});
        badge->SetColor(kBadgeColor);
        ClosingPopups::MakeText(*badge, "Number", std::to_string(i + 1), 40, Color::White(), {64, 64},
                                {0, 0});
        // the caption takes the card right of the picture, in as many lines as it needs
        auto* caption = ClosingPopups::MakeText(*step, "Caption", "", 40, PopupLook::kInkColor, kCaptionSize,
                                                {kCaptionX, 0});
        caption->SetBestFit(kCaptionMinFont);
        switch (i) {
            case 0:
                KQ::Util::Localize::On(*caption, "collectionTuto1");
                break;
            case 1:
                KQ::Util::Localize::On(*caption, "collectionTuto2");
                break;
            case 2:
                KQ::Util::Localize::On(*caption, "collectionTuto3");
                break;
            default:
                KQ::Util::Localize::On(*caption, "collectionTuto4");
                break;
        }
        // The name matters: the code below and the "Tuto" state find this node as "Picture" and
        // use the result without a null check.
        auto* picture = step->AddChild<engine::Node>("Picture");
        picture->SetSizeDelta({kPictureSize, kPictureSize});
        picture->SetAnchoredPosition({kPictureX, 0});
        steps.push_back(step);
    }

    // 1: a finished board, a few lines of coloured tiles
    auto* board = steps[0]->GetChildOrNull<engine::Node>("Picture");
    auto* bg = Img(*board, "Board", engine::SpriteCanvas::RoundedRect(96, 96, 20, Color::White()), {196, 196},
                   {0, 0});
    bg->SetType(engine::Image::Type::Sliced);
    bg->SetColor(Color::Hex(0x3B3552));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Leaves out two of the sixteen cells, row 0 column 2 and row 1 column 1; the two
            // lower rows stay full.
            if ((r + c) % 3 == 2 && r < 2) continue;  // a few holes: a game in progress
            // Tiles are 40 wide and 44 apart, so the grid reaches from -86 to 86 inside the 196
            // board. Colours run on in reading order through the five entries: row 1, column 2 is
            // cell 6 and takes entry 1.
            auto* tile =
                Img(*board, "Tile", engine::SpriteCanvas::BevelTile(64, kTileColors[(r * 4 + c) % 5]),
                    {40, 40}, {-66 + 44.f * static_cast<float>(c), 66 - 44.f * static_cast<float>(r)});
            (void)tile;
        }
    Img(*board, "Done", engine::SpriteCanvas::Icon("check", 128, ClosingPopups::kGreenColor), {96, 96},
        {64, -64});

    // 2: the blocks a game earns
    auto* earn = steps[1]->GetChildOrNull<engine::Node>("Picture");
    auto* pill = Img(*earn, "Pill", engine::SpriteCanvas::RoundedRect(96, 96, 48, Color::White()), {200, 84},
                     {0, -50});
    pill->SetType(engine::Image::Type::Sliced);
    pill->SetColor(Color::Hex(0x3B3552, 0.85f));
    Img(*pill, "Block", engine::SpriteCanvas::Icon("block", 128, ClosingPopups::kGoldColor), {64, 64},
        {-52, 0});
    ClosingPopups::MakeText(*pill, "Count", "+3", 46, Color::White(), {100, 80}, {34, 0});
    // The middle icon sits 14 higher than its neighbours, at (0, 64) between (-60, 50) and (60,
    // 50).
    for (int k = 0; k < 3; ++k)
        Img(*earn, "Flying", engine::SpriteCanvas::Icon("block", 128, ClosingPopups::kGoldColor), {54, 54},
            {-60 + 60.f * static_cast<float>(k), 50 + 14.f * static_cast<float>(k % 2)});

    // 3 and 4 show a real toy; they are drawn at the first opening (BuildToyPictures)
    fillPicture_ = steps[2]->GetChildOrNull<engine::Node>("Picture");
    openPicture_ = steps[3]->GetChildOrNull<engine::Node>("Picture");
}

// Init calls this at each opening; the flag lets the first call build and turns later ones away.
void CollectionTutoPopup::BuildToyPictures() {
    if (picturesBuilt_) return;
    picturesBuilt_ = true;
    BuildSteps(*panel_);
    closeButtonTrs->SetAsLastSibling();  // above the steps
    const auto* table = KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get();
    // Without a toy table, or with an empty one, the lesson still has something to show: the robot
    // in four pieces.
    const bool hasToy = table && !table->toyCollectionDataArray.empty();
    const std::string name = hasToy ? table->toyCollectionDataArray.front().toyName : "toy_robot";
    const int pieces = hasToy ? std::max(1, table->toyCollectionDataArray.front().totalPieceCount) : 4;
    // The art is cached by name and piece count, so a picture that was prepared earlier under the
    // same pair is reused here instead of drawn again.
    const auto art = ToyArtwork::Get(name, pieces);

    // a toy half filled, and a block dropping into the next piece
    auto* frame = Img(*fillPicture_, "Frame", art->frame, {kPictureSize, kPictureSize}, {0, 0});
    // Pieces before index `shown` stand in the frame from the start, and the piece at `shown` is
    // the one the block fills. With 6 pieces, 0 to 2 are there and 3 pops in. With a single piece,
    // index 1 does not exist, so fillPiece_ stays null and "Tuto" leaves the drop out.
    const size_t shown = std::max<size_t>(1, art->pieces.size() / 2);
    for (size_t i = 0; i < art->pieces.size() && i <= shown; ++i) {
        auto* piece = frame->AddChild<engine::Image>("Piece" + std::to_string(i), art->pieces[i].sprite);
        // The anchors are the piece's fractions of the whole picture. Together with a zero size
        // delta they make the image cover exactly its own part of the frame, whatever the frame's
        // size.
        piece->SetAnchors(art->pieces[i].anchorMin, art->pieces[i].anchorMax);
        piece->SetSizeDelta({0, 0});
        piece->SetRaycastTarget(false);
        if (i == shown) fillPiece_ = piece;
    }
    fallingBlock_ =
        Img(*fillPicture_, "Block", engine::SpriteCanvas::Icon("block", 128, ClosingPopups::kGoldColor),
            {60, 60}, {70, 80});

    // the complete toy, and a new free cell with its plus sign
    Img(*openPicture_, "Full", art->full, {170, 170}, {-20, 10});
    newCell_ = Img(*openPicture_, "NewCell", engine::SpriteCanvas::RoundedRect(96, 96, 24, Color::White()),
                   {86, 86}, {70, -60});
    // The cast holds because Img made this node as an Image. The plus sign is its child and so
    // grows in with it.
    static_cast<engine::Image*>(newCell_)->SetColor(ClosingPopups::kGreenColor);
    Img(*newCell_, "Plus", engine::SpriteCanvas::Icon("plus", 96, Color::White()), {56, 56}, {0, 0});
}

void CollectionTutoPopup::AddStates() {
    // Hides the steps before the base show brings the panel up; otherwise a second opening would
    // show the cards left over from the first.
    tutoAnimator->AddState("Reset", 0.f, [this](engine::Node&, std::vector<engine::Tween>&) {
        for (auto* s : steps) s->Group()->alpha = 0;
    });
    // Puts the start values back before it adds its tweens, so that a later opening plays from the
    // beginning too.
    tutoAnimator->AddState("Tuto", kTutoLength, [this](engine::Node&, std::vector<engine::Tween>& started) {
        for (size_t i = 0; i < steps.size(); ++i) {
            engine::Node* s = steps[i];
            // The steps start at 0.2, 1.6, 3.0 and 4.4 seconds. A card slides in from 80 units to
            // the right while it fades, and its picture begins to grow 0.15 seconds later.
            const float at = kStepStart + kStepPitch * static_cast<float>(i);
            s->Group()->alpha = 0;
            s->SetAnchoredPosition({80, s->AnchoredPosition().y});
            started.push_back(engine::Tweens::Fade(s->Group(), 1.f, 0.35f).SetDelay(at));
            started.push_back(
                engine::Tweens::AnchorPosX(s, 0.f, 0.35f).SetEase(engine::Ease::OutCubic).SetDelay(at));
            auto* picture = s->GetChildOrNull<engine::Node>("Picture");
            picture->SetLocalScale({0.6f, 0.6f, 1});
            started.push_back(engine::Tweens::Scale(picture, 1.f, 0.4f)
                                  .SetEase(engine::Ease::OutBack)
                                  .SetDelay(at + 0.15f));
        }
        // Timed to the third step, which starts at 3.0: the block falls from 3.45 to 3.80, shrinks
        // away until 3.95, and the piece grows from 3.85 to 4.25, just before the fourth step
        // comes in at 4.4.
        const float fillAt = kStepStart + kStepPitch * 2 + 0.45f;
        if (fallingBlock_ && fillPiece_) {
            fallingBlock_->SetAnchoredPosition({70, 80});
            fallingBlock_->SetLocalScale(engine::Vec3::One());
            fillPiece_->SetLocalScale({0, 0, 1});
            started.push_back(engine::Tweens::AnchorPos(fallingBlock_, {0, 0}, 0.35f)
                                  .SetEase(engine::Ease::InQuad)
                                  .SetDelay(fillAt));
            started.push_back(engine::Tweens::Scale(fallingBlock_, 0.f, 0.15f).SetDelay(fillAt + 0.35f));
            started.push_back(engine::Tweens::Scale(fillPiece_, 1.f, 0.4f)
                                  .SetEase(engine::Ease::OutBack, 4)
                                  .SetDelay(fillAt + 0.4f));
        }
        // The new cell pops in from 4.9 to 5.3 seconds, half a second after the fourth step
        // starts.
        if (newCell_) {
            newCell_->SetLocalScale({0, 0, 1});
            started.push_back(engine::Tweens::Scale(newCell_, 1.f, 0.4f)
                                  .SetEase(engine::Ease::OutBack, 3)
                                  .SetDelay(kStepStart + kStepPitch * 3 + 0.5f));
        }
    });
}

CollectionTutoPopup* CollectionTutoPopup::Register(PopupManager& mgr) {
    auto* popup = mgr.GetPopupLayer().AddChild<CollectionTutoPopup>();
    mgr.RegisterPopup(PopupType::CollectionTutoPopup, popup);
    return popup;
}

void CollectionTutoPopup::PreInit() {
    PopupBase::PreInit();
    tutoAnimator->SetEnabled(false);
}

void CollectionTutoPopup::Init() {
    PopupBase::Init();
    BuildToyPictures();
}

engine::Routine CollectionTutoPopup::ShowPopup(bool isSkipShow) {
    if (auto* bar = GoodsBar::Current())
        if (bar->coinArea) bar->coinArea->SetCanClick(false);
    closeButtonTrs->SetLocalScale({0, 0, 0});
    tutoAnimator->SetEnabled(true);
    // Has to come before the base show, during which the panel is already visible.
    tutoAnimator->Play("Reset");
    co_await PopupBase::ShowPopup(isSkipShow);
    tutoAnimator->Play("Tuto");
    co_await engine::NextFrame{};
    // With the 6.4 second "Tuto" this waits 5.4 seconds, and the button then takes 0.3 to grow.
    // The max keeps the wait from going negative if the state is ever made shorter than a second.
    co_await engine::Seconds{std::max(0.f, tutoAnimator->CurrentStateLength() - 1.f)};
    co_await engine::Tweens::Scale(closeButtonTrs, 1.f, 0.3f)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(closeButtonTrs);
}

// The player is stopped after the base hide, so a "Tuto" that is still running is not cut off
// while the panel scales down.
engine::Routine CollectionTutoPopup::HidePopup(bool ignoreRelease) {
    co_await PopupBase::HidePopup(ignoreRelease);
    tutoAnimator->SetEnabled(false);
}

void CollectionTutoPopup::DumpInfo(nlohmann::json& out) const {
    out["state"] = tutoAnimator->CurrentState();
    out["time"] = tutoAnimator->CurrentStateTime();
    // A step counts as shown once it is more than half faded in. Before the first Init there are
    // no steps and the count is 0.
    int shown = 0;
    for (auto* s : steps) shown += s->Group()->alpha > 0.5f ? 1 : 0;
    out["stepsShown"] = shown;
    out["closeButton"] = closeButtonTrs->LocalScale().x;
}

}  // namespace KQ::UI
