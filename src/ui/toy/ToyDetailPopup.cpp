/*
 * Builds the detail panel of one toy as a node tree, then shows a cell of the cached user record
 * in it. The constructor creates and names the parts, PreInit finds them again by those names, and
 * Init fills them in for the pending request or, without one, for the selected cell. A press on
 * the fill button changes the record through ToyCollection and then updates the gauge and portrait
 * from the cell read afresh. A fill that completes the toy files a request of its own, runs Init
 * again and starts the celebration coroutine. Release undoes what that coroutine left half done
 * and has the shelf rebuilt after a fill.
 */
#include "ui/toy/ToyDetailPopup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "engine/Tween.h"
#include "lib/Localization.h"
#include "lib/Localize.h"
#include "logic/toy/GlobalValue.h"
#include "logic/toy/ToyCollection.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "services/sound/SoundManager.h"
#include "ui/goods/GoodsBar.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/PopupLook.h"
#include "ui/popup/PopupManager.h"
#include "ui/toy/ToyCelebration.h"
#include "ui/toy/ToyPopups.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;

namespace {
constexpr Vec2 kPanelSize{860, 900};
// Shared by the circle and the star burst, so the particles come out from behind or around the
// portrait's centre.
constexpr Vec2 kCirclePos{0, 180};
constexpr float kCircleSize = 360;
constexpr Color kCircleColor = Color::Hex(0xFFE2B8);
constexpr Color kCompleteColor = Color::Hex(0xFF8A3D);

KQ::Logic::GlobalValue& Global() {
    return *KQ::Logic::GlobalValue::Instance();
}
}  // namespace

ToyDetailPopup::ToyDetailPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    contentBG = PopupLook::AddPanel(*this, kPanelSize);
    // The names given here and below are the path steps PreInit looks up, so a rename has to be
    // made in both places.
    contentBG->SetName("ContentBG");
    // A child of the popup itself, not of the panel, which is why its path is plain "Title".
    auto* title = ClosingPopups::MakeText(*this, "Title", "", 72, PopupLook::kInkColor, {660, 100}, {0, 385});
    (void)title;

    auto* circle =
        contentBG->AddChild<engine::Image>("Circle", engine::SpriteCanvas::Circle(256, Color::White()));
    circle->SetColor(kCircleColor);
    circle->SetSizeDelta({kCircleSize, kCircleSize});
    circle->SetAnchoredPosition(kCirclePos);
    circle->SetRaycastTarget(false);
    // The portrait hangs under the circle, so the bounce and wiggle applied to the circle carry
    // the toy along.
    auto* slot = circle->AddChild<engine::Node>("Portrait");
    slot->SetSizeDelta({ToyPortrait::kSize, ToyPortrait::kSize});
    circleTrs = circle;

    auto* gauge = static_cast<ToyGauge*>(contentBG->Adopt(ToyGauge::Create(520, 52, "ToyGauge")));
    gauge->SetAnchoredPosition({0, -60});

    auto* complete =
        ClosingPopups::MakeText(*contentBG, "CompleteText", "", 40, kCompleteColor, {700, 90}, {0, -40});
    complete->SetBestFit(28);
    KQ::Util::Localize::On(*complete, "toyComplete");
    complete->SetActive(false);

    // With a width of 340 at x -200 this button covers -370 to -30, and the fill button at x 200
    // covers 30 to 370, which leaves a gap of 60 between them.
    auto* toys = ClosingPopups::MakeButton(*contentBG, "ToysButton", ClosingPopups::kBlueColor, "star", "-",
                                           {340, 120}, {-200, -254});
    ClosingPopups::LabelOf(*toys).SetBestFit(30);
    KQ::Util::Localize::On(ClosingPopups::LabelOf(*toys), "toyList");
    toys->button->onClick += [this] { OnPressedToyListButton(); };

    // the fill button: "Fill", then the blocks one fill costs with the block icon
    auto* fill = ClosingPopups::MakeButton(*contentBG, "FillBlockButton", ClosingPopups::kGreenColor, "", "",
                                           {340, 120}, {200, -254});
    auto* fillLabel =
        ClosingPopups::MakeText(*fill->button, "Label", "", 50, Color::White(), {150, 100}, {-75, 0});
    fillLabel->SetBestFit(30);
    KQ::Util::Localize::On(*fillLabel, "toyFill");
    auto* icon = fill->button->AddChild<engine::Image>(
        "Icon", engine::SpriteCanvas::Icon("block", 128, Color::White()));
    icon->SetSizeDelta({64, 64});
    icon->SetAnchoredPosition({30, 0});
    icon->SetRaycastTarget(false);
    fillOnceText =
        ClosingPopups::MakeText(*fill->button, "FillOnceText", "0", 50, Color::White(), {90, 100}, {110, 0});
    fill->button->onClick += [this] { OnPressedFillPieceButton(); };

    closeButton = contentBG->AddChild<KQ::Base::ButtonBase>(
        "CloseButton", engine::SpriteCanvas::Icon("close", 96, PopupLook::kInkColor));
    closeButton->SetSizeDelta({100, 100});
    // Measured from the panel's centre: 860 / 2 - 70 = 360 and 900 / 2 - 60 = 390, near the top
    // right corner.
    closeButton->SetAnchoredPosition({kPanelSize.x * 0.5f - 70, kPanelSize.y * 0.5f - 60});
    closeButton->button->onClick += [this] { OnPressedCloseButton(); };

    ToyCelebration::AddStarBurst(*this, "DetailCompleteParticle", kCirclePos, Color::Hex(0xFF8A3D, 0), 36,
                                 1.1f, 850, 56);

    infoToast = static_cast<InfoToast*>(Adopt(InfoToast::Create()));
}

// The popup layer holds the new popup as its child; the manager is handed only the pointer to look
// it up by type.
ToyDetailPopup* ToyDetailPopup::Register(PopupManager& mgr) {
    auto* popup = mgr.GetPopupLayer().AddChild<ToyDetailPopup>();
    mgr.RegisterPopup(PopupType::ToyDetailPopup, popup);
    return popup;
}

bool ToyDetailPopup::RequestOpen(int32_t cellIdx, bool isDetailFullAnimation, float delay) {
    // A refused request returns before detailRequest is written, so one that is still waiting for
    // its opening is not overwritten.
    if (!ToyPopups::ShowPopup(PopupType::ToyDetailPopup, delay)) return false;
    // taken: the opening has not reached Init yet (it waits a frame at least)
    Global().detailRequest = KQ::Logic::GlobalValue::DetailRequest{cellIdx, isDetailFullAnimation};
    return true;
}

// Values follow the order of ButtonLayout's fields. The animation flag counts only for a full toy.
// For a full toy at rest the gauge and fill button are gone, the toys button moves to the middle
// and the complete text takes the gauge's area.
ToyDetailPopup::ButtonLayout ToyDetailPopup::LayoutFor(bool isFull, bool isPlayFullAnimation) {
    if (!isFull) return {true, {0, -60}, true, {-200, -254}, false, -40, 40};
    if (!isPlayFullAnimation) return {false, {0, -60}, false, {0, -254}, true, -80, 55};
    // the celebration shows the complete text itself, above the gauge
    return {true, {0, -120}, false, {0, -280}, false, -40, 55};
}

void ToyDetailPopup::PreInit() {
    _blockCountText = nullptr;
    // A path that matches no node, or a node of another type, leaves the pointer null, and the
    // part is then skipped where the code checks for it.
    if (auto* g = dynamic_cast<ToyGauge*>(FindPath("ContentBG/ToyGauge"))) {
        _toyGauge = g;
        _blockCountText = g->countText;
    }
    _gaugePercentText = dynamic_cast<engine::Text*>(FindPath("ContentBG/ToyGauge/GaugeText"));
    _popupTitleLocalize = dynamic_cast<engine::Text*>(FindPath("Title"));
    _portraitRoot = FindPath("ContentBG/Circle/Portrait");
    _completeTextObject = dynamic_cast<engine::Text*>(FindPath("ContentBG/CompleteText"));
    _toyButtonTrs = FindPath("ContentBG/ToysButton");
    _fillPieceButtonTrs = FindPath("ContentBG/FillBlockButton");
    _completeParticle = dynamic_cast<engine::ParticleEmitter*>(FindPath("DetailCompleteParticle"));
    _toyCollectionSetting = KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get();
    if (infoToast) infoToast->PreInit();
    PopupBase::PreInit();
}

// Runs at each opening and also straight from the fill handler, so it must cope with leftovers of
// a celebration and with a portrait already in place.
void ToyDetailPopup::Init() {
    PopupBase::Init();
    // Made once and kept for later openings. Without the toy table there is no pool.
    if (!toyPool && _toyCollectionSetting) {
        toyPool = static_cast<ToyPool*>(Adopt(ToyPool::Create(*_toyCollectionSetting, "DetailToyPool")));
        toyPool->PreInit();
    }
    auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    if (auto* bar = GoodsBar::Current()) {
        if (bar->coinArea) bar->coinArea->InitGoodsArea(user.coin ? user.coin->val : 0);
        bar->SetActiveGoodsArea(true);
    }

    auto& global = Global();
    _isPlayFullAnimation = false;
    // The request is used up here. A later Init without a new one keeps the selected cell and, as
    // the flag was just cleared, does not celebrate again.
    if (global.detailRequest) {
        global.selectedCellIdx = global.detailRequest->cellIdx;
        _isPlayFullAnimation = global.detailRequest->isDetailFullAnimation;
        global.detailRequest.reset();
    }
    _isFilled = false;
    // Fills, CurrentCell and the dump go by this copy of the position.
    _curCellIdx = global.selectedCellIdx;
    const KQ::ToyData* cell = global.SelectedToyData();
    if (!cell || !_toyCollectionSetting) {
        engine::Log::Error("ToyDetailPopup: no toy selected");
        return;
    }
    const int32_t cur = cell->curBlockCount, max = cell->blockCountMax;
    const int32_t fillOnce = _toyCollectionSetting->GetFillOnceByIdx(cell->toyIdx);
    if (_popupTitleLocalize) KQ::Util::Localize::On(*_popupTitleLocalize, cell->toyName);
    if (fillOnceText) fillOnceText->SetText(std::to_string(fillOnce));
    // A celebration runs the gauge up from the last fill, so it starts one fill short.
    const int32_t gaugeFrom = _isPlayFullAnimation && cur >= max ? std::max(0, max - fillOnce) : cur;
    // For a toy at 50 of 50 with 10 blocks a fill, a celebration starts the gauge at 40; at 5 of 5
    // with 8 a fill, the lower limit makes it 0. Any other opening starts at the current count.
    if (_toyGauge) _toyGauge->InitGauge(gaugeFrom, max);
    // A bounce cut short can leave the circle turned or scaled, so its tweens are stopped before
    // the pose is reset; otherwise they could go on changing it.
    if (circleTrs) {
        engine::Tweens::KillAll(circleTrs);
        circleTrs->SetLocalRotationZ(0);
        circleTrs->SetLocalScale(engine::Vec3::One());
    }
    // After a completion inside the popup the portrait is already in the slot and has just been
    // told of the last fill, so it is not taken from the pool and set up again.
    if (!_isSelfComplete && toyPool) {
        _curPortrait = toyPool->GetOrNull(cell->toyIdx);
        if (_curPortrait)
            _curPortrait->Init(_portraitRoot, PortraitType::CenterAnchor, cur, max, cell->toyIdx,
                               InitType::DetailPopup);
    }
    // Reads _isPlayFullAnimation through LayoutFor, so the request has to be taken before this
    // call.
    UpdateButtons(cur >= max);
    // Holds for one Init only; the next opening must fetch its portrait from the pool.
    _isSelfComplete = false;
    if (infoToast) infoToast->Init();
    if (_completeParticle) _completeParticle->Reset();
}

// Looks the cell up by position on each call and gives nullptr when there is no list or the
// position is outside it. Don't keep the pointer across a fill, since the list may grow and move
// its cells.
KQ::ToyData* ToyDetailPopup::CurrentCell() const {
    auto& cells = KQ::GameDataManager2::Instance()->userInfo_Cache.toyIdList;
    if (!cells || _curCellIdx < 0 || _curCellIdx >= static_cast<int32_t>(cells->size())) return nullptr;
    return &(*cells)[static_cast<size_t>(_curCellIdx)];
}

void ToyDetailPopup::UpdateButtons(bool isFull) {
    const ButtonLayout l = LayoutFor(isFull, _isPlayFullAnimation);
    if (_toyGauge) {
        _toyGauge->SetAnchoredPosition(l.gaugePos);
        if (l.gaugeShown) {
            _toyGauge->ShowGauge();
        } else {
            _toyGauge->HideGauge();
        }
    }
    if (_fillPieceButtonTrs) _fillPieceButtonTrs->SetActive(l.fillShown);
    if (_toyButtonTrs) _toyButtonTrs->SetAnchoredPosition(l.toysPos);
    if (_completeTextObject) {
        // Stops a pop-in still running from the celebration, which would otherwise fight the full
        // scale set below.
        engine::Tweens::KillAll(_completeTextObject);
        _completeTextObject->SetActive(l.completeShown);
        _completeTextObject->SetLocalScale(engine::Vec3::One());
        _completeTextObject->SetAnchoredPosition({0, l.completeY});
        _completeTextObject->SetFontSize(l.completeFontSize);
    }
}

// The celebration waits for the base show to end, and this routine in turn ends only when the
// celebration does.
engine::Routine ToyDetailPopup::ShowPopup(bool isSkipShow) {
    co_await PopupBase::ShowPopup(isSkipShow);
    if (_isPlayFullAnimation) {
        StopCo(_fullAniRoutine);
        _fullAniRoutine = StartCo(PlayFullAnimationRoutine(0), "PlayFullAnimationRoutine");
        co_await _fullAniRoutine;
    }
}

void ToyDetailPopup::OnPressedFillPieceButton() {
    // No fill is accepted before Init has run or while the celebration plays.
    if (!isInit || _fullAniRoutine.IsRunning()) return;
    const int32_t cellIdx = _curCellIdx;
    // The callback covers a shortage of blocks by showing the toast, so the NotEnoughBlock case
    // below has only to return.
    const auto result = KQ::Logic::ToyCollection::FillToyOnce(cellIdx, [this] {
        if (infoToast) infoToast->ShowInfoToast(InfoToastType::NotEnoughBlock);
    });
    using KQ::Logic::ToyChange;
    switch (result.change) {
        case ToyChange::Filled:
        case ToyChange::Completed:
            break;
        case ToyChange::AlreadyComplete:
            engine::Log::Info("Full this toy!");
            return;
        case ToyChange::NotEnoughBlock:
            return;
        default:
            engine::Log::Error("ToyDetailPopup: the cell holds no toy");
            return;
    }
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::FillBlock);
    // Makes Release rebuild the shelf, and is set only once a fill has really gone through.
    _isFilled = true;
    // read the cell again: a completion may have grown the list and moved it
    const KQ::ToyData* cell = CurrentCell();
    if (!cell) return;
    if (result.change == ToyChange::Filled) {
        if (_toyGauge) _toyGauge->UpdateGauge(cell->curBlockCount, 0.3f, true);
        if (_curPortrait) _curPortrait->UpdatePortrait(*cell, false);
        UpdateButtons(false);
        return;
    }
    // Must be set before Init, which reads it to leave the portrait alone and then clears it.
    _isSelfComplete = true;
    if (_curPortrait) _curPortrait->UpdatePortrait(*cell, true);
    // shown again for the celebration, as a request of its own for this cell
    Global().detailRequest = KQ::Logic::GlobalValue::DetailRequest{cellIdx, true};
    Init();
    // Init has just cleared the flag; without setting it again, closing the popup would not
    // rebuild the shelf for this completion.
    _isFilled = true;
    // The popup is already open and its ShowPopup does not run again here, so the celebration is
    // started by hand.
    _fullAniRoutine = RestartCo(_fullAniRoutine, PlayFullAnimationRoutine(0.3f), "PlayFullAnimationRoutine");
}

void ToyDetailPopup::OnPressedToyListButton() {
    auto* mgr = PopupManager::Instance();
    mgr->PopHidePopup();
    mgr->ShowPopup(PopupType::ToyListPopup, false, 0);
}

// The waits add up from the start: with a delay of 0.3 the text pops in at about 0.3 s, particles
// and sound follow at 0.4 s and the bounce at 0.6 s. With a delay of 0 these are 0, 0.1 and 0.3 s.
engine::Routine ToyDetailPopup::PlayFullAnimationRoutine(float delay) {
    if (!_isPlayFullAnimation) co_return;
    // Runs the gauge up from the point, one fill short, where Init left it.
    if (_toyGauge) _toyGauge->UpdateGauge(_toyGauge->MaxCount(), 0.5f, true);
    co_await engine::Seconds{delay};
    if (_completeTextObject) {
        // Scaled to nothing before it is made active, so the text does not appear at full size
        // ahead of the pop-in.
        _completeTextObject->SetLocalScale({0, 0, 0});
        _completeTextObject->SetActive(true);
        engine::Tweens::Scale(_completeTextObject, 1.f, 0.3f)
            .SetEase(engine::Ease::OutBack)
            .SetTarget(_completeTextObject);
    }
    co_await engine::Seconds{0.1f};
    if (_completeParticle) _completeParticle->Play();
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ShapeUnlock);
    co_await engine::Seconds{0.2f};
    if (circleTrs) co_await ToyCelebration::BounceAndWiggle(*circleTrs);
}

void ToyDetailPopup::Release() {
    PopupBase::Release();
    // Stopped first, so the coroutine cannot start another bounce after the circle has been reset
    // below.
    StopCo(_fullAniRoutine);
    if (circleTrs) {
        engine::Tweens::KillAll(circleTrs);
        circleTrs->SetLocalRotationZ(0);
        circleTrs->SetLocalScale(engine::Vec3::One());
    }
    // The pointer is dropped along with the portrait, so nothing here touches it until the next
    // Init picks one.
    if (_curPortrait) _curPortrait->Release();
    _curPortrait = nullptr;
    _isSelfComplete = false;
    engine::Log::Info(std::string("FILLED: ") + (_isFilled ? "true" : "false"));
    // Skipped when no fill happened since the last Init, or when the hook is empty.
    if (_isFilled && rebuildShelf) rebuildShelf();
    // With an empty hook the counters bar stays as it is.
    if (isInGameScene && isInGameScene()) {
        if (auto* bar = GoodsBar::Current()) bar->SetActiveGoodsArea(false);
    }
}

void ToyDetailPopup::DumpInfo(nlohmann::json& out) const {
    // Before Init or without a valid cell the dump reports toyIdx -1 and zero counts. Title and
    // fillOnce are read from the texts on screen, not from the record.
    const KQ::ToyData* cell = isInit ? CurrentCell() : nullptr;
    out["title"] = _popupTitleLocalize ? _popupTitleLocalize->GetText() : "";
    out["cellIdx"] = _curCellIdx;
    out["toyIdx"] = cell ? cell->toyIdx : -1;
    out["count"] = cell ? cell->curBlockCount : 0;
    out["max"] = cell ? cell->blockCountMax : 0;
    out["fillOnce"] = fillOnceText ? fillOnceText->GetText() : "";
    out["fillButton"] = _fillPieceButtonTrs && _fillPieceButtonTrs->ActiveSelf();
    out["filled"] = _isFilled;
    out["celebrating"] = _fullAniRoutine.IsRunning();
}

}  // namespace KQ::UI
