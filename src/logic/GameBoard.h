#pragma once
// The 10 x 10 playing field on the play screen. It owns the board as one value (BoardState), runs
// the rules on it (BoardRules: preview, landing, full-line clear, game-over test), writes the
// saved record from it and makes its views follow it: the background cells and the pooled block
// nodes lying on the board.
//
// Cells are IntVec2 (x = column from the left, y = row from the top); every grid is [x][y].
// Positions of the drag helpers (GetCloseBoardBlockPos, IsInSideBoard, ...) are in the board's
// own local units: cell (x, y) is centred at (x0 + x*(w+m), y0 - y*(h+m)), the grid centred on
// the board's origin, row 0 on top.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "logic/BoardActionAni.h"
#include "logic/BoardActionBase.h"
#include "logic/BoardBlock.h"
#include "logic/BoardRules.h"
#include "logic/BoardState.h"
#include "logic/BoomInfo.h"
#include "logic/ClearResult.h"
#include "logic/DestroyBlockState.h"
#include "logic/Direction.h"
#include "logic/OnBoardBlock.h"
#include "logic/ShapeFootprint.h"
#include "logic/SourceBlockData.h"
#include "sdb/ArrayLayout.h"
#include "types/IntVec2.h"
#include "types/OnBlockType.h"
#include "types/SaveBlockData.h"
#include "ui/base/KQObject.h"

namespace KQ::UI {
class SpecialGauge;
}

namespace KQ::Logic {

class DynamicOnBoardBlockPool;
class InGameController;
class InGameData;
class Shape;
class ShapeGenerator;

class GameBoard : public KQ::Base::KQObject {
  public:
    using BlockGrid = std::vector<std::vector<OnBoardBlock*>>;      // [x][y]
    using FlagGrid = std::vector<std::vector<bool>>;                // [column][row]
    using SaveBoardGrid = std::vector<std::vector<SaveBlockData>>;  // [x][y]
    using BoardBlockTemplate = std::function<std::unique_ptr<BoardBlock>()>;

    /// Widest and tallest board the rules handle (a row of cells is one 64-bit mask).
    static constexpr int kMaxBoardSide = BoardState::kMaxSide;
    /// The board's taken cells, one mask per row (an empty locked cell is free, as in
    /// BlockOverlaped).
    using TakenRows = BoardRules::TakenRows;

    explicit GameBoard(std::string name = "GameBoard");
    ~GameBoard() override;

    // ---- layout ----
    /// Template of a background cell.
    BoardBlockTemplate blockPrefab;
    /// Parent of the background cells.
    engine::Node* boardBGTrs = nullptr;
    /// Parent of the blocks lying on the board.
    engine::Node* onBlockTrs = nullptr;
    IntVec2 boardSize{10, 10};
    /// Gap between cells.
    float blockMargin = 6;
    DynamicOnBoardBlockPool* blockPool = nullptr;
    ShapeGenerator* shapeGenerator = nullptr;
    /// Parent that destroyed blocks fall into.
    engine::Node* fallingTrs = nullptr;
    /// Wired by the play scene: the controller told of clearings, the game-over test and the
    /// rotate-all hint (only while its game runs), and the counters that score landings and
    /// clearings (PreInit takes the process-wide counters when unset).
    InGameController* inGameController = nullptr;
    InGameData* inGameData = nullptr;

    /// Told the cleared lines plus exploded boom blocks after each clear.
    engine::Event<int> OnCheckGetStar;

    // ---- state ----
    /// Background cells (views; their isLocked shows the board value's lock).
    std::vector<std::vector<BoardBlock*>> boardBlocks;
    /// The block node lying on each cell: it follows the board value (a node wherever a block is).
    BlockGrid onBoard;
    /// Blocks removed by the last clear, kept for their break animation.
    BlockGrid animationBoard;
    /// The board's saved record, written from the board value after every change to it.
    SaveBoardGrid saveBlockData;
    /// Cells filled by the last landed shape, in landing order.
    std::vector<IntVec2> lastBlockPosList;
    /// Full columns (x) and rows (y) found by the last check.
    std::vector<int> verticalLines;
    std::vector<int> horizontalLines;
    std::vector<SourceBlockData> boomAniPosList;
    /// Boom blocks waiting to explode; they wait only inside a clear (BoardRules), so this is
    /// empty between clears.
    std::vector<BoomInfo> boomBlockList;
    std::vector<IntVec2> holeAnimationList;
    /// Rectangle of cell (0, 0), in the board's units.
    engine::RectF boardBlockRect;
    /// Boom blocks exploded in the current clear.
    int specialBlockCount = 0;
    /// True while a clear or revive animation runs; placements are refused.
    bool isBoardAnimating = false;
    /// Boom cells hit both ways in the current clear.
    std::vector<IntVec2> crossBoomPosList;
    std::vector<engine::CoHandle> blockAnimRoutine;
    /// Blocks whose break animation is still running.
    std::vector<OnBoardBlock*> endAniBlock;
    std::map<BoardActionAni, std::unique_ptr<BoardActionBase>> boardActionDic;
    bool isTutorial = false;
    /// Clears seen during the tutorial.
    int tutoDragCount = 0;
    /// Top-left cell of the current target; (99, 99) when there is none.
    IntVec2 _closeBoardBlockMinPos = IntVec2::None();
    /// Cells temporarily filled by the preview.
    std::vector<IntVec2> previewPosList;
    /// True while the latest preview found no valid target.
    bool isExceptionBlock = false;

    // ---- life cycle ----
    void PreInit() override;
    void SpawnBoardBlocks();
    /// Starts a game on the given record: the board value is built from it (no cell locked) and
    /// saveBlockData is written from the value from now on.
    void InitGameBoard(const SaveBoardGrid& saveBlockData);
    /// Puts a block of `blockType` on `pos`; the saved record follows the board.
    void InitBlock(IntVec2 pos, OnBlockType blockType, int shapeID);
    /// Tutorial board from rows of text (element [row][column]); the saved game is untouched.
    void InitForTutorial(const std::vector<std::vector<int>>& shapeIdData);
    /// Tutorial and test boards: element [a][b] is row a, column b. Either grid may be empty
    /// (absent). Every background cell becomes locked.
    void SetBoardByBoardData(const std::vector<std::vector<int>>& shapeIdData,
                             const std::vector<std::vector<int>>& blockTypeData);
    void AllLockBoard(bool isLock);
    void AllLockBoard(const std::vector<IntVec2>& posArr, bool isLock);
    /// Ends the game on this board: every block back to the pool, the record emptied. Save the
    /// board before calling it.
    void Release() override;
    /// The live saved record.
    const SaveBoardGrid& GetSaveBoardData() const { return saveBlockData; }
    /// The board itself; every rule reads and changes this one value.
    const BoardState& GetBoardState() const { return boardState_; }
    /// What the last clear did (lines, every cell changed, every boom pass), for its animation.
    const ClearResult& GetLastClearResult() const { return lastClearResult_; }
    /// Coming back from the background: clears the preview and sends every shape back to the
    /// tray. PreInit subscribes it to the application's pause notice.
    void OnApplicationPause(bool isFocusOut);
    /// The dump's "board" (10 strings, row 0 first: . N B L) and "boardShapes" (shape ids, -1
    /// on empty cells), from the saved grid.
    void WriteDump(nlohmann::json& out) const;

    // ---- placement (bound to the shapes by the generator) ----
    /// Every frame of a drag: computes the target and shows the preview.
    void UpdateShape(Shape* shape);
    /// At release after a drag: lands the shape when the latest preview found a valid target.
    void CheckingBoard(Shape* shape);
    /// The same on a plain block grid [column][row] (the shape's current orientation), with the
    /// shape's centre in world space. Headless tests drive these.
    void UpdateShape(const BlockGrid& shapeBlocks, int shapeID, engine::Vec2 shapeWorldPos);
    /// Returns whether the blocks landed (they then belong to the board).
    bool CheckingBoard(const BlockGrid& shapeBlocks);

    /// Cell size, gap and board size, for the drag geometry of the rules.
    BoardRules::Geometry GetGeometry() const;
    /// Nearest cell to a point in board units; ties keep the earlier cell in row-by-row order.
    IntVec2 GetCloseBoardBlockPos(engine::Vec2 shapePos) const;
    bool IsInSideBoard(engine::Vec2 shapePos, engine::Vec2 closeBoardTrsPos, IntVec2 closeBoardPos) const;
    /// Top-left target cell for a shape grid of shapeArrSize (width, height).
    IntVec2 GetCloseBoardBlockMinPos(IntVec2 shapeArrSize, engine::Vec2 shapePos,
                                     engine::Vec2 closeBoardTrsPos, IntVec2 closeBoardPos) const;
    bool IsCorrectBlockOnBoard(const BlockGrid& shapeArr, IntVec2 closeBoardBlockMinPos) const;
    bool IsCorrectBlockOnBoard(const FlagGrid& shapeArr, IntVec2 closeBoardBlockMinPos) const;
    /// Hides every shadow and restores every block's own sprite.
    void ClearBoardAndBlockColor();

    // ---- lookups ----
    /// A fresh block of that kind from the pool.
    OnBoardBlock* GetOnBoardBlock(OnBlockType blockType);
    /// World centre of a cell; throws std::out_of_range outside the board.
    engine::Vec3 GetBoardTrsPosByPos(IntVec2 pos) const;
    /// Centre of a cell in the board's own units (no range check).
    engine::Vec2 GetBoardLocalPosByPos(IntVec2 pos) const;
    /// The background cell; only cells on the board.
    BoardBlock* GetBoardBlockTrs(IntVec2 pos) const;
    /// The block on a cell or none; throws std::out_of_range outside the board.
    OnBoardBlock* GetBlockByOnBoard(IntVec2 pos) const;
    bool IsOnBoard(IntVec2 pos) const;

    // ---- full lines ----
    /// Full columns into `vertical`, full rows into `horizontal` (both emptied first).
    void GetFullLines(std::vector<int>& vertical, std::vector<int>& horizontal) const;
    /// After a landing: clears full lines; returns whether any line was full.
    bool CheckBoardFullLines();
    /// The logical clear of the lines found by the last check.
    void ClearFullLines();
    /// Removes or hits the block on one cell (cells outside the board are ignored); a boom block
    /// it reaches goes off at once. The removed blocks are parked for their animation.
    ClearResult DestroyBlock(IntVec2 destroyPos, BoomDir boomDir, bool isFirstBreak, bool isDeleteForce);
    /// True when no cell holds a block.
    bool IsClear() const;

    // ---- fits and game over ----
    /// True when the shape's current grid can land somewhere.
    bool IsOverlapedShape(Shape* shape) const;
    bool IsOverlapedShape(const BlockGrid& shapeArr) const;
    /// The same for a grid of flags [column][row], tried in rotCount orientations (turning right).
    bool IsOverlapedShape(const FlagGrid& shapeArr, int rotCount) const;
    /// The same for a shape layout of the static data.
    bool IsOverlapedShape(const KQ::Sdb::ArrayLayout& shapeArrayLayout, int rotCount) const;
    /// True when any filled cell of the grid, with its top-left at boardMinPos, meets a block.
    bool BlockOverlaped(const BlockGrid& curShapeArr, IntVec2 boardMinPos) const;
    bool BlockOverlaped(const FlagGrid& curShapeArr, IntVec2 boardMinPos) const;
    /// A snapshot of the taken cells for the fit scans below.
    TakenRows GetTakenRows() const;
    /// True when the footprint lies wholly on the board somewhere without meeting a taken cell
    /// (the answer of IsOverlapedShape for that one orientation).
    static bool FitsSomewhere(const TakenRows& taken, const ShapeFootprint& shape);
    /// The same for any of the orientations.
    static bool FitsSomewhere(const TakenRows& taken, const std::vector<ShapeFootprint>& orientations);
    /// Sets the in-game controller's no-fit hint flag from the tray shapes.
    void CheckNoLandNoRotate(const std::vector<Shape*>& currShapes);
    /// After a shape has left the tray and the tray was refilled.
    void CheckGameOver(const std::vector<Shape*>& currShapes, bool isCallBack);
    /// The same on the tray shapes' current grids [column][row].
    void CheckNoLandNoRotate(const std::vector<FlagGrid>& currShapes);
    void CheckGameOver(const std::vector<FlagGrid>& currShapes, bool isCallBack);
    /// Result of the last no-fit hint check: no tray shape fits as it lies.
    bool lastNoLandNoRotate = false;
    /// Result of the last game-over test: tray shapes that fit in some orientation.
    int lastFitShapeCount = 0;

    // ---- board actions ----
    /// Runs one board action to its end; placements are refused meanwhile. A release of the game
    /// ends it where it stands.
    engine::Routine PlayBoardAnimation(BoardActionAni actionAni,
                                       KQ::UI::SpecialGauge* specialGauge = nullptr);
    /// The break animation reaching one cell: breaks the block parked there (or lets a layer
    /// block show its strip, or takes a boom block as a source of the next pass). Answers
    /// whether the cell counts as reached.
    bool PlayDestoryAnimation(IntVec2 destroyPos, DestroyBlockState blockState, Direction dir);
    /// Empties the parked slot of `pos` and lists the block as still animating.
    void AddEndAniBlock(IntVec2 pos, OnBoardBlock* onBlock);
    /// The block's animation is over: it leaves the list and goes back to the pool.
    void RemoveEndAniBlock(OnBoardBlock* onBlock);
    /// Starts the block's break (not forced, no delay); it goes back to the pool at the end.
    void PlayBreakAni(OnBoardBlock* onBlock);
    /// Starts the forced fall of a block of a revive hole; it goes back to the pool at the end.
    void PlayReviveFall(OnBoardBlock* onBlock);
    /// The revive: opens a random 5 x 5 hole and plays its animation.
    void ReviveBoard(KQ::UI::SpecialGauge* specialGauge = nullptr);
    /// The same with the hole's top-left cell given.
    void ReviveBoardAt(IntVec2 holeTopLeft, KQ::UI::SpecialGauge* specialGauge = nullptr);
    /// Top-left cell of a random revive hole: x and y uniform in [0, side - 4) (rules stream).
    IntVec2 PickReviveHole() const;
    /// Greys (or restores) the blocks row by row from the top, `lineDelay` apart.
    engine::Routine ActivateAllBlockEach(bool isActivate, float lineDelay, float blockFadeTime);
    /// The same for every row at once.
    void ActivateAllBlock(bool isActivate, float blockFadeTime);

    /// Side of the revive hole.
    static constexpr int kReviveHoleSide = 5;
    /// Grid of flags [column][row] of a block grid.
    static FlagGrid ToFlagGrid(const BlockGrid& grid);
    /// A grid [column][row] turned a quarter turn clockwise.
    static FlagGrid RotateRight(const FlagGrid& grid);

  private:
    /// The wired controller while its game runs; the board reports nothing otherwise.
    InGameController* RunningController() const;
    engine::Subscription dumpSubscription_;
    template <class Fn>
    void ForEachCell(Fn&& fn) const {
        for (int y = 0; y < boardSize.y; ++y)
            for (int x = 0; x < boardSize.x; ++x) fn(IntVec2{x, y});
    }
    void CheckInside(IntVec2 pos, const char* what) const;
    /// Puts a pooled block node on a cell of the board (the value is not touched).
    void PlaceView(IntVec2 pos, OnBoardBlock* block);
    /// The views follow a clear: changed blocks hear of it, removed ones are parked.
    void FollowClear(const ClearResult& result);
    /// The one writer of saveBlockData: the board value, or an empty record while the tutorial runs.
    void WriteSaveBlockData();
    /// Starts the break of a block taken off its slot, recorded as a running break routine.
    void StartBreak(OnBoardBlock* onBlock, bool isForced, bool isRevive);
    /// At the end of an action: slots of blocks still lying on the board are emptied (a strip not
    /// shown yet is shown at once), and a parked block no animation took goes back to the pool.
    void SettleParkedBlocks();

    /// The full gauge's drop run by PlayBoardAnimation (hosted here, so a release stops it).
    engine::CoHandle gaugeCo_;
    /// The running action of PlayBoardAnimation (hosted here, so a release stops it).
    engine::CoHandle actionCo_;
    engine::CoHandle reviveCo_;
    /// Counts releases: a board action that outlives one touches nothing afterwards.
    int releaseCount_ = 0;

    BoardState boardState_;
    ClearResult lastClearResult_;
    engine::Subscription pauseSubscription_;

  public:
    // ---------------------------------------------------------------- boom drop
    // The special gauge turns a plain block into a boom block of the same colour: the controller
    // picks the cell, the board value (and with it the saved record) takes the boom block at
    // once, and the view is swapped when the gauge's star arrives.

    /// A cell picked uniformly, from the rules stream, among the cells saved as NormalBlock (rows
    /// from the top, columns from the left). Throws std::runtime_error when there is none.
    IntVec2 GetRandomPosByNormalBlock();
    /// When a block lies on `pos`, the board holds a block of `replaceType` there from now on,
    /// with the same shape id, and the saved record follows. The block node on the cell is left
    /// as it is until PlayReplaceBlockAni.
    void ReplaceBlock(OnBlockType replaceType, IntVec2 pos);
    /// When a block node lies on `pos`: `replaceBlock` (from the block pool) takes its place at
    /// the centre of the cell under the block layer and the old node goes back to the pool. With
    /// `isInitReplace` the new block is first initialised with the old block's shape id and the
    /// skin's plain sprite for it. Returns whether the swap happened (when it did not, the caller
    /// still owns `replaceBlock`).
    bool PlayReplaceBlockAni(OnBoardBlock* replaceBlock, IntVec2 pos, bool isInitReplace);
};

}  // namespace KQ::Logic
