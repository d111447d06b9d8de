/*
 * Builds the play button's node tree and runs its scale animations. Create assembles the nodes and
 * hooks up the pointer handlers, and Init starts the idle loop. Pressing, releasing and
 * OnPressedPlayButton all drive the scale of one shared image node, so each calls ResetAndKill
 * before starting its own tween. Init needs a button made by Create, because the constructor
 * leaves that node null.
 */
#include "ui/scene/PlayButton.h"

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "lib/Localize.h"
#include "services/sound/SoundManager.h"

namespace KQ::Scene {

using engine::Color;

PlayButton::PlayButton(std::string name) : KQ::Base::KQObject(std::move(name)) {}

std::unique_ptr<PlayButton> PlayButton::Create() {
    auto pb = std::make_unique<PlayButton>();
    pb->SetSizeDelta({560, 220});
    // the widget fills the node and takes the pointer; the image inside it is what breathes
    pb->button = pb->AddChild<engine::Button>("Button", nullptr);
    pb->button->StretchToParent();
    pb->button->SetColor(Color{1, 1, 1, 0});  // only the hit area: the image inside is drawn
    // Everything drawn hangs under this image, so scaling it carries shade, icon and label along
    // while the hit area keeps its size.
    auto* image = pb->button->AddChild<engine::Image>(
        "ButtonImage", engine::SpriteCanvas::RoundedRect(120, 120, 52, Color::White()));
    image->SetType(engine::Image::Type::Sliced);
    image->SetColor(Color::Hex(0x3FBF6A));
    image->StretchToParent();
    image->SetRaycastTarget(false);
    auto* shade = image->AddChild<engine::Image>(
        "Shade", engine::SpriteCanvas::RoundedRect(120, 120, 52, Color::White()));
    shade->SetType(engine::Image::Type::Sliced);
    shade->SetColor(Color{0, 0, 0, 0.12f});
    shade->SetSizeDelta({560, 40});
    shade->SetAnchoredPosition({0, -90});
    shade->SetRaycastTarget(false);
    auto* icon =
        image->AddChild<engine::Image>("Icon", engine::SpriteCanvas::Icon("play", 120, Color::White()));
    icon->SetSizeDelta({120, 120});
    icon->SetAnchoredPosition({-150, 0});
    icon->SetRaycastTarget(false);
    auto* label = image->AddChild<engine::Text>("Label", "", 104);
    label->SetBold(true);
    label->SetBestFit(60);
    KQ::Util::Localize::On(*label, "play");
    // starts a clear gap after the icon, whatever the word's length in the language
    label->SetAlignment(engine::TextAlign::MiddleLeft);
    label->SetSizeDelta({310, 140});
    // The left edge lies at -60 and the right at 250. The icon ends at -150 + 60 = -90, which
    // leaves a gap of 30.
    label->SetAnchoredPosition({-60 + 310 / 2.f, 0});
    label->SetRaycastTarget(false);
    pb->buttonImageTrs = image;

    // A raw pointer is enough: moving the unique_ptr out to the caller leaves the object where it
    // is.
    auto* self = pb.get();
    auto& p = pb->button->Pointer();
    p.down += [self](engine::PointerEventData&) {
        // A refused press leaves isPressed false, so its release is ignored as well.
        if (!self->button->IsInteractable()) return;
        self->isPressed = true;
        self->ResetAndKill();
        engine::Tweens::Scale(self->buttonImageTrs, 0.9f, 0.2f);
    };
    p.up += [self](engine::PointerEventData&) {
        if (!self->isPressed) return;
        self->isPressed = false;
        self->ResetAndKill();
        self->StartBreathing();
    };
    return pb;
}

void PlayButton::Init() {
    KQObject::Init();
    // Without this, a second Init would stack another endless loop on the same image.
    ResetAndKill();
    StartBreathing();
    isPressed = false;
}

void PlayButton::StartBreathing() {
    // One full breath takes 0.8 s, 0.4 s each way.
    engine::Tweens::Scale(buttonImageTrs, 0.95f, 0.4f)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void PlayButton::ResetAndKill() {
    // every tween of the image starts from scale 1: rewinding them is putting it back there
    engine::Tweens::KillAll(buttonImageTrs);
    buttonImageTrs->SetLocalScale({1, 1, 1});
}

void PlayButton::OnPressedPlayButton() {
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ButtonClick);
    // This also ends the breathing; it takes the next Init or an accepted release to start it
    // again.
    ResetAndKill();
    engine::Tweens::PunchScale(buttonImageTrs, {0.2f, 0.2f, 0.2f}, 0.4f, 10, 2);
}

}  // namespace KQ::Scene
