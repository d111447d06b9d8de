/*
 * Shows one short message at a time, with a text, place and duration chosen by its type.
 * ShowInfoToast replaces the running routine with a new one, which sets up the message and then
 * awaits ShowToast for the fade in, the wait and the fade out. isShowing turns false when the fade
 * out begins, so ShownType reports nothing while the message is still fading. Init puts everything
 * back to hidden.
 */
#include "ui/goods/InfoToast.h"

#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "lib/Localization.h"
#include "lib/Localize.h"

namespace KQ::UI {

using engine::Color;

InfoToast::InfoToast(std::string name) : KQ::Base::CanvasRootObject(std::move(name)) {
    // a message over the play screen must not catch the taps meant for what lies below
    ignoreCanvasGroupSetting = true;
    // With ignoreCanvasGroupSetting on, SetActiveCanvasGroup leaves these two flags as they are
    // set here.
    group->interactable = false;
    group->blocksPointer = false;
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        // Several toasts may write the same key: a visible one always writes its name, while a
        // hidden one writes null only if the key is not there yet, so it cannot erase another's
        // name.
        if (const auto shown = ShownType()) {
            out["toast"] = std::string(InfoToastTypeName(*shown));
        } else if (!out.contains("toast")) {
            out["toast"] = nullptr;
        }
    });
}

std::unique_ptr<InfoToast> InfoToast::Create() {
    auto toast = std::make_unique<InfoToast>();
    toast->SetSizeDelta({980, 120});
    auto* back =
        toast->AddChild<engine::Image>("Back", engine::SpriteCanvas::RoundedRect(96, 96, 40, Color::White()));
    back->SetType(engine::Image::Type::Sliced);
    back->SetColor(Color::Hex(0x1C2233, 0.9f));
    back->StretchToParent();
    back->SetRaycastTarget(false);
    auto* text = toast->AddChild<engine::Text>("Desc", "", 46);
    text->SetBold(true);
    text->SetColor(Color::White());
    text->SetSizeDelta({940, 110});
    text->SetBestFit(30);  // a long message takes two lines
    text->SetRaycastTarget(false);
    toast->descLocalize = text;
    return toast;
}

// A kind without a position leaves the toast where it last stood. A value that matches no case
// gets 2 seconds and no position.
InfoToast::ToastKind InfoToast::KindOf(InfoToastType type) {
    switch (type) {
        case InfoToastType::EmptyItem:
            return {"itemlackDesc", engine::Vec2{0, -120}, 2.f};
        case InfoToastType::ItemTutorial:
            return {"tutorial_change", engine::Vec2{0, -190}, 5.f};
        case InfoToastType::NotEnoughBlock:
            return {"notEnoughBlock", std::nullopt, 1.5f};
    }
    return {"", std::nullopt, 2.f};
}

std::string InfoToast::TermText(const std::string& term) {
    return KQ::Util::Localization::Term(term);
}

std::optional<InfoToastType> InfoToast::ShownType() const {
    if (!isShowing) return std::nullopt;
    return currType;
}

void InfoToast::FadeTo(float alpha, float time) {
    // Only one fade may write the alpha. A new one carries on from the value reached so far.
    fadeTween_.Kill();
    if (time <= 0) {
        group->alpha = alpha;
        return;
    }
    fadeTween_ = engine::Tweens::Fade(group, alpha, time);
}

void InfoToast::Init() {
    CanvasRootObject::Init();
    // The routine is stopped before the reset, as it could otherwise change the alpha and
    // isShowing later.
    StopCo(_showingRoutine);
    punchTween_.Complete();
    FadeTo(0, 0);
    isShowing = false;
}

void InfoToast::ShowInfoToast(InfoToastType infoToastType) {
    // If the old routine went on, the end of its wait would fade out the new message too early.
    StopCo(_showingRoutine);
    _showingRoutine = StartCo(ShowInfoToastRoutine(infoToastType), "ShowInfoToastRoutine");
}

engine::Routine InfoToast::ShowInfoToastRoutine(InfoToastType infoToastType) {
    const ToastKind kind = KindOf(infoToastType);
    descTerm = kind.term;
    if (descLocalize) KQ::Util::Localize::On(*descLocalize, kind.term);
    if (kind.position) {
        const engine::Vec3 at = LocalPosition();
        SetLocalPosition({kind.position->x, kind.position->y, at.z});
    }
    currType = infoToastType;
    co_await ShowToast(kind.lifeTime);
    // The handle is emptied once the toast is done, so the next request has no finished routine to
    // stop.
    _showingRoutine = {};
    co_await engine::NextFrame{};
}

engine::Routine InfoToast::ShowToast(float lifeTime) {
    FadeTo(1, 0.2f);
    isShowing = true;
    // a toast cut short in its punch starts the next one from its resting scale
    punchTween_.Complete();
    punchTween_ = engine::Tweens::PunchScale(this, {0.2f, 0.2f, 0.2f}, 0.2f, 2);
    // The whole lifetime can be skipped, and the fade in counts towards it: with 2 s the toast is
    // opaque at 0.2 s, starts to fade at 2 s and is gone at 2.3 s.
    co_await WaitFor(lifeTime, 0);
    FadeTo(0, 0.3f);
    isShowing = false;
}

void InfoToast::SkipToast() {
    engine::Log::Info("SKIP TOAST");
    isSkip = true;
}

// The routine is not stopped here; when its wait ends, it fades to 0 once more.
void InfoToast::HideToast() {
    FadeTo(0, 0.3f);
    isShowing = false;
}

}  // namespace KQ::UI
