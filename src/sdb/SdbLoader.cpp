/*
 * Turns the JSON table files into typed tables and checks their values on the way. Load fetches
 * the text and passes it to Parse, which picks the reader for the type through ReadTable; a
 * problem found by a reader travels up as SdbReader::Error, and Parse turns it into an error text
 * and a null result. LoadAll does this for all six tables, compares the ones that refer to each
 * other, and only then hands them to SdbInstance, so a failed load leaves the tables in use as
 * they were.
 */
#include "sdb/SdbLoader.h"

#include <algorithm>

#include "engine/Resources.h"
#include "sdb/CommonSetting.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/SdbReader.h"
#include "sdb/ShapeArray.h"
#include "sdb/TestDefaultSkinData.h"
#include "sdb/ToyCollectionSetting.h"
#include "sdb/UISkinData.h"

namespace KQ::Sdb {

using json = nlohmann::json;
using KQ::Logic::OnBlockType;

// The path has no extension: Load hands it to the resources as it is, and FileOf adds ".json" for
// error texts. C++ wants these specialisations declared before their first use, so they stand
// ahead of the code that calls them.
template <>
const char* SdbPathOf<GameSetting>() {
    return "Sdb/GameSetting";
}
template <>
const char* SdbPathOf<CommonSetting>() {
    return "Sdb/CommonSetting";
}
template <>
const char* SdbPathOf<ShapeArray>() {
    return "Sdb/ShapeArray";
}
template <>
const char* SdbPathOf<ToyCollectionSetting>() {
    return "Sdb/ToyCollectionSetting";
}
template <>
const char* SdbPathOf<TestDefaultSkinData>() {
    return "Sdb/TestDefaultSkinData";
}
template <>
const char* SdbPathOf<UISkinData>() {
    return "Sdb/UISkinData";
}

namespace {

// ---- GameSetting ----

RandomLineCycle ReadCycle(const SdbReader& r, const json& v, const std::string& at) {
    // The three lists run in parallel, entry i of each describing band i. With requireLine {0,
    // 20}, cycleRandMinLine {3, 2} and cycleRandMaxLine {5, 4}, a game with 25 cleared lines is in
    // band 1 and its gaps run from 2 to 4.
    RandomLineCycle c;
    c.requireLine = r.IntList(v, at, "requireLine");
    c.cycleRandMinLine = r.IntList(v, at, "cycleRandMinLine");
    c.cycleRandMaxLine = r.IntList(v, at, "cycleRandMaxLine");
    const size_t n = c.requireLine.size();
    if (n == 0) r.Fail(SdbReader::Join(at, "requireLine"), "must not be empty");
    // Equal thresholds are refused as well, since a band between them would cover no lines: {0,
    // 20, 20} fails at i = 2.
    for (size_t i = 1; i < n; ++i)
        if (c.requireLine[i] <= c.requireLine[i - 1])
            r.Fail(SdbReader::Join(at, "requireLine"), "must be ascending");
    // Pairs each list with its name, so that one loop can check both and the error names the list
    // at fault.
    const std::pair<const char*, const std::vector<int32_t>*> gaps[] = {
        {"cycleRandMinLine", &c.cycleRandMinLine}, {"cycleRandMaxLine", &c.cycleRandMaxLine}};
    // Has to come before the next loop, which indexes both gap lists by the number of bands.
    for (const auto& [name, list] : gaps)
        if (list->size() != n)
            r.Fail(SdbReader::Join(at, name),
                   "must have " + std::to_string(n) + " entries, one per requireLine band");
    // A smallest gap of 0 is accepted, and so are equal bounds, which make the gap fixed.
    for (size_t i = 0; i < n; ++i) {
        if (c.cycleRandMinLine[i] < 0)
            r.Fail(SdbReader::At(SdbReader::Join(at, "cycleRandMinLine"), i), "must not be negative");
        if (c.cycleRandMaxLine[i] < c.cycleRandMinLine[i])
            r.Fail(SdbReader::At(SdbReader::Join(at, "cycleRandMaxLine"), i),
                   "must not be below cycleRandMinLine");
    }
    // Play state and not table data, so it is not read from the file;
    // GameSetting::ResetSpecialBlockCycle sets it later.
    c.nextClearedLine = 0;
    return c;
}

GameSetting ReadGameSetting(const SdbReader& r, const json& j) {
    GameSetting g;
    // The first callback turns an entry's key into an OnBlockType, the second reads its value as a
    // cycle; both get the entry's position for error texts.
    g.specialBlockCycleDic = r.Dictionary(
        j, "", "specialBlockCycleDic",
        [&](const json& v, const std::string& p) {
            return r.Enum<OnBlockType>(v, p, &KQ::Logic::OnBlockTypeFromInt, "OnBlockType");
        },
        [&](const json& v, const std::string& p) { return ReadCycle(r, v, p); });
    // Other code may then look up these two cycles without testing for them. The error gives the
    // name and the number, because the file's keys are numbers.
    for (OnBlockType need : {OnBlockType::BoomBlock, OnBlockType::LayerBlock2})
        if (!g.specialBlockCycleDic.contains(need))
            r.Fail("specialBlockCycleDic", "must have an entry for " +
                                               std::string(KQ::Logic::OnBlockTypeName(need)) + " (" +
                                               std::to_string(static_cast<int>(need)) + ")");

    const json& score = r.Field(j, "", "gameScoreSetting");
    g.gameScoreSetting.breakLineScores = r.IntList(score, "gameScoreSetting", "breakLineScores");
    // The list is indexed by the number of lines cleared at once, so it needs at least the entry
    // for 0.
    if (g.gameScoreSetting.breakLineScores.empty())
        r.Fail("gameScoreSetting.breakLineScores", "must not be empty");
    g.gameScoreSetting.spawnBlockScore = r.IntField(score, "gameScoreSetting", "spawnBlockScore", 0);

    // The last argument of IntField is the lowest value accepted. It differs by meaning: gaugeMax
    // is a capacity and starts at 1, while oneBlockByLine may be 0, which turns that reward off.
    g.changeCount = r.IntField(j, "", "changeCount", 0);
    g.oneShotLines_cong = r.IntField(j, "", "oneShotLines_cong", 1);
    g.ignoreBlockIDs = r.IntList(j, "", "ignoreBlockIDs");
    g.ignoreOverlapIDs = r.IntList(j, "", "ignoreOverlapIDs");
    g.ignoreUnlockIds = r.IntList(j, "", "ignoreUnlockIds");
    g.gaugeMax = r.IntField(j, "", "gaugeMax", 1);
    g.oneBlockByLine = r.IntField(j, "", "oneBlockByLine", 0);
    return g;
}

// ---- CommonSetting ----

CommonSetting ReadCommonSetting(const SdbReader& r, const json& j) {
    CommonSetting c;
    c.beginBlock = r.IntField(j, "", "beginBlock", 0);
    c.beginCoin = r.IntField(j, "", "beginCoin", 0);
    c.changeItemCost = r.IntField(j, "", "changeItemCost", 0);
    c.reviveCoinCost = r.IntField(j, "", "reviveCoinCost", 0);
    c.dailyRewards = r.IntList(j, "", "dailyRewards");
    if (c.dailyRewards.empty()) r.Fail("dailyRewards", "must not be empty");
    c.adDisableButtonColor = r.Color(r.Field(j, "", "adDisableButtonColor"), "adDisableButtonColor");
    c.adReward = r.IntField(j, "", "adReward", 0);
    // A multiplier of 1 leaves the reward unchanged, so an event cannot lower it.
    c.eventAdRewardMultiple = r.IntField(j, "", "eventAdRewardMultiple", 1);
    c.ingameInsterstitialMinInterval = r.IntField(j, "", "ingameInsterstitialMinInterval", 0);
    c.interIntervalStartInGame = r.IntField(j, "", "interIntervalStartInGame", 0);
    // The first score may be 0 but the step may not, as a step of 0 would never move the next
    // threshold on. With 500 and 1000 the thresholds are 500, 1500, 2500.
    c.interIntervalInGame = r.IntField(j, "", "interIntervalInGame", 1);
    c.localPushDayIntervals = r.IntList(j, "", "localPushDayIntervals");
    // An empty list passes, meaning no reminders. In {1, 0, 7} the entry at index 1 is reported.
    for (size_t i = 0; i < c.localPushDayIntervals.size(); ++i)
        if (c.localPushDayIntervals[i] < 1)
            r.Fail(SdbReader::At("localPushDayIntervals", i), "must be at least 1");
    c.isReset = r.Bool(r.Field(j, "", "isReset"), "isReset");
    c.loadingPopupDuration = r.IntField(j, "", "loadingPopupDuration", 0);
    return c;
}

// ---- ShapeArray ----

ArrayLayout ReadLayout(const SdbReader& r, const json& v, const std::string& at) {
    ArrayLayout l;
    // Width is read before the rows because the row callback below compares each row with it. A
    // layout of width 3 and height 2 needs exactly two rows of three cells.
    l.width = r.IntField(v, at, "width", 1);
    l.height = r.IntField(v, at, "height", 1);
    const std::string rowsAt = SdbReader::Join(at, "rows");
    l.rows = r.ListField(v, at, "rows", [&](const json& e, const std::string& p) {
        RowData d;
        d.row = r.ListField(e, p, "row", [&](const json& c, const std::string& cp) { return r.Bool(c, cp); });
        if (d.row.size() != static_cast<size_t>(l.width))
            r.Fail(SdbReader::Join(p, "row"), "must have " + std::to_string(l.width) + " cells (width)");
        return d;
    });
    if (l.rows.size() != static_cast<size_t>(l.height))
        r.Fail(rowsAt, "must have " + std::to_string(l.height) + " rows (height)");
    // A layout of false cells has the right size but no block to place, so it is refused.
    bool any = false;
    for (const auto& row : l.rows)
        for (bool c : row.row) any = any || c;
    if (!any) r.Fail(rowsAt, "must hold at least one block");
    return l;
}

ShapeArray ReadShapeArray(const SdbReader& r, const json& j) {
    ShapeArray a;
    a.shapes = r.ListField(j, "", "shapes", [&](const json& v, const std::string& at) {
        ShapeData s;
        s.shapeArr = ReadLayout(r, r.Field(v, at, "shapeArr"), SdbReader::Join(at, "shapeArr"));
        // No lower bound is given here, because the loop at the end of this function demands one
        // exact value for each id.
        s.shapeId = r.IntField(v, at, "shapeId");
        // Only the lower bound can be checked here; the upper one depends on the skin's gradients
        // and is left to CheckAcross.
        s.shapeColorId = r.IntField(v, at, "shapeColorId", 0);
        s.rotateCnt = r.IntField(v, at, "rotateCnt", 1);
        if (s.rotateCnt > 4) r.Fail(SdbReader::Join(at, "rotateCnt"), "must be at most 4");
        const std::string bandsAt = SdbReader::Join(at, "requireAndFreq");
        s.requireAndFreq = r.ListField(v, at, "requireAndFreq", [&](const json& b, const std::string& bp) {
            RequireAndFreq f;
            f.requireLine = r.IntField(b, bp, "requireLine", 0);
            f.frequency = r.Float(r.Field(b, bp, "frequency"), SdbReader::Join(bp, "frequency"));
            if (f.frequency < 0.f) r.Fail(SdbReader::Join(bp, "frequency"), "must not be negative");
            return f;
        });
        if (s.requireAndFreq.empty()) r.Fail(bandsAt, "must not be empty");
        // Thresholds must rise strictly, so that each count of cleared lines belongs to one band
        // at most. The first may lie above 0, which keeps the shape out until that many lines are
        // cleared.
        for (size_t i = 1; i < s.requireAndFreq.size(); ++i)
            if (s.requireAndFreq[i].requireLine <= s.requireAndFreq[i - 1].requireLine)
                r.Fail(SdbReader::Join(SdbReader::At(bandsAt, i), "requireLine"),
                       "must be above the previous band's");
        return s;
    });
    if (a.shapes.empty()) r.Fail("shapes", "must not be empty");
    // Makes a shape's id equal to its position, so an id can be used as an index and CheckAcross
    // can test ids by range alone. An entry at position 3 with id 4 fails with "must be 3".
    for (size_t i = 0; i < a.shapes.size(); ++i)
        if (a.shapes[i].shapeId != static_cast<int32_t>(i))
            r.Fail(SdbReader::Join(SdbReader::At("shapes", i), "shapeId"), "must be " + std::to_string(i));
    return a;
}

// ---- ToyCollectionSetting ----

ToyCollectionSetting ReadToyCollectionSetting(const SdbReader& r, const json& j) {
    ToyCollectionSetting t;
    t.toyCollectionDataArray =
        r.ListField(j, "", "toyCollectionDataArray", [&](const json& v, const std::string& at) {
            ToyCollectionData d;
            d.toyName = r.Text(r.Field(v, at, "toyName"), SdbReader::Join(at, "toyName"));
            if (d.toyName.empty()) r.Fail(SdbReader::Join(at, "toyName"), "must not be empty");
            d.totalPieceCount = r.IntField(v, at, "totalPieceCount", 1);
            d.blockFillOnce = r.IntField(v, at, "blockFillOnce", 1);
            return d;
        });
    if (t.toyCollectionDataArray.empty()) r.Fail("toyCollectionDataArray", "must not be empty");
    // Unlike the toys themselves, the conditions may be an empty list.
    t.toyConditions = r.ListField(j, "", "toyConditions", [&](const json& v, const std::string& at) {
        ToyOpenCondition c;
        c.requireCompleteCount = r.IntField(v, at, "requireCompleteCount", 0);
        c.canOpenToysCount = r.IntField(v, at, "canOpenToysCount", 0);
        return c;
    });
    return t;
}

// ---- skins ----

TestDefaultSkinData ReadTestDefaultSkinData(const SdbReader& r, const json& j) {
    TestDefaultSkinData s;
    s.ShapeColors =
        r.ListField(j, "", "ShapeColors", [&](const json& v, const std::string& p) { return r.Color(v, p); });
    if (s.ShapeColors.empty()) r.Fail("ShapeColors", "must not be empty");
    s.ShapeGradient = r.ListField(j, "", "ShapeGradient", [&](const json& v, const std::string& p) {
        CustomGradient g;
        g.startColor = r.Color(r.Field(v, p, "startColor"), SdbReader::Join(p, "startColor"));
        g.endColor = r.Color(r.Field(v, p, "endColor"), SdbReader::Join(p, "endColor"));
        return g;
    });
    // The two lists need not have the same length; it is the number of gradients that limits the
    // colour ids of the shapes in CheckAcross.
    if (s.ShapeGradient.empty()) r.Fail("ShapeGradient", "must not be empty");
    return s;
}

UISkinData ReadUISkinData(const SdbReader& r, const json& j) {
    UISkinData d;
    d.uiSkins = r.Dictionary(
        j, "", "uiSkins",
        [&](const json& v, const std::string& p) {
            return r.Enum<UISkinType>(v, p, &UISkinTypeFromInt, "UISkinType");
        },
        [&](const json& v, const std::string& p) {
            UISkin skin;
            skin.skinDic = r.Dictionary(
                v, p, "skinDic",
                [&](const json& k, const std::string& kp) {
                    return r.Enum<UISkinObjectType>(k, kp, &UISkinObjectTypeFromInt, "UISkinObjectType");
                },
                [&](const json& c, const std::string& cp) { return r.Color(c, cp); });
            // Walks the object types by number, which relies on the enum running from 0 without
            // gaps. Adding a type therefore makes every skin in the file need a colour for it.
            for (int i = 0; i < kUISkinObjectTypeCount; ++i) {
                const auto t = static_cast<UISkinObjectType>(i);
                if (!skin.skinDic.contains(t))
                    r.Fail(SdbReader::Join(p, "skinDic"), "must have a colour for " +
                                                              std::string(UISkinObjectTypeName(t)) + " (" +
                                                              std::to_string(i) + ")");
            }
            return skin;
        });
    // A new player's record names the Default skin, so this entry has to exist whatever other
    // skins the file holds.
    if (!d.uiSkins.contains(UISkinType::Default)) r.Fail("uiSkins", "must have an entry for Default (0)");
    return d;
}

// Links a table type to its reader so that Parse can stay one template. There is no general
// definition, so a type without a specialisation below does not build.
template <class T>
T ReadTable(const SdbReader& r, const json& j);
template <>
GameSetting ReadTable<GameSetting>(const SdbReader& r, const json& j) {
    return ReadGameSetting(r, j);
}
template <>
CommonSetting ReadTable<CommonSetting>(const SdbReader& r, const json& j) {
    return ReadCommonSetting(r, j);
}
template <>
ShapeArray ReadTable<ShapeArray>(const SdbReader& r, const json& j) {
    return ReadShapeArray(r, j);
}
template <>
ToyCollectionSetting ReadTable<ToyCollectionSetting>(const SdbReader& r, const json& j) {
    return ReadToyCollectionSetting(r, j);
}
template <>
TestDefaultSkinData ReadTable<TestDefaultSkinData>(const SdbReader& r, const json& j) {
    return ReadTestDefaultSkinData(r, j);
}
template <>
UISkinData ReadTable<UISkinData>(const SdbReader& r, const json& j) {
    return ReadUISkinData(r, j);
}

std::string FileOf(const char* path) {
    return std::string(path) + ".json";
}

// Checks that need two tables: shape ids named by the rules, colour ids the skin can draw.
bool CheckAcross(const GameSetting& g, const ShapeArray& shapes, const TestDefaultSkinData& skin,
                 std::string& error) {
    // Valid ids are 0 to count − 1, which holds because ReadShapeArray has matched ids with
    // positions. With 12 shapes, ignoreBlockIDs {3, 12} fails at index 1. The first problem found
    // ends the check.
    const int count = static_cast<int>(shapes.shapes.size());
    const std::string gameFile = FileOf(SdbPathOf<GameSetting>());
    const std::string shapeFile = FileOf(SdbPathOf<ShapeArray>());
    const std::pair<const char*, const std::vector<int32_t>*> lists[] = {
        {"ignoreBlockIDs", &g.ignoreBlockIDs},
        {"ignoreOverlapIDs", &g.ignoreOverlapIDs},
        {"ignoreUnlockIds", &g.ignoreUnlockIds}};
    for (const auto& [name, ids] : lists)
        for (size_t i = 0; i < ids->size(); ++i)
            if ((*ids)[i] < 0 || (*ids)[i] >= count) {
                error = gameFile + ": " + SdbReader::At(name, i) + " is " + std::to_string((*ids)[i]) +
                        ", not a shape id of " + shapeFile;
                return false;
            }
    // With 5 gradients the colour ids 0 to 4 pass. Negative ones were already refused when the
    // shapes were read.
    const int colours = static_cast<int>(skin.ShapeGradient.size());
    for (size_t i = 0; i < shapes.shapes.size(); ++i)
        if (shapes.shapes[i].shapeColorId >= colours) {
            error = shapeFile + ": " + SdbReader::Join(SdbReader::At("shapes", i), "shapeColorId") +
                    " must be below " + std::to_string(colours) + ", the gradients of " +
                    FileOf(SdbPathOf<TestDefaultSkinData>());
            return false;
        }
    return true;
}

}  // namespace

template <class T>
std::unique_ptr<T> SdbLoader::Parse(const std::string& text, const std::string& file, std::string& error) {
    // The false argument switches off the parser's exceptions, so malformed text comes back as a
    // discarded value and is reported like other problems, by error text and null.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = file + ": is not valid JSON";
        return nullptr;
    }
    // Only SdbReader::Error becomes an error text; other exceptions, such as a failed allocation,
    // pass through to the caller.
    try {
        SdbReader r(file);
        // The root is checked first because the readers look up their fields in it by name.
        r.Object(j, "");
        return std::make_unique<T>(ReadTable<T>(r, j));
    } catch (const SdbReader::Error& e) {
        error = e.what();
        return nullptr;
    }
}

template <class T>
std::unique_ptr<T> SdbLoader::Load(std::string& error) {
    const std::string file = FileOf(SdbPathOf<T>());
    // A missing file gets its own message with the resource root, to tell a wrong folder from a
    // broken table.
    const auto text = engine::Resources::LoadText(SdbPathOf<T>());
    if (!text) {
        error = file + ": table file not found under " + engine::Resources::Root().string();
        return nullptr;
    }
    return Parse<T>(*text, file, error);
}

// The template bodies are in this source file, so other files can link only to the types
// instantiated here. A new table needs a line below as well as its SdbPathOf and ReadTable
// specialisations.
#define KQ_SDB_TABLE(T)                                           \
    template std::unique_ptr<T> SdbLoader::Load<T>(std::string&); \
    template std::unique_ptr<T> SdbLoader::Parse<T>(const std::string&, const std::string&, std::string&);
KQ_SDB_TABLE(GameSetting)
KQ_SDB_TABLE(CommonSetting)
KQ_SDB_TABLE(ShapeArray)
KQ_SDB_TABLE(ToyCollectionSetting)
KQ_SDB_TABLE(TestDefaultSkinData)
KQ_SDB_TABLE(UISkinData)
#undef KQ_SDB_TABLE

bool SdbLoader::LoadAll(std::string& error) {
    // The tables stay in local variables until all have passed. The first failure ends the load,
    // and `error` then describes that one problem.
    auto game = Load<GameSetting>(error);
    if (!game) return false;
    auto common = Load<CommonSetting>(error);
    if (!common) return false;
    auto shapes = Load<ShapeArray>(error);
    if (!shapes) return false;
    auto toys = Load<ToyCollectionSetting>(error);
    if (!toys) return false;
    auto skin = Load<TestDefaultSkinData>(error);
    if (!skin) return false;
    auto ui = Load<UISkinData>(error);
    if (!ui) return false;
    // This is the only place where tables are compared with each other; one loaded later through
    // SdbInstance::Get() goes through its own reader's checks alone.
    if (!CheckAcross(*game, *shapes, *skin, error)) return false;

    // From here on nothing is refused. Set() replaces the stored object, so a pointer obtained
    // from an earlier Get() is no longer valid afterwards.
    SdbInstance<GameSetting>::Set(std::move(*game));
    SdbInstance<CommonSetting>::Set(std::move(*common));
    SdbInstance<ShapeArray>::Set(std::move(*shapes));
    SdbInstance<ToyCollectionSetting>::Set(std::move(*toys));
    SdbInstance<TestDefaultSkinData>::Set(std::move(*skin));
    SdbInstance<UISkinData>::Set(std::move(*ui));
    return true;
}

}  // namespace KQ::Sdb
