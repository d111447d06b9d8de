/*
 * Shows a newly unlocked shape with confetti and a sound, then closes by itself after a delay.
 * Init takes the shape's id from InGameData, looks it up in the shape table and builds the piece
 * from blocks of the shape generator's pool, so shapeGene has to be set before the popup opens.
 * ShowPopup plays the effects and starts the closing wait once the animation is over. Release
 * stops that wait and gives the blocks back to the pool they came from.
 */
#include "ui/popup/ShapeUnlockPopup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "lib/Localization.h"
#include "lib/Localize.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/InGameData.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "sdb/SdbInstance.h"
#include "services/skin/SkinManager.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/PopupLook.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;

namespace {
constexpr Vec2 kPanelSize{820, 820};
constexpr float kShapeY = -10;
/// The widest a shown shape may be, layout units.
constexpr float kShapeRoom = 380;

// Makes one burst emitter, which stays idle until ShowPopup plays it. The two callers stand at x =
// -420 and 420 and use directions 62 and 118, mirror images about 90, so both bursts rise towards
// the middle. Their end colours have alpha 0, so the pieces fade out as they fall.
engine::ParticleEmitter* Confetti(engine::Node& parent, const std::string& name, Vec2 at, float direction,
                                  Color from, Color to) {
    auto* ps = parent.AddChild<engine::ParticleEmitter>(name);
    ps->sprite = engine::SpriteCanvas::RoundedRect(24, 14, 3, Color::White(), false);
    ps->SetAnchoredPosition(at);
    ps->startColor = from;
    ps->endColor = to;
    ps->directionDeg = direction;
    ps->spreadDeg = 50;
    ps->burstCount = 46;
    ps->startLifetime = 1.6f;
    ps->startSpeedMin = 600;
    ps->startSpeedMax = 1300;
    ps->startSizeMin = 18;
    ps->startSizeMax = 34;
    ps->gravity = -1100;
    return ps;
}
}  // namespace

ShapeUnlockPopup::ShapeUnlockPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    auto* panel = PopupLook::AddPanel(*this, kPanelSize);
    titleText = PopupLook::AddTitle(*panel, "", 80, {700, 110}, kPanelSize.y * 0.5f - 95);
    titleText->SetBestFit(52);
    KQ::Util::Localize::On(*titleText, "shapeUnlockTitle");
    auto* glow = panel->AddChild<engine::Image>("Glow", engine::SpriteCanvas::Circle(256, Color::White()));
    glow->SetColor(Color::Hex(0xFFE2B8));
    glow->SetSizeDelta({470, 470});
    glow->SetAnchoredPosition({0, kShapeY});
    glow->SetRaycastTarget(false);
    // A node of its own carries the scale that fits the piece to the panel, so the shape's own
    // scale is left alone.
    shapeRoot_ = panel->AddChild<engine::Node>("ShapeRoot");
    shapeRoot_->SetAnchoredPosition({0, kShapeY});
    auto shape = KQ::Logic::Shape::CreateDefault(kShapeRoom);
    shape->SetName("ShowShape");
    // The node takes ownership of the shape; showShape is a plain pointer to it for later use.
    showShape = static_cast<KQ::Logic::Shape*>(shapeRoot_->Adopt(std::move(shape)));
    if (showShape->touchArea) showShape->touchArea->SetRaycastTarget(false);
    auto* desc = ClosingPopups::MakeText(*panel, "DescText", "", 40, PopupLook::kInkColor, {760, 70},
                                         {0, -kPanelSize.y * 0.5f + 80});
    desc->SetBestFit(28);
    KQ::Util::Localize::On(*desc, "shapeUnlockDesc");

    congParticles.push_back(Confetti(*this, "CongParticleLeft", {-420, -520}, 62, ClosingPopups::kGoldColor,
                                     Color::Hex(0xFF6B6B, 0)));
    congParticles.push_back(Confetti(*this, "CongParticleRight", {420, -520}, 118, Color::Hex(0x4C8DF0),
                                     Color::Hex(0x3FBF6A, 0)));
}

ShapeUnlockPopup::~ShapeUnlockPopup() = default;

ShapeUnlockPopup* ShapeUnlockPopup::Register(PopupManager& mgr) {
    auto* popup = mgr.GetPopupLayer().AddChild<ShapeUnlockPopup>();
    mgr.RegisterPopup(PopupType::ShapeUnlockPopup, popup);
    return popup;
}

void ShapeUnlockPopup::PreInit() {
    PopupBase::PreInit();
    shapeDatas = KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Get();
    showShape->PreInit();
}

void ShapeUnlockPopup::Init() {
    PopupBase::Init();
    // Stays -1 until the piece is complete, so a dump after a failed Init reports no shape.
    shownShapeId_ = -1;
    const int id = KQ::Logic::InGameData::Instance()->unlockShowShapeID;
    // The id is used as an index into the table, so it has to lie within it. On failure the popup
    // still opens, without a new piece, and closes after the usual wait.
    if (!shapeDatas || id < 0 || id >= static_cast<int>(shapeDatas->shapes.size())) {
        engine::Log::Error("ShapeUnlockPopup: no shape " + std::to_string(id) + " in the shape table");
        return;
    }
    if (!shapeGene || !shapeGene->blockPool) {
        engine::Log::Error("ShapeUnlockPopup: no shape generator");
        return;
    }
    // This has to come before blockPool is replaced below: the old blocks go back to the pool they
    // were taken from.
    if (!showShape->blockList.empty()) showShape->ReleaseShape(blockPool);  // a second Init without Release
    const KQ::Sdb::ShapeData& data = shapeDatas->shapes[static_cast<size_t>(id)];
    blockPool = shapeGene->blockPool;
    std::vector<KQ::Logic::OnBoardBlock*> blocks = shapeGene->GetBlocksByShape(data.shapeArr, nullptr, true);
    shapeGene->AllCancelShpaes();
    showShape->InitShape(
        data.shapeArr, data.shapeId, blocks,
        KQ::SkinManager::Instance()->GetBlockSkin(KQ::Logic::OnBlockType::NormalBlock, data.shapeId), nullptr,
        true);
    // shown only: it can be neither moved, dragged nor turned
    showShape->isCanMove = false;
    showShape->isCanDrag = false;
    showShape->isCanRotate = false;
    showShape->SetLocalPosition({0, 0, 0});
    // fit the piece into the room the popup has for it
    const float pitch = showShape->blockSize + showShape->shapeMargin;
    // The longer side in cells times the scaled cell pitch gives the piece's size. If a cell comes
    // to 100 units, five cells span 500 and shrink by 380 / 500 = 0.76, while a single cell would
    // grow 3.8 times and is held at 1.5.
    const float span = static_cast<float>(std::max(data.shapeArr.width, data.shapeArr.height)) * pitch *
                       showShape->initSclae * showShape->orignalSize.x;
    const float fit = span > 0 ? std::min(1.5f, kShapeRoom / span) : 1.f;
    shapeRoot_->SetLocalScale({fit, fit, 1});
    shownShapeId_ = id;
}

engine::Routine ShapeUnlockPopup::ShowPopup(bool isSkipShow) {
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ShapeUnlock);
    for (auto* ps : congParticles) ps->Play();
    co_await PopupBase::ShowPopup(isSkipShow);
    // The wait starts only after the show animation. If the popup is shown again after being
    // covered, the old wait is replaced, so two never run together.
    waitCo = RestartCo(waitCo, WaitForClose(), "WaitForClose");
}

engine::Routine ShapeUnlockPopup::WaitForClose() {
    co_await engine::Seconds{kCloseDelay};
    // Close this popup, never one opened above it: if it is covered now, it closes once it is
    // back on top and shown again.
    auto* mgr = PopupManager::Instance();
    // The manager drops a close request while an opening runs, and this routine asks only once, so
    // it waits until the request will be taken.
    co_await engine::Until{[this, mgr] {
        const auto& stack = mgr->PopupStack();
        return !stack.empty() && stack.back() == PopupType::ShapeUnlockPopup && isShown() &&
               !mgr->IsTransition();
    }};
    OnPressedCloseButton();
}

void ShapeUnlockPopup::Release() {
    PopupBase::Release();
    // Without this, a popup closed by the player would leave the wait running, and it could close
    // a later showing too early.
    StopCo(waitCo);
    showShape->ReleaseShape(blockPool);
    for (auto* ps : congParticles) ps->Reset();
}

void ShapeUnlockPopup::DumpInfo(nlohmann::json& out) const {
    out["title"] = titleText ? titleText->GetText() : "";
    out["shapeID"] = shownShapeId_;
    out["blocks"] = static_cast<int>(showShape->blockList.size());
    // True from the end of the show animation until the popup closes, including any time spent
    // waiting under another popup.
    out["closing"] = waitCo.IsRunning();
}

}  // namespace KQ::UI
