/*
 * Hands over the first toy: the tap stores it at once, and the filling that follows is a show with
 * a count of its own. PreInit takes the first row of the toy table, Init borrows that toy's
 * portrait from a pool, and ShowPopup plays the entrance and then lets the picture take a tap.
 * OnPressedDuckItem checks _isShowDone and _isGetOnce and starts ReceiveRoutine, which stores,
 * fills, celebrates, rebuilds the shelf and closes the popup. Release gives the portrait back.
 */
#include "ui/toy/GetNewToyPopup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "engine/Tween.h"
#include "lib/Localization.h"
#include "lib/Localize.h"
#include "logic/toy/ToyCollection.h"
#include "sdb/SdbInstance.h"
#include "services/sound/SoundManager.h"
#include "ui/goods/GoodsBar.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/PopupLook.h"
#include "ui/popup/PopupManager.h"
#include "ui/toy/ToyCelebration.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;

namespace {
constexpr Vec2 kPanelSize{860, 960};
constexpr Vec2 kCirclePos{0, 120};
constexpr float kCircleSize = 440;
constexpr float kPortraitScale = 1.25f;
constexpr Color kCircleColor = Color::Hex(0xFFE2B8);
}  // namespace

GetNewToyPopup::GetNewToyPopup(std::string name) : PopupBase(std::move(name)) {
    // The base adds no show animation here, as the "Tuto" state grows the picture in by itself.
    popupShowType = KQ::Base::PopupShowType::None;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    auto* panel = PopupLook::AddPanel(*this, kPanelSize);
    auto* title = PopupLook::AddTitle(*panel, "", 72, {760, 100}, 405);
    title->SetBestFit(46);
    KQ::Util::Localize::On(*title, "getNewToyTitle");
    auto* content = panel->AddChild<engine::Node>("Content");
    content->SetSizeDelta(kPanelSize);

    // the picture is the button: a tap on the toy receives it
    pictureButton = content->AddChild<KQ::Base::ButtonBase>(
        "NewToyPicture", engine::SpriteCanvas::Circle(256, Color::White()));
    pictureButton->button->SetColor(kCircleColor);
    pictureButton->SetSizeDelta({kCircleSize, kCircleSize});
    pictureButton->SetAnchoredPosition(kCirclePos);
    pictureButton->button->onClick += [this] { OnPressedDuckItem(); };
    // The portrait's slot hangs under the button, so the scale that "Tuto" puts on the button
    // carries the toy along.
    auto* slot = pictureButton->button->AddChild<engine::Node>("Portrait");
    slot->SetSizeDelta({ToyPortrait::kSize, ToyPortrait::kSize});
    slot->SetLocalScale({kPortraitScale, kPortraitScale, 1});
    circleTrs = slot;

    toyNameLocalize =
        ClosingPopups::MakeText(*content, "ToyName", "", 64, PopupLook::kInkColor, {700, 90}, {0, -170});
    toyNameLocalize->SetBestFit(40);

    // Pointer and text share one group and so fade together. "Tuto" looks the arrow up by the name
    // "Pointer".
    hint = content->AddChild<engine::Node>("Hint");
    hint->SetSizeDelta(kPanelSize);
    hint->AddGroupFader();
    auto* hand = hint->AddChild<engine::Image>(
        "Pointer", engine::SpriteCanvas::Icon("arrow_up", 128, ClosingPopups::kAccentColor));
    hand->SetSizeDelta({110, 110});
    // The arrow stands at (184.8, -64.8), below and to the right of the circle. That is about 261
    // from its centre against a radius of 220, and the 45 degree turn aims it back at the toy.
    hand->SetAnchoredPosition({kCircleSize * 0.42f, kCirclePos.y - kCircleSize * 0.42f});
    hand->SetLocalRotationZ(45);
    hand->SetRaycastTarget(false);
    auto* hintText =
        ClosingPopups::MakeText(*hint, "HintText", "", 46, ClosingPopups::kAccentColor, {760, 80}, {0, -290});
    hintText->SetBestFit(30);
    KQ::Util::Localize::On(*hintText, "getNewToyHint");

    ps = ToyCelebration::AddStarBurst(*this, "NewToyParticle", kCirclePos, Color::Hex(0xFF7BAC, 0), 44, 1.2f,
                                      950, 60);

    tutoAnimator = AddChild<engine::AnimationPlayer>("TutoAnimator", content);
    AddTutoStates(*content);
}

void GetNewToyPopup::AddTutoStates(engine::Node& /*content*/) {
    // Clears the picture, the name and the hint before the base show, which then brings up the
    // bare panel with its title.
    tutoAnimator->AddState("Reset", 0.f, [this](engine::Node&, std::vector<engine::Tween>&) {
        pictureButton->SetLocalScale({0, 0, 1});
        toyNameLocalize->SetAlpha(0);
        hint->Group()->alpha = 0;
    });
    // the toy's circle grows in, its name follows, then the hint points at the picture
    tutoAnimator->AddState("Tuto", kTutoLength, [this](engine::Node&, std::vector<engine::Tween>& started) {
        pictureButton->SetLocalScale({0, 0, 1});
        toyNameLocalize->SetAlpha(0);
        hint->Group()->alpha = 0;
        // The circle grows from 0 to 0.45 seconds, the name fades in from 0.35 to 0.65 and the
        // hint from 0.8 to 1.1, well inside the two seconds of the state.
        started.push_back(engine::Tweens::Scale(pictureButton, 1.f, 0.45f).SetEase(engine::Ease::OutBack));
        started.push_back(engine::Tweens::Fade(toyNameLocalize, 1.f, 0.3f).SetDelay(0.35f));
        started.push_back(engine::Tweens::Fade(hint->Group(), 1.f, 0.3f).SetDelay(0.8f));
        auto* pointer = hint->GetChildOrNull<engine::Node>("Pointer");
        const engine::Vec2 at = pointer->AnchoredPosition();
        // Moves the arrow 22 units away from the toy on both axes and back, without end, because
        // -1 stands for endless loops.
        started.push_back(engine::Tweens::AnchorPos(pointer, {at.x + 22, at.y - 22}, 0.45f)
                              .SetEase(engine::Ease::InOutSine)
                              .SetDelay(0.8f)
                              .SetLoops(-1, engine::LoopType::Yoyo));
    });
}

GetNewToyPopup* GetNewToyPopup::Register(PopupManager& mgr) {
    auto* popup = mgr.GetPopupLayer().AddChild<GetNewToyPopup>();
    mgr.RegisterPopup(PopupType::GetNewToyPopup, popup);
    return popup;
}

void GetNewToyPopup::PreInit() {
    PopupBase::PreInit();
    _toyDataIdx = 0;
    _toyCollectionSetting = KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get();
    // _data is a copy of the row. With no table or an empty one it keeps its default values.
    if (_toyCollectionSetting && !_toyCollectionSetting->toyCollectionDataArray.empty())
        _data = _toyCollectionSetting->toyCollectionDataArray.front();
    tutoAnimator->SetEnabled(false);
}

void GetNewToyPopup::Init() {
    PopupBase::Init();
    // The pool is made at the first opening and kept as a child for later ones. Without a table it
    // stays null, and so does the portrait, which is why later uses of the portrait test it first.
    if (!toyPool && _toyCollectionSetting) {
        toyPool = static_cast<ToyPool*>(Adopt(ToyPool::Create(*_toyCollectionSetting, "NewToyPool")));
        toyPool->PreInit();
    }
    _tutoToyPortrait = toyPool ? toyPool->GetOrNull(_toyDataIdx) : nullptr;
    if (_tutoToyPortrait) {
        // the gift shows its fills from nothing, whatever the record says
        _shownCount = 0;
        _tutoToyPortrait->Init(circleTrs, PortraitType::CenterAnchor, 0, _data.GetTotalFillBlock(),
                               _toyDataIdx, InitType::DetailPopup);
    }
    // The toy's name in the table is also the key of its translated name.
    KQ::Util::Localize::On(*toyNameLocalize, _data.toyName);
    ps->Reset();
}

void GetNewToyPopup::Release() {
    PopupBase::Release();
    if (_tutoToyPortrait) {
        // A bounce or wiggle still running would go on moving a portrait that is already back in
        // the pool, and one stopped midway would leave it tilted; hence the tweens end and the
        // rotation returns to 0 first.
        engine::Tweens::KillAll(_tutoToyPortrait);
        _tutoToyPortrait->SetLocalRotationZ(0);
        _tutoToyPortrait->Release();
    }
    _tutoToyPortrait = nullptr;
}

engine::Routine GetNewToyPopup::ShowPopup(bool isSkipShow) {
    tutoAnimator->SetEnabled(true);
    tutoAnimator->Play("Reset");
    co_await PopupBase::ShowPopup(isSkipShow);
    tutoAnimator->Play("Tuto");
    // Together with the next wait this makes the full length of "Tuto": 1 + (2 - 1) = 2 seconds.
    // Taps before that are ignored.
    co_await engine::Seconds{1.f};
    co_await engine::Seconds{std::max(0.f, tutoAnimator->CurrentStateLength() - 1.f)};
    _isShowDone = true;
}

engine::Routine GetNewToyPopup::HidePopup(bool ignoreRelease) {
    co_await PopupBase::HidePopup(ignoreRelease);
    tutoAnimator->SetEnabled(false);
    if (auto* bar = GoodsBar::Current())
        if (bar->coinArea) bar->coinArea->SetCanClick(true);
}

void GetNewToyPopup::OnPressedDuckItem() {
    // The second test keeps further taps from restarting the routine in the middle of the fills.
    if (!_isShowDone || _isGetOnce) return;
    _receiveRoutine = RestartCo(_receiveRoutine, ReceiveRoutine(), "GetNewToy");
}

// The toy is stored before the show begins, so leaving the game during the fills loses the
// animation and not the toy.
engine::Routine GetNewToyPopup::ReceiveRoutine() {
    _isGetOnce = true;
    engine::Tweens::Fade(hint->Group(), 0.f, 0.2f).SetTarget(hint);
    // the one store: the toy complete in its cell, the freed cell and the lesson marked played
    const auto result = KQ::Logic::ToyCollection::GiveFirstToy();
    auto* mgr = PopupManager::Instance();
    if (result.change != KQ::Logic::ToyChange::Completed) {
        // nothing to give (no toy in the table): the popup goes rather than hold the title, and
        // a later arrival at the title offers the gift again
        engine::Log::Error("GetNewToyPopup: the first toy cannot be given");
        // Cleared again so that the picture can take a tap when the gift is offered the next time.
        _isGetOnce = false;
        co_await engine::Until{[mgr] { return !mgr->IsTransition(); }};
        mgr->PopHidePopup();
        co_return;
    }

    const int32_t total = _data.GetTotalFillBlock();
    // At least 1, or a row with 0 blocks per fill would keep the loop below from ending. With a
    // total of 10 and a step of 4 the count goes 4, 8, 10: the min stops the last fill at the
    // total.
    const int32_t step = std::max(1, _data.blockFillOnce);
    while (_shownCount < total) {
        _shownCount = std::min(_shownCount + step, total);
        if (_tutoToyPortrait) _tutoToyPortrait->UpdatePortrait(_shownCount, false);
        KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::FillBlock);
        co_await engine::Seconds{kFillInterval};
    }
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ShapeUnlock);
    ps->Play();
    if (_tutoToyPortrait) co_await ToyCelebration::BounceAndWiggle(*_tutoToyPortrait);
    // The shelf is rebuilt while the popup is still up, so the toy already stands there when the
    // title comes back into view.
    if (rebuildShelf) rebuildShelf();
    co_await engine::Seconds{1.f};
    co_await engine::Until{[mgr] { return !mgr->IsTransition(); }};
    mgr->PopHidePopup();
}

void GetNewToyPopup::DumpInfo(nlohmann::json& out) const {
    // This is the toy's name as shown, not the heading of the popup.
    out["title"] = toyNameLocalize->GetText();
    out["toyIdx"] = _toyDataIdx;
    out["count"] = _shownCount;
    out["max"] = _data.GetTotalFillBlock();
    out["showDone"] = _isShowDone;
    out["received"] = _isGetOnce;
    out["receiving"] = _receiveRoutine.IsRunning();
}

}  // namespace KQ::UI
