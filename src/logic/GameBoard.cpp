/*
 * Runs the playing field by keeping block objects (onBoard), background cells and the save record
 * in step with the rules' BoardState. A drag calls UpdateShape to preview a target; the drop calls
 * CheckingBoard, which lands the piece and clears full lines at once. The clear is logical first:
 * hit blocks are parked in animationBoard, and PlayBoardAnimation breaks them from there
 * afterwards. Blocks are borrowed from blockPool and go back to it, by way of endAniBlock while
 * they fall. PreInit builds the cells and must run before InitGameBoard or InitForTutorial;
 * Release returns the blocks and ends a running animation.
 */
#include "logic/GameBoard.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StateDump.h"
#include "engine/Tween.h"
#include "lib/GameUtil.h"
#include "logic/BoomBlock.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "logic/LayerBlock.h"
#include "logic/LineBreakAction.h"
#include "logic/ReviveAction.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "services/sound/SoundManager.h"
#include "ui/scene/SpecialGauge.h"

namespace KQ::Logic {

namespace {
// No tray piece fits as it lies: the rotate-all hint plays after this long.
constexpr float kRotateHintDelay = 4.f;
}  // namespace

// Gives the controller once its game is initialised and null before that, so callers test one
// pointer instead of two conditions.
InGameController* GameBoard::RunningController() const {
    return inGameController && inGameController->isInit ? inGameController : nullptr;
}

GameBoard::GameBoard(std::string name) : KQ::Base::KQObject(std::move(name)) {
    // Default maker of background cells; SpawnBoardBlocks calls it once per cell, so a replacement
    // must be set before PreInit.
    blockPrefab = [] { return BoardBlock::Create(); };
}

GameBoard::~GameBoard() {
    // Delayed calls registered for this object must not fire once it is gone.
    engine::Engine::Get().CancelInvoke(this);
}

// ---------------------------------------------------------------- life cycle

void GameBoard::PreInit() {
    KQ::Base::KQObject::PreInit();
    if (!inGameData) inGameData = InGameData::Instance();
    if (!boardBGTrs) boardBGTrs = AddChild<engine::Node>("BoardBG");
    if (!onBlockTrs) onBlockTrs = AddChild<engine::Node>("OnBlock");
    if (!fallingTrs) fallingTrs = AddChild<engine::Node>("Falling");
    // Working lists of an earlier run are emptied before the board is built, so no position or
    // block pointer from it is carried over.
    lastBlockPosList.clear();
    verticalLines.clear();
    horizontalLines.clear();
    boomAniPosList.clear();
    boomBlockList.clear();
    holeAnimationList.clear();
    crossBoomPosList.clear();
    blockAnimRoutine.clear();
    endAniBlock.clear();
    previewPosList.clear();
    lastClearResult_ = {};
    boardActionDic.clear();
    boardActionDic[BoardActionAni::BreakBlock] = std::make_unique<LineBreakAction>(this);
    boardActionDic[BoardActionAni::Revive] = std::make_unique<ReviveAction>(this);
    // Needs boardBGTrs, the parent of the cells, which was made above if the layout did not supply
    // it.
    SpawnBoardBlocks();
    // replacing the member drops the subscription of an earlier PreInit
    pauseSubscription_ = engine::Engine::Get().onApplicationPause.Add(
        [this](bool isFocusOut) { OnApplicationPause(isFocusOut); });
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) { WriteDump(out); });
}

// Writes the board as one string of kind letters per row plus a grid of shape ids. It reads the
// save record, not the views, so it shows the logical board even while a break animation is still
// running.
void GameBoard::WriteDump(nlohmann::json& out) const {
    nlohmann::json rows = nlohmann::json::array(), shapes = nlohmann::json::array();
    for (int y = 0; y < boardSize.y; ++y) {
        std::string row;
        nlohmann::json ids = nlohmann::json::array();
        for (int x = 0; x < boardSize.x; ++x) {
            const SaveBlockData& c = saveBlockData[x][y];
            row += OnBlockTypeLetter(c.onBlockType);
            // An emptied cell keeps its old shape id in the record, so the id is replaced by -1
            // here to keep it from looking occupied.
            ids.push_back(c.onBlockType == OnBlockType::None ? -1 : c.shapeID);
        }
        rows.push_back(row);
        shapes.push_back(ids);
    }
    out["board"] = rows;
    out["boardShapes"] = shapes;
    out["animating"] = isBoardAnimating;
}

void GameBoard::SpawnBoardBlocks() {
    // Checked before any grid is sized, because the sizes are cast to size_t below and a negative
    // side would turn into a huge one.
    if (boardSize.x < 1 || boardSize.y < 1 || boardSize.x > kMaxBoardSide || boardSize.y > kMaxBoardSide)
        throw std::invalid_argument("GameBoard: a board is 1 to " + std::to_string(kMaxBoardSide) +
                                    " cells a side, not " + boardSize.ToString());
    const auto w = static_cast<size_t>(boardSize.x);
    const auto h = static_cast<size_t>(boardSize.y);
    // The three view grids are indexed [x][y], like BoardState and the record, and always have the
    // size of boardSize. Null means that no block is there.
    boardBlocks.assign(w, std::vector<BoardBlock*>(h, nullptr));
    onBoard.assign(w, std::vector<OnBoardBlock*>(h, nullptr));
    animationBoard.assign(w, std::vector<OnBoardBlock*>(h, nullptr));
    boardState_ = BoardState(boardSize.x, boardSize.y);
    for (int y = 0; y < boardSize.y; ++y) {
        for (int x = 0; x < boardSize.x; ++x) {
            auto owned = blockPrefab();
            BoardBlock* cell = owned.get();
            boardBGTrs->Adopt(std::move(owned));
            // Names count along the rows: on a board 10 wide, the cell at x 3, y 2 is called 23.
            cell->SetName(std::to_string(y * boardSize.x + x));
            cell->InitBlock(engine::Color::White());
            boardBlocks[x][y] = cell;  // placed below, once the template size is known
        }
    }
    // The first cell stands for the rest: its size is what GetGeometry uses for the positions. The
    // rect starts centred on the origin, for a 96 x 96 cell at -48, -48, and is moved below to the
    // centre of cell (0, 0), so it ends as that cell's rect in board coordinates.
    const engine::Vec2 size = boardBlocks[0][0]->RectSize();
    boardBlockRect = {-size.x / 2, -size.y / 2, size.x, size.y};
    ForEachCell([this](IntVec2 p) {
        const engine::Vec2 c = GetBoardLocalPosByPos(p);
        boardBlocks[p.x][p.y]->SetLocalPosition({c.x, c.y, 0});
    });
    boardBlockRect.x += GetBoardLocalPosByPos({0, 0}).x;
    boardBlockRect.y += GetBoardLocalPosByPos({0, 0}).y;
    WriteSaveBlockData();
}

// Starts a real game from a saved board. The record must match boardSize exactly; a mismatch
// throws before any block or state is touched. Views are rebuilt from the state, never the other
// way round.
void GameBoard::InitGameBoard(const SaveBoardGrid& record) {
    KQ::Base::KQObject::Init();
    if (record.size() != static_cast<size_t>(boardSize.x) ||
        std::any_of(record.begin(), record.end(),
                    [this](const auto& col) { return col.size() != static_cast<size_t>(boardSize.y); }))
        throw std::invalid_argument("GameBoard: the saved board is not " + std::to_string(boardSize.x) +
                                    " x " + std::to_string(boardSize.y));
    // Must be cleared before WriteSaveBlockData below, which writes a blank record while the flag
    // is set.
    isTutorial = false;
    isBoardAnimating = false;
    _closeBoardBlockMinPos = IntVec2::None();
    // a view left from an earlier board does not belong to this one
    ForEachCell([this](IntVec2 p) {
        if (OnBoardBlock* stale = onBoard[p.x][p.y]) blockPool->PushBlock(stale, true);
        onBoard[p.x][p.y] = nullptr;
    });
    boardState_ = BoardState::FromRecord(record);
    // A board left locked by the tutorial must not refuse the real game.
    AllLockBoard(false);
    ForEachCell([this](IntVec2 p) {
        const BoardState::Cell& cell = boardState_.At(p);
        if (!cell.HasBlock()) return;
        if (OnBoardBlock* block = blockPool->GetBlock(cell.kind))
            PlaceView(p, block);
        else
            boardState_.Remove(p);  // a kind without blocks cannot lie on the board
    });
    // Written again after the loop because cells whose kind gave no block were emptied there, and
    // the record has to agree with the state.
    WriteSaveBlockData();
}

// Puts one block on a cell in state, view and record. The block is fetched first, so a kind that
// yields none (None, for example) leaves the board as it was. Throws when pos is off the board.
void GameBoard::InitBlock(IntVec2 pos, OnBlockType blockType, int shapeID) {
    CheckInside(pos, "InitBlock");
    OnBoardBlock* block = blockPool->GetBlock(blockType);
    if (!block) return;
    boardState_.Put(pos, blockType, shapeID);
    PlaceView(pos, block);
    WriteSaveBlockData();
}

// Lays a block object on a cell to show what the state holds there. The state must be set first,
// since the shape id is read from it. A different view already on the cell goes back to the pool,
// so that it is not lost when the slot is overwritten.
void GameBoard::PlaceView(IntVec2 pos, OnBoardBlock* block) {
    block->SetParent(onBlockTrs, false);
    const engine::Vec2 c = GetBoardLocalPosByPos(pos);
    block->SetLocalPosition({c.x, c.y, 0});
    block->SetLocalRotationZ(0);
    const int shapeID = boardState_.At(pos).shapeID;
    // The colour comes from the plain block's skin for this shape id, whatever kind the block is.
    block->InitOnBoardBlock(shapeID, BlockBase::GetSkinSprite(OnBlockType::NormalBlock, shapeID), fallingTrs);
    if (OnBoardBlock* old = onBoard[pos.x][pos.y]; old && old != block) blockPool->PushBlock(old, true);
    onBoard[pos.x][pos.y] = block;
}

void GameBoard::InitForTutorial(const std::vector<std::vector<int>>& shapeIdData) {
    SetBoardByBoardData(shapeIdData, {});
    // Set after the cells are filled: InitBlock writes the record for each block, and the write
    // below, made with the flag on, blanks it again so that no lesson board remains in it.
    isTutorial = true;
    tutoDragCount = 0;
    WriteSaveBlockData();
}

// Adds blocks from tables laid out [row][column], the other way round from the board's own grids.
// A 0 in the leading table skips the cell without removing what lies there. The shape ids lead
// when given, otherwise the kinds do, with shape id 0. The whole board is left locked, as putting
// a block keeps the lock.
void GameBoard::SetBoardByBoardData(const std::vector<std::vector<int>>& shapeIdData,
                                    const std::vector<std::vector<int>>& blockTypeData) {
    AllLockBoard(true);
    const auto& driver = shapeIdData.empty() ? blockTypeData : shapeIdData;
    for (size_t a = 0; a < driver.size(); ++a) {
        for (size_t b = 0; b < driver[a].size(); ++b) {
            if (driver[a][b] == 0) continue;
            // The outer index is the row and the inner one the column: an entry at [2][5] goes to
            // x 5, y 2.
            const IntVec2 pos{static_cast<int>(b), static_cast<int>(a)};
            if (!IsOnBoard(pos)) continue;
            OnBlockType type = OnBlockType::NormalBlock;
            if (!blockTypeData.empty() && a < blockTypeData.size() && b < blockTypeData[a].size()) {
                // A cell with a shape id but no kind still holds a block: a plain one.
                type = OnBlockTypeFromInt(blockTypeData[a][b]).value_or(OnBlockType::NormalBlock);
                if (type == OnBlockType::None) type = OnBlockType::NormalBlock;
            }
            const int shapeID = shapeIdData.empty() ? 0 : shapeIdData[a][b];
            InitBlock(pos, type, shapeID);
        }
    }
}

// The lock exists twice, in the state that the rules read and on the background cell objects. Both
// are changed together here and in the overload below.
void GameBoard::AllLockBoard(bool isLock) {
    boardState_.SetAllLocked(isLock);
    for (auto& col : boardBlocks)
        for (auto* cell : col)
            if (cell) cell->isLocked = isLock;
}

void GameBoard::AllLockBoard(const std::vector<IntVec2>& posArr, bool isLock) {
    for (const IntVec2& p : posArr) {
        // Tested against both sizes because the state has no cells until SpawnBoardBlocks has run,
        // while boardSize is already set.
        if (!IsOnBoard(p) || !boardState_.IsOnBoard(p)) continue;
        boardState_.SetLocked(p, isLock);
        if (boardBlocks[p.x][p.y]) boardBlocks[p.x][p.y]->isLocked = isLock;
    }
}

void GameBoard::Release() {
    KQ::Base::KQObject::Release();
    // Counted up before the coroutines are stopped: a PlayBoardAnimation ended by this release
    // then sees a changed count in its EndOfAction and leaves the board alone.
    ++releaseCount_;
    // the running action, the revive and every break routine are hosted here
    StopAllCo();
    engine::Engine::Get().CancelInvoke(this);
    engine::Log::Info("animRoutineCnt: " + std::to_string(blockAnimRoutine.size()));
    for (auto& co : blockAnimRoutine) {
        if (co.IsRunning()) StopCo(co);
    }
    blockAnimRoutine.clear();
    // These blocks were falling and are in neither grid. The routines that would have returned
    // them have just been stopped, so they are returned here.
    for (auto* block : endAniBlock) {
        engine::Log::Info("endAniBlockName: " + block->Name());
        blockPool->PushBlock(block, true);
    }
    endAniBlock.clear();
    ForEachCell([this](IntVec2 p) {
        OnBoardBlock* block = onBoard[p.x][p.y];
        // A layer block that was only stripped stands in both grids at once. The comparison below
        // keeps it from being pushed to the pool twice.
        OnBoardBlock* parked = animationBoard[p.x][p.y];
        if (block) blockPool->PushBlock(block, true);
        if (parked && parked != block) blockPool->PushBlock(parked, true);
        onBoard[p.x][p.y] = nullptr;
        animationBoard[p.x][p.y] = nullptr;
        boardBlocks[p.x][p.y]->DisableShadow();
        if (boardState_.IsOnBoard(p)) boardState_.Remove(p);
    });
    // The state has just been emptied, so the record becomes that of an empty board too.
    WriteSaveBlockData();
    lastClearResult_ = {};
    previewPosList.clear();
    _closeBoardBlockMinPos = IntVec2::None();
    isBoardAnimating = false;
}

void GameBoard::OnApplicationPause(bool isFocusOut) {
    // Acts on the return to the game, not on leaving it. A drag may have been cut off by the
    // pause, so its preview is wiped and the tray is told to cancel its shapes.
    if (isFocusOut) return;
    if (!RunningController()) return;
    ClearBoardAndBlockColor();
    if (shapeGenerator) shapeGenerator->AllCancelShpaes();
}

void GameBoard::WriteSaveBlockData() {
    if (isTutorial) {
        // the tutorial never touches the saved game
        saveBlockData.assign(static_cast<size_t>(boardSize.x),
                             std::vector<SaveBlockData>(static_cast<size_t>(boardSize.y)));
        return;
    }
    boardState_.WriteRecord(saveBlockData);
}

// ---------------------------------------------------------------- placement

void GameBoard::UpdateShape(Shape* shape) {
    const engine::Vec3 p = shape->Position();
    UpdateShape(shape->blockArr, shape->shapeID, {p.x, p.y});
}

void GameBoard::CheckingBoard(Shape* shape) {
    // The flag is set only when the piece really landed; a refused drop leaves it unchanged.
    if (CheckingBoard(shape->blockArr)) shape->isAttached = true;
}

// Previews a dragged piece: finds the cell nearest to it, derives where the piece's top left cell
// would go, shadows the target cells and recolours the lines that would fill. It leaves the target
// in _closeBoardBlockMinPos and the verdict in isExceptionBlock, both of which CheckingBoard needs
// for the drop.
void GameBoard::UpdateShape(const BlockGrid& shapeBlocks, int shapeID, engine::Vec2 shapeWorldPos) {
    const engine::Vec2 p = InverseTransformPoint(shapeWorldPos);
    const BoardRules::Geometry geometry = GetGeometry();
    const IntVec2 c = BoardRules::NearestCell(geometry, p);
    // Refusal is the starting answer, so every early return below leaves the drop forbidden. The
    // flag is cleared on the last line, once the whole preview has succeeded.
    isExceptionBlock = true;
    if (isBoardAnimating) return;
    // Wipes the previous preview before looking for a new one, so nothing stays lit when the piece
    // is now outside or does not fit.
    ClearBoardAndBlockColor();
    const engine::Vec2 cPos = BoardRules::CellCentre(geometry, c);
    if (!BoardRules::IsInside(geometry, p, cPos, c)) return;
    const IntVec2 size{static_cast<int>(shapeBlocks.size()),
                       shapeBlocks.empty() ? 0 : static_cast<int>(shapeBlocks[0].size())};
    const IntVec2 t = BoardRules::TargetTopLeft(size, p, cPos, c);
    // Stored before the fit test, so a valid position here does not mean that the piece fits;
    // isExceptionBlock tells that.
    _closeBoardBlockMinPos = t;
    if (!BoardRules::FitsAt(boardState_, shapeBlocks, t)) return;

    previewPosList.clear();
    const engine::SpritePtr sprite = BlockBase::GetSkinSprite(OnBlockType::NormalBlock, shapeID);
    for (int j = 0; j < size.y; ++j) {
        for (int i = 0; i < size.x; ++i) {
            if (!shapeBlocks[i][j]) continue;
            // Grids are [column][row], so i moves right and j moves down: with t at (4, 7), the
            // block at i 1, j 0 falls on (5, 7). FitsAt has accepted the piece, which the
            // unchecked indexing below relies on.
            const IntVec2 q = t + IntVec2{i, j};
            previewPosList.push_back(q);
            boardBlocks[q.x][q.y]->EnableShadow(sprite);
        }
    }
    // the lines the drop would fill, with the shape in place, take the shape's colour
    std::vector<int> vertical, horizontal;
    // The state is not changed for the preview; the target cells are passed along to be counted as
    // filled. The recolouring below touches the look of the blocks alone, and
    // ClearBoardAndBlockColor undoes it.
    BoardRules::GetFullLines(boardState_, previewPosList, vertical, horizontal);
    for (int x : vertical)
        for (int y = 0; y < boardSize.y; ++y)
            if (OnBoardBlock* b = onBoard[x][y]) b->SetSprite(sprite, shapeID);
    for (int y : horizontal)
        for (int x = 0; x < boardSize.x; ++x)
            if (OnBoardBlock* b = onBoard[x][y]) b->SetSprite(sprite, shapeID);
    isExceptionBlock = false;
}

// Drops the piece at the target of the last UpdateShape and returns whether it landed. The state
// changes first, then the views and the record, and then full lines are cleared. On false no block
// has been moved and the caller still holds the piece.
bool GameBoard::CheckingBoard(const BlockGrid& shapeBlocks) {
    if (isBoardAnimating) {
        engine::Log::Info("ANIMATING~~");
        return false;
    }
    if (_closeBoardBlockMinPos == IntVec2::None()) {
        engine::Log::Info("EXCEPTING!");
        return false;
    }
    // A target was computed but the last preview did not get through, for instance because the
    // piece covered an occupied cell.
    if (isExceptionBlock) return false;

    const IntVec2 t = _closeBoardBlockMinPos;
    const int w = static_cast<int>(shapeBlocks.size());
    const int h = shapeBlocks.empty() ? 0 : static_cast<int>(shapeBlocks[0].size());
    std::vector<BoardRules::PlacedBlock> placed;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (OnBoardBlock* block = shapeBlocks[i][j])
                placed.push_back({t + IntVec2{i, j}, block->blockType, block->shapeID});
    // The target was checked by the last preview; the board cannot have changed since, but a
    // grid that does not fit must never overwrite blocks.
    if (!BoardRules::Land(boardState_, placed)) return false;

    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::LandBlock);
    // The landed cells are listed anew for each drop. PlayDestoryAnimation uses them to skip the
    // piece's own cells in the first wave, and their number is scored below.
    lastBlockPosList.clear();
    boomAniPosList.clear();
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            OnBoardBlock* block = shapeBlocks[i][j];
            if (!block) continue;
            const IntVec2 q = t + IntVec2{i, j};
            const engine::Vec2 c = GetBoardLocalPosByPos(q);
            // The same block objects move from the piece to the board, so no new ones are taken
            // from the pool.
            block->AttachBoard(onBlockTrs, {c.x, c.y, 0});
            onBoard[q.x][q.y] = block;
            boardBlocks[q.x][q.y]->DisableShadow();
            lastBlockPosList.push_back(q);
        }
    }
    // The target is used up: another drop without a fresh preview is refused by the check at the
    // top.
    _closeBoardBlockMinPos = IntVec2::None();
    WriteSaveBlockData();
    const bool cleared = CheckBoardFullLines();
    // Comes after the line check because the score depends on whether something was cleared. A
    // piece of four blocks counts 4 even if the clear has already taken some of them.
    inGameData->AddScoreBlock(static_cast<int32_t>(lastBlockPosList.size()), cleared);
    return true;
}

BoardRules::Geometry GameBoard::GetGeometry() const {
    // Falls back to a 96 x 96 cell while no cell has been made, so positions can be computed
    // before SpawnBoardBlocks.
    const engine::Vec2 size = boardBlocks.empty() || boardBlocks[0].empty() || !boardBlocks[0][0]
                                  ? engine::Vec2{96, 96}
                                  : boardBlocks[0][0]->RectSize();
    return {boardSize, size, blockMargin};
}

IntVec2 GameBoard::GetCloseBoardBlockPos(engine::Vec2 shapePos) const {
    return BoardRules::NearestCell(GetGeometry(), shapePos);
}

bool GameBoard::IsInSideBoard(engine::Vec2 shapePos, engine::Vec2 closeBoardTrsPos,
                              IntVec2 closeBoardPos) const {
    return BoardRules::IsInside(GetGeometry(), shapePos, closeBoardTrsPos, closeBoardPos);
}

IntVec2 GameBoard::GetCloseBoardBlockMinPos(IntVec2 shapeArrSize, engine::Vec2 shapePos,
                                            engine::Vec2 closeBoardTrsPos, IntVec2 closeBoardPos) const {
    return BoardRules::TargetTopLeft(shapeArrSize, shapePos, closeBoardTrsPos, closeBoardPos);
}

bool GameBoard::IsCorrectBlockOnBoard(const BlockGrid& shapeArr, IntVec2 t) const {
    return BoardRules::FitsAt(boardState_, shapeArr, t);
}

bool GameBoard::IsCorrectBlockOnBoard(const FlagGrid& shapeArr, IntVec2 t) const {
    return BoardRules::FitsAt(boardState_, shapeArr, t);
}

// Takes back what UpdateShape painted: shadows off, and each block to its own sprite in place of
// the piece's colour.
void GameBoard::ClearBoardAndBlockColor() {
    ForEachCell([this](IntVec2 p) {
        boardBlocks[p.x][p.y]->DisableShadow();
        if (OnBoardBlock* b = onBoard[p.x][p.y]) b->SetDefaultSprite();
    });
}

// ---------------------------------------------------------------- lookups

OnBoardBlock* GameBoard::GetOnBoardBlock(OnBlockType blockType) {
    return blockPool->GetBlock(blockType);
}

engine::Vec2 GameBoard::GetBoardLocalPosByPos(IntVec2 pos) const {
    return BoardRules::CellCentre(GetGeometry(), pos);
}

engine::Vec3 GameBoard::GetBoardTrsPosByPos(IntVec2 pos) const {
    // Throws std::out_of_range for a cell off the board, whereas the local position above is
    // computed for any cell.
    CheckInside(pos, "GetBoardTrsPosByPos");
    const engine::Vec2 w = TransformPoint(GetBoardLocalPosByPos(pos));
    return {w.x, w.y, 0};
}

BoardBlock* GameBoard::GetBoardBlockTrs(IntVec2 pos) const {
    // The index is used as it comes, so the caller must pass a cell on the board.
    return boardBlocks[pos.x][pos.y];
}

OnBoardBlock* GameBoard::GetBlockByOnBoard(IntVec2 pos) const {
    CheckInside(pos, "GetBlockByOnBoard");
    return onBoard[pos.x][pos.y];
}

bool GameBoard::IsOnBoard(IntVec2 pos) const {
    return pos.x >= 0 && pos.y >= 0 && pos.x < boardSize.x && pos.y < boardSize.y;
}

// ---------------------------------------------------------------- full lines

void GameBoard::GetFullLines(std::vector<int>& vertical, std::vector<int>& horizontal) const {
    BoardRules::GetFullLines(boardState_, vertical, horizontal);
}

// Finds and clears the full lines and starts their animation; returns whether there were any.
// State, score and record are final when this returns, while the blocks are still to be seen
// breaking.
bool GameBoard::CheckBoardFullLines() {
    specialBlockCount = 0;
    GetFullLines(verticalLines, horizontalLines);
    if (verticalLines.empty() && horizontalLines.empty()) {
        // Forget the previous clear, so that a reader of the result does not take it for this
        // drop's.
        lastClearResult_ = {};
        return false;
    }
    // Prepares the blocks before the clear touches them, since ClearFullLines reports hits to them
    // straight away.
    ForEachCell([this](IntVec2 p) {
        if (OnBoardBlock* b = onBoard[p.x][p.y]) b->InitBeforeCheck();
    });
    // the removed blocks stay parked until the break animation takes them
    ClearFullLines();
    // the lesson's clearings play out too (before its game runs)
    InGameController* controller = RunningController();
    if (!controller && isTutorial) controller = inGameController;
    // The routine runs on the controller, and restarting it replaces one still running from an
    // earlier clear.
    if (controller)
        controller->LineClearCo = controller->RestartCo(
            controller->LineClearCo, controller->LineClearAnimationRoutine(), "LineClearAnimationRoutine");
    return true;
}

void GameBoard::ClearFullLines() {
    boomBlockList.clear();
    // The rules empty the cells in the state and report what they did; everything after this line
    // only follows that report.
    lastClearResult_ = BoardRules::ClearFullLines(boardState_, horizontalLines, verticalLines);
    specialBlockCount = lastClearResult_.specialBlockCount;
    crossBoomPosList = lastClearResult_.crossBoomPosList;
    FollowClear(lastClearResult_);
    WriteSaveBlockData();

    const int lines = lastClearResult_.LineCount();
    inGameData->AddScoreLine(lines, specialBlockCount);
    // Booms count like lines here: two lines and one boom that went off pass 3.
    OnCheckGetStar.Invoke(lines + specialBlockCount);
}

// Hits a single cell outside the line clear, as the revive does, and adds to the counters where
// ClearFullLines replaces them. An off-board position gives an empty result. lastClearResult_
// keeps describing the last line clear.
ClearResult GameBoard::DestroyBlock(IntVec2 destroyPos, BoomDir boomDir, bool isFirstBreak,
                                    bool isDeleteForce) {
    if (!IsOnBoard(destroyPos) || !boardState_.IsOnBoard(destroyPos)) return {};
    ClearResult result =
        BoardRules::DestroyBlock(boardState_, destroyPos, boomDir, isFirstBreak, isDeleteForce);
    specialBlockCount += result.specialBlockCount;
    crossBoomPosList.insert(crossBoomPosList.end(), result.crossBoomPosList.begin(),
                            result.crossBoomPosList.end());
    FollowClear(result);
    WriteSaveBlockData();
    return result;
}

// Brings the views in line with a clear. Each hit block is told what happened and parked in
// animationBoard; unless it was merely stripped, it also leaves onBoard. The entries must be taken
// in order: a layer block hit twice is first parked while still on the board, and its second entry
// finds it there and takes it off.
void GameBoard::FollowClear(const ClearResult& result) {
    for (const ClearResult::Cell& hit : result.cells) {
        const IntVec2 p = hit.pos;
        OnBoardBlock* view = onBoard[p.x][p.y];
        // The state may have held a block that has no view; then there is nothing to show.
        if (!view) continue;
        view->ShowClearHit(hit);
        // parked for the break animation; a block parked earlier and off the board is done
        if (OnBoardBlock* old = animationBoard[p.x][p.y]; old && old != view) blockPool->PushBlock(old, true);
        animationBoard[p.x][p.y] = view;
        if (hit.change != ClearResult::Change::Stripped) onBoard[p.x][p.y] = nullptr;
    }
}

bool GameBoard::IsClear() const {
    return boardState_.IsClear();
}

// ---------------------------------------------------------------- fits and game over

GameBoard::FlagGrid GameBoard::ToFlagGrid(const BlockGrid& grid) {
    FlagGrid flags(grid.size());
    for (size_t i = 0; i < grid.size(); ++i) {
        flags[i].resize(grid[i].size());
        for (size_t j = 0; j < grid[i].size(); ++j) flags[i][j] = grid[i][j] != nullptr;
    }
    return flags;
}

GameBoard::FlagGrid GameBoard::RotateRight(const FlagGrid& grid) {
    return KQ::Util::GameUtil::RotateToRightArray(grid);
}

bool GameBoard::IsOverlapedShape(const KQ::Sdb::ArrayLayout& shapeArrayLayout, int rotCount) const {
    return IsOverlapedShape(KQ::Util::GameUtil::ArrLayoutToBoolArray(shapeArrayLayout), rotCount);
}

bool GameBoard::BlockOverlaped(const BlockGrid& curShapeArr, IntVec2 boardMinPos) const {
    return BoardRules::Overlaps(boardState_, curShapeArr, boardMinPos);
}

bool GameBoard::BlockOverlaped(const FlagGrid& curShapeArr, IntVec2 boardMinPos) const {
    return BoardRules::Overlaps(boardState_, curShapeArr, boardMinPos);
}

bool GameBoard::IsOverlapedShape(const BlockGrid& shapeArr) const {
    return IsOverlapedShape(ToFlagGrid(shapeArr), 1);
}

// Despite its name, true means that the rules found a place where the shape can land, not that it
// collides with something.
bool GameBoard::IsOverlapedShape(const FlagGrid& shapeArr, int rotCount) const {
    return BoardRules::CanLand(boardState_, shapeArr, rotCount);
}

GameBoard::TakenRows GameBoard::GetTakenRows() const {
    return BoardRules::GetTakenRows(boardState_);
}

bool GameBoard::FitsSomewhere(const TakenRows& taken, const ShapeFootprint& shape) {
    return BoardRules::FitsSomewhere(taken, shape);
}

bool GameBoard::FitsSomewhere(const TakenRows& taken, const std::vector<ShapeFootprint>& orientations) {
    return BoardRules::FitsSomewhere(taken, orientations);
}

bool GameBoard::IsOverlapedShape(Shape* shape) const {
    return IsOverlapedShape(shape->blockArr);
}

namespace {
// Skips the empty tray slots, so counts made from the result refer to pieces really present.
std::vector<GameBoard::FlagGrid> TrayGrids(const std::vector<Shape*>& currShapes) {
    std::vector<GameBoard::FlagGrid> grids;
    for (Shape* s : currShapes)
        if (s) grids.push_back(GameBoard::ToFlagGrid(s->blockArr));
    return grids;
}
}  // namespace

void GameBoard::CheckNoLandNoRotate(const std::vector<Shape*>& currShapes) {
    CheckNoLandNoRotate(TrayGrids(currShapes));
}

void GameBoard::CheckGameOver(const std::vector<Shape*>& currShapes, bool isCallBack) {
    CheckGameOver(TrayGrids(currShapes), isCallBack);
}

// Checks whether some piece fits without being turned. If none does, the controller is told and
// the rotate hint is scheduled. The finding is kept in lastNoLandNoRotate even when no game runs.
void GameBoard::CheckNoLandNoRotate(const std::vector<FlagGrid>& currShapes) {
    const bool anyFits = BoardRules::AnyFitsAsItLies(boardState_, currShapes);
    lastNoLandNoRotate = !anyFits;
    auto* controller = RunningController();
    // A hint pending from the previous check goes first: the tray or board has changed, and a
    // second one must not be queued beside it.
    if (controller) controller->CancelRotateAllHint();
    if (anyFits) {
        if (controller) controller->NoLandNoRotate = false;
        return;
    }
    engine::Log::Info("NO ROTATE AND NO LAND~~~!!");
    if (controller) {
        controller->NoLandNoRotate = true;
        controller->ScheduleRotateAllHint(kRotateHintDelay);
    }
}

// Refreshes what is known about the remaining moves and, with isCallBack, acts on it. Without it
// the hint, the fit count and the generator's data are still updated, but the game is neither
// ended nor saved.
void GameBoard::CheckGameOver(const std::vector<FlagGrid>& currShapes, bool isCallBack) {
    CheckNoLandNoRotate(currShapes);
    // Each grid is tried in its four quarter turns on a copy: the tray shapes are not turned.
    lastFitShapeCount = BoardRules::CountFitInAnyTurn(boardState_, currShapes);
    // Without a shape generator the tray cannot be asked, so a landable kind is assumed to exist.
    bool haveCanLand = true;
    if (shapeGenerator) {
        shapeGenerator->UpdateCanLandShapeData();
        haveCanLand = shapeGenerator->IsHaveCanLandShapeData();
    }
    if (!isCallBack) return;
    auto* controller = RunningController();
    if (!controller) return;
    switch (BoardRules::JudgeGameOver(lastFitShapeCount, haveCanLand)) {
        case BoardRules::GameOverVerdict::ForcedEnd:
            // The forced end returns at once and so skips the save below, which the other two
            // verdicts reach.
            controller->OnGameOver(true, false);
            return;
        case BoardRules::GameOverVerdict::GameOver:
            controller->OnGameOver(false, false);
            break;
        case BoardRules::GameOverVerdict::Play:
            break;
    }
    controller->SaveInGameData();
}

// ---------------------------------------------------------------- board actions

engine::Routine GameBoard::PlayBoardAnimation(BoardActionAni actionAni, KQ::UI::SpecialGauge* specialGauge) {
    isBoardAnimating = true;
    // Remembered so that each wait below can be followed by a check whether the board was released
    // in the meantime.
    const int release = releaseCount_;
    // Stopped before its end (its runner stopped it): the action stops with it and the board
    // takes placements again. The blocks it left parked go back to the pool with the next clear
    // or the release.
    struct EndOfAction {
        GameBoard* board;
        int release;
        bool done = false;
        // Runs whenever the coroutine's frame goes away, also when it is stopped in the middle of
        // a wait. It does nothing after a normal end or a release, because then the flag and the
        // routines are no longer this run's to change.
        ~EndOfAction() {
            if (done || board->releaseCount_ != release) return;
            board->StopCo(board->actionCo_);
            board->StopCo(board->gaugeCo_);
            board->isBoardAnimating = false;
        }
    } end{this, release};
    auto it = boardActionDic.find(actionAni);
    if (it != boardActionDic.end() && it->second) {
        actionCo_ = StartCo(it->second->PlayAnimation(animationBoard), "BoardAction");
        co_await actionCo_;
    }
    // released meanwhile: the blocks are back in the pool and the next game owns the board
    if (release != releaseCount_) co_return;
    // Whatever the action did not take must leave animationBoard now, before the next clear parks
    // blocks there.
    SettleParkedBlocks();
    // the break routines keep running; their blocks are listed in endAniBlock
    blockAnimRoutine.clear();
    // a full gauge drops its boom block now, while the board still refuses placements
    if (specialGauge && specialGauge->IsMax) {
        gaugeCo_ = StartCo(specialGauge->MaxRoutine(0.7f), "MaxRoutine");
        co_await gaugeCo_;
        if (release != releaseCount_) co_return;
    }
    // Marks the normal end, so the destructor does not go on to stop the action and gauge
    // routines.
    end.done = true;
    isBoardAnimating = false;
}

// One step of a wave reaching a cell. False means off the board, a cell of the landed piece in the
// first wave, or nothing parked there; in a boom wave an empty cell still gives true. Otherwise
// the block is dealt with by kind: a layer may just crack, a boom is queued for the next pass, and
// the rest starts to fall.
bool GameBoard::PlayDestoryAnimation(IntVec2 destroyPos, DestroyBlockState blockState, Direction dir) {
    if (!IsOnBoard(destroyPos)) return false;
    if (blockState == DestroyBlockState::First &&
        std::find(lastBlockPosList.begin(), lastBlockPosList.end(), destroyPos) != lastBlockPosList.end())
        return false;
    OnBoardBlock* block = animationBoard[destroyPos.x][destroyPos.y];
    if (!block) return blockState == DestroyBlockState::Boom;
    if (auto* layer = dynamic_cast<LayerBlock*>(block)) {
        // True means that the layer block has dealt with the hit itself; on false it goes on below
        // like a plain block.
        if (layer->BreakLayerBlock(blockState == DestroyBlockState::First)) return true;
    } else if (auto* boom = dynamic_cast<BoomBlock*>(block)) {
        // Waves can cross the same boom more than once; it is queued the first time only.
        if (boom->isAnimated) return true;
        boom->isAnimated = true;
        // It goes off in the next pass, across the line it went off along in the clear (the
        // clear's result says how); without a result entry, across the line that reached it.
        BoomDir along = BoomDir::Both;
        const auto& booms = lastClearResult_.booms;
        auto hit =
            std::find_if(booms.begin(), booms.end(), [&](const auto& b) { return b.pos == destroyPos; });
        if (hit != booms.end()) {
            // The result tells how the boom was reached, the queue wants the line it sweeps, so
            // the two are swapped: reached along a row (Width), it goes off along its column
            // (Height).
            along = hit->boomDir == BoomDir::Both    ? BoomDir::Both
                    : hit->boomDir == BoomDir::Width ? BoomDir::Height
                                                     : BoomDir::Width;
        } else if (std::find(crossBoomPosList.begin(), crossBoomPosList.end(), destroyPos) ==
                   crossBoomPosList.end()) {
            // With neither a result entry nor a direction there is no line to derive, so nothing
            // is queued. With one, a wave running left or right gives Height.
            if (dir == Direction::None) return true;
            along = dir == Direction::Left || dir == Direction::Right ? BoomDir::Height : BoomDir::Width;
        }
        // The boom stays parked, since this branch returns before the slot is emptied below.
        boomAniPosList.push_back({destroyPos, along, DestroyBlockState::Boom});
        return true;
    }
    // a block the board still holds is not broken (a layer block that only lost its layer)
    animationBoard[destroyPos.x][destroyPos.y] = nullptr;
    if (onBoard[destroyPos.x][destroyPos.y] == block) return true;
    // every falling block is listed, so that a release returns it
    endAniBlock.push_back(block);
    StartBreak(block, false, false);
    return true;
}

// Starts a block's break and keeps the handle so that Release can stop it. The completion call
// returns the block to the pool only if it is listed in endAniBlock, so the caller has to see to
// that.
void GameBoard::StartBreak(OnBoardBlock* onBlock, bool isForced, bool isRevive) {
    blockAnimRoutine.push_back(
        StartCo(onBlock->BreakBlock([this, onBlock] { RemoveEndAniBlock(onBlock); }, 0, isForced, isRevive),
                "BreakBlock"));
}

// Empties animationBoard after an action. A parked block still on the board was only stripped and
// gets its final look here, in case no wave reached it; any other has left the board and goes back
// to the pool.
void GameBoard::SettleParkedBlocks() {
    ForEachCell([this](IntVec2 p) {
        OnBoardBlock* parked = animationBoard[p.x][p.y];
        if (!parked) return;
        animationBoard[p.x][p.y] = nullptr;
        if (onBoard[p.x][p.y] == parked) {
            parked->ApplyStrippedLook();
            return;
        }
        blockPool->PushBlock(parked, true);
    });
}

// Moves a block from parked to falling: the slot is freed so that SettleParkedBlocks does not
// return it too early, and the list makes sure that it is returned later.
void GameBoard::AddEndAniBlock(IntVec2 pos, OnBoardBlock* onBlock) {
    if (IsOnBoard(pos)) animationBoard[pos.x][pos.y] = nullptr;
    if (onBlock) endAniBlock.push_back(onBlock);
}

void GameBoard::RemoveEndAniBlock(OnBoardBlock* onBlock) {
    auto it = std::find(endAniBlock.begin(), endAniBlock.end(), onBlock);
    if (it == endAniBlock.end()) return;  // already returned (a release)
    endAniBlock.erase(it);
    blockPool->PushBlock(onBlock, true);
}

void GameBoard::PlayBreakAni(OnBoardBlock* onBlock) {
    if (onBlock) StartBreak(onBlock, false, false);
}

void GameBoard::PlayReviveFall(OnBoardBlock* onBlock) {
    if (onBlock) StartBreak(onBlock, true, true);
}

IntVec2 GameBoard::PickReviveHole() const {
    // The upper bound is exclusive, so the hole always lies within the board. With a side of 10
    // and a hole of 3, the range is 0 to 7, and a hole at 7 covers 7, 8 and 9.
    const int x = engine::Random::Range(0, boardSize.x - (kReviveHoleSide - 1));
    const int y = engine::Random::Range(0, boardSize.y - (kReviveHoleSide - 1));
    return {x, y};
}

void GameBoard::ReviveBoard(KQ::UI::SpecialGauge* specialGauge) {
    ReviveBoardAt(PickReviveHole(), specialGauge);
}

// Forces a square hole into the board, then plays its animation. The state is already open when
// the animation starts, and the list holds each cell of the hole, including those that were empty.
void GameBoard::ReviveBoardAt(IntVec2 holeTopLeft, KQ::UI::SpecialGauge* specialGauge) {
    holeAnimationList.clear();
    for (int dy = 0; dy < kReviveHoleSide; ++dy) {
        for (int dx = 0; dx < kReviveHoleSide; ++dx) {
            const IntVec2 p = holeTopLeft + IntVec2{dx, dy};
            DestroyBlock(p, BoomDir::Width, false, true);
            holeAnimationList.push_back(p);
        }
    }
    // Comes after the hole is made, so that the kinds able to land are worked out for the opened
    // board.
    if (shapeGenerator) shapeGenerator->UpdateCanLandShapeData();
    reviveCo_ = RestartCo(reviveCo_, PlayBoardAnimation(BoardActionAni::Revive, specialGauge), "ReviveBoard");
}

// Fades the blocks row by row from the top, waiting after each row, the last included: 10 rows at
// 0.1 s take about a second. Each row's blocks are looked up when its turn comes.
engine::Routine GameBoard::ActivateAllBlockEach(bool isActivate, float lineDelay, float blockFadeTime) {
    for (int y = 0; y < boardSize.y; ++y) {
        for (int x = 0; x < boardSize.x; ++x)
            if (OnBoardBlock* b = onBoard[x][y]) b->ActivateBlock(isActivate, blockFadeTime, false);
        co_await engine::Seconds{lineDelay};
    }
}

void GameBoard::ActivateAllBlock(bool isActivate, float blockFadeTime) {
    ForEachCell([&](IntVec2 p) {
        if (OnBoardBlock* b = onBoard[p.x][p.y]) b->ActivateBlock(isActivate, blockFadeTime, false);
    });
}

// ---------------------------------------------------------------- helpers

void GameBoard::CheckInside(IntVec2 pos, const char* what) const {
    // Turns a bad index into an exception with the caller's name and the cell, instead of reading
    // outside the grids.
    if (!IsOnBoard(pos))
        throw std::out_of_range(std::string("GameBoard::") + what + ": cell outside the board " +
                                pos.ToString());
}

// ---------------------------------------------------------------- boom drop

IntVec2 GameBoard::GetRandomPosByNormalBlock() {
    std::vector<IntVec2> normals;
    ForEachCell([this, &normals](IntVec2 p) {
        if (saveBlockData[p.x][p.y].onBlockType == OnBlockType::NormalBlock) normals.push_back(p);
    });
    if (normals.empty()) throw std::runtime_error("GameBoard: no plain block to turn into a boom block");
    return normals[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(normals.size())))];
}

// Changes the kind in state and record alone, with fresh layers and the same shape id; an empty
// cell stays empty. The view is still the old block until PlayReplaceBlockAni swaps it.
void GameBoard::ReplaceBlock(OnBlockType replaceType, IntVec2 pos) {
    if (!boardState_.HasBlock(pos)) return;
    boardState_.Put(pos, replaceType, boardState_.At(pos).shapeID);
    WriteSaveBlockData();
}

// Swaps the view on a cell for replaceBlock and returns the old one to the pool. On false nothing
// was changed and replaceBlock still belongs to the caller. The state is not touched; ReplaceBlock
// does that part.
bool GameBoard::PlayReplaceBlockAni(OnBoardBlock* replaceBlock, IntVec2 pos, bool isInitReplace) {
    if (!replaceBlock || !IsOnBoard(pos)) return false;
    OnBoardBlock* old = onBoard[pos.x][pos.y];
    if (!old) return false;
    onBoard[pos.x][pos.y] = nullptr;
    replaceBlock->SetParent(onBlockTrs, false);
    const engine::Vec2 c = GetBoardLocalPosByPos(pos);
    replaceBlock->SetLocalPosition({c.x, c.y, 0});
    replaceBlock->SetLocalRotationZ(0);
    replaceBlock->SetLocalScale({1, 1, 1});
    // Without this the new block keeps the look it came with. The old block gives the colour,
    // which is why it is pushed back to the pool only afterwards.
    if (isInitReplace)
        replaceBlock->InitOnBoardBlock(
            old->shapeID, BlockBase::GetSkinSprite(OnBlockType::NormalBlock, old->shapeID), fallingTrs);
    onBoard[pos.x][pos.y] = replaceBlock;
    blockPool->PushBlock(old, true);
    return true;
}

}  // namespace KQ::Logic
