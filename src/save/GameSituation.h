#pragma once
// The game in progress (key "GameSituation"): board cells, tray pieces in their dealt
// orientation, counters, special-block cycle positions and the generator's state. The
// in-game controller keeps it, the board writes its cells straight into boardData.
//
// Every field is a shared pointer; null means the stored text lacked it or held it unreadable
// (DefaultCheck fills it).
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "save/ISaveData.h"
#include "save/SaveInGameData.h"
#include "save/SaveReader.h"
#include "save/SaveType.h"
#include "sdb/ShapeArray.h"
#include "types/OnBlockType.h"
#include "types/SaveBlockData.h"
#include "types/SaveShapeData.h"

namespace KQ {

class GameSituation : public ISaveData<GameSituation> {
  public:
    static constexpr int32_t kBoardSize = 10;
    /// Pieces in a full tray.
    static constexpr size_t kTraySize = 3;
    /// grid[x][y]: x the column from the left, y the row from the top.
    using BoardGrid = std::vector<std::vector<KQ::Logic::SaveBlockData>>;
    using NextLineDic = std::map<KQ::Logic::OnBlockType, int32_t>;

    /// Every field missing.
    GameSituation() = default;
    /// A fresh game allowing `maxCount` uses of the change item.
    static GameSituation MakeDefault(int32_t maxCount);

    /// Turns the record into a fresh game: empty 10 x 10 board, empty tray, fresh counters with
    /// `maxCount` change items, every cycle at 0, nothing barred, no boom firing yet.
    void ResetGameSituation(int32_t maxCount);

    void DefaultCheck(const GameSituation& me) override;

    nlohmann::json ToJson() const;
    /// Reads a stored text's JSON field by field (see SaveReader) against the shape table's
    /// catalogue. A field that is absent or unreadable stays null, and inside the fields:
    /// - the board must be 10 columns of 10 cells; a column that is not takes empty cells, a cell
    ///   member absent or unreadable takes None or shape 0, and so does a landed block's shape id
    ///   that is not in the catalogue;
    /// - a tray piece of an unknown shape is left out, so are the pieces past a full tray; a
    ///   blockArr that is none of its shape's four quarter turns is the shape as the catalogue lays
    ///   it out (nothing is built from the stored grid before it matched), and block types that
    ///   are unreadable, or not one per block, are normal blocks;
    /// - a counter absent or unreadable comes from `me`; a cycle or barred id unreadable is left out.
    static GameSituation FromJson(const nlohmann::json& j, const GameSituation& me, SaveReader& reader);
    /// The same against the catalogue `shapes`.
    static GameSituation FromJson(const nlohmann::json& j, const GameSituation& me, SaveReader& reader,
                                  const KQ::Sdb::ShapeArray& shapes);

    std::shared_ptr<BoardGrid> boardData;
    std::shared_ptr<std::vector<KQ::Logic::SaveShapeData>> shapeDataList;
    std::shared_ptr<SaveInGameData> saveInGameData;
    std::shared_ptr<NextLineDic> nextLineDic;
    std::shared_ptr<std::vector<int32_t>> ignoreBlockIdList;
    std::shared_ptr<SaveType<int32_t>> spawnBoomCount;
};

}  // namespace KQ
