/*
 * Builds a draggable shape out of borrowed blocks and turns pointer input into a drag, a turn or
 * an item click. InitShape resets the state and has AcceptShape fill blockArr, the column-by-row
 * grid of occupied cells that turning, GetCurrentFlags and release work from. A press starts
 * PressDownUpdate, which follows the finger and reports through OnUpdateShape; the release asks
 * OnCheckingBoard, then either hands the shape over through OnDestoryShape or sends it back to its
 * slot. ShowShape has to have recorded that slot before a return can find it. ReleaseShape drops
 * the subscribers and gives the blocks back to the pool.
 */
#include "logic/Shape.h"

#include <algorithm>
#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "lib/GameUtil.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "logic/OnBoardBlock.h"
#include "save/GameDataManager2.h"
#include "services/sound/SoundManager.h"

namespace KQ::Logic {

using engine::Vec2;
using engine::Vec3;

Shape::Shape(std::string name) : KQ::Base::KQObject(std::move(name)) {
    Pointer().down += [this](engine::PointerEventData& e) { OnPointerDown(e); };
    Pointer().up += [this](engine::PointerEventData& e) { OnPointerUp(e); };
}

Shape::~Shape() = default;

std::unique_ptr<Shape> Shape::CreateDefault(float touchSize, float shapeMargin, float fingerMargin) {
    auto shape = std::make_unique<Shape>("Shape");
    shape->SetSizeDelta({touchSize, touchSize});
    shape->shapeMargin = shapeMargin;
    shape->fingerMargin = fingerMargin;
    shape->touchArea = shape->AddChild<engine::Node>("TouchArea");
    shape->touchArea->SetSizeDelta({touchSize, touchSize});
    shape->touchArea->SetRaycastTarget(true);
    // The blocks hang under this separate node, so turning them and scaling them for a press
    // leaves the touch area as it is; the shape node itself carries the position and the tray
    // scale.
    shape->views = shape->AddChild<engine::Node>("Views");
    return shape;
}

void Shape::PreInit() {
    KQ::Base::KQObject::PreInit();
    blockList.clear();
    blockTypeList.clear();
    ReadCanvas();
}

// Takes the nearest Canvas among the ancestors. With none, scale 1 and the window size make
// GetCurrMousePoint map the pointer onto itself.
void Shape::ReadCanvas() {
    engine::Canvas* canvas = nullptr;
    for (engine::Node* n = Parent(); n && !canvas; n = n->Parent()) canvas = dynamic_cast<engine::Canvas*>(n);
    canvasTrs = canvas;
    if (canvas) {
        const float s = canvas->ScaleFactor();
        canvasScale = {s, s};
        canvasSize = canvas->RectSize();
    } else {
        canvasScale = {1, 1};
        canvasSize = {static_cast<float>(engine::Screen::Width()),
                      static_cast<float>(engine::Screen::Height())};
    }
}

// ---- building ----

void Shape::InitShape(const KQ::Sdb::ArrayLayout& shapeArr, int shapeID_,
                      const std::vector<OnBoardBlock*>& blockPoolList, engine::SpritePtr shapeSprite,
                      engine::Node* fallingTrs, bool isTuto_) {
    shapeArrLayout = shapeArr;
    shapeID = shapeID_;
    isTuto = isTuto_;
    // In the tutorial both permissions keep the values they already had, so whoever set them
    // before this call decides what the player may do.
    if (!isTuto) {
        isCanRotate = true;
        isCanDrag = true;
    }
    isCanMove = true;
    blockList.clear();
    blockTypeList.clear();
    blockArrIdx = 0;
    // A turn still running from the previous use has to die before the angles are reset, or it
    // would go on rotating the new shape.
    rotateTween_.Kill();
    if (views) views->SetLocalRotationZ(0);
    SetLocalRotationZ(0);

    // The longer side picks the tray scale: 5x1 gets 0.65, 4x2 gets 0.8, 3x3 stays at 1.
    const int w = shapeArr.width, h = shapeArr.height;
    if (w > 4 || h > 4)
        orignalSize = {0.65f, 0.65f, 1};
    else if (w == 4 || h == 4)
        orignalSize = {0.8f, 0.8f, 1};
    else
        orignalSize = {1, 1, 1};
    SetLocalScale(orignalSize);

    blockSize = blockPoolList.empty() ? 0.f : blockPoolList.front()->RectSize().x;

    AcceptShape(blockPoolList, std::move(shapeSprite), fallingTrs);
    isAttached = false;
    isUsingItem = false;
    isDragging = false;
    isFingerDown = false;
    if (views) {
        engine::Tweens::KillAll(views);
        views->SetLocalScale({initSclae, initSclae, 1});
    }
    // Undoes the tray scale, so large shapes are as easy to touch as small ones: at 0.65 the area
    // is scaled by 1 / 0.65, which gives 1 again.
    if (touchArea) touchArea->SetLocalScale({1.f / orignalSize.x, 1.f / orignalSize.y, 1});
    ReadCanvas();
}

void Shape::AcceptShape(const std::vector<OnBoardBlock*>& blockPoolList, engine::SpritePtr shapeSprite,
                        engine::Node* fallingTrs) {
    // Centres the grid on the parent's origin with row 0 at the top. With a pitch of 100, a layout
    // 3 wide and 2 high has columns at x = -100, 0, 100 and rows at y = 50, -50. The layout is
    // read row first, but blockArr is indexed [column][row].
    const float p = Pitch();
    const int w = shapeArrLayout.width, h = shapeArrLayout.height;
    const float x0 = -(w - 1) * p / 2.f;
    const float y0 = (h - 1) * p / 2.f;
    blockArr.assign(static_cast<size_t>(std::max(w, 0)),
                    std::vector<OnBoardBlock*>(static_cast<size_t>(std::max(h, 0)), nullptr));
    engine::Node* parent = views ? views : this;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            blockArr[c][r] = nullptr;
            if (!shapeArrLayout.rows[r].row[c]) continue;
            if (blockArrIdx >= static_cast<int>(blockPoolList.size())) {
                // fewer blocks than marked cells: the cell stays empty rather than reading past the list
                engine::Log::Error("Shape " + std::to_string(shapeID) + ": not enough blocks for its layout");
                continue;
            }
            OnBoardBlock* block = blockPoolList[blockArrIdx++];
            block->SetParent(parent, false);
            block->SetLocalPosition({x0 + c * p, y0 - r * p, 0});
            block->InitOnBoardBlock(shapeID, shapeSprite, fallingTrs);
            blockArr[c][r] = block;
            blockList.push_back(block);
            blockTypeList.push_back(block->blockType);
        }
    }
    UpdateFingerShowHeight();
}

void Shape::UpdateFingerShowHeight() {
    // The lift grows with the grid height, so a tall shape also clears the finger: margin 1, pitch
    // 100 and height 2 give 100 + 110 = 210.
    fingerShowHeight = fingerMargin * 100.f + Pitch() * (GridHeight() * 0.55f);
}

engine::Routine Shape::ShowShape(Vec2 spawnLocalPos) {
    originalLocalPos = spawnLocalPos;
    moveTweener = engine::Tweens::LocalMove(this, Vec3(spawnLocalPos, 0), 0.3f);
    co_await moveTweener;
    showRoutine = {};
}

// ---- pointer ----

Vec2 Shape::PointerInParent(Vec2 world) const {
    return Parent() ? Parent()->InverseTransformPoint(world) : world;
}

Vec3 Shape::GetCurrMousePoint(Vec2 overPos) const {
    const Vec2 screen{static_cast<float>(std::max(engine::Screen::Width(), 1)),
                      static_cast<float>(std::max(engine::Screen::Height(), 1))};
    // For example, pointer x 540 on a 1080 wide screen, with a canvas 720 wide at scale 1.5, gives
    // 0.5 * 720 * 1.5 = 540.
    const Vec2 pointer = engine::Input::PointerPosition();
    // the pointer as a fraction of the screen, spread over the canvas as it appears on screen
    const Vec2 world{pointer.x / screen.x * canvasSize.x * canvasScale.x,
                     pointer.y / screen.y * canvasSize.y * canvasScale.y};
    // the lift is in layout units of the shape's parent, so it looks the same at every window size
    const Vec2 local = PointerInParent(world) + overPos;
    return Vec3(Parent() ? Parent()->TransformPoint(local) : local, 0);
}

void Shape::OnPointerDown(engine::PointerEventData& eventData) {
    if ((inGameController && inGameController->IsShowAni) || !isCanMove) return;
    // While an item is in use a press only reports the click; isFingerDown is not set and no drag
    // can start.
    if (isUsingItem) {
        OnClickedShape(this);
        return;
    }
    ReadCanvas();
    firstFingerPos = eventData.position;
    isFingerDown = true;
    isDragging = false;
    // Without drag permission no routine runs, isDragging stays false, and the release counts as a
    // tap.
    if (isCanDrag) pressDown_Co = RestartCo(pressDown_Co, PressDownUpdate(), "PressDownUpdate");
}

engine::Routine Shape::PressDownUpdate() {
    // Until the finger has moved past the threshold, the press may still become a tap. The
    // distance is taken in the parent's units, so it does not depend on the canvas scale.
    while (isFingerDown && !isDragging) {
        const Vec2 from = PointerInParent(firstFingerPos);
        const Vec2 now = PointerInParent(engine::Input::PointerPosition());
        if (KQ::Util::GameUtil::GetVector2Distance(from, now) > kDragStartSqrDistance) FingerStart(false);
        co_await engine::NextFrame{};
    }
    while (isDragging) {
        SetPosition(GetCurrMousePoint({0, fingerShowHeight}));
        OnUpdateShape(this);
        co_await engine::NextFrame{};
    }
}

void Shape::FingerStart(bool isUseItem) {
    if (isUseItem) return;
    SetAsLastSibling();
    // Finishes a slide or turn still under way; otherwise the slide would pull against the
    // position set from the finger.
    engine::Tweens::CompleteAll(this);
    if (views) viewsScaleTween_ = engine::Tweens::Scale(views, Vec3{pressScale, pressScale, 1}, 0.1f);
    // the tray scale goes first, so the lift is measured at full size
    SetLocalScale({1, 1, 1});
    SetPosition(GetCurrMousePoint({0, fingerShowHeight}));
    isDragging = true;
}

void Shape::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    if (!isCanMove || !isFingerDown || isUsingItem) return;
    StopCo(pressDown_Co);
    const bool wasDragging = isDragging;
    // The board is asked before isAttached is read, so a placement made by a subscriber counts for
    // this same release.
    if (wasDragging) OnCheckingBoard(this);

    if (isAttached) {
        if (views) viewsScaleTween_ = engine::Tweens::Scale(views, 1.f, 0.1f);
        // The press state is cleared before the event, and nothing touches the shape after it,
        // because a subscriber may release the shape.
        isFingerDown = false;
        isDragging = false;
        OnDestoryShape(this, false);
        return;
    }
    if (wasDragging) {
        ReturnToSlot();
    } else if (isCanRotate) {
        KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ShapeRotate);
        if (!isTuto) {
            auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
            // The saved flag may not exist yet, so it is created as false before it is read. Only
            // the first turn outside the tutorial sets it and saves.
            if (!user.isRotateOnce) user.isRotateOnce = KQ::MakeSave(false);
            engine::Log::Info(std::string("GameDataManager2.userInfo_Cache.isRotateOnce.val: ") +
                              (user.isRotateOnce->val ? "True" : "False"));
            // the board schedules the rotate-all hint when no shape fits as it lies
            if (inGameController) inGameController->CancelRotateAllHint();
            if (!user.isRotateOnce->val) {
                if (inGameController) inGameController->StopWaitAndPlayRotateAnimation();
                user.isRotateOnce->val = true;
                KQ::GameDataManager2::Instance()->SaveCache(KQ::DataType::UserInfo);
            }
        }
        RotateShape(true);
    }
    isFingerDown = false;
    isDragging = false;
}

void Shape::ReturnToSlot() {
    if (views) {
        // The press scaling from FingerStart may still be running and would overwrite the scale
        // set next.
        engine::Tweens::KillAll(views);
        views->SetLocalScale({initSclae, initSclae, 1});
    }
    moveTweener.Kill();
    moveTweener = engine::Tweens::LocalMove(this, Vec3(originalLocalPos, 0), 0.2f);
    SetOriginalSize();
}

// ---- turn ----

std::vector<std::vector<bool>> Shape::GetCurrentFlags() const {
    std::vector<std::vector<bool>> flags(blockArr.size());
    for (size_t x = 0; x < blockArr.size(); ++x) {
        flags[x].resize(blockArr[x].size());
        for (size_t y = 0; y < blockArr[x].size(); ++y) flags[x][y] = blockArr[x][y] != nullptr;
    }
    return flags;
}

void Shape::RotateShape(bool isShow) {
    if (isShow) engine::Tweens::CompleteAll(this);
    // Only the grid is rearranged, 3x2 becoming 2x3; the blocks keep their local positions because
    // the node holding them turns instead. With isShow false nothing turns on screen, but a
    // tutorial turn is still counted.
    blockArr = KQ::Util::GameUtil::RotateToRightArray(blockArr);
    UpdateFingerShowHeight();
    if (isShow) {
        for (OnBoardBlock* b : blockList) b->StartRotate();
        engine::Node* turning = views ? views : this;
        // The running turn is completed before its angle is read: a second tap halfway through
        // would otherwise aim from -45 to -135 and leave the shape askew. The tween is targeted at
        // the shape, not the turning node, so CompleteAll(this) reaches it too.
        rotateTween_.Complete();
        rotateTween_ = engine::Tweens::RotateZ(turning, turning->LocalRotationZ() - 90.f, 0.3f,
                                               engine::RotateMode::FastBeyond360)
                           .SetTarget(this);
    }
    if (isTuto) InGameData::Instance()->AddTutoRotateCnt();
}

void Shape::CancelShape() {
    // The drag routine has to stop first, since it sets the position every frame and would fight
    // the slide back. Unlike a release, this does not ask the board.
    StopCo(pressDown_Co);
    ReturnToSlot();
    isFingerDown = false;
    isDragging = false;
}

void Shape::SetOriginalSize() {
    SetLocalScale(orignalSize);
}

void Shape::SetActivate(bool isActivate, float fadeTime) {
    for (OnBoardBlock* b : blockList) b->ActivateBlock(isActivate, fadeTime, false);
}

void Shape::ReleaseShape(DynamicOnBoardBlockPool* blockPool) {
    // Raised before the events are cleared, while its subscribers are still attached and the shape
    // still holds its blocks.
    if (!OnCancelItemUse.Empty()) OnCancelItemUse();
    OnCheckingBoard.Clear();
    OnDestoryShape.Clear();
    OnUpdateShape.Clear();
    OnClickedShape.Clear();
    OnCancelItemUse.Clear();
    StopCo(pressDown_Co);
    isFingerDown = false;
    isDragging = false;
    // With a null pool the blocks are only forgotten, not returned. Emptying the grid afterwards
    // means a second release cannot push the same block twice.
    if (blockPool) {
        for (auto& column : blockArr)
            for (OnBoardBlock*& b : column) {
                if (b) blockPool->PushBlock(b, true);
                b = nullptr;
            }
    }
    blockArr.clear();
    blockList.clear();
    blockTypeList.clear();
}

}  // namespace KQ::Logic
