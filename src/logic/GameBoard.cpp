#include "logic/GameBoard.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StateDump.h"
#include "engine/Tween.h"
#include "lib/GameUtil.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/IDestorySpecialBlock.h"
#include "logic/IDisruptSpecialBlock.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "logic/LayerBlock.h"
#include "logic/LineBreakAction.h"
#include "logic/ReviveAction.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "services/sound/SoundManager.h"

namespace KQ::Logic {

namespace {
constexpr float kBorderSlack = 50.f;
constexpr float kRotateHintDelay = 4.f;
const char* const kRotateHintName = "PlayRotateAllIconAnimation";

// The in-game controller while a game runs on it; the board reports nothing otherwise.
InGameController* RunningController() {
    auto* controller = InGameController::Instance();
    return controller && controller->isInit ? controller : nullptr;
}
}  // namespace

GameBoard::GameBoard(std::string name) : KQ::Base::KQObject(std::move(name)) {
    blockPrefab = [] { return BoardBlock::Create(); };
}

GameBoard::~GameBoard() {
    engine::Engine::Get().CancelInvoke(this);
}

// ---------------------------------------------------------------- life cycle

void GameBoard::PreInit() {
    KQ::Base::KQObject::PreInit();
    if (!boardBGTrs) boardBGTrs = AddChild<engine::Node>("BoardBG");
    if (!onBlockTrs) onBlockTrs = AddChild<engine::Node>("OnBlock");
    if (!fallingTrs) fallingTrs = AddChild<engine::Node>("Falling");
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
    boardActionDic.clear();
    boardActionDic[BoardActionAni::BreakBlock] = std::make_unique<LineBreakAction>(this);
    boardActionDic[BoardActionAni::Revive] = std::make_unique<ReviveAction>(this);
    SpawnBoardBlocks();
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) { WriteDump(out); });
}

void GameBoard::WriteDump(nlohmann::json& out) const {
    nlohmann::json rows = nlohmann::json::array(), shapes = nlohmann::json::array();
    for (int y = 0; y < boardSize.y; ++y) {
        std::string row;
        nlohmann::json ids = nlohmann::json::array();
        for (int x = 0; x < boardSize.x; ++x) {
            const SaveBlockData& c = saveBlockData[x][y];
            switch (c.onBlockType) {
                case OnBlockType::NormalBlock:
                    row += 'N';
                    break;
                case OnBlockType::BoomBlock:
                    row += 'B';
                    break;
                case OnBlockType::LayerBlock2:
                    row += 'L';
                    break;
                default:
                    row += '.';
                    break;
            }
            ids.push_back(c.onBlockType == OnBlockType::None ? -1 : c.shapeID);
        }
        rows.push_back(row);
        shapes.push_back(ids);
    }
    out["board"] = rows;
    out["boardShapes"] = shapes;
}

void GameBoard::SpawnBoardBlocks() {
    if (boardSize.x < 1 || boardSize.y < 1 || boardSize.x > kMaxBoardSide || boardSize.y > kMaxBoardSide)
        throw std::invalid_argument("GameBoard: a board is 1 to " + std::to_string(kMaxBoardSide) +
                                    " cells a side, not " + boardSize.ToString());
    const auto w = static_cast<size_t>(boardSize.x);
    const auto h = static_cast<size_t>(boardSize.y);
    boardBlocks.assign(w, std::vector<BoardBlock*>(h, nullptr));
    onBoard.assign(w, std::vector<OnBoardBlock*>(h, nullptr));
    animationBoard.assign(w, std::vector<OnBoardBlock*>(h, nullptr));
    if (saveBlockData.size() != w) saveBlockData.assign(w, std::vector<SaveBlockData>(h));
    for (int y = 0; y < boardSize.y; ++y) {
        for (int x = 0; x < boardSize.x; ++x) {
            auto owned = blockPrefab();
            BoardBlock* cell = owned.get();
            boardBGTrs->Adopt(std::move(owned));
            cell->SetName(std::to_string(y * boardSize.x + x));
            cell->InitBlock(engine::Color::White());
            boardBlocks[x][y] = cell;  // placed below, once the template size is known
            onBoard[x][y] = nullptr;
        }
    }
    const engine::Vec2 size = boardBlocks[0][0]->RectSize();
    boardBlockRect = {-size.x / 2, -size.y / 2, size.x, size.y};
    ForEachCell([this](IntVec2 p) {
        const engine::Vec2 c = GetBoardLocalPosByPos(p);
        boardBlocks[p.x][p.y]->SetLocalPosition({c.x, c.y, 0});
    });
    boardBlockRect.x += GetBoardLocalPosByPos({0, 0}).x;
    boardBlockRect.y += GetBoardLocalPosByPos({0, 0}).y;
}

void GameBoard::InitGameBoard(const SaveBoardGrid& record) {
    KQ::Base::KQObject::Init();
    if (record.size() != static_cast<size_t>(boardSize.x) ||
        std::any_of(record.begin(), record.end(),
                    [this](const auto& col) { return col.size() != static_cast<size_t>(boardSize.y); }))
        throw std::invalid_argument("GameBoard: the saved board is not " + std::to_string(boardSize.x) +
                                    " x " + std::to_string(boardSize.y));
    isTutorial = false;
    isBoardAnimating = false;
    _closeBoardBlockMinPos = IntVec2::None();
    saveBlockData = record;
    // A board left locked by the tutorial must not refuse the real game.
    AllLockBoard(false);
    ForEachCell([this](IntVec2 p) {
        const SaveBlockData& cell = saveBlockData[p.x][p.y];
        if (cell.onBlockType != OnBlockType::None) InitBlock(p, cell.onBlockType, cell.shapeID);
    });
}

void GameBoard::InitBlock(IntVec2 pos, OnBlockType blockType, int shapeID) {
    CheckInside(pos, "InitBlock");
    OnBoardBlock* block = blockPool->GetBlock(blockType);
    if (!block) return;
    block->SetParent(onBlockTrs, false);
    const engine::Vec2 c = GetBoardLocalPosByPos(pos);
    block->SetLocalPosition({c.x, c.y, 0});
    block->SetLocalRotationZ(0);
    block->InitOnBoardBlock(shapeID, BlockBase::GetSkinSprite(OnBlockType::NormalBlock, shapeID), fallingTrs);
    if (OnBoardBlock* old = onBoard[pos.x][pos.y]) blockPool->PushBlock(old, true);
    onBoard[pos.x][pos.y] = block;
}

void GameBoard::InitForTutorial(const std::vector<std::vector<int>>& shapeIdData) {
    SetBoardByBoardData(shapeIdData, {});
    isTutorial = true;
    saveBlockData.assign(static_cast<size_t>(boardSize.x),
                         std::vector<SaveBlockData>(static_cast<size_t>(boardSize.y)));
}

void GameBoard::SetBoardByBoardData(const std::vector<std::vector<int>>& shapeIdData,
                                    const std::vector<std::vector<int>>& blockTypeData) {
    AllLockBoard(true);
    const auto& driver = shapeIdData.empty() ? blockTypeData : shapeIdData;
    for (size_t a = 0; a < driver.size(); ++a) {
        for (size_t b = 0; b < driver[a].size(); ++b) {
            if (driver[a][b] == 0) continue;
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

void GameBoard::AllLockBoard(bool isLock) {
    for (auto& col : boardBlocks)
        for (auto* cell : col)
            if (cell) cell->isLocked = isLock;
}

void GameBoard::AllLockBoard(const std::vector<IntVec2>& posArr, bool isLock) {
    for (const IntVec2& p : posArr)
        if (IsOnBoard(p) && boardBlocks[p.x][p.y]) boardBlocks[p.x][p.y]->isLocked = isLock;
}

void GameBoard::Release() {
    KQ::Base::KQObject::Release();
    StopAllCo();
    engine::Engine::Get().CancelInvoke(this);
    engine::Log::Info("animRoutineCnt: " + std::to_string(blockAnimRoutine.size()));
    for (auto& co : blockAnimRoutine) {
        if (co.IsRunning()) StopCo(co);
    }
    blockAnimRoutine.clear();
    for (auto* block : endAniBlock) {
        engine::Log::Info("endAniBlockName: " + block->Name());
        blockPool->PushBlock(block, true);
    }
    endAniBlock.clear();
    ForEachCell([this](IntVec2 p) {
        if (!saveBlockData.empty()) saveBlockData[p.x][p.y].onBlockType = OnBlockType::None;
        if (OnBoardBlock* block = onBoard[p.x][p.y])
            blockPool->PushBlock(block, true);
        else if (OnBoardBlock* parked = animationBoard[p.x][p.y])
            blockPool->PushBlock(parked, true);
        onBoard[p.x][p.y] = nullptr;
        animationBoard[p.x][p.y] = nullptr;
        boardBlocks[p.x][p.y]->DisableShadow();
    });
    previewPosList.clear();
    _closeBoardBlockMinPos = IntVec2::None();
    isBoardAnimating = false;
}

void GameBoard::OnApplicationPause(bool isFocusOut) {
    if (isFocusOut) return;
    if (!RunningController()) return;
    ClearBoardAndBlockColor();
    if (shapeGenerator) shapeGenerator->AllCancelShpaes();
}

// ---------------------------------------------------------------- placement

void GameBoard::UpdateShape(Shape* shape) {
    const engine::Vec3 p = shape->Position();
    UpdateShape(shape->blockArr, shape->shapeID, {p.x, p.y});
}

void GameBoard::CheckingBoard(Shape* shape) {
    if (CheckingBoard(shape->blockArr)) shape->isAttached = true;
}

void GameBoard::UpdateShape(const BlockGrid& shapeBlocks, int shapeID, engine::Vec2 shapeWorldPos) {
    const engine::Vec2 p = InverseTransformPoint(shapeWorldPos);
    const IntVec2 c = GetCloseBoardBlockPos(p);
    isExceptionBlock = true;
    if (isBoardAnimating) return;
    ClearBoardAndBlockColor();
    const engine::Vec2 cPos = GetBoardLocalPosByPos(c);
    if (!IsInSideBoard(p, cPos, c)) return;
    const IntVec2 size{static_cast<int>(shapeBlocks.size()),
                       shapeBlocks.empty() ? 0 : static_cast<int>(shapeBlocks[0].size())};
    const IntVec2 t = GetCloseBoardBlockMinPos(size, p, cPos, c);
    _closeBoardBlockMinPos = t;
    if (!IsCorrectBlockOnBoard(shapeBlocks, t)) return;

    previewPosList.clear();
    const engine::SpritePtr sprite = BlockBase::GetSkinSprite(OnBlockType::NormalBlock, shapeID);
    for (int j = 0; j < size.y; ++j) {
        for (int i = 0; i < size.x; ++i) {
            OnBoardBlock* block = shapeBlocks[i][j];
            if (!block) continue;
            const IntVec2 q = t + IntVec2{i, j};
            onBoard[q.x][q.y] = block;
            previewPosList.push_back(q);
            boardBlocks[q.x][q.y]->EnableShadow(sprite);
        }
    }
    std::vector<int> vertical, horizontal;
    GetFullLines(vertical, horizontal);
    for (int x : vertical)
        for (int y = 0; y < boardSize.y; ++y)
            if (OnBoardBlock* b = onBoard[x][y]) b->SetSprite(sprite, shapeID);
    for (int y : horizontal)
        for (int x = 0; x < boardSize.x; ++x)
            if (OnBoardBlock* b = onBoard[x][y]) b->SetSprite(sprite, shapeID);
    for (const IntVec2& q : previewPosList) onBoard[q.x][q.y] = nullptr;
    isExceptionBlock = false;
}

bool GameBoard::CheckingBoard(const BlockGrid& shapeBlocks) {
    if (isBoardAnimating) {
        engine::Log::Info("ANIMATING~~");
        return false;
    }
    if (_closeBoardBlockMinPos == IntVec2::None()) {
        engine::Log::Info("EXCEPTING!");
        return false;
    }
    if (isExceptionBlock) return false;
    // The target was checked by the last preview; the board cannot have changed since, but a
    // grid that does not fit must never overwrite blocks.
    if (!IsCorrectBlockOnBoard(shapeBlocks, _closeBoardBlockMinPos)) return false;

    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::LandBlock);
    lastBlockPosList.clear();
    boomAniPosList.clear();
    const IntVec2 t = _closeBoardBlockMinPos;
    const int w = static_cast<int>(shapeBlocks.size());
    const int h = shapeBlocks.empty() ? 0 : static_cast<int>(shapeBlocks[0].size());
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            OnBoardBlock* block = shapeBlocks[i][j];
            if (!block) continue;
            const IntVec2 q = t + IntVec2{i, j};
            const engine::Vec2 c = GetBoardLocalPosByPos(q);
            block->AttachBoard(onBlockTrs, {c.x, c.y, 0});
            onBoard[q.x][q.y] = block;
            saveBlockData[q.x][q.y].onBlockType = block->blockType;
            saveBlockData[q.x][q.y].shapeID = block->shapeID;
            boardBlocks[q.x][q.y]->DisableShadow();
            lastBlockPosList.push_back(q);
        }
    }
    _closeBoardBlockMinPos = IntVec2::None();
    const bool cleared = CheckBoardFullLines();
    KQ::Logic::InGameData::Instance()->AddScoreBlock(static_cast<int32_t>(lastBlockPosList.size()), cleared);
    return true;
}

IntVec2 GameBoard::GetCloseBoardBlockPos(engine::Vec2 shapePos) const {
    auto sqr = [&](IntVec2 cell) {
        const engine::Vec2 d = GetBoardLocalPosByPos(cell) - shapePos;
        return d.x * d.x + d.y * d.y;
    };
    IntVec2 best{0, 0};
    float bestDist = sqr(best);
    for (int y = 0; y < boardSize.y; ++y) {
        for (int x = 0; x < boardSize.x; ++x) {
            const float d = sqr({x, y});
            if (d < bestDist) {
                bestDist = d;
                best = {x, y};
            }
        }
    }
    return best;
}

bool GameBoard::IsInSideBoard(engine::Vec2 shapePos, engine::Vec2 closeBoardTrsPos,
                              IntVec2 closeBoardPos) const {
    if (closeBoardPos.x > 0 && closeBoardPos.x < boardSize.x - 1 && closeBoardPos.y > 0 &&
        closeBoardPos.y < boardSize.y - 1)
        return true;
    return std::abs(shapePos.x - closeBoardTrsPos.x) < boardBlockRect.width / 2 + kBorderSlack &&
           std::abs(shapePos.y - closeBoardTrsPos.y) < boardBlockRect.height / 2 + kBorderSlack;
}

IntVec2 GameBoard::GetCloseBoardBlockMinPos(IntVec2 shapeArrSize, engine::Vec2 shapePos,
                                            engine::Vec2 closeBoardTrsPos, IntVec2 closeBoardPos) const {
    const int sw = shapeArrSize.x;
    const int sh = shapeArrSize.y;
    const float dx = shapePos.x - closeBoardTrsPos.x;
    const float dy = shapePos.y - closeBoardTrsPos.y;
    IntVec2 t;
    if (sw % 2 == 1)
        t.x = closeBoardPos.x - (sw - 1) / 2;
    else
        t.x = dx >= 0 ? closeBoardPos.x - sw / 2 + 1 : closeBoardPos.x - sw / 2;
    if (sh % 2 == 1)
        t.y = closeBoardPos.y - (sh - 1) / 2;
    else
        t.y = dy < 0 ? closeBoardPos.y - sh / 2 + 1 : closeBoardPos.y - sh / 2;
    return t;
}

namespace {

// Every marked cell of the grid (blocks or flags, [column][row]) on the board, unlocked and empty.
template <class Grid>
bool FitsWithTopLeftAt(const GameBoard& board, const Grid& shapeArr, IntVec2 t) {
    for (size_t i = 0; i < shapeArr.size(); ++i) {
        for (size_t j = 0; j < shapeArr[i].size(); ++j) {
            if (!shapeArr[i][j]) continue;
            const IntVec2 q = t + IntVec2{static_cast<int>(i), static_cast<int>(j)};
            if (!board.IsOnBoard(q) || board.boardBlocks[q.x][q.y]->isLocked || board.onBoard[q.x][q.y])
                return false;
        }
    }
    return true;
}

}  // namespace

bool GameBoard::IsCorrectBlockOnBoard(const BlockGrid& shapeArr, IntVec2 t) const {
    return FitsWithTopLeftAt(*this, shapeArr, t);
}

bool GameBoard::IsCorrectBlockOnBoard(const FlagGrid& shapeArr, IntVec2 t) const {
    return FitsWithTopLeftAt(*this, shapeArr, t);
}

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
    const engine::Vec2 size =
        boardBlocks.empty() || !boardBlocks[0][0] ? engine::Vec2{96, 96} : boardBlocks[0][0]->RectSize();
    const float px = size.x + blockMargin;
    const float py = size.y + blockMargin;
    const float x0 = -(boardSize.x - 1) * px / 2;
    const float y0 = (boardSize.y - 1) * py / 2;
    return {x0 + pos.x * px, y0 - pos.y * py};
}

engine::Vec3 GameBoard::GetBoardTrsPosByPos(IntVec2 pos) const {
    CheckInside(pos, "GetBoardTrsPosByPos");
    const engine::Vec2 w = TransformPoint(GetBoardLocalPosByPos(pos));
    return {w.x, w.y, 0};
}

BoardBlock* GameBoard::GetBoardBlockTrs(IntVec2 pos) const {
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
    vertical.clear();
    horizontal.clear();
    for (int y = 0; y < boardSize.y; ++y) {
        bool full = true;
        for (int x = 0; x < boardSize.x && full; ++x) full = onBoard[x][y] != nullptr;
        if (full) horizontal.push_back(y);
    }
    for (int x = 0; x < boardSize.x; ++x) {
        bool full = true;
        for (int y = 0; y < boardSize.y && full; ++y) full = onBoard[x][y] != nullptr;
        if (full) vertical.push_back(x);
    }
}

bool GameBoard::CheckBoardFullLines() {
    specialBlockCount = 0;
    GetFullLines(verticalLines, horizontalLines);
    if (verticalLines.empty() && horizontalLines.empty()) return false;
    ForEachCell([this](IntVec2 p) {
        if (OnBoardBlock* b = onBoard[p.x][p.y]) b->InitBeforeCheck();
    });
    ClearFullLines();
    // Until the break animation exists, the removed blocks go back to the pool at once.
    BreakParkedBlocks();
    if (auto* controller = RunningController())
        controller->LineClearCo = controller->RestartCo(
            controller->LineClearCo, controller->LineClearAnimationRoutine(), "LineClearAnimationRoutine");
    return true;
}

void GameBoard::ClearFullLines() {
    boomBlockList.clear();
    crossBoomPosList.clear();
    for (int y : horizontalLines)
        for (int x = 0; x < boardSize.x; ++x) DestroyBlock({x, y}, BoomDir::Width, true, false);
    for (int x : verticalLines)
        for (int y = 0; y < boardSize.y; ++y) DestroyBlock({x, y}, BoomDir::Height, true, false);

    while (!boomBlockList.empty()) {
        std::vector<BoomInfo> distinct;
        for (const BoomInfo& info : boomBlockList) {
            auto taken = std::find_if(distinct.begin(), distinct.end(),
                                      [&](const BoomInfo& d) { return d.boomPos == info.boomPos; });
            if (taken == distinct.end()) {
                distinct.push_back(info);
                continue;
            }
            taken->boomDir = BoomDir::Both;
            crossBoomPosList.push_back(taken->boomPos);
        }
        boomBlockList.clear();
        for (BoomInfo& info : distinct) {
            info.specBlock->OnDestoryBlock(this, boardSize, info.boomPos, info.boomDir);
            info.isUsed = true;
            onBoard[info.boomPos.x][info.boomPos.y] = nullptr;
        }
    }

    const int lines = static_cast<int>(horizontalLines.size() + verticalLines.size());
    KQ::Logic::InGameData::Instance()->AddScoreLine(lines, specialBlockCount);
    OnCheckGetStar.Invoke(lines + specialBlockCount);
}

void GameBoard::DestroyBlock(IntVec2 destroyPos, BoomDir boomDir, bool isFirstBreak, bool isDeleteForce) {
    if (!IsOnBoard(destroyPos)) return;
    OnBoardBlock* block = onBoard[destroyPos.x][destroyPos.y];
    if (!block) return;
    animationBoard[destroyPos.x][destroyPos.y] = block;
    SaveBlockData& record = saveBlockData[destroyPos.x][destroyPos.y];
    if (!isDeleteForce) {
        if (auto* layer = dynamic_cast<IDisruptSpecialBlock*>(block)) {
            if (isFirstBreak && layer->isBreaked) return;
            if (!layer->OnDisruptBlock(isFirstBreak)) {
                record.onBlockType = layer->savingBlockType;
                return;
            }
        } else if (auto* boom = dynamic_cast<IDestorySpecialBlock*>(block)) {
            boomBlockList.push_back({boom, destroyPos, boomDir, false});
            record.onBlockType = OnBlockType::None;
            return;
        }
    }
    record.onBlockType = OnBlockType::None;
    onBoard[destroyPos.x][destroyPos.y] = nullptr;
}

bool GameBoard::IsClear() const {
    for (const auto& col : onBoard)
        for (auto* b : col)
            if (b) return false;
    return true;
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
    return BlockOverlaped(ToFlagGrid(curShapeArr), boardMinPos);
}

bool GameBoard::BlockOverlaped(const FlagGrid& curShapeArr, IntVec2 boardMinPos) const {
    for (size_t i = 0; i < curShapeArr.size(); ++i) {
        for (size_t j = 0; j < curShapeArr[i].size(); ++j) {
            if (!curShapeArr[i][j]) continue;
            const IntVec2 q = boardMinPos + IntVec2{static_cast<int>(i), static_cast<int>(j)};
            // A cell off the board counts as taken: a grid never fits hanging over the edge.
            if (!IsOnBoard(q) || onBoard[q.x][q.y]) return true;
        }
    }
    return false;
}

bool GameBoard::IsOverlapedShape(const BlockGrid& shapeArr) const {
    return IsOverlapedShape(ToFlagGrid(shapeArr), 1);
}

bool GameBoard::IsOverlapedShape(const FlagGrid& shapeArr, int rotCount) const {
    return FitsSomewhere(GetTakenRows(), ShapeFootprint::Orientations(shapeArr, rotCount));
}

GameBoard::TakenRows GameBoard::GetTakenRows() const {
    TakenRows taken;
    taken.width = boardSize.x;
    taken.height = boardSize.y;
    for (int x = 0; x < boardSize.x; ++x)
        for (int y = 0; y < boardSize.y; ++y)
            if (onBoard[x][y]) taken.rows[y] |= std::uint64_t{1} << x;
    return taken;
}

bool GameBoard::FitsSomewhere(const TakenRows& taken, const ShapeFootprint& shape) {
    // The whole grid, empty border cells included, must lie on the board: its left column may
    // stand on columns 0 .. width − shape.width, its top row on rows 0 .. height − shape.height.
    if (shape.width > taken.width || shape.height > taken.height) return false;
    const int spanX = taken.width - shape.width + 1;  // 1 .. 64
    const std::uint64_t startColumns = spanX == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << spanX) - 1;
    const int rowCount = static_cast<int>(shape.rows.size());
    for (int y = 0; y <= taken.height - shape.height; ++y) {
        // Bit x of `blocked`: the grid with its left column on x meets a taken cell. A filled
        // cell b of row r meets one for every x whose bit x + b is set in board row y + r.
        std::uint64_t blocked = 0;
        for (int r = 0; r < rowCount && (blocked & startColumns) != startColumns; ++r) {
            std::uint64_t cells = shape.rows[r];
            if (!cells) continue;
            // a row below the board (only a column taller than column 0 reaches it) is taken
            if (y + r >= taken.height) {
                blocked = ~std::uint64_t{0};
                break;
            }
            const std::uint64_t boardRow = taken.rows[y + r];
            for (; cells; cells &= cells - 1) blocked |= boardRow >> std::countr_zero(cells);
        }
        if (~blocked & startColumns) return true;
    }
    return false;
}

bool GameBoard::FitsSomewhere(const TakenRows& taken, const std::vector<ShapeFootprint>& orientations) {
    return std::any_of(orientations.begin(), orientations.end(),
                       [&taken](const ShapeFootprint& fp) { return FitsSomewhere(taken, fp); });
}

bool GameBoard::IsOverlapedShape(Shape* shape) const {
    return IsOverlapedShape(shape->blockArr);
}

namespace {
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

void GameBoard::CheckNoLandNoRotate(const std::vector<FlagGrid>& currShapes) {
    const bool anyFits = std::any_of(currShapes.begin(), currShapes.end(),
                                     [this](const FlagGrid& g) { return IsOverlapedShape(g, 1); });
    lastNoLandNoRotate = !anyFits;
    auto& engineRef = engine::Engine::Get();
    engineRef.CancelInvoke(this, kRotateHintName);
    auto* controller = RunningController();
    if (anyFits) {
        if (controller) controller->NoLandNoRotate = false;
        return;
    }
    engine::Log::Info("NO ROTATE AND NO LAND~~~!!");
    if (controller) {
        controller->NoLandNoRotate = true;
        engineRef.Invoke(this, kRotateHintName, kRotateHintDelay, [] {
            if (auto* c = RunningController()) c->PlayRotateAllIconAnimation();
        });
    }
}

void GameBoard::CheckGameOver(const std::vector<FlagGrid>& currShapes, bool isCallBack) {
    CheckNoLandNoRotate(currShapes);
    // Each grid is tried in its four quarter turns on a copy: the tray shapes are not turned.
    lastFitShapeCount = static_cast<int>(std::count_if(
        currShapes.begin(), currShapes.end(), [this](const FlagGrid& g) { return IsOverlapedShape(g, 4); }));
    bool haveCanLand = true;
    if (shapeGenerator) {
        shapeGenerator->UpdateCanLandShapeData();
        haveCanLand = shapeGenerator->IsHaveCanLandShapeData();
    }
    if (!isCallBack) return;
    auto* controller = RunningController();
    if (!controller) return;
    if (lastFitShapeCount == 0) {
        if (!haveCanLand) {
            controller->OnGameOver(true, false);
            return;
        }
        controller->OnGameOver(false, false);
    }
    controller->SaveInGameData();
}

// ---------------------------------------------------------------- board actions

engine::Routine GameBoard::PlayBoardAnimation(BoardActionAni actionAni,
                                              KQ::UI::SpecialGauge* /*specialGauge*/) {
    isBoardAnimating = true;
    auto it = boardActionDic.find(actionAni);
    if (it != boardActionDic.end() && it->second) co_await it->second->PlayAnimation(animationBoard);
    blockAnimRoutine.clear();
    // The full-gauge routine joins here with the special gauge.
    isBoardAnimating = false;
}

void GameBoard::BreakParkedBlocks() {
    ForEachCell([this](IntVec2 p) {
        OnBoardBlock* parked = animationBoard[p.x][p.y];
        if (!parked) return;
        animationBoard[p.x][p.y] = nullptr;
        if (onBoard[p.x][p.y] == parked) {
            if (auto* layer = dynamic_cast<LayerBlock*>(parked); layer && layer->isLayer2Ani)
                layer->ApplyStrippedLook();
            return;
        }
        blockPool->PushBlock(parked, true);
    });
}

void GameBoard::AddEndAniBlock(IntVec2 pos, OnBoardBlock* onBlock) {
    if (IsOnBoard(pos)) animationBoard[pos.x][pos.y] = nullptr;
    endAniBlock.push_back(onBlock);
}

void GameBoard::RemoveEndAniBlock(OnBoardBlock* onBlock) {
    auto it = std::find(endAniBlock.begin(), endAniBlock.end(), onBlock);
    if (it != endAniBlock.end()) endAniBlock.erase(it);
    blockPool->PushBlock(onBlock, true);
}

// ---------------------------------------------------------------- helpers

void GameBoard::ForEachCell(const std::function<void(IntVec2)>& fn) const {
    for (int y = 0; y < boardSize.y; ++y)
        for (int x = 0; x < boardSize.x; ++x) fn({x, y});
}

void GameBoard::CheckInside(IntVec2 pos, const char* what) const {
    if (!IsOnBoard(pos))
        throw std::out_of_range(std::string("GameBoard::") + what + ": cell outside the board " +
                                pos.ToString());
}

}  // namespace KQ::Logic
