#include "save/GameSituation.h"

#include <charconv>

#include "engine/Log.h"
#include "save/SaveHelper.h"
#include "save/SaveJson.h"
#include "sdb/SdbInstance.h"
#include "sdb/ShapeArray.h"

namespace KQ {

using json = nlohmann::json;
using KQ::Logic::OnBlockType;
using KQ::Logic::SaveBlockData;
using KQ::Logic::SaveShapeData;

namespace {

std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

OnBlockType ReadBlockType(const json& v, const std::string& path) {
    return SaveJson::Enum<OnBlockType>(v, path,
                                       [](int32_t raw) { return KQ::Logic::OnBlockTypeFromInt(raw); });
}

void CheckShapeId(int32_t id, size_t shapeCount, const std::string& path) {
    if (id < 0 || static_cast<size_t>(id) >= shapeCount) {
        SaveJson::Fail(path, "shape id " + std::to_string(id) + " is not in the catalogue of " +
                                 std::to_string(shapeCount) + " shapes");
    }
}

GameSituation::BoardGrid ReadBoard(const json& v, size_t shapeCount) {
    const std::string path = "boardData";
    const size_t n = GameSituation::kBoardSize;
    SaveJson::RequireArray(v, path);
    if (v.size() != n) {
        SaveJson::Fail(path,
                       "grid has " + std::to_string(v.size()) + " columns, expected " + std::to_string(n));
    }
    GameSituation::BoardGrid grid(n);
    for (size_t x = 0; x < n; ++x) {
        const std::string colPath = Index(path, x);
        const json& col = v[x];
        SaveJson::RequireArray(col, colPath);
        if (col.size() != n) {
            SaveJson::Fail(colPath, "column has " + std::to_string(col.size()) + " cells, expected " +
                                        std::to_string(n));
        }
        grid[x].resize(n);
        for (size_t y = 0; y < n; ++y) {
            const std::string p = Index(colPath, y);
            const json& cell = col[y];
            SaveJson::RequireObject(cell, p);
            SaveBlockData& d = grid[x][y];
            d.onBlockType = ReadBlockType(SaveJson::Required(cell, "onBlockType", p), p + ".onBlockType");
            d.shapeID = SaveJson::Int(SaveJson::Required(cell, "shapeID", p), p + ".shapeID");
            // an empty cell keeps the id of the block that was cleared; it is never read
            if (d.onBlockType != OnBlockType::None) CheckShapeId(d.shapeID, shapeCount, p + ".shapeID");
        }
    }
    return grid;
}

SaveShapeData ReadShape(const json& v, const std::string& path, size_t shapeCount) {
    SaveJson::RequireObject(v, path);
    SaveShapeData s;
    s.shapeID = SaveJson::Int(SaveJson::Required(v, "shapeID", path), path + ".shapeID");
    CheckShapeId(s.shapeID, shapeCount, path + ".shapeID");

    const std::string arrPath = path + ".blockArr";
    const json& arr = SaveJson::Required(v, "blockArr", path);
    SaveJson::RequireArray(arr, arrPath);
    if (arr.empty()) SaveJson::Fail(arrPath, "empty");
    size_t blocks = 0;
    for (size_t x = 0; x < arr.size(); ++x) {
        const std::string colPath = Index(arrPath, x);
        SaveJson::RequireArray(arr[x], colPath);
        if (arr[x].empty() || arr[x].size() != arr[0].size()) {
            SaveJson::Fail(colPath, "column has " + std::to_string(arr[x].size()) + " cells, the first has " +
                                        std::to_string(arr[0].size()));
        }
        std::vector<bool> col;
        for (size_t y = 0; y < arr[x].size(); ++y) {
            const bool b = SaveJson::Bool(arr[x][y], Index(colPath, y));
            blocks += b ? 1 : 0;
            col.push_back(b);
        }
        s.blockArr.push_back(std::move(col));
    }
    if (blocks == 0) SaveJson::Fail(arrPath, "has no block");

    const std::string typesPath = path + ".onBlockTypes";
    const json& types = SaveJson::Required(v, "onBlockTypes", path);
    SaveJson::RequireArray(types, typesPath);
    for (size_t i = 0; i < types.size(); ++i)
        s.onBlockTypes.push_back(ReadBlockType(types[i], Index(typesPath, i)));
    if (s.onBlockTypes.size() != blocks) {
        SaveJson::Fail(typesPath, std::to_string(s.onBlockTypes.size()) + " block types for " +
                                      std::to_string(blocks) + " blocks of blockArr");
    }
    return s;
}

GameSituation::NextLineDic ReadNextLines(const json& v) {
    const std::string path = "nextLineDic";
    SaveJson::RequireObject(v, path);
    GameSituation::NextLineDic dic;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        const std::string p = path + "[\"" + key + "\"]";
        int32_t raw = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), raw);
        if (key.empty() || ec != std::errc() || end != key.data() + key.size()) {
            SaveJson::Fail(p, "key is not a whole number");
        }
        const std::optional<OnBlockType> type = KQ::Logic::OnBlockTypeFromInt(raw);
        if (!type) SaveJson::Fail(p, "unknown block type " + key);
        dic[*type] = SaveJson::Int(it.value(), p);
    }
    return dic;
}

}  // namespace

GameSituation GameSituation::MakeDefault(int32_t maxCount) {
    GameSituation r;
    r.ResetGameSituation(maxCount);
    return r;
}

void GameSituation::ResetGameSituation(int32_t maxCount) {
    engine::Log::Info("RESET SITUATION!");
    boardData = std::make_shared<BoardGrid>(kBoardSize, std::vector<SaveBlockData>(kBoardSize));
    shapeDataList = std::make_shared<std::vector<SaveShapeData>>();
    saveInGameData = std::make_shared<SaveInGameData>();
    saveInGameData->ResetData(maxCount);
    nextLineDic = std::make_shared<NextLineDic>();
    ignoreBlockIdList = std::make_shared<std::vector<int32_t>>();
    spawnBoomCount = MakeSave<int32_t>(0);
}

void GameSituation::DefaultCheck(const GameSituation& me) {
    SaveHelper::CheckNullData(boardData, me.boardData);
    SaveHelper::CheckNullData(shapeDataList, me.shapeDataList);
    SaveHelper::CheckNullData(saveInGameData, me.saveInGameData);
    SaveHelper::CheckNullData(nextLineDic, me.nextLineDic);
    SaveHelper::CheckNullData(ignoreBlockIdList, me.ignoreBlockIdList);
    SaveHelper::CheckNullData(spawnBoomCount, me.spawnBoomCount);
}

json GameSituation::ToJson() const {
    json j = json::object();
    if (boardData) {
        json grid = json::array();
        for (const auto& col : *boardData) {
            json c = json::array();
            for (const SaveBlockData& d : col) {
                c.push_back({{"onBlockType", static_cast<int32_t>(d.onBlockType)}, {"shapeID", d.shapeID}});
            }
            grid.push_back(std::move(c));
        }
        j["boardData"] = std::move(grid);
    }
    if (shapeDataList) {
        json list = json::array();
        for (const SaveShapeData& s : *shapeDataList) {
            json types = json::array();
            for (OnBlockType t : s.onBlockTypes) types.push_back(static_cast<int32_t>(t));
            list.push_back(
                {{"shapeID", s.shapeID}, {"blockArr", s.blockArr}, {"onBlockTypes", std::move(types)}});
        }
        j["shapeDataList"] = std::move(list);
    }
    if (saveInGameData) j["saveInGameData"] = saveInGameData->ToJson();
    if (nextLineDic) {
        json dic = json::object();
        for (const auto& [type, line] : *nextLineDic) dic[std::to_string(static_cast<int32_t>(type))] = line;
        j["nextLineDic"] = std::move(dic);
    }
    if (ignoreBlockIdList) j["ignoreBlockIdList"] = *ignoreBlockIdList;
    SaveJson::PutWrapped(j, "spawnBoomCount", spawnBoomCount);
    return j;
}

std::string GameSituation::FromJson(const json& j, GameSituation& out) {
    return FromJson(j, out, KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Get()->shapes.size());
}

std::string GameSituation::FromJson(const json& j, GameSituation& out, size_t shapeCount) {
    GameSituation r;
    const std::string error = SaveJson::Catch([&] {
        SaveJson::RequireObject(j, "");
        if (const json* v = SaveJson::Find(j, "boardData"))
            r.boardData = std::make_shared<BoardGrid>(ReadBoard(*v, shapeCount));
        if (const json* v = SaveJson::Find(j, "shapeDataList")) {
            SaveJson::RequireArray(*v, "shapeDataList");
            r.shapeDataList = std::make_shared<std::vector<SaveShapeData>>();
            for (size_t i = 0; i < v->size(); ++i) {
                r.shapeDataList->push_back(ReadShape((*v)[i], Index("shapeDataList", i), shapeCount));
            }
        }
        if (const json* v = SaveJson::Find(j, "saveInGameData")) {
            r.saveInGameData = std::make_shared<SaveInGameData>(SaveInGameData::Read(*v, "saveInGameData"));
        }
        if (const json* v = SaveJson::Find(j, "nextLineDic"))
            r.nextLineDic = std::make_shared<NextLineDic>(ReadNextLines(*v));
        if (const json* v = SaveJson::Find(j, "ignoreBlockIdList")) {
            SaveJson::RequireArray(*v, "ignoreBlockIdList");
            r.ignoreBlockIdList = std::make_shared<std::vector<int32_t>>();
            for (size_t i = 0; i < v->size(); ++i) {
                r.ignoreBlockIdList->push_back(SaveJson::Int((*v)[i], Index("ignoreBlockIdList", i)));
            }
        }
        r.spawnBoomCount = SaveJson::Wrapped<int32_t>(
            j, "spawnBoomCount", [](const json& v, const std::string& p) { return SaveJson::Int(v, p); });
    });
    if (error.empty()) out = std::move(r);
    return error;
}

}  // namespace KQ
