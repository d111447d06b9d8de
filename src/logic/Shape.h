#pragma once
// One playable piece of the tray: a small grid of blocks the player drags onto the board or taps
// to turn a quarter turn clockwise. The tray (ShapeGenerator) deals, binds and takes back shapes;
// a shape holds its blocks until the board takes them at landing.
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "sdb/ShapeArray.h"
#include "types/OnBlockType.h"
#include "ui/base/KQObject.h"

namespace KQ::Logic {

class OnBoardBlock;
class DynamicOnBoardBlockPool;
class InGameController;

class Shape : public KQ::Base::KQObject {
  public:
    explicit Shape(std::string name = "Shape");
    ~Shape() override;

    /// A plain shape with its block node (`views`) and a square touch area of `touchSize`
    /// layout units; the tray's template when the screen layout gives no other.
    static std::unique_ptr<Shape> CreateDefault(float touchSize = 420.f, float shapeMargin = 6.f,
                                                float fingerMargin = 1.f);

    // ---- fields, in the order the game knows them ----
    /// Scale of the block node while the shape rests in the tray, and while it is held.
    float initSclae = 0.7f;
    float pressScale = 0.9f;
    /// Layout: the area that takes presses (may be none: then the shape's own rectangle).
    engine::Node* touchArea = nullptr;
    /// Layout: parent of the blocks; it is what turns and scales.
    engine::Node* views = nullptr;
    /// Layout: part of the lift above the finger (times 100), and the gap between blocks.
    float fingerMargin = 1.f;
    float shapeMargin = 6.f;
    /// Handed on by the generator: the running game's controller (presses wait for its show
    /// animation; the first turn ends its rotate hints). May be null in tests.
    InGameController* inGameController = nullptr;
    bool isCanMove = false;
    bool isCanRotate = false;
    bool isCanDrag = false;
    /// Set by the board when the shape has landed.
    bool isAttached = false;
    /// At release after a drag (the board's landing).
    engine::Event<Shape*> OnCheckingBoard;
    /// The tray's take-back: (shape, isReFill).
    engine::Event<Shape*, bool> OnDestoryShape;
    /// Every frame of a drag (the board's preview).
    engine::Event<Shape*> OnUpdateShape;
    /// Bound by an item use: a press picks this shape.
    engine::Event<Shape*> OnClickedShape;
    engine::Event<> OnCancelItemUse;
    /// The blocks in their current orientation, [column][row]; nullptr where the grid is empty.
    std::vector<std::vector<OnBoardBlock*>> blockArr;
    bool isUsingItem = false;
    bool isDragging = false;
    /// The layout as dealt; later turns by the player do not change it.
    KQ::Sdb::ArrayLayout shapeArrLayout;
    int shapeID = 0;
    int blockArrIdx = 0;
    float blockSize = 0;
    /// The shape's own scale in the tray.
    engine::Vec3 orignalSize{1, 1, 1};
    engine::Tween moveTweener;
    engine::Vec2 originalLocalPos{};
    bool isFingerDown = false;
    engine::CoHandle pressDown_Co;
    /// How far above the finger the held shape's centre sits, layout units.
    float fingerShowHeight = 0;
    bool isTuto = false;
    /// The blocks in building order (row by row over the marked cells), and their types.
    std::vector<OnBoardBlock*> blockList;
    std::vector<OnBlockType> blockTypeList;
    /// The game screen's canvas (the nearest canvas above the shape) with its size and scale.
    engine::Node* canvasTrs = nullptr;
    engine::Vec2 canvasSize{};
    engine::Vec2 canvasScale{1, 1};
    engine::CoHandle showRoutine;
    /// World position where the press began.
    engine::Vec2 firstFingerPos{};

    /// A press turns into a drag once the finger has moved farther than this from where it went
    /// down (squared layout units, measured in the shape's parent space: about 22 units).
    static constexpr float kDragStartSqrDistance = 500.f;

    // ---- life cycle ----
    void PreInit() override;

    /// Prepares the shape for a new piece: `shapeArr` in the orientation it is dealt in, the
    /// blocks in building order (the shape holds them from now on).
    void InitShape(const KQ::Sdb::ArrayLayout& shapeArr, int shapeID,
                   const std::vector<OnBoardBlock*>& blockPoolList, engine::SpritePtr shapeSprite,
                   engine::Node* fallingTrs, bool isTuto);
    /// Lays the blocks out under `views` (part of InitShape).
    void AcceptShape(const std::vector<OnBoardBlock*>& blockPoolList, engine::SpritePtr shapeSprite,
                     engine::Node* fallingTrs);
    /// Slides the shape into its tray slot (local position) over 0.3 s.
    engine::Routine ShowShape(engine::Vec2 spawnLocalPos);

    // ---- pointer ----
    virtual void OnPointerDown(engine::PointerEventData& eventData);
    virtual void OnPointerUp(engine::PointerEventData& eventData);
    /// The follow routine of a press: waits for the drag threshold, then follows the finger.
    engine::Routine PressDownUpdate();
    void FingerStart(bool isUseItem);
    /// The pointer's world position with `overPos` (layout units in the shape's parent space)
    /// added.
    engine::Vec3 GetCurrMousePoint(engine::Vec2 overPos) const;

    /// Turns the grid a quarter turn clockwise; with isShow it also animates the turn.
    void RotateShape(bool isShow);
    /// Sends the shape back to its slot and ends the press.
    void CancelShape();
    void SetOriginalSize();
    /// Greys the blocks out (or back in) over fadeTime seconds.
    void SetActivate(bool isActivate, float fadeTime);
    /// The shape is taken back: cancels a bound item use, drops every callback and, with a pool,
    /// returns the blocks still in `blockArr` to it (no pool: the board holds them now).
    void ReleaseShape(DynamicOnBoardBlockPool* blockPool);

    /// Width and height of the current block grid.
    int GridWidth() const { return static_cast<int>(blockArr.size()); }
    int GridHeight() const { return blockArr.empty() ? 0 : static_cast<int>(blockArr[0].size()); }
    /// The current grid as flags [column][row].
    std::vector<std::vector<bool>> GetCurrentFlags() const;

  private:
    void ReturnToSlot();
    void UpdateFingerShowHeight();
    void ReadCanvas();
    float Pitch() const { return blockSize + shapeMargin; }
    /// The pointer in the parent's space (the shape's own space when it has no parent).
    engine::Vec2 PointerInParent(engine::Vec2 world) const;
    engine::Tween viewsScaleTween_;
    engine::Tween rotateTween_;
};

}  // namespace KQ::Logic
