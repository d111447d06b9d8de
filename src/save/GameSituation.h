#pragma once
// The game in progress (key "GameSituation"): board cells, tray pieces in their dealt
// orientation, counters, special-block cycle positions and the generator's state. The
// in-game controller keeps it, the board writes its cells straight into boardData.
//
// Every field is a shared pointer; null means the stored text lacked it (DefaultCheck fills it).
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "save/ISaveData.h"
#include "save/SaveInGameData.h"
#include "save/SaveType.h"
#include "types/OnBlockType.h"
#include "types/SaveBlockData.h"
#include "types/SaveShapeData.h"

namespace KQ {

class GameSituation : public ISaveData<GameSituation> {
  public:
    static constexpr int32_t kBoardSize = 10;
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
    /// Reads and checks `j` against the shape catalogue of the shape table.
    static std::string FromJson(const nlohmann::json& j, GameSituation& out);
    /// The same against a catalogue of `shapeCount` shapes (ids 0 .. shapeCount - 1).
    static std::string FromJson(const nlohmann::json& j, GameSituation& out, size_t shapeCount);

    std::shared_ptr<BoardGrid> boardData;
    std::shared_ptr<std::vector<KQ::Logic::SaveShapeData>> shapeDataList;
    std::shared_ptr<SaveInGameData> saveInGameData;
    std::shared_ptr<NextLineDic> nextLineDic;
    std::shared_ptr<std::vector<int32_t>> ignoreBlockIdList;
    std::shared_ptr<SaveType<int32_t>> spawnBoomCount;
};

}  // namespace KQ
