#include "logic/ChangeItem.h"

#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteCanvas.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "lib/GameUtil.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "logic/Shape.h"
#include "save/GameDataManager2.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "services/sound/SoundManager.h"
#include "ui/base/ButtonBase.h"
#include "ui/goods/BottomCoinArea.h"
#include "ui/goods/InfoToast.h"

namespace KQ::Logic {

namespace {
constexpr float kMarkerScale = 0.85f;
constexpr float kMarkerPulse = 0.4f;
}  // namespace

ChangeItem::ChangeItem(std::string name) : KQ::Base::KQObject(std::move(name)) {}

std::unique_ptr<ChangeItem> ChangeItem::Create(int slotCount) {
    auto item = std::make_unique<ChangeItem>();
    item->SetSizeDelta({180, 180});
    item->butotnBackLight = item->AddChild<engine::ParticleEmitter>("ButtonBackLight");
    item->button = item->AddChild<KQ::Base::ButtonBase>(
        "ChangeItemButton", engine::SpriteCanvas::Circle(160, engine::Color::White()));
    item->button->SetSizeDelta({160, 160});
    item->button->button->SetColor(engine::Color::Hex(0x4C7CF0));
    item->iconTrs = item->button->button->AddChild<engine::Node>("IconTrs");
    item->iconTrs->SetSizeDelta({120, 120});
    item->iconImage = item->iconTrs->AddChild<engine::Image>(
        "Icon", engine::SpriteCanvas::Icon("refresh", 96, engine::Color::White()));
    item->iconImage->SetSizeDelta({110, 110});
    item->iconImage->SetRaycastTarget(false);
    // the price just under the button (clear of the banner strip below)
    auto* price = item->AddChild<engine::Text>("Price", "", 40);
    price->SetSizeDelta({200, 50});
    price->SetAnchoredPosition({0, -86});
    price->SetBold(true);
    price->SetColor(engine::Color::Hex(0xFFD36B));
    price->SetRaycastTarget(false);
    item->priceText = price;
    // a marker is a button too: a press on it picks the shape under it
    ChangeItem* self = item.get();
    for (int k = 0; k < slotCount; ++k) {
        auto* marker =
            item->AddChild<engine::Button>("ChangeIcon" + std::to_string(k),
                                           engine::SpriteCanvas::Icon("refresh", 96, engine::Color::White()));
        marker->SetSizeDelta({120, 120});
        marker->SetColor(engine::Color::Hex(0xFFD36B));
        // Captures the slot number rather than a shape, because the offered shapes change with
        // each use and are looked up at the press. A slot without a shape is ignored, and so is a
        // shape whose isUsingItem was cleared by ReleaseItemUse, so a late second press picks
        // nothing.
        marker->onClick += [self, k] {
            if (static_cast<size_t>(k) < self->shapes.size() && self->shapes[k] &&
                self->shapes[k]->isUsingItem)
                self->shapes[k]->OnClickedShape(self->shapes[k]);
        };
        marker->SetActive(false);
        item->changeIcons.push_back(marker);
    }
    return item;
}

void ChangeItem::PreInit() {
    KQObject::PreInit();
    if (!inGameData) inGameData = InGameData::Instance();
    commonSetting = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    if (priceText) priceText->SetText(std::to_string(commonSetting->changeItemCost));
    if (butotnBackLight) butotnBackLight->Stop();
    if (bottomCoinArea) bottomCoinArea->PreInit();
    if (itemTutorial) itemTutorial->PreInitItemTutorial();
}

void ChangeItem::InitChangeItem(int32_t leftCount) {
    Init();
    if (itemTutorial) itemTutorial->InitItemTutorial();
    SetEnableButton(leftCount > 0);
}

void ChangeItem::Release() {
    KQObject::Release();
    StopImpactIconCo();
    SetEffectButton(false);
}

void ChangeItem::OnGameEnd() {
    StopImpactIconCo();
    // Keeps StartImpactIconCo from starting the wiggle again until SetEnableButton(true) is
    // called.
    curEnable = false;
}

void ChangeItem::SetEnableButton(bool isOn) {
    // Set before the calls below, because StartImpactIconCo does nothing while it is false.
    curEnable = isOn;
    if (iconImage) iconImage->SetAlpha(isOn ? 1.f : 0.5f);
    if (isOn)
        StartImpactIconCo();
    else
        StopImpactIconCo();
}

bool ChangeItem::IsCanItemUse() {
    return inGameData && inGameData->curChangeCount > 0;
}

void ChangeItem::SetEffectButton(bool isOn) {
    if (isOn) return;  // the game only ever switches the effects off
    StopAllCo();
    impactIconRoutine = {};
    if (iconTrs) {
        engine::Tweens::KillAll(iconTrs);
        iconTrs->SetLocalScale({1, 1, 1});
        iconTrs->SetLocalRotationZ(0);
    }
    if (itemTutorial) itemTutorial->StopTutoFinger();
}

void ChangeItem::StartItemUsing(const std::vector<Shape*>& offered) {
    StopImpactIconCo();
    auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    if (bottomCoinArea && user.coin) bottomCoinArea->InitGoodsArea(user.coin->val, user.coin->val);
    SetEffectButton(false);
    shapes = offered;
    if (butotnBackLight) {
        butotnBackLight->Reset();
        butotnBackLight->Play();
    }
    for (auto& t : markerTweens_) t.Kill();
    markerTweens_.clear();
    for (auto* m : changeIcons) m->SetActive(false);
    for (size_t k = 0; k < shapes.size() && k < changeIcons.size(); ++k) {
        engine::Image* marker = changeIcons[k];
        marker->SetActive(true);
        marker->SetAsLastSibling();
        marker->SetPosition(shapes[k]->Position());
        marker->SetLocalScale({1, 1, 1});
        markerTweens_.push_back(engine::Tweens::Scale(marker, kMarkerScale, kMarkerPulse)
                                    .SetEase(engine::Ease::InOutSine)
                                    .SetLoops(-1, engine::LoopType::Yoyo));
    }
    // the first choice ever: a finger taps on the first piece offered
    if (itemTutorial && user.isItemUseFirst && user.isItemUseFirst->val && !shapes.empty() && shapes[0])
        itemTutorial->PlayItemTutorial(shapes[0]->Position());
}

void ChangeItem::OnClickedShape(Shape* shape) {
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ShapeChange);
    // One use is one store: the count, the replacement piece and the coins go in together, so a
    // kill can neither spend a use without a new piece nor give a change for free.
    InGameController* controller = inGameData->inGameController;
    InGameController::StoreBatch oneStore(controller);
    inGameData->CurChangeCount(inGameData->curChangeCount - 1);
    inGameData->OnNotifyChangedChangeCount();  // stores the game (with the user record)
    ReleaseItemUse();
    shape->OnDestoryShape(shape, true);
    SetEnableButton(inGameData->curChangeCount > 0);
    if (infoToast && infoToast->isShowing) infoToast->SkipToast();
    auto* mgr = KQ::GameDataManager2::Instance();
    auto& user = mgr->userInfo_Cache;
    if (user.isItemUseFirst && user.isItemUseFirst->val) {
        user.isItemUseFirst->val = false;
        if (itemTutorial) itemTutorial->StopTutoFinger();
    }

    const int32_t before = user.coin ? user.coin->val : 0;
    const int32_t after = before - commonSetting->changeItemCost;
    if (bottomCoinArea) bottomCoinArea->InitGoodsArea(after, before);
    // the coins in the record and the scene's coin display counting to them; stored below
    KQ::Util::GameUtil::UpdateNewCoin(after, false);
    oneStore.Commit();
    if (!controller) mgr->SaveCache(KQ::DataType::UserInfo);  // no game to store them with
}

// Costs nothing, since the change count and the coins are touched only in OnClickedShape. The
// wiggle resumes if curEnable is still set.
void ChangeItem::OnCancelUsingItem() {
    ReleaseItemUse();
    StartImpactIconCo();
}

void ChangeItem::ReleaseItemUse() {
    for (Shape* s : shapes) {
        if (!s) continue;
        s->isUsingItem = false;
        engine::Tweens::KillAll(s);
        s->SetOriginalSize();
    }
    // The use is over: nothing is offered any more. The cancel bound to the offered shapes
    // stays on those still in the tray and runs again when one is taken back; by then a shape
    // of this use may have gone back to its pool and come out as another piece (the change's
    // own replacement, say) that must keep its tweens.
    shapes.clear();
    // a choice that ends without a change (a cancel) takes the finger away too
    if (itemTutorial) itemTutorial->StopTutoFinger();
    if (butotnBackLight) butotnBackLight->Stop();
    for (auto& t : markerTweens_) t.Kill();
    markerTweens_.clear();
    for (auto* m : changeIcons) m->SetActive(false);
}

void ChangeItem::StartImpactIconCo() {
    if (!curEnable) return;
    impactIconRoutine = RestartCo(impactIconRoutine, ImpactIconRoutine(), "ImpactIconRoutine");
}

// Ends the icon's tween as well as the routine, then sets the icon upright, since a stop in
// mid-wiggle could leave it tilted by up to 15 degrees.
void ChangeItem::StopImpactIconCo() {
    StopCo(impactIconRoutine);
    impactIconRoutine = {};
    if (iconTrs) {
        engine::Tweens::KillAll(iconTrs);
        iconTrs->SetLocalRotationZ(0);
    }
}

// Never finishes by itself and runs until it is stopped from outside. After a pause of 5 to 10 s,
// one wiggle takes 0.05 + 3 x 0.2 + 0.05 = 0.7 s and ends upright. The pause comes before the icon
// check, so a missing icon does not turn the loop into a busy one.
engine::Routine ChangeItem::ImpactIconRoutine() {
    for (;;) {
        co_await engine::Seconds{engine::Random::VisualRange(5.f, 10.f)};
        if (!iconTrs) continue;
        co_await engine::Tweens::RotateZ(iconTrs, -15, 0.05f).SetEase(engine::Ease::Linear);
        for (int i = 0; i < 3; ++i) {
            co_await engine::Tweens::RotateZ(iconTrs, 15, 0.1f).SetEase(engine::Ease::Linear);
            co_await engine::Tweens::RotateZ(iconTrs, -15, 0.1f).SetEase(engine::Ease::Linear);
        }
        co_await engine::Tweens::RotateZ(iconTrs, 0, 0.05f).SetEase(engine::Ease::Linear);
    }
}

}  // namespace KQ::Logic
