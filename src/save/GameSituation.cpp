/*
 * Turns the game in progress into JSON and back, and builds its fresh state. Reading goes through
 * a SaveReader that collects faults while the code carries on with a fallback, so one bad cell or
 * piece does not cost the player the rest of the game. The public FromJson hands the board, the
 * tray pieces and the cycle table to the helpers in the unnamed namespace, which check shape ids
 * against the catalogue. A field it can't read stays null, and DefaultCheck, run afterwards with a
 * complete default record, fills those gaps. ToJson writes the same member names and number forms
 * that the helpers accept, so the two sides must change together.
 */
#include "save/GameSituation.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "lib/GameUtil.h"
#include "save/SaveHelper.h"
#include "save/SaveJson.h"
#include "sdb/SdbInstance.h"

namespace KQ {

using json = nlohmann::json;
using KQ::Logic::OnBlockType;
using KQ::Logic::SaveBlockData;
using KQ::Logic::SaveShapeData;

namespace {

using Grid = std::vector<std::vector<bool>>;  // [column][row]

// Gives nullopt for a value that is no known block type, and the caller picks the fallback.
// ReadBoard takes None, because a cell may be empty, while ReadShape takes NormalBlock, because a
// piece has a fixed number of blocks.
std::optional<OnBlockType> ReadBlockType(SaveReader& r, const json& v, const std::string& path) {
    return r.Enum<OnBlockType>(v, path, [](int32_t raw) { return KQ::Logic::OnBlockTypeFromInt(raw); });
}

// The sign is tested before the cast, since a negative id would turn into a huge size_t. With a
// catalogue of 20 shapes, ids 0 to 19 pass and 20 does not.
bool InCatalogue(int32_t id, const KQ::Sdb::ShapeArray& shapes) {
    return id >= 0 && static_cast<size_t>(id) < shapes.shapes.size();
}

std::string NotInCatalogue(int32_t id, const KQ::Sdb::ShapeArray& shapes) {
    return "shape id " + std::to_string(id) + " is not in the catalogue of " +
           std::to_string(shapes.shapes.size()) + " shapes";
}

// Returns null only when the outer array is not one or has the wrong number of columns. Damage
// further in is noted and leaves default cells in place, so a grid that is returned is always 10
// by 10.
std::shared_ptr<GameSituation::BoardGrid> ReadBoard(SaveReader& r, const json& v,
                                                    const KQ::Sdb::ShapeArray& shapes) {
    const std::string path = "boardData";
    const size_t n = GameSituation::kBoardSize;
    if (!r.Array(v, path)) return nullptr;
    if (v.size() != n) {
        r.Fault(path, "grid has " + std::to_string(v.size()) + " columns, expected " + std::to_string(n));
        return nullptr;
    }
    // Built at full size before any cell is read, so the `continue` statements below can skip a
    // bad column or cell without leaving a hole in the grid.
    auto grid = std::make_shared<GameSituation::BoardGrid>(n, std::vector<SaveBlockData>(n));
    for (size_t x = 0; x < n; ++x) {
        const std::string colPath = SaveReader::Index(path, x);
        const json& col = v[x];
        if (!r.Array(col, colPath)) continue;
        if (col.size() != n) {
            r.Fault(colPath,
                    "column has " + std::to_string(col.size()) + " cells, expected " + std::to_string(n));
            continue;
        }
        for (size_t y = 0; y < n; ++y) {
            const std::string p = SaveReader::Index(colPath, y);
            const json& cell = col[y];
            if (!r.Object(cell, p)) continue;
            r.OnlyMembers(cell, p, {"onBlockType", "shapeID"});
            SaveBlockData& d = (*grid)[x][y];
            if (const json* t = r.Member(cell, "onBlockType", p))
                d.onBlockType = ReadBlockType(r, *t, p + ".onBlockType").value_or(OnBlockType::None);
            // Read without the catalogue's limits, because whether the id matters depends on the
            // block type read just above. A None cell with an outdated id is therefore no fault.
            d.shapeID = r.IntMember(cell, "shapeID", p).value_or(0);
            // an empty cell keeps the id of the block that was cleared; it is never read
            if (d.onBlockType != OnBlockType::None && !InCatalogue(d.shapeID, shapes)) {
                r.Fault(p + ".shapeID", NotInCatalogue(d.shapeID, shapes));
                // Only the id is replaced. The block type stays, so the cell remains occupied and
                // the board keeps its layout.
                d.shapeID = 0;
            }
        }
    }
    return grid;
}

/// The shape as the catalogue lays it out and its other quarter turns, each once.
std::vector<Grid> Orientations(const KQ::Sdb::ShapeData& kind) {
    // The first pass finds `out` empty and always adds the catalogue's own layout, so the result
    // is never empty and front() is that layout. A plain 1 x 4 bar gives two entries, since its
    // half turn equals the start, and a full square gives one.
    std::vector<Grid> out;
    Grid g = KQ::Util::GameUtil::ArrLayoutToBoolArray(kind.shapeArr);
    for (int turn = 0; turn < 4; ++turn) {
        if (std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
        g = KQ::Util::GameUtil::RotateToRightArray(g);
    }
    return out;
}

/// The orientation that the stored grid `v` is cell for cell, compared in place: a grid of
/// any other size is refused before anything is built from it.
const Grid* MatchOrientation(const json& v, const std::vector<Grid>& orientations) {
    if (!v.is_array()) return nullptr;
    for (const Grid& o : orientations) {
        if (v.size() != o.size()) continue;
        // `same` also guards the loops: once a column has the wrong type or length it is false,
        // and the inner loop never indexes past the stored column.
        bool same = true;
        for (size_t x = 0; same && x < o.size(); ++x) {
            const json& col = v[x];
            same = col.is_array() && col.size() == o[x].size();
            for (size_t y = 0; same && y < o[x].size(); ++y)
                same = col[y].is_boolean() && col[y].get<bool>() == o[x][y];
        }
        // The pointer leads into the caller's vector, so it is good only as long as that vector
        // lives unchanged.
        if (same) return &o;
    }
    return nullptr;
}

// Returns nullopt when the piece can't be placed in the catalogue or has no blocks. Other damage
// keeps the piece and falls back to catalogue values, since the shape id alone is enough to
// rebuild it.
std::optional<SaveShapeData> ReadShape(SaveReader& r, const json& v, const std::string& path,
                                       const KQ::Sdb::ShapeArray& shapes) {
    if (!r.Object(v, path)) return std::nullopt;
    r.OnlyMembers(v, path, {"shapeID", "blockArr", "onBlockTypes"});
    // An absent shapeID is made a fault here, because without it there is no shape to fall back
    // on. An absent blockArr or onBlockTypes has a usable default.
    if (!v.contains("shapeID")) {
        r.Fault(path + ".shapeID", "missing, the piece is left out");
        return std::nullopt;
    }
    const std::optional<int32_t> id = r.IntMember(v, "shapeID", path);
    if (!id) return std::nullopt;
    if (!InCatalogue(*id, shapes)) {
        r.Fault(path + ".shapeID", NotInCatalogue(*id, shapes));
        return std::nullopt;
    }
    const std::vector<Grid> orientations = Orientations(shapes.shapes[static_cast<size_t>(*id)]);
    SaveShapeData s;
    s.shapeID = *id;
    // Set before blockArr is looked at, so an absent or unmatched grid leaves the piece in its
    // catalogue layout.
    s.blockArr = orientations.front();
    const std::string arrPath = path + ".blockArr";
    if (const json* arr = r.Member(v, "blockArr", path)) {
        if (const Grid* o = MatchOrientation(*arr, orientations)) {
            s.blockArr = *o;
        } else if (r.Array(*arr, arrPath)) {
            // Used for the message only. The height is that of the first column, and the empty
            // test must come before `[0]`. Two columns, the first with three cells, read as "2 x
            // 3".
            const size_t w = arr->size(), h = arr->empty() || !(*arr)[0].is_array() ? 0 : (*arr)[0].size();
            r.Fault(arrPath, "a " + std::to_string(w) + " x " + std::to_string(h) +
                                 " grid that is none of the orientations of shape " + std::to_string(*id));
        }
    }
    // Counted on the chosen catalogue grid and not on the stored one. Turning a shape does not
    // change its number of blocks, so the count also holds when the stored orientation was
    // replaced.
    size_t blocks = 0;
    for (const auto& col : s.blockArr)
        blocks += static_cast<size_t>(std::count(col.begin(), col.end(), true));
    if (blocks == 0) {
        r.Fault(path,
                "shape " + std::to_string(*id) + " has no block in the catalogue, the piece is left out");
        return std::nullopt;
    }
    // Filled with normal blocks first, so a missing or wrongly sized type list still leaves
    // exactly one type per block. For a shape of four blocks, a list of three is refused whole and
    // all four stay normal.
    s.onBlockTypes.assign(blocks, OnBlockType::NormalBlock);
    const std::string typesPath = path + ".onBlockTypes";
    if (const json* types = r.Member(v, "onBlockTypes", path); types && r.Array(*types, typesPath)) {
        if (types->size() != blocks) {
            r.Fault(typesPath, std::to_string(types->size()) + " block types for " + std::to_string(blocks) +
                                   " blocks of blockArr");
        } else {
            for (size_t i = 0; i < blocks; ++i) {
                s.onBlockTypes[i] = ReadBlockType(r, (*types)[i], SaveReader::Index(typesPath, i))
                                        .value_or(OnBlockType::NormalBlock);
            }
        }
    }
    return s;
}

// Entries are judged one by one: a bad key or count drops that entry only, and the dictionary is
// null just when the value is no object.
std::shared_ptr<GameSituation::NextLineDic> ReadNextLines(SaveReader& r, const json& v) {
    const std::string path = "nextLineDic";
    if (!r.Object(v, path)) return nullptr;
    auto dic = std::make_shared<GameSituation::NextLineDic>();
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        const std::string p = path + "[\"" + key + "\"]";
        int32_t raw = 0;
        // from_chars stops at the first character that doesn't fit and reports a number beyond
        // int32_t through `ec`. Comparing `end` with the key's end is what refuses text such as
        // "2x", which would otherwise read as 2.
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), raw);
        if (key.empty() || ec != std::errc() || end != key.data() + key.size()) {
            r.Fault(p, "key is not a whole number");
            continue;
        }
        const std::optional<OnBlockType> type = KQ::Logic::OnBlockTypeFromInt(raw);
        if (!type) {
            r.Fault(p, "unknown block type " + key);
            continue;
        }
        // a cycle's next line is a count of cleared lines
        if (const std::optional<int32_t> line = r.Int(it.value(), p, IntDomain::Count()))
            (*dic)[*type] = *line;
    }
    return dic;
}

}  // namespace

GameSituation GameSituation::MakeDefault(int32_t maxCount) {
    GameSituation r;
    r.ResetGameSituation(maxCount);
    return r;
}

// Allocates new objects instead of clearing the old ones. Copies of a record share their fields
// through the pointers, so clearing in place would also wipe the game held by such a copy.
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

// Works on whole fields: a tray that was read but holds one piece, or none, counts as present and
// is not topped up. A field that is null in `me` as well stays null.
void GameSituation::DefaultCheck(const GameSituation& me) {
    SaveHelper::CheckNullData(boardData, me.boardData);
    SaveHelper::CheckNullData(shapeDataList, me.shapeDataList);
    SaveHelper::CheckNullData(saveInGameData, me.saveInGameData);
    SaveHelper::CheckNullData(nextLineDic, me.nextLineDic);
    SaveHelper::CheckNullData(ignoreBlockIdList, me.ignoreBlockIdList);
    SaveHelper::CheckNullData(spawnBoomCount, me.spawnBoomCount);
}

// A null field is left out instead of being written as a JSON null, so reading the result back
// gives null for it again.
json GameSituation::ToJson() const {
    json j = json::object();
    if (boardData) {
        json grid = json::array();
        for (const auto& col : *boardData) {
            json c = json::array();
            for (const SaveBlockData& d : col) {
                // Block types are stored as their numbers, which makes the enum's values part of
                // the save format. Renumbering them would change the meaning of stored games.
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
        // JSON object keys are text, so the type's number is written in decimal, the form
        // ReadNextLines parses.
        for (const auto& [type, line] : *nextLineDic) dic[std::to_string(static_cast<int32_t>(type))] = line;
        j["nextLineDic"] = std::move(dic);
    }
    if (ignoreBlockIdList) j["ignoreBlockIdList"] = *ignoreBlockIdList;
    SaveJson::PutWrapped(j, "spawnBoomCount", spawnBoomCount);
    return j;
}

// Takes the catalogue from the loaded shape table. The pointer is used without a test, so the
// table has to be in place before this overload is called.
GameSituation GameSituation::FromJson(const json& j, const GameSituation& me, SaveReader& reader) {
    return FromJson(j, me, reader, *KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Get());
}

// `me` supplies only the counters inside saveInGameData. The other fields are left null when
// missing, so callers that need a playable record must run DefaultCheck on the result.
GameSituation GameSituation::FromJson(const json& j, const GameSituation& me, SaveReader& r,
                                      const KQ::Sdb::ShapeArray& shapes) {
    GameSituation g;
    if (!r.Object(j, "")) return g;
    r.OnlyMembers(j, "",
                  {"boardData", "shapeDataList", "saveInGameData", "nextLineDic", "ignoreBlockIdList",
                   "spawnBoomCount"});
    if (const json* v = r.Member(j, "boardData", "")) g.boardData = ReadBoard(r, *v, shapes);
    if (const json* v = r.Member(j, "shapeDataList", ""); v && r.Array(*v, "shapeDataList")) {
        g.shapeDataList = std::make_shared<std::vector<SaveShapeData>>();
        if (v->size() > kTraySize) {
            r.Fault("shapeDataList",
                    std::to_string(v->size()) + " pieces, a tray holds " + std::to_string(kTraySize));
        }
        // The limit is on the stored position and not on the pieces kept. With four stored pieces
        // of which the second is unreadable, the tray gets the first and third, and the fourth is
        // not moved up.
        for (size_t i = 0; i < v->size() && i < kTraySize; ++i) {
            if (auto s = ReadShape(r, (*v)[i], SaveReader::Index("shapeDataList", i), shapes))
                g.shapeDataList->push_back(std::move(*s));
        }
    }
    if (const json* v = r.Member(j, "saveInGameData", ""); v && r.Object(*v, "saveInGameData")) {
        // An empty `me`, as used when a save file is only being checked, has no counters to offer,
        // so the struct's own initial values stand in.
        const SaveInGameData def = me.saveInGameData ? *me.saveInGameData : SaveInGameData();
        g.saveInGameData =
            std::make_shared<SaveInGameData>(SaveInGameData::Read(*v, "saveInGameData", def, r));
    }
    if (const json* v = r.Member(j, "nextLineDic", "")) g.nextLineDic = ReadNextLines(r, *v);
    // barred ids are shape ids of the catalogue, each once at most
    g.ignoreBlockIdList =
        r.IntList(j, "ignoreBlockIdList", IntDomain::Index(shapes.shapes.size()), shapes.shapes.size());
    g.spawnBoomCount = r.WrappedInt(j, "spawnBoomCount", IntDomain::Count());
    return g;
}

}  // namespace KQ
