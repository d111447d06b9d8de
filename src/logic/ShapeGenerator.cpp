/*
 * Deals the tray's pieces and takes them back. PreInit loads the settings and catalogue, creates
 * the shape pool and works out the slots; InitShapeGenerator then restores a saved tray or deals a
 * new one. Both AddBlock overloads settle a kind, a layout and a list of blocks and pass them to
 * InitShapePrefab, which binds the callbacks. A used or replaced shape comes back through
 * PushToShapePool, which deals its replacement or, once the tray is empty, a full tray. Random
 * draws read canUseShapes and replacements read canLandShapeList; both point into totalShapes, so
 * that vector must not change while they are filled.
 */
#include "logic/ShapeGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StateDump.h"
#include "lib/GameUtil.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/GameBoard.h"
#include "logic/InGameData.h"
#include "logic/OnBoardBlock.h"
#include "logic/ShapeItemInterface.h"
#include "sdb/SdbInstance.h"

namespace KQ::Logic {

using engine::Vec2;
using KQ::Sdb::ArrayLayout;
using KQ::Sdb::ShapeData;
using KQ::Util::GameUtil;

namespace {
bool Contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}
}  // namespace

ShapeGenerator::ShapeGenerator(std::string name) : KQ::Base::KQObject(std::move(name)) {}

ShapeGenerator::~ShapeGenerator() = default;

// ---- life cycle ----

void ShapeGenerator::PreInit() {
    KQ::Base::KQObject::PreInit();
    gameSetting = KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get();
    shapeConstData = KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Get();
    if (!shapePrefab) shapePrefab = [] { return Shape::CreateDefault(); };
    // At least one slot, since the pool size and the slot geometry below are derived from this
    // count.
    blockCount = std::max(blockCount, 1);
    shapePool = std::make_unique<KQ::Util::ObjectPool<Shape>>(shapePrefab, "Shape", this, blockCount,
                                                              std::max(blockCount / 2, 1), false);
    shapeList.clear();
    // Both kind lists are emptied before totalShapes is reassigned below, because they hold
    // pointers into it that would be left dangling.
    canUseShapes.clear();
    canLandShapeList.clear();
    blockIgnoreList.clear();
    currBlockIgnoreList.clear();
    if (!inGameData) inGameData = InGameData::Instance();
    // the counters outlive the screen: the subscription goes with this tray
    breakLineSubscription_ =
        inGameData->OnNotifyChangedBreakLine.Add([this](int32_t newLine) { SetCanUseShapeList(newLine); });
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) { WriteDump(out); });
    totalShapes = shapeConstData->shapes;
    BuildLandingFootprints();
    if (blockPool) blockPool->PreInitDynamicBlockpool();

    // slot geometry from the width of the shape template
    Shape* probe = shapePool->Pop(false);
    const float w = probe->RectSize().x;
    shapePool->Push(probe);
    widthAndMargin = w + 100.f;
    // Centres the row of slots on the tray's own origin. With three slots and a template 420 wide
    // the pitch is 520 and slot 0 sits at -520, so the slots are at -520, 0 and 520.
    shapeStartPos = {-(blockCount - 1) * (w + 100.f) / 2.f, 0};
}

void ShapeGenerator::InitShapeGenerator(const std::vector<SaveShapeData>& saveShape,
                                        const std::vector<int>& blockIgnoreList_) {
    blockIgnoreList = blockIgnoreList_;
    SetCanUseShapeList(inGameData->breakLineCount);
    UpdateCanLandShapeData();
    // A tray already filled by the tutorial keeps its shapes, but the barred ids, the unlocked
    // kinds and the landing list above are refreshed for it all the same.
    if (isInit) return;
    KQ::Base::KQObject::Init();
    // Entries are placed by their position in the list, as the saved data holds no slot: two
    // pieces saved from slots 1 and 2 come back in slots 0 and 1.
    for (size_t k = 0; k < saveShape.size(); ++k) AddBlock(SlotPos(static_cast<int>(k)), saveShape[k]);
    // Deals only if no saved shape made it into the tray, because ReloadBlocks returns at once
    // when shapeList has entries.
    ReloadBlocks();
}

void ShapeGenerator::InitForTutorial(const std::vector<int>& shapeIDs) {
    KQ::Base::KQObject::Init();
    // Surplus ids are ignored and missing ones leave their slots empty: two ids in a tray of three
    // fill slots 0 and 1.
    const int n = std::min(blockCount, static_cast<int>(shapeIDs.size()));
    for (int k = 0; k < n; ++k) AddBlock(SlotPos(k), false, shapeIDs[k], 0, true);
}

void ShapeGenerator::Release() {
    KQ::Base::KQObject::Release();
    // Each shape hands its remaining blocks to blockPool before it goes back to its own pool, and
    // blockPool is released only after the last of them. The loop calls ReleaseShape directly
    // rather than PushToShapePool, which would deal new pieces and change shapeList during the
    // walk.
    for (Shape* shape : shapeList) {
        shape->ReleaseShape(blockPool);
        shapePool->Push(shape);
    }
    shapeList.clear();
    if (blockPool) blockPool->ReleaseDynamicBlockPool();
}

// ---- dealing ----

const ShapeData* ShapeGenerator::GetShapeDataById(int shapeID) const {
    // The id doubles as the index into the catalogue, so a value outside it gives nullptr instead
    // of a read past the end.
    if (shapeID < 0 || shapeID >= static_cast<int>(totalShapes.size())) return nullptr;
    return &totalShapes[shapeID];
}

Shape* ShapeGenerator::AddBlock(Vec2 spawnPos, bool isCheckBoard, int shapeID, int rotIdx, bool isTuto) {
    const ShapeData* kind = nullptr;
    if (isCheckBoard) {
        kind = GetShapeDataFromBoard(shapeID);
        // nothing else can land: the replaced kind comes back rather than leaving the slot empty
        if (!kind) kind = GetShapeDataById(shapeID);
    } else if (shapeID == kRandomShapeID) {
        kind = GetRandomShapeData();
    } else {
        kind = GetShapeDataById(shapeID);
    }
    if (!kind) {
        engine::Log::Error("AddBlock: no shape kind for id " + std::to_string(shapeID));
        return nullptr;
    }
    // Blocks are counted on the unturned layout; a quarter turn moves cells but keeps their
    // number, so the list still matches the turned layout made next.
    std::vector<OnBoardBlock*> blocks = GetBlocksByShape(kind->shapeArr, nullptr, false);
    const ArrayLayout layout = RotationShapeArr(kind->shapeArr, kind->rotateCnt, rotIdx);
    return InitShapePrefab(*kind, layout, blocks, isTuto, spawnPos);
}

Shape* ShapeGenerator::AddBlock(Vec2 spawnPos, const SaveShapeData& saveData) {
    const ShapeData* kind = GetShapeDataById(saveData.shapeID);
    if (!kind) {
        engine::Log::Error("AddBlock: saved shape id " + std::to_string(saveData.shapeID) +
                           " is not in the catalogue");
        return nullptr;
    }
    // The saved grid already has its orientation, so no turn is applied. The saved types are
    // matched to its marked cells in building order, which is why layout and types must come from
    // the same entry.
    const ArrayLayout layout = GameUtil::BoolArrayToArrLayout(saveData.blockArr);
    std::vector<OnBoardBlock*> blocks = GetBlocksByShape(layout, &saveData.onBlockTypes, false);
    return InitShapePrefab(*kind, layout, blocks, false, spawnPos);
}

Shape* ShapeGenerator::InitShapePrefab(const ShapeData& kind, const ArrayLayout& layout,
                                       const std::vector<OnBoardBlock*>& blocks, bool isTuto, Vec2 spawnPos) {
    Shape* shape = shapePool->Pop();
    shape->SetAsLastSibling();
    shape->inGameController = inGameController;
    shape->InitShape(layout, kind.shapeId, blocks,
                     BlockBase::GetSkinSprite(OnBlockType::NormalBlock, kind.shapeId), fallingTrs, isTuto);
    shape->SetLocalPosition({kSpawnStartLocalPos.x, kSpawnStartLocalPos.y, 0});
    shapeList.push_back(shape);
    // The shape comes from a pool and may have been bound before; clearing first keeps each
    // handler bound once, so a landing is not reported twice.
    shape->OnCheckingBoard.Clear();
    shape->OnDestoryShape.Clear();
    shape->OnUpdateShape.Clear();
    if (gameBoard) {
        GameBoard* board = gameBoard;
        shape->OnCheckingBoard += [board](Shape* s) { board->CheckingBoard(s); };
        shape->OnUpdateShape += [board](Shape* s) { board->UpdateShape(s); };
    }
    // Bound even without a board, because this callback is how a shape leaves shapeList and gets
    // back to the pool.
    shape->OnDestoryShape += [this](Shape* s, bool isReFill) { PushToShapePool(s, isReFill); };
    shape->showRoutine = shape->RestartCo(shape->showRoutine, shape->ShowShape(spawnPos), "ShowShape");
    return shape;
}

// Finds the slot from originalLocalPos, not from the live position or the list index, since
// shapeList is in dealing order and shrinks as pieces are used. With slot 0 at -520 and a pitch of
// 520, an x of 0 gives (0 + 520) / 520 = 1. Rounding absorbs small float errors. Attached shapes
// no longer count as resting in a slot.
Shape* ShapeGenerator::ShapeInSlot(int slot) const {
    if (widthAndMargin <= 0) return nullptr;
    for (Shape* s : shapeList) {
        if (!s || s->isAttached) continue;
        const float k = (s->originalLocalPos.x - shapeStartPos.x) / widthAndMargin;
        if (static_cast<int>(std::lround(k)) == slot) return s;
    }
    return nullptr;
}

void ShapeGenerator::WriteDump(nlohmann::json& out) const {
    nlohmann::json tray = nlohmann::json::array();
    for (int slot = 0; slot < blockCount; ++slot) {
        const Shape* s = ShapeInSlot(slot);
        if (!s) {
            // An empty slot is written as null so that the array index stays equal to the slot
            // number.
            tray.push_back(nullptr);
            continue;
        }
        nlohmann::json piece;
        piece["shapeID"] = s->shapeID;
        const auto flags = s->GetCurrentFlags();
        nlohmann::json rows = nlohmann::json::array();
        const int w = static_cast<int>(flags.size()), h = w ? static_cast<int>(flags[0].size()) : 0;
        // Flags are stored [column][row], so the row runs in the outer loop to give one string per
        // row. A grid of two columns with only the top right cell empty gives "#." and then "##".
        for (int y = 0; y < h; ++y) {
            std::string r;
            for (int x = 0; x < w; ++x) r += flags[x][y] ? '#' : '.';
            rows.push_back(r);
        }
        piece["rows"] = rows;
        nlohmann::json types = nlohmann::json::array();
        for (auto t : s->blockTypeList) types.push_back(std::string(OnBlockTypeName(t)));
        piece["types"] = types;
        tray.push_back(piece);
    }
    out["tray"] = tray;
}

void ShapeGenerator::ReloadBlocks() {
    if (!shapeList.empty()) return;
    for (int k = 0; k < blockCount; ++k) AddBlock(SlotPos(k), false, kRandomShapeID, -1, false);
    // The barred kinds drawn into this tray replace the old bars only after the whole tray is
    // dealt, so both lists apply during the deal. If barred kind 7 is drawn now, it is shut out of
    // the rest of this tray and of the next one, and may return in the one after that.
    blockIgnoreList = currBlockIgnoreList;
    currBlockIgnoreList.clear();
}

// The shape leaves shapeList first, so that the choice of a replacement, the empty-tray test and
// the game-over check see only the pieces that remain.
void ShapeGenerator::PushToShapePool(Shape* shape, bool isReFill) {
    shapeList.erase(std::remove(shapeList.begin(), shapeList.end(), shape), shapeList.end());
    // Position and id are copied before the shape goes to the pool, because AddBlock may pop the
    // same object again and overwrite them.
    const engine::Vec3 pos = shape->LocalPosition();
    const int shapeID = shape->shapeID;
    shapePool->Push(shape);
    if (isReFill) {
        shape->ReleaseShape(blockPool);
        AddBlock(pos.XY(), true, shapeID, -1, false);
    } else {
        // No pool is passed because the landed blocks now belong to the board; returning them here
        // would take them out of play.
        shape->ReleaseShape(nullptr);
        // the lesson deals only its own pieces: the real game deals its first tray itself
        if (shapeList.empty() && !(inGameData && inGameData->isTutorial)) ReloadBlocks();
    }
    // Runs last so that the check covers the replacement or the newly dealt tray.
    if (gameBoard) gameBoard->CheckGameOver(shapeList, true);
}

// ---- drawing kinds ----

float ShapeGenerator::CurrentWeight(const ShapeData& kind) const {
    const auto* band = kind.GetRequireAndFreqOrNull(canUseLine_);
    return band ? band->frequency : 0.f;
}

// Rebuilds the unlocked kinds for a line count; a kind without a band for that count is left out.
// It runs at game start and on each change of the line counter. canLandShapeList is not touched
// and may hold kinds chosen for an earlier count until UpdateCanLandShapeData runs.
void ShapeGenerator::SetCanUseShapeList(int newLine) {
    canUseLine_ = newLine;
    canUseShapes.clear();
    canUseShapesFrequency = 0;
    for (const ShapeData& kind : totalShapes) {
        const auto* band = kind.GetRequireAndFreqOrNull(newLine);
        if (!band) continue;
        canUseShapes.push_back(&kind);
        canUseShapesFrequency += band->frequency;
    }
    engine::Log::Info("FULL FRE: " + std::to_string(canUseShapesFrequency * 100.f));
}

// Draws r and picks the first kind whose running sum of weights, in whole hundredths, reaches r; a
// barred pick is thrown away and drawn again. With weights 0.5, 0.25 and 0.25, r runs from 0 to
// 99: 0 to 50 picks the first kind, 51 to 75 the second and 76 to 99 the third.
int ShapeGenerator::GetRandomShapeIdxByFrequency() {
    // Index 0 is not valid for an empty list; GetRandomShapeData tests for that case before it
    // uses the result.
    if (canUseShapes.empty()) return 0;
    const int total = Hundredths(canUseShapesFrequency);
    const int lastR = std::max(total, 1) - 1;  // r is drawn from [0, lastR]

    // A draw can only succeed when some kind is reachable by the walk and barred by neither list;
    // without one the loop below would never end, so the bars give way for this draw. The walk
    // picks kind i for exactly the r with (highest running sum before i) < r <= (running sum at i),
    // so a kind counts as reachable only when one such r lies in [0, lastR]. (A last kind of one
    // hundredth after a first of 1.0 is never picked: 101 r values, 0 to 100, all go to the first.)
    bool anyAllowed = false;
    int running = 0;
    int highest = -1;  // before the first kind every r from 0 up is still open
    for (size_t i = 0; i < canUseShapes.size() && !anyAllowed; ++i) {
        running += Hundredths(CurrentWeight(*canUseShapes[i]));
        const bool reachable = std::max(highest + 1, 0) <= std::min(running, lastR);
        highest = std::max(highest, running);
        const int id = canUseShapes[i]->shapeId;
        anyAllowed = reachable && !Contains(blockIgnoreList, id) && !Contains(currBlockIgnoreList, id);
    }

    // Each weight is cut to hundredths separately, so the running sum can end below the total:
    // four weights of 0.125 add up to 48 against a total of 50. For an r of 49 the walk picks
    // nothing, and idx and id keep their earlier values, at first those of kind 0.
    int idx = 0;
    int id = canUseShapes[0]->shapeId;
    while (true) {
        const int r = engine::Random::Range(0, total);
        int sum = 0;
        for (size_t i = 0; i < canUseShapes.size(); ++i) {
            sum += Hundredths(CurrentWeight(*canUseShapes[i]));
            if (sum >= r) {
                idx = static_cast<int>(i);
                id = canUseShapes[i]->shapeId;
                break;
            }
        }
        // This draw is returned without being added to currBlockIgnoreList.
        if (!anyAllowed) {
            engine::Log::Warning("every usable shape is barred; the bars are lifted for this draw");
            return idx;
        }
        bool rejected = false;
        if (Contains(blockIgnoreList, id)) {
            engine::Log::Info("_____IGNORE!!_____" + std::to_string(id));
            rejected = true;
        }
        if (Contains(currBlockIgnoreList, id)) {
            engine::Log::Info("_____IGNORE!!___Curr__" + std::to_string(id));
            continue;
        }
        if (rejected) continue;
        // Only kinds listed in ignoreOverlapIDs are remembered, so other kinds may repeat within a
        // tray.
        for (int barred : gameSetting->ignoreOverlapIDs)
            if (barred == id) currBlockIgnoreList.push_back(id);
        return idx;
    }
}

const ShapeData* ShapeGenerator::GetRandomShapeData() {
    if (totalShapes.empty() || canUseShapes.empty()) {
        engine::Log::Error("Shape Data is NULL!!!!");
        return nullptr;
    }
    return canUseShapes[GetRandomShapeIdxByFrequency()];
}

bool ShapeGenerator::IsInCanLand(int shapeID) const {
    return std::any_of(canLandShapeList.begin(), canLandShapeList.end(),
                       [shapeID](const ShapeData* k) { return k->shapeId == shapeID; });
}

// Chooses evenly, not by weight, among the kinds that can land, leaving out the replaced kind and
// those already in the tray. If none is left, it repeats the kind of the first remaining shape, or
// the replaced kind when the tray is otherwise empty, provided that kind can land. On nullptr
// AddBlock falls back to the replaced kind.
const ShapeData* ShapeGenerator::GetShapeDataFromBoard(int prevShapeID) {
    if (canLandShapeList.empty()) return nullptr;
    std::vector<const ShapeData*> candidates = canLandShapeList;
    std::erase_if(candidates, [&](const ShapeData* k) {
        // The weight is read at the current line count, which drops kinds that were listed earlier
        // but have no band, or a zero weight, now.
        if (k->shapeId == prevShapeID || CurrentWeight(*k) <= 0) return true;
        return std::any_of(shapeList.begin(), shapeList.end(),
                           [k](const Shape* s) { return s->shapeID == k->shapeId; });
    });
    if (!candidates.empty()) return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
    if (!shapeList.empty()) {
        const int first = shapeList.front()->shapeID;
        return IsInCanLand(first) ? GetShapeDataById(first) : nullptr;
    }
    return IsInCanLand(prevShapeID) ? GetShapeDataById(prevShapeID) : nullptr;
}

std::vector<OnBoardBlock*> ShapeGenerator::GetBlocksByShape(const ArrayLayout& shapeArr,
                                                            const std::vector<OnBlockType>* blockData,
                                                            bool isExternal) {
    int n = 0;
    for (const auto& row : shapeArr.rows)
        for (bool cell : row.row) n += cell ? 1 : 0;

    std::vector<OnBlockType> types(static_cast<size_t>(n), OnBlockType::NormalBlock);
    if (!isExternal) {
        // Saved types take precedence over the layer cycle, so restoring a tray never seeds an
        // extra layer block. For four cells and a saved list holding a single layer block, the
        // result is one layer block and three plain ones.
        if (blockData) {
            // a saved boom type becomes a plain block; missing entries stay plain
            for (int i = 0; i < n && i < static_cast<int>(blockData->size()); ++i)
                if ((*blockData)[i] == OnBlockType::LayerBlock2) types[i] = OnBlockType::LayerBlock2;
        } else if (n > 0 && GameUtil::IsSpawnSpecialBlock(
                                gameSetting->specialBlockCycleDic.at(OnBlockType::LayerBlock2),
                                inGameData->breakLineCount)) {
            // The cycle turns exactly one cell of the shape into a layer block; the test for n > 0
            // keeps this index valid.
            types[engine::Random::Range(0, n)] = OnBlockType::LayerBlock2;
        }
    }
    std::vector<OnBoardBlock*> blocks;
    blocks.reserve(types.size());
    for (OnBlockType t : types) blocks.push_back(blockPool->GetBlock(t));
    return blocks;
}

ArrayLayout ShapeGenerator::RotationShapeArr(const ArrayLayout& shapeArr, int totalRotCnt, int idx) {
    // A random count stays below totalRotCnt, so a kind with a count of 1 is never turned. An
    // explicit idx is used as given, without a check against totalRotCnt.
    const int turns = idx == -1 ? engine::Random::Range(0, totalRotCnt) : idx;
    if (turns <= 0) return shapeArr;
    auto grid = GameUtil::ArrLayoutToBoolArray(shapeArr);
    for (int i = 0; i < turns; ++i) grid = GameUtil::RotateToRightArray(grid);
    return GameUtil::BoolArrayToArrLayout(grid);
}

// Entry i belongs to totalShapes[i], so the two vectors must keep the same order and length.
// Working the orientations out once spares UpdateCanLandShapeData from turning every grid on each
// call.
void ShapeGenerator::BuildLandingFootprints() {
    landingFootprints_.clear();
    landingFootprints_.reserve(totalShapes.size());
    for (const ShapeData& kind : totalShapes)
        landingFootprints_.push_back(
            ShapeFootprint::Orientations(GameUtil::ArrLayoutToBoolArray(kind.shapeArr), kind.rotateCnt));
}

// Needs an up-to-date canUseShapes, so SetCanUseShapeList has to run first. Without a board, every
// unlocked kind not listed in ignoreBlockIDs counts as able to land.
void ShapeGenerator::UpdateCanLandShapeData() {
    canLandShapeList.clear();
    if (landingFootprints_.size() != totalShapes.size()) BuildLandingFootprints();
    // one snapshot of the board for every kind; each kind stops at its first free placement
    const GameBoard::TakenRows taken = gameBoard ? gameBoard->GetTakenRows() : GameBoard::TakenRows{};
    for (const ShapeData* kind : canUseShapes) {
        if (Contains(gameSetting->ignoreBlockIDs, kind->shapeId)) continue;
        const auto index =
            static_cast<size_t>(kind - totalShapes.data());  // canUseShapes point into totalShapes
        if (gameBoard && !GameBoard::FitsSomewhere(taken, landingFootprints_[index])) continue;
        canLandShapeList.push_back(kind);
    }
}

// ---- item bar ----

void ShapeGenerator::UseItem(ShapeItemInterface* shapeItem) {
    if (!shapeItem) return;
    shapeItem->StartItemUsing(shapeList);
    // Binds only the shapes in the tray at this moment. The handlers are cleared first so that a
    // second item use replaces the earlier binding. The item is captured by pointer and has to
    // outlive these bindings.
    for (Shape* shape : shapeList) {
        shape->isUsingItem = true;
        shape->OnClickedShape.Clear();
        shape->OnClickedShape += [shapeItem](Shape* s) { shapeItem->OnClickedShape(s); };
        shape->OnCancelItemUse.Clear();
        shape->OnCancelItemUse += [shapeItem] { shapeItem->OnCancelUsingItem(); };
    }
}

bool ShapeGenerator::IsUsingItem() const {
    return std::any_of(shapeList.begin(), shapeList.end(), [](const Shape* s) { return s->isUsingItem; });
}

bool ShapeGenerator::IsShowingAnimation() const {
    return std::any_of(shapeList.begin(), shapeList.end(),
                       [](const Shape* s) { return s->showRoutine.IsRunning(); });
}

// ---- tutorial, popups, game over ----

void ShapeGenerator::SetLockShapes(KQ::Tutorial::ShapeLockType lockType, bool enable, int idx) {
    auto apply = [&](Shape* s) {
        if (lockType == KQ::Tutorial::ShapeLockType::Drag || lockType == KQ::Tutorial::ShapeLockType::All)
            s->isCanDrag = enable;
        if (lockType == KQ::Tutorial::ShapeLockType::Rotate || lockType == KQ::Tutorial::ShapeLockType::All)
            s->isCanRotate = enable;
    };
    if (idx == -1) {
        for (Shape* s : shapeList) apply(s);
    } else if (idx >= 0 && idx < static_cast<int>(shapeList.size())) {
        apply(shapeList[idx]);
    }
}

void ShapeGenerator::AllCancelShpaes() {
    for (Shape* s : shapeList) s->CancelShape();
    if (gameBoard) {
        gameBoard->ClearBoardAndBlockColor();
        // the cancelled drag's target must not serve a release that comes before the next preview
        gameBoard->_closeBoardBlockMinPos = IntVec2::None();
        gameBoard->isExceptionBlock = true;
    }
}

// Saves the layout as dealt, not as the player has turned it, so a restored piece is back in its
// dealt orientation. The types are in building order over that same layout, which is the pairing
// the saved-shape AddBlock relies on.
std::vector<SaveShapeData> ShapeGenerator::GetSaveShapeData() const {
    std::vector<SaveShapeData> out;
    out.reserve(shapeList.size());
    for (const Shape* s : shapeList) {
        SaveShapeData d;
        d.shapeID = s->shapeID;
        d.blockArr = GameUtil::ArrLayoutToBoolArray(s->shapeArrLayout);
        d.onBlockTypes = s->blockTypeList;
        out.push_back(std::move(d));
    }
    return out;
}

void ShapeGenerator::ActivateAllBlock(bool activate, float blockFadeTime) {
    engine::Log::Info("shapeList.Count: " + std::to_string(shapeList.size()));
    for (Shape* s : shapeList) s->SetActivate(activate, blockFadeTime);
}

// Starts all fades together, then waits a fixed 0.2 s whatever blockFadeTime is; with a fade of
// 0.5 s the routine ends while the blocks are still fading.
engine::Routine ShapeGenerator::ActivateAllBlockEach(bool activate, float blockFadeTime) {
    for (Shape* s : shapeList) s->SetActivate(activate, blockFadeTime);
    co_await engine::Seconds{0.2f};
}

}  // namespace KQ::Logic
