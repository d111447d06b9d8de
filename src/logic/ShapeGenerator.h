#pragma once
// The tray below the board: deals a full tray when the last shape is used, draws shape kinds by
// weight among those unlocked by the cleared lines, keeps barred kinds from repeating in the same
// or the next tray, turns each new shape to a random allowed orientation, seeds layer blocks on
// their line cycle, replaces a shape for the change item, and saves and restores the tray.
//
// The generator is the tray's node: its shapes hang under it and the slots are its local
// positions. The screen sets the layout fields (shapePrefab, blockCount, gameBoard, blockPool,
// fallingTrs, shapePoss) before PreInit.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "lib/ObjectPool.h"
#include "logic/Shape.h"
#include "logic/ShapeFootprint.h"
#include "sdb/GameSetting.h"
#include "sdb/ShapeArray.h"
#include "types/OnBlockType.h"
#include "types/SaveShapeData.h"
#include "types/ShapeLockType.h"
#include "ui/base/KQObject.h"

namespace KQ::Logic {

class GameBoard;
class DynamicOnBoardBlockPool;
class InGameController;
class InGameData;
class OnBoardBlock;
class ShapeItemInterface;

class ShapeGenerator : public KQ::Base::KQObject {
  public:
    explicit ShapeGenerator(std::string name = "ShapeGenerator");
    ~ShapeGenerator() override;

    /// Shape id that asks AddBlock for a weighted random kind.
    static constexpr int kRandomShapeID = 999;
    /// Local position a new shape starts from before it slides into its slot.
    static constexpr engine::Vec2 kSpawnStartLocalPos{700, 0};

    // ---- fields, in the order the game knows them ----
    KQ::Sdb::GameSetting* gameSetting = nullptr;
    KQ::Sdb::ShapeArray* shapeConstData = nullptr;
    /// Layout: the tray slot markers (the lesson points at them).
    std::vector<engine::Node*> shapePoss;
    /// Layout: builds one shape (Shape::CreateDefault when not set).
    std::function<std::unique_ptr<Shape>()> shapePrefab;
    /// Layout: number of shapes in a full tray.
    int blockCount = 3;
    /// Layout: the board and the block pool it shares with the tray; fallingTrs is handed to
    /// every block.
    GameBoard* gameBoard = nullptr;
    DynamicOnBoardBlockPool* blockPool = nullptr;
    engine::Node* fallingTrs = nullptr;
    /// Wired by the play scene: handed to every shape, and the counters the draws read
    /// (PreInit takes the process-wide counters when unset).
    InGameController* inGameController = nullptr;
    InGameData* inGameData = nullptr;
    /// The catalogue, in catalogue order (a kind's shapeId is its index here).
    std::vector<KQ::Sdb::ShapeData> totalShapes;
    /// Kinds unlocked at the current line count and those of them that could land now; both
    /// point into totalShapes.
    std::vector<const KQ::Sdb::ShapeData*> canUseShapes;
    std::vector<const KQ::Sdb::ShapeData*> canLandShapeList;
    /// Barred kind ids that may not be drawn into the next tray (saved with the game), and those
    /// drawn into the tray being dealt.
    std::vector<int> blockIgnoreList;
    std::vector<int> currBlockIgnoreList;
    /// Sum of the current weights of canUseShapes.
    float canUseShapesFrequency = 0;
    std::unique_ptr<KQ::Util::ObjectPool<Shape>> shapePool;
    /// The shapes in the tray, in dealing order.
    std::vector<Shape*> shapeList;
    /// Local position of slot 0 and the distance between slots.
    engine::Vec2 shapeStartPos{};
    float widthAndMargin = 0;

    // ---- life cycle ----
    void PreInit() override;
    /// Start of a game: the saved tray (empty: a fresh one is dealt) and the saved barred ids.
    void InitShapeGenerator(const std::vector<SaveShapeData>& saveShape,
                            const std::vector<int>& blockIgnoreList);
    /// Deals shapeIDs[k] into slot k, unturned, as tutorial shapes; the generator is then in use,
    /// so a later InitShapeGenerator keeps these shapes.
    void InitForTutorial(const std::vector<int>& shapeIDs);
    void Release() override;

    // ---- dealing ----
    /// Deals one shape into spawnPos (local). isCheckBoard: a replacement for shapeID; else
    /// shapeID kRandomShapeID draws a kind. rotIdx −1 draws the orientation. Returns the shape,
    /// or nullptr when no kind could be had.
    Shape* AddBlock(engine::Vec2 spawnPos, bool isCheckBoard, int shapeID, int rotIdx, bool isTuto);
    /// Deals one saved shape: its layout and block types from the entry, no turn.
    Shape* AddBlock(engine::Vec2 spawnPos, const SaveShapeData& saveData);
    /// Deals a full tray when the tray is empty.
    void ReloadBlocks();
    /// Every shape's OnDestoryShape: takes the shape back (isReFill: the change item replaces it).
    void PushToShapePool(Shape* shape, bool isReFill);

    // ---- drawing kinds ----
    /// A weighted random kind among canUseShapes; nullptr without a catalogue.
    const KQ::Sdb::ShapeData* GetRandomShapeData();
    /// Index into canUseShapes of a weighted draw that honours both barred lists.
    int GetRandomShapeIdxByFrequency();
    /// A kind that can land to replace prevShapeID, or nullptr.
    const KQ::Sdb::ShapeData* GetShapeDataFromBoard(int prevShapeID);
    /// Blocks for a layout in building order: all plain when isExternal; the saved types when
    /// given; else with a layer block when the layer cycle fires.
    std::vector<OnBoardBlock*> GetBlocksByShape(const KQ::Sdb::ArrayLayout& shapeArr,
                                                const std::vector<OnBlockType>* blockData, bool isExternal);
    /// The layout turned right idx times (idx −1: a random count in [0, totalRotCnt)).
    KQ::Sdb::ArrayLayout RotationShapeArr(const KQ::Sdb::ArrayLayout& shapeArr, int totalRotCnt, int idx);

    // ---- kinds that may be dealt ----
    void SetCanUseShapeList(int newLine);
    void UpdateCanLandShapeData();
    bool IsHaveCanLandShapeData() const { return !canLandShapeList.empty(); }

    // ---- item bar ----
    void UseItem(ShapeItemInterface* shapeItem);
    bool IsUsingItem() const;
    /// Some tray shape is still sliding into its slot.
    bool IsShowingAnimation() const;

    // ---- tutorial, popups, game over ----
    /// idx −1: every tray shape, else the shape at that tray index.
    void SetLockShapes(KQ::Tutorial::ShapeLockType lockType, bool enable, int idx);
    void AllCancelShpaes();
    std::vector<SaveShapeData> GetSaveShapeData() const;
    void ActivateAllBlock(bool activate, float blockFadeTime);
    engine::Routine ActivateAllBlockEach(bool activate, float blockFadeTime);

    /// Local position of tray slot k.
    /// The tray shape resting in slot `slot` (0 = left), or nullptr.
    Shape* ShapeInSlot(int slot) const;
    /// The dump's "tray": per slot the resting piece's id, current rows and block types.
    void WriteDump(nlohmann::json& out) const;
    engine::Vec2 SlotPos(int k) const { return {shapeStartPos.x + k * widthAndMargin, shapeStartPos.y}; }
    /// The catalogue kind with this id, or nullptr.
    const KQ::Sdb::ShapeData* GetShapeDataById(int shapeID) const;

  private:
    Shape* InitShapePrefab(const KQ::Sdb::ShapeData& kind, const KQ::Sdb::ArrayLayout& layout,
                           const std::vector<OnBoardBlock*>& blocks, bool isTuto, engine::Vec2 spawnPos);
    float CurrentWeight(const KQ::Sdb::ShapeData& kind) const;
    static int Hundredths(float weight) { return static_cast<int>(weight * 100.f); }
    bool IsInCanLand(int shapeID) const;
    /// Fills landingFootprints_ from totalShapes.
    void BuildLandingFootprints();

    int canUseLine_ = 0;
    /// For totalShapes[i], the orientations the can-land test tries (rotateCnt quarter turns).
    /// The catalogue does not change during a run: PreInit copies it into totalShapes and
    /// rebuilds this, so setting another catalogue and calling PreInit again (as tests do) gets
    /// fresh footprints; a catalogue of another size swapped in without PreInit is caught too.
    std::vector<std::vector<ShapeFootprint>> landingFootprints_;
    engine::Subscription breakLineSubscription_;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::Logic
