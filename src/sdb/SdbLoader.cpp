#include "sdb/SdbLoader.h"

#include <algorithm>
#include <set>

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

// Every field of every table has its domain here, declared with the table's reader: a value
// outside it stops start-up with the file and the field. The bounds lie far beyond any content
// the game ships, and close enough that no sum the game makes of them can pass 32 bits.

// Lines are the game's cleared-line total and the gaps between special blocks.
constexpr int32_t kMaxLines = 1'000'000;
// Bands of a special-block cycle or of a shape's availability.
constexpr size_t kMaxBands = 100;
// The board is 10 x 10: no shape may be wider or taller, and a clearing is at most 20 lines.
constexpr int32_t kBoardSize = 10;
// Shapes of the catalogue (and so shape ids named by the rules).
constexpr size_t kMaxShapes = 1000;
// Coins or toy blocks one table value gives or asks for at once; a stock plus any one of them
// stays far inside 32 bits.
constexpr int32_t kMaxGoods = 1'000'000;

// ---- GameSetting ----
// breakLineScores: at most one entry per count of lines cleared at once (0 to 20), each at most
// a million points; spawnBlockScore at most 10 000 per block (a piece has at most 25 blocks), so
// one placement scores at most 1 250 000. changeCount at most 100 uses a game, gaugeMax at most
// 10 000 lines, oneBlockByLine and oneShotLines_cong within the line domain.
constexpr size_t kMaxLineScores = 2 * kBoardSize + 1;
constexpr int32_t kMaxLineScore = 1'000'000;
constexpr int32_t kMaxBlockScore = 10'000;
constexpr int32_t kMaxChangeCount = 100;
constexpr int32_t kMaxGauge = 10'000;

RandomLineCycle ReadCycle(const SdbReader& r, const json& v, const std::string& at) {
    RandomLineCycle c;
    c.requireLine = r.IntList(v, at, "requireLine", kMaxBands, 0, kMaxLines);
    c.cycleRandMinLine = r.IntList(v, at, "cycleRandMinLine", kMaxBands, 0, kMaxLines);
    c.cycleRandMaxLine = r.IntList(v, at, "cycleRandMaxLine", kMaxBands, 0, kMaxLines);
    const size_t n = c.requireLine.size();
    if (n == 0) r.Fail(SdbReader::Join(at, "requireLine"), "must not be empty");
    for (size_t i = 1; i < n; ++i)
        if (c.requireLine[i] <= c.requireLine[i - 1])
            r.Fail(SdbReader::Join(at, "requireLine"), "must be ascending");
    const std::pair<const char*, const std::vector<int32_t>*> gaps[] = {
        {"cycleRandMinLine", &c.cycleRandMinLine}, {"cycleRandMaxLine", &c.cycleRandMaxLine}};
    for (const auto& [name, list] : gaps)
        if (list->size() != n)
            r.Fail(SdbReader::Join(at, name),
                   "must have " + std::to_string(n) + " entries, one per requireLine band");
    for (size_t i = 0; i < n; ++i) {
        if (c.cycleRandMaxLine[i] < c.cycleRandMinLine[i])
            r.Fail(SdbReader::At(SdbReader::Join(at, "cycleRandMaxLine"), i),
                   "must not be below cycleRandMinLine");
    }
    c.nextClearedLine = 0;
    return c;
}

GameSetting ReadGameSetting(const SdbReader& r, const json& j) {
    GameSetting g;
    g.specialBlockCycleDic = r.Dictionary(
        j, "", "specialBlockCycleDic",
        [&](const json& v, const std::string& p) {
            return r.Enum<OnBlockType>(v, p, &KQ::Logic::OnBlockTypeFromInt, "OnBlockType");
        },
        [&](const json& v, const std::string& p) { return ReadCycle(r, v, p); });
    for (OnBlockType need : {OnBlockType::BoomBlock, OnBlockType::LayerBlock2})
        if (!g.specialBlockCycleDic.contains(need))
            r.Fail("specialBlockCycleDic", "must have an entry for " +
                                               std::string(KQ::Logic::OnBlockTypeName(need)) + " (" +
                                               std::to_string(static_cast<int>(need)) + ")");

    const json& score = r.Field(j, "", "gameScoreSetting");
    g.gameScoreSetting.breakLineScores =
        r.IntList(score, "gameScoreSetting", "breakLineScores", kMaxLineScores, 0, kMaxLineScore);
    if (g.gameScoreSetting.breakLineScores.empty())
        r.Fail("gameScoreSetting.breakLineScores", "must not be empty");
    g.gameScoreSetting.spawnBlockScore =
        r.IntField(score, "gameScoreSetting", "spawnBlockScore", 0, kMaxBlockScore);

    g.changeCount = r.IntField(j, "", "changeCount", 0, kMaxChangeCount);
    g.oneShotLines_cong = r.IntField(j, "", "oneShotLines_cong", 1, kMaxLines);
    // shape ids: CheckAcross holds them to the catalogue
    g.ignoreBlockIDs = r.IntList(j, "", "ignoreBlockIDs", kMaxShapes, 0, kMaxShapes);
    g.ignoreOverlapIDs = r.IntList(j, "", "ignoreOverlapIDs", kMaxShapes, 0, kMaxShapes);
    g.ignoreUnlockIds = r.IntList(j, "", "ignoreUnlockIds", kMaxShapes, 0, kMaxShapes);
    g.gaugeMax = r.IntField(j, "", "gaugeMax", 1, kMaxGauge);
    g.oneBlockByLine = r.IntField(j, "", "oneBlockByLine", 0, kMaxLines);
    return g;
}

// ---- CommonSetting ----
// Start values, costs and rewards are goods (kMaxGoods); the coin event multiplies adReward by
// at most 100. dailyRewards is a row of at most 100 days. Interstitial pacing: at most a year of
// minutes away, score marks up to 100 million (a mark plus a step stays inside 32 bits).
// Reminders at most 30, each at most ten years (3650 days) ahead; the loading popup at most
// 10 minutes.
constexpr size_t kMaxDailyRewards = 100;
constexpr int32_t kMaxAdRewardMultiple = 100;
constexpr int32_t kMaxAwayMinutes = 365 * 24 * 60;
constexpr int32_t kMaxInterScore = 100'000'000;
constexpr size_t kMaxReminders = 30;
constexpr int32_t kMaxReminderDays = 3650;
constexpr int32_t kMaxLoadingSeconds = 600;

CommonSetting ReadCommonSetting(const SdbReader& r, const json& j) {
    CommonSetting c;
    c.beginBlock = r.IntField(j, "", "beginBlock", 0, kMaxGoods);
    c.beginCoin = r.IntField(j, "", "beginCoin", 0, kMaxGoods);
    c.changeItemCost = r.IntField(j, "", "changeItemCost", 0, kMaxGoods);
    c.reviveCoinCost = r.IntField(j, "", "reviveCoinCost", 0, kMaxGoods);
    c.dailyRewards = r.IntList(j, "", "dailyRewards", kMaxDailyRewards, 0, kMaxGoods);
    if (c.dailyRewards.empty()) r.Fail("dailyRewards", "must not be empty");
    c.adDisableButtonColor = r.Color(r.Field(j, "", "adDisableButtonColor"), "adDisableButtonColor");
    c.adReward = r.IntField(j, "", "adReward", 0, kMaxGoods);
    c.eventAdRewardMultiple = r.IntField(j, "", "eventAdRewardMultiple", 1, kMaxAdRewardMultiple);
    c.ingameInsterstitialMinInterval =
        r.IntField(j, "", "ingameInsterstitialMinInterval", 0, kMaxAwayMinutes);
    c.interIntervalStartInGame = r.IntField(j, "", "interIntervalStartInGame", 0, kMaxInterScore);
    c.interIntervalInGame = r.IntField(j, "", "interIntervalInGame", 1, kMaxInterScore);
    c.localPushDayIntervals = r.IntList(j, "", "localPushDayIntervals", kMaxReminders, 1, kMaxReminderDays);
    c.isReset = r.Bool(r.Field(j, "", "isReset"), "isReset");
    c.loadingPopupDuration = r.IntField(j, "", "loadingPopupDuration", 0, kMaxLoadingSeconds);
    return c;
}

// ---- ShapeArray ----
// At most kMaxShapes shapes, each at most the board's size each way (in every turn), with 1 to
// 4 turns, colour ids up to the skin's gradients (CheckAcross), and 1 to kMaxBands bands: from
// 0 to kMaxLines lines, weights from 0 to 1000 (the generator sums them in hundredths: at most
// 10^8 for the whole catalogue). At every line count a game can reach, some shape must have a
// weight of at least one hundredth, or no tray could be dealt.
constexpr int32_t kMaxTurns = 4;
constexpr float kMaxFrequency = 1000.f;

int Hundredths(float weight) {
    return static_cast<int>(weight * 100.f);  // as the generator counts them
}

ArrayLayout ReadLayout(const SdbReader& r, const json& v, const std::string& at) {
    ArrayLayout l;
    l.width = r.IntField(v, at, "width", 1, kBoardSize);
    l.height = r.IntField(v, at, "height", 1, kBoardSize);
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
    bool any = false;
    for (const auto& row : l.rows)
        for (bool c : row.row) any = any || c;
    if (!any) r.Fail(rowsAt, "must hold at least one block");
    return l;
}

ShapeArray ReadShapeArray(const SdbReader& r, const json& j) {
    ShapeArray a;
    a.shapes = r.ListField(j, "", "shapes", kMaxShapes, [&](const json& v, const std::string& at) {
        ShapeData s;
        s.shapeArr = ReadLayout(r, r.Field(v, at, "shapeArr"), SdbReader::Join(at, "shapeArr"));
        s.shapeId = r.IntField(v, at, "shapeId");
        s.shapeColorId = r.IntField(v, at, "shapeColorId", 0);
        s.rotateCnt = r.IntField(v, at, "rotateCnt", 1, kMaxTurns);
        const std::string bandsAt = SdbReader::Join(at, "requireAndFreq");
        s.requireAndFreq =
            r.ListField(v, at, "requireAndFreq", kMaxBands, [&](const json& b, const std::string& bp) {
                RequireAndFreq f;
                f.requireLine = r.IntField(b, bp, "requireLine", 0, kMaxLines);
                f.frequency = r.FloatIn(r.Field(b, bp, "frequency"), SdbReader::Join(bp, "frequency"), 0.f,
                                        kMaxFrequency);
                return f;
            });
        if (s.requireAndFreq.empty()) r.Fail(bandsAt, "must not be empty");
        for (size_t i = 1; i < s.requireAndFreq.size(); ++i)
            if (s.requireAndFreq[i].requireLine <= s.requireAndFreq[i - 1].requireLine)
                r.Fail(SdbReader::Join(SdbReader::At(bandsAt, i), "requireLine"),
                       "must be above the previous band's");
        return s;
    });
    if (a.shapes.empty()) r.Fail("shapes", "must not be empty");
    for (size_t i = 0; i < a.shapes.size(); ++i)
        if (a.shapes[i].shapeId != static_cast<int32_t>(i))
            r.Fail(SdbReader::Join(SdbReader::At("shapes", i), "shapeId"), "must be " + std::to_string(i));
    // the weights change only where some band begins: check the start and each of those
    std::set<int32_t> changes{0};
    for (const ShapeData& s : a.shapes)
        for (const RequireAndFreq& b : s.requireAndFreq) changes.insert(b.requireLine);
    for (const int32_t line : changes) {
        int total = 0;
        for (const ShapeData& s : a.shapes)
            if (const RequireAndFreq* b = s.GetRequireAndFreqOrNull(line)) total += Hundredths(b->frequency);
        if (total < 1)
            r.Fail("shapes", "give no shape a frequency of at least 0.01 at " + std::to_string(line) +
                                 " cleared lines: no tray could be dealt");
    }
    return a;
}

// ---- ToyCollectionSetting ----
// At most 200 toys (each a picture drawn at start-up and a cell of the stored collection), each
// of 1 to 100 pieces (its picture is cut into them) at 1 to 10 000 blocks a piece: a toy takes at
// most a million blocks, the whole collection 200 million. At most 1000 opening conditions, each
// counting toys (0 to the number of toys), so their sum stays small.
constexpr size_t kMaxToys = 200;
constexpr int32_t kMaxPieces = 100;
constexpr int32_t kMaxBlocksPerPiece = 10'000;
constexpr size_t kMaxToyConditions = 1000;

ToyCollectionSetting ReadToyCollectionSetting(const SdbReader& r, const json& j) {
    ToyCollectionSetting t;
    t.toyCollectionDataArray =
        r.ListField(j, "", "toyCollectionDataArray", kMaxToys, [&](const json& v, const std::string& at) {
            ToyCollectionData d;
            d.toyName = r.Text(r.Field(v, at, "toyName"), SdbReader::Join(at, "toyName"));
            if (d.toyName.empty()) r.Fail(SdbReader::Join(at, "toyName"), "must not be empty");
            d.totalPieceCount = r.IntField(v, at, "totalPieceCount", 1, kMaxPieces);
            d.blockFillOnce = r.IntField(v, at, "blockFillOnce", 1, kMaxBlocksPerPiece);
            return d;
        });
    if (t.toyCollectionDataArray.empty()) r.Fail("toyCollectionDataArray", "must not be empty");
    const auto toys = static_cast<int32_t>(t.toyCollectionDataArray.size());
    t.toyConditions =
        r.ListField(j, "", "toyConditions", kMaxToyConditions, [&](const json& v, const std::string& at) {
            ToyOpenCondition c;
            c.requireCompleteCount = r.IntField(v, at, "requireCompleteCount", 0, toys);
            c.canOpenToysCount = r.IntField(v, at, "canOpenToysCount", 0, toys);
            return c;
        });
    return t;
}

// ---- skins ----
// Colours are 0 to 1 a channel; at most one colour and one gradient per shape of the catalogue.
// The UI skins are keyed by their enumerations, so they cannot grow beyond them.

TestDefaultSkinData ReadTestDefaultSkinData(const SdbReader& r, const json& j) {
    TestDefaultSkinData s;
    s.ShapeColors = r.ListField(j, "", "ShapeColors", kMaxShapes,
                                [&](const json& v, const std::string& p) { return r.Color(v, p); });
    if (s.ShapeColors.empty()) r.Fail("ShapeColors", "must not be empty");
    s.ShapeGradient =
        r.ListField(j, "", "ShapeGradient", kMaxShapes, [&](const json& v, const std::string& p) {
            CustomGradient g;
            g.startColor = r.Color(r.Field(v, p, "startColor"), SdbReader::Join(p, "startColor"));
            g.endColor = r.Color(r.Field(v, p, "endColor"), SdbReader::Join(p, "endColor"));
            return g;
        });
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
