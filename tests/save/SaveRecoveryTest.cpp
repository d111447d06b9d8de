// Stored texts spoiled field by field: what cannot be read takes its default, everything else
// keeps its stored value, and a text that was not taken as it stands is kept aside first.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "save/GameDataManager2.h"
#include "save/SaveTestBase.h"

namespace KQ::Test {
namespace {

using json = nlohmann::json;
using Pointer = json::json_pointer;

constexpr size_t kDeep = 100000;

// 100 000 balanced levels of either form.
std::string DeepArrays() {
    return std::string(kDeep, '[') + std::string(kDeep, ']');
}
std::string DeepObjects() {
    std::string s;
    // Each level costs 6 bytes, five for the opening brace, key and colon and one for the closing
    // brace, and the innermost empty object adds 2. The text is therefore 600 002 bytes long and
    // is built without growing the buffer.
    s.reserve(kDeep * 6 + 2);
    for (size_t i = 0; i < kDeep; ++i) s += R"({"a":)";
    // The innermost key needs a value or the text would not be valid JSON. Arrays need no such
    // filler, since an empty pair of brackets is already a value.
    s += "{}";
    s.append(kDeep, '}');
    return s;
}

// True when p is outer itself or lies below it. The added slash makes the comparison stop at whole
// path steps, so "/coin" does not claim a key such as "/coinAd". The root's text is empty, which
// leaves just "/" as the prefix, so every pointer counts as within the root.
bool Within(const Pointer& p, const Pointer& outer) {
    const std::string a = p.to_string(), b = outer.to_string();
    return a == b || a.rfind(b + "/", 0) == 0;
}

// Every value, containers included, outermost first.
void Nodes(const json& j, const Pointer& at, std::vector<Pointer>& out) {
    // The container is listed before its children, so the root pointer comes first in the result.
    // Corruptions relies on the root being listed to spoil the record as a whole.
    out.push_back(at);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) Nodes(it.value(), at / it.key(), out);
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) Nodes(j[i], at / i, out);
}

// The values that hold nothing further: every number, text and flag the player has.
std::vector<Pointer> Leaves(const json& j) {
    std::vector<Pointer> all, leaves;
    Nodes(j, Pointer(), all);
    // An empty list or object counts as a leaf, because it has no children that could stand for it
    // in the comparison. Without that, an empty container which came back filled or vanished would
    // go unnoticed.
    for (const Pointer& p : all)
        if (!j[p].is_structured() || j[p].empty()) leaves.push_back(p);
    return leaves;
}

// Picks a replacement that resembles what it replaces: a number becomes the text "7" and a flag
// becomes the number 1. A reader that converted kinds silently would accept these, and the test
// would then find no copy. An array takes the last branch and becomes an object.
json OtherKind(const json& v) {
    if (v.is_string()) return 7;
    if (v.is_number()) return "7";
    if (v.is_boolean()) return 1;
    if (v.is_object()) return json::array();
    return json::object();
}

struct Spoilt {
    std::string what;
    std::string text;
    Pointer at;  // the value that was spoilt (the root for a cut text)
};

// The corruptions of a record's text: cut at several places; every value null, of another
// kind, under a key with one flipped bit; some values nested 100 000 deep both ways.
std::vector<Spoilt> Corruptions(const json& record, const std::function<bool(const Pointer&)>& attack,
                                const std::vector<Pointer>& deep) {
    std::vector<Spoilt> out;
    const std::string text = record.dump();
    // The multiplication comes before the division to keep the cut points exact: a text of 804
    // bytes is cut after 100, 201, 301 and so on up to 703. The record is an object, so a
    // shortened text lacks at least its closing brace and does not parse.
    for (size_t k = 1; k < 8; ++k)
        out.push_back({"cut at 1/8 x " + std::to_string(k), text.substr(0, text.size() * k / 8), Pointer()});
    out.push_back({"last byte cut", text.substr(0, text.size() - 1), Pointer()});
    std::vector<Pointer> nodes;
    Nodes(record, Pointer(), nodes);
    for (const Pointer& p : nodes) {
        // The filter applies only to the null, other-kind and renamed spoilings. The places in
        // `deep` are used as given further down.
        if (!attack(p)) continue;
        json j = record;
        // At the root this replaces the whole record, and the text becomes the bare word null.
        // That still parses, so the loader has to cope with valid JSON which is no record at all.
        j[p] = nullptr;
        out.push_back({"null at " + p.to_string(), j.dump(), p});
        j = record;
        j[p] = OtherKind(record[p]);
        out.push_back({"other kind at " + p.to_string(), j.dump(), p});
        // The root has no key, and back() throws on an empty pointer, so that test must come
        // first. Elements of an array have no name to flip and are passed over.
        if (!p.empty() && record[p.parent_pointer()].is_object()) {
            std::string renamed = p.back();
            // The flip 0x68 ^ 0x04 = 0x6C turns 'h' into 'l'. The value then sits under the new
            // name while the old one is gone, so the loader meets an unexpected key and a lacking
            // field at once.
            renamed[0] = static_cast<char>(renamed[0] ^ 0x04);  // "highScore" -> "lighScore"
            j = record;
            j[p.parent_pointer()].erase(p.back());
            j[p.parent_pointer()][renamed] = record[p];
            out.push_back({"renamed " + p.to_string() + " to " + renamed, j.dump(), p});
        }
    }
    for (const Pointer& p : deep) {
        for (const auto& [form, nested] :
             {std::pair{"arrays", DeepArrays()}, std::pair{"objects", DeepObjects()}}) {
            json j = record;
            // A short marker is dumped and then swapped for the nested text, so that no json value
            // of that depth is ever built here. Dumping such a value would recurse once per level
            // and could exhaust the stack of the test itself.
            j[p] = "@@deep@@";
            std::string t = j.dump();
            // The marker is 8 characters long and dump() puts quotes around it, hence the 10
            // characters replaced. The quotes must go too, or the nesting would be stored as an
            // ordinary string.
            t.replace(t.find("\"@@deep@@\""), 10, nested);
            out.push_back({std::string("deep ") + form + " at " + p.to_string(), t, p});
        }
    }
    return out;
}

// Whether a value of the record may differ after loading the spoilt text: the spoilt value
// itself and what it holds; a tray piece's whole grid when a cell of it is spoilt (the piece
// takes its shape's own); a list that leaves an unreadable element out (a tray piece whose shape
// is unreadable, an id) when one of its elements is spoilt, as those after it move up.
// A toy cell is one whole: when its toy or its kind is spoilt, the cell may become a free one.
bool MayChange(const Pointer& leaf, const Pointer& spoilt) {
    if (Within(leaf, spoilt)) return true;
    // "/toyIdList" is 10 characters and "/toyIdList/0" is 12, so the length test lets through only
    // pointers that reach into a cell. The list itself must stay out: the climb below would pass
    // it, arrive at the root, whose parent is the root again, and never end.
    if (Within(spoilt, Pointer("/toyIdList")) && spoilt.to_string().size() > 11) {
        Pointer cell = spoilt;
        while (cell.parent_pointer() != Pointer("/toyIdList")) cell = cell.parent_pointer();
        // Only the toy's number and the cell's type put the whole cell at risk. A spoilt
        // curBlockCount leaves the cell's other members bound to their stored values. A cell that
        // is spoilt as a whole must still keep its place, since the other cells are compared at
        // their old index.
        if ((spoilt == cell / "toyIdx" || spoilt == cell / "cellType") && Within(leaf, cell)) return true;
    }
    for (const Pointer& list :
         {Pointer("/shapeDataList"), Pointer("/unblockIdList"), Pointer("/ignoreBlockIdList")}) {
        // The list itself is skipped for the same reason as above, as the climb to its element
        // would never meet the list as a parent. Leaves inside a spoilt list were already allowed
        // by the first line of the function.
        if (!Within(spoilt, list) || spoilt == list) continue;
        Pointer element = spoilt;
        while (element.parent_pointer() != list) element = element.parent_pointer();
        // For "/shapeDataList/0/blockArr/1/0" any cell of piece 0's grid may differ, but its
        // shapeID, its onBlockTypes and the other pieces may not. This has to be decided before
        // the next line, which speaks for the whole list.
        if (Within(spoilt, element / "blockArr")) return Within(leaf, element / "blockArr");
        // With "/shapeDataList/0/shapeID" spoilt, piece 1 may move to index 0, so nothing in the
        // list can be compared by index. Other members of a piece, such as one entry of
        // onBlockTypes, give no such leave.
        return (spoilt == element || spoilt == element / "shapeID") && Within(leaf, list);
    }
    return false;
}

// Loads go through the manager as in the game, so the tests see the copy, the log line and the
// stored repair as well as the record that was read. The store outlives a simulated restart, while
// the manager does not.
class SaveRecoveryTest : public SaveTest {
  protected:
    static GameDataManager2* Mgr() { return GameDataManager2::Instance(); }

    /// The record of `type` as the game holds it after loading the store.
    static json Loaded(DataType type) {
        // This record is returned by InitData, which is handed the default to fall back on. The
        // other two are loaded together by InitGameDataManager2 and read from its caches. The
        // cases that lose leftChangeItemCount expect the 3 passed here to come back.
        if (type == DataType::GameSituation)
            return Mgr()->InitData(type, GameSituation::MakeDefault(3)).ToJson();
        Mgr()->InitGameDataManager2();
        return type == DataType::UserInfo ? Mgr()->userInfo_Cache.ToJson() : Mgr()->adInfo_Cache.ToJson();
    }
    /// Loads again as the next start of the game would.
    static json LoadedAgain(DataType type) {
        // Dropping the singletons makes the next Instance() start without its caches, so the
        // record has to come from the store again. The engine is not reset, which keeps `store`
        // and its texts in place.
        KQ::Util::SingletonRegistry::ResetAllForTests();
        return Loaded(type);
    }

    /// The copies kept for `key`: "<key>.corrupt…" keys and their texts.
    std::map<std::string, std::string> Copies(const std::string& key) const {
        std::map<std::string, std::string> out;
        // Matching at position 0 alone keeps out the record's own key and the copies of other
        // records. The map sorts by key, so "UserInfo.corrupt" precedes "UserInfo.corrupt.2" and
        // begin() gives the unnumbered copy when there is one.
        for (const auto& [k, v] : store->Values())
            if (k.rfind(key + ".corrupt", 0) == 0) out[k] = v;
        return out;
    }
};

TEST_F(SaveRecoveryTest, EveryCorruptionKeepsTheTextAsideAndEveryOtherFieldItsValue) {
    struct Record {
        DataType type;
        json played;
        std::function<bool(const Pointer&)> attack;
        std::vector<Pointer> deep;
    };
    // Runs each record through its corruptions with a fresh store for each text, loading twice:
    // once to see what was saved from the spoilt text, and once to see that the repair lasts.
    const auto everything = [](const Pointer&) { return true; };
    const Record records[] = {
        {DataType::UserInfo,
         PlayedUser(),
         everything,
         {Pointer(""), Pointer("/coin"), Pointer("/coin/val"), Pointer("/userSoundInfo/sfxOn"),
          Pointer("/toyIdList")}},
        {DataType::AdInfo, PlayedAd(), everything, {Pointer(""), Pointer("/gameEndCount")}},
        // the board's cells only in the two columns that hold blocks
        {DataType::GameSituation,
         PlayedGame(),
         [](const Pointer& p) {
             // The board has ten columns with one-digit indices, so "/boardData/9" is 12
             // characters and longer pointers lie inside a column. Each cell would give 8 texts, 2
             // for the cell and 3 for each of its two fields, so leaving out eight columns of ten
             // cells spares 640 loads.
             const std::string s = p.to_string();
             if (s.rfind("/boardData/", 0) != 0 || s.size() <= 12) return true;  // the grid, its columns
             return Within(p, Pointer("/boardData/2")) || Within(p, Pointer("/boardData/9"));
         },
         {Pointer(""), Pointer("/boardData"), Pointer("/boardData/2/5"), Pointer("/shapeDataList/0/blockArr"),
          Pointer("/saveInGameData/currScore"), Pointer("/nextLineDic")}},
    };
    for (const Record& rec : records) {
        const std::string key = DataTypeName(rec.type);
        const std::vector<Pointer> leaves = Leaves(rec.played);
        for (const Spoilt& s : Corruptions(rec.played, rec.attack, rec.deep)) {
            SCOPED_TRACE(key + ": " + s.what);
            // The framework has already called SetUp once for the test, and this call replaces
            // that store with an empty one for each text. A failed ASSERT leaves the loop before
            // its TearDown, but the framework's own call still cleans up.
            SetUp();
            store->SetString(key, s.text);
            // Capturing begins after the fixture is ready and the text is stored, so the exact
            // counts below cover the load alone.
            engine::LogCapture log;
            const json loaded = Loaded(rec.type);

            // the text was not taken as it stands: it is kept, once, exactly
            const auto copies = Copies(key);
            // This must be an ASSERT, since the next lines dereference begin(), which would be
            // invalid on an empty map.
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(copies.begin()->second, s.text);
            EXPECT_EQ(log.Count(copies.begin()->first), 1);
            // and the line says what happened to the rest
            const bool parses = json::accept(s.text.begin(), s.text.end());
            EXPECT_EQ(log.Count("the rest of the record is used"), parses ? 1 : 0);
            EXPECT_EQ(log.Count("the record starts from its defaults"), parses ? 0 : 1);
            // nothing else of the record changed
            for (const Pointer& leaf : leaves) {
                if (MayChange(leaf, s.at)) continue;
                // Presence is checked first because operator[] on a const json is undefined for a
                // missing key or index. The failed ASSERT ends the test before that read.
                ASSERT_TRUE(loaded.contains(leaf)) << leaf.to_string() << " was lost";
                EXPECT_EQ(loaded[leaf], rec.played[leaf]) << leaf.to_string();
            }
            // the mended record was stored: the next start takes it as it stands
            log.Clear();
            // A repair that was kept only in memory would fail here: the second start would read
            // the spoilt text again and report it once more.
            EXPECT_EQ(LoadedAgain(rec.type), loaded);
            EXPECT_EQ(Copies(key), copies);
            EXPECT_EQ(log.Count(".corrupt"), 0);
            TearDown();
        }
    }
}

TEST_F(SaveRecoveryTest, AnUnreadableFieldTakesItsDefault) {
    // The record is taken by value, so each case spoils its own copy and `user` and `game` remain
    // the played records from which the expectations are derived.
    const auto spoil = [](json j, const std::function<void(json&)>& f) {
        f(j);
        return j.dump();
    };
    const json user = PlayedUser(), game = PlayedGame();
    struct Case {
        const char* name;
        DataType type;
        std::string text;
        std::function<void(json&)> expected;  // what loading gives, from the played record
        // False for the rows where a field is merely absent, since a text from before the field
        // existed is filled up without being treated as damaged. A field that is present but
        // cannot be read calls for a copy.
        bool copied;
    };
    // Most rows edit the record and dump it. The doubled coins are spliced in as text instead,
    // because a json object cannot hold one key twice: the new pair goes in front and substr(1)
    // drops the dump's own opening brace.
    const Case cases[] = {
        {"coins null", DataType::UserInfo, spoil(user, [](json& j) { j["coin"] = nullptr; }),
         [](json& j) { j["coin"]["val"] = 100; }, true},
        {"an older record without the effects switch", DataType::UserInfo,
         spoil(user, [](json& j) { j["userSoundInfo"].erase("sfxOn"); }),
         [](json& j) { j["userSoundInfo"]["sfxOn"] = true; }, false},
        {"a toy slot without its block count", DataType::UserInfo,
         spoil(user, [](json& j) { j["toyIdList"][0].erase("curBlockCount"); }),
         [](json& j) { j["toyIdList"][0]["curBlockCount"] = 0; }, false},
        {"a toy slot of cell type 9", DataType::UserInfo,
         spoil(user, [](json& j) { j["toyIdList"][0]["cellType"] = 9; }),
         [](json& j) {
             // a free cell holds no toy
             j["toyIdList"][0]["cellType"] = 2;
             // The toy's number goes along with the cell type, while curBlockCount 6,
             // blockCountMax 24 and the name are expected to stay as stored. A toy number past the
             // table, tried in a later test, clears the whole cell instead.
             j["toyIdList"][0]["toyIdx"] = -999;
         },
         true},
        {"best score under a flipped bit", DataType::UserInfo,
         spoil(user,
               [](json& j) {
                   // The value is copied before the old key is erased. In the reverse order,
                   // reading "highScore" would create it again, holding null.
                   j["lighScore"] = j["highScore"];
                   j.erase("highScore");
               }),
         [](json& j) { j["highScore"]["val"] = 0; }, true},
        {"coins twice, the first kept", DataType::UserInfo, R"({"coin":{"val":1},)" + user.dump().substr(1),
         [](json& j) { j["coin"]["val"] = 1; }, true},
        {"a 9 x 10 board", DataType::GameSituation, spoil(game, [](json& j) { j["boardData"].erase(0); }),
         [](json& j) { j["boardData"] = GameSituation::MakeDefault(3).ToJson()["boardData"]; }, true},
        {"board null", DataType::GameSituation, spoil(game, [](json& j) { j["boardData"] = nullptr; }),
         [](json& j) { j["boardData"] = GameSituation::MakeDefault(3).ToJson()["boardData"]; }, true},
        {"a column of 11 cells", DataType::GameSituation,
         spoil(game, [](json& j) { j["boardData"][2].push_back(j["boardData"][2][0]); }),
         [](json& j) {
             // The expected column is the played one with its ten cells emptied, so its length is
             // right again and its blocks in rows 5 and 7 are lost. Column 9 keeps its blocks,
             // unlike in the 9 x 10 case, where the whole grid falls back.
             for (auto& cell : j["boardData"][2]) cell = {{"onBlockType", 0}, {"shapeID", 0}};
         },
         true},
        {"a landed block of shape 20", DataType::GameSituation,
         spoil(game, [](json& j) { j["boardData"][2][5]["shapeID"] = 20; }),
         [](json& j) { j["boardData"][2][5]["shapeID"] = 0; }, true},
        {"a cell of block type 7", DataType::GameSituation,
         spoil(game, [](json& j) { j["boardData"][9][0]["onBlockType"] = 7; }),
         [](json& j) { j["boardData"][9][0]["onBlockType"] = 0; }, true},
        {"an older record without the score", DataType::GameSituation,
         spoil(game, [](json& j) { j["saveInGameData"].erase("currScore"); }),
         [](json& j) { j["saveInGameData"]["currScore"] = 0; }, false},
        {"change items left null", DataType::GameSituation,
         spoil(game, [](json& j) { j["saveInGameData"]["leftChangeItemCount"] = nullptr; }),
         [](json& j) { j["saveInGameData"]["leftChangeItemCount"] = 3; }, true},
        {"a piece that is no turn of its shape", DataType::GameSituation,
         spoil(game,
               [](json& j) {
                   // Four filled cells match no turn of shape 2, an L of three blocks.
                   j["shapeDataList"][0]["blockArr"] = {{true, true}, {true, true}};
               }),
         [](json& j) {
             // This is the L as the catalogue has it, rows "#." and "##", written by column: the
             // left column is full and the right one has only its lower cell. The turn the piece
             // was dealt with is lost, but its shape and block types remain.
             j["shapeDataList"][0]["blockArr"] = {{true, true}, {false, true}};
         },
         true},
        {"a piece of an unknown shape", DataType::GameSituation,
         spoil(game, [](json& j) { j["shapeDataList"][0]["shapeID"] = 20; }),
         [](json& j) { j["shapeDataList"].erase(0); }, true},
        {"a piece short of a block type", DataType::GameSituation,
         spoil(game, [](json& j) { j["shapeDataList"][0]["onBlockTypes"].erase(2); }),
         [](json& j) {
             // Two types are left for three blocks, and the list is replaced as a whole rather
             // than padded. The LayerBlock2 that was still stored in the middle goes as well.
             j["shapeDataList"][0]["onBlockTypes"] = {1, 1, 1};
         },
         true},
        {"four pieces in the tray", DataType::GameSituation,
         spoil(game,
               [](json& j) {
                   j["shapeDataList"].push_back(j["shapeDataList"][0]);
                   // The tray now holds pieces 0, 1, 0, 1. The expected record has the first three
                   // of them, so the surplus is cut from the end.
                   j["shapeDataList"].push_back(j["shapeDataList"][1]);
               }),
         [](json& j) { j["shapeDataList"].push_back(j["shapeDataList"][0]); }, true},
        {"games ended as text", DataType::AdInfo,
         spoil(PlayedAd(), [](json& j) { j["gameEndCount"]["val"] = "7"; }),
         [](json& j) { j["gameEndCount"]["val"] = 0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::string key = DataTypeName(c.type);
        store->SetString(key, c.text);
        json expected = c.type == DataType::UserInfo ? user : c.type == DataType::AdInfo ? PlayedAd() : game;
        // The expectation starts from the full played record and changes only what the case names,
        // so comparing whole records also catches a repair that disturbs some other field.
        c.expected(expected);
        EXPECT_EQ(Loaded(c.type), expected);
        EXPECT_EQ(Copies(key).size(), c.copied ? 1u : 0u);
        TearDown();
    }
}

// Two different damaged texts in a row must both survive, the second under a numbered key. Storing
// the second text again then shows that a copy is recognised by its content.
TEST_F(SaveRecoveryTest, EveryCopyIsKept) {
    json first = PlayedUser(), second = PlayedUser();
    first["coin"] = nullptr;  // the coins are in this one
    second["block"] = "37";
    store->SetString("UserInfo", first.dump());
    Loaded(DataType::UserInfo);
    store->SetString("UserInfo", second.dump());
    engine::LogCapture log;
    // A restart is needed here: the manager still holds the record mended from the first text, and
    // the second one must be read from the store.
    LoadedAgain(DataType::UserInfo);
    EXPECT_TRUE(log.Contains("UserInfo.corrupt.2"));
    // the game stopped before the mended record was stored: the same text is not kept twice
    store->SetString("UserInfo", second.dump());
    LoadedAgain(DataType::UserInfo);
    // The third load adds no "UserInfo.corrupt.3", and the first copy is still the exact text from
    // before either repair.
    const std::map<std::string, std::string> expected{{"UserInfo.corrupt", first.dump()},
                                                      {"UserInfo.corrupt.2", second.dump()}};
    EXPECT_EQ(Copies("UserInfo"), expected);
}

TEST_F(SaveRecoveryTest, AValueOutsideItsDomainTakesItsDefaultWithACopyKept) {
    const auto spoil = [](json j, const std::function<void(json&)>& f) {
        f(j);
        return j.dump();
    };
    const json user = PlayedUser(), game = PlayedGame(), ad = PlayedAd();
    // A cell whose toy number lies outside the table becomes this as a whole. The block counts and
    // the name belonged to that toy and would mean nothing without it.
    const json freeCell = {
        {"toyIdx", -999}, {"cellType", 2}, {"curBlockCount", 0}, {"blockCountMax", 0}, {"toyName", ""}};
    // There is no flag for the copy here, because a value outside its domain is a fault in every
    // row and the loop demands a copy each time.
    struct Case {
        const char* name;
        DataType type;
        std::string text;
        std::function<void(json&)> expected;  // what loading gives, from the played record
    };
    // Rows with an empty `expected` are mended back to the played record itself: the maximum is
    // worked out again as 8 x 3 = 24, the free cell returns to -999, and the added shape id 20 is
    // dropped. The score 1e400 is spliced in as text since no double holds it. The toy name gives
    // its length, 9 + 1 + 4 = 14, because a plain literal would end at the NUL.
    const Case cases[] = {
        // the day of the reward row: 0 .. the 7 days of the table
        {"reward progress -1", DataType::UserInfo,
         spoil(user, [](json& j) { j["dailyRewardProgress"]["val"] = -1; }),
         [](json& j) { j["dailyRewardProgress"]["val"] = 0; }},
        {"reward progress -7", DataType::UserInfo,
         spoil(user, [](json& j) { j["dailyRewardProgress"]["val"] = -7; }),
         [](json& j) { j["dailyRewardProgress"]["val"] = 0; }},
        {"reward progress 8 of 7 days", DataType::UserInfo,
         spoil(user, [](json& j) { j["dailyRewardProgress"]["val"] = 8; }),
         [](json& j) { j["dailyRewardProgress"]["val"] = 0; }},
        {"coins -1", DataType::UserInfo, spoil(user, [](json& j) { j["coin"]["val"] = -1; }),
         [](json& j) { j["coin"]["val"] = 100; }},
        {"blocks -1", DataType::UserInfo, spoil(user, [](json& j) { j["block"]["val"] = -1; }),
         [](json& j) { j["block"]["val"] = 10; }},
        {"best score -1", DataType::UserInfo, spoil(user, [](json& j) { j["highScore"]["val"] = -1; }),
         [](json& j) { j["highScore"]["val"] = 0; }},
        {"best score beyond any double", DataType::UserInfo,
         R"({"highScore":{"val":1e400},)" + spoil(user, [](json& j) { j.erase("highScore"); }).substr(1),
         [](json& j) { j["highScore"]["val"] = 0; }},
        {"day of the year 367", DataType::UserInfo,
         spoil(user, [](json& j) { j["lastDailyPopupDayOfYear"]["val"] = 367; }),
         [](json& j) { j["lastDailyPopupDayOfYear"]["val"] = -1; }},
        {"reward date 9999-12-31", DataType::UserInfo,
         spoil(user, [](json& j) { j["lastDailyRewardDate"]["val"] = 99991231; }),
         [](json& j) { j["lastDailyRewardDate"]["val"] = -1; }},
        {"reward date 2026-02-30", DataType::UserInfo,
         spoil(user, [](json& j) { j["lastDailyRewardDate"]["val"] = 20260230; }),
         [](json& j) { j["lastDailyRewardDate"]["val"] = -1; }},
        {"a toy filled past its maximum", DataType::UserInfo,
         spoil(user, [](json& j) { j["toyIdList"][0]["curBlockCount"] = 25; }),
         [](json& j) { j["toyIdList"][0]["curBlockCount"] = 0; }},
        {"a toy filled -1", DataType::UserInfo,
         spoil(user, [](json& j) { j["toyIdList"][0]["curBlockCount"] = -1; }),
         [](json& j) { j["toyIdList"][0]["curBlockCount"] = 0; }},
        {"a toy past the table of 6", DataType::UserInfo,
         spoil(user, [](json& j) { j["toyIdList"][0]["toyIdx"] = 6; }),
         [&](json& j) { j["toyIdList"][0] = freeCell; }},
        {"a toy's maximum unreadable: the table's", DataType::UserInfo,
         spoil(user, [](json& j) { j["toyIdList"][0]["blockCountMax"] = -24; }), [](json&) {}},
        {"a free cell with a toy", DataType::UserInfo,
         spoil(user, [](json& j) { j["toyIdList"][2]["toyIdx"] = 3; }), [](json&) {}},
        {"a toy name with a NUL and junk", DataType::UserInfo,
         spoil(user, [](json& j) { j["toyIdList"][0]["toyName"] = std::string("toy_robot\0junk", 14); }),
         [](json& j) { j["toyIdList"][0]["toyName"] = ""; }},
        {"a shape past the catalogue announced", DataType::UserInfo,
         spoil(user, [](json& j) { j["unblockIdList"].push_back(20); }), [](json&) {}},
        {"score -1", DataType::GameSituation,
         spoil(game, [](json& j) { j["saveInGameData"]["currScore"] = -1; }),
         [](json& j) { j["saveInGameData"]["currScore"] = 0; }},
        {"lines -1", DataType::GameSituation,
         spoil(game, [](json& j) { j["saveInGameData"]["breakLineCount"] = -1; }),
         [](json& j) { j["saveInGameData"]["breakLineCount"] = 0; }},
        {"gauge -1", DataType::GameSituation,
         spoil(game, [](json& j) { j["saveInGameData"]["specialGaugeCount"] = -1; }),
         [](json& j) { j["saveInGameData"]["specialGaugeCount"] = 0; }},
        {"change items -1", DataType::GameSituation,
         spoil(game, [](json& j) { j["saveInGameData"]["leftChangeItemCount"] = -1; }),
         [](json& j) { j["saveInGameData"]["leftChangeItemCount"] = 3; }},
        {"booms fired -1", DataType::GameSituation,
         spoil(game, [](json& j) { j["spawnBoomCount"]["val"] = -1; }),
         [](json& j) { j["spawnBoomCount"]["val"] = 0; }},
        {"a cycle at line -1", DataType::GameSituation,
         spoil(game, [](json& j) { j["nextLineDic"]["2"] = -1; }),
         [](json& j) { j["nextLineDic"].erase("2"); }},
        {"a barred shape past the catalogue", DataType::GameSituation,
         spoil(game, [](json& j) { j["ignoreBlockIdList"].push_back(20); }), [](json&) {}},
        {"an ad date of 9999-12-31", DataType::AdInfo,
         spoil(ad, [](json& j) { j["outDateTime"]["val"] = "9999-12-31T00:00:00"; }),
         [](json& j) { j["outDateTime"]["val"] = kNowText; }},
        {"an ad date of 1600-01-01", DataType::AdInfo,
         spoil(ad, [](json& j) { j["coinAdPopupTime"]["val"] = "1600-01-01T00:00:00"; }),
         [](json& j) { j["coinAdPopupTime"]["val"] = kNowText; }},
        {"games ended -1", DataType::AdInfo, spoil(ad, [](json& j) { j["gameEndCount"]["val"] = -1; }),
         [](json& j) { j["gameEndCount"]["val"] = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::string key = DataTypeName(c.type);
        store->SetString(key, c.text);
        engine::LogCapture log;
        json expected = c.type == DataType::UserInfo ? user : c.type == DataType::AdInfo ? ad : game;
        c.expected(expected);
        EXPECT_EQ(Loaded(c.type), expected);
        const auto copies = Copies(key);
        EXPECT_EQ(copies.size(), 1u);
        // The size check above is an EXPECT and lets the test go on, so begin() must be guarded
        // here.
        if (!copies.empty()) {
            EXPECT_EQ(copies.begin()->second, c.text);
        }
        EXPECT_EQ(log.Count("the rest of the record is used"), 1);
        TearDown();
    }
    // the ends of each domain are sound
    SetUp();
    // Each number is the last one accepted next to a rejected row above: 7 days against 8, 24
    // blocks against 25, toy 5 against 6. Loading must return the record unchanged and leave no
    // copy, which would expose a bound set one too tight.
    json edge = user;
    edge["dailyRewardProgress"]["val"] = 7;
    edge["coin"]["val"] = std::numeric_limits<int32_t>::max();
    edge["toyIdList"][0]["curBlockCount"] = 24;
    edge["toyIdList"][0]["toyIdx"] = 5;
    edge["lastDailyRewardDate"]["val"] = 22611231;
    store->SetString("UserInfo", edge.dump());
    EXPECT_EQ(Loaded(DataType::UserInfo), edge);
    EXPECT_TRUE(Copies("UserInfo").empty());
}

TEST_F(SaveRecoveryTest, ListsLongerThanTheirDomainAreCutWithACopyKept) {
    // 349 000 empty cells (1 MiB) behind the player's four: the collection of a table of six toys
    // has at most 17 cells, every cell with a toy stays
    json user = PlayedUser();
    std::string text = user.dump();
    const std::string cells = "\"toyIdList\":[";
    const size_t at = text.find(cells) + cells.size();
    std::string many;
    // At 3 bytes each these come to 1 047 000 bytes. The last comma is followed by the player's
    // first cell, which keeps the text valid. A cell that lacks its members is no fault, so it is
    // the length of the list that calls for the copy.
    for (int i = 0; i < 349000; ++i) many += "{},";
    text.insert(at, many);
    store->SetString("UserInfo", text);
    const json loaded = Loaded(DataType::UserInfo);
    // With six toys this is 5 + 12 = 17. Two of those places go to the player's toys and the other
    // 15 to free cells.
    ASSERT_EQ(loaded["toyIdList"].size(), 5 + 2 * kToyCount);
    // the player's toys, behind the empty cells, are all there
    int toys = 0;
    for (const json& c : loaded["toyIdList"]) toys += c["cellType"] == 0 || c["cellType"] == 1;
    EXPECT_EQ(toys, 2);
    // The player's finished toy was followed by two free cells and is now last. The cut therefore
    // drops free cells and leaves the toys in order, where keeping the first 17 entries would have
    // lost both toys.
    EXPECT_EQ(loaded["toyIdList"].back()["toyIdx"], 1);
    EXPECT_EQ(loaded["coin"], user["coin"]);
    ASSERT_EQ(Copies("UserInfo").size(), 1u);
    EXPECT_EQ(Copies("UserInfo").begin()->second, text);

    // shape ids: at most one per shape of the catalogue
    SetUp();
    json game = PlayedGame();
    // The two ids already in the list and 40 more make 42 entries with 20 different values, each
    // of them valid by itself. Only the number of entries is over the limit.
    for (int i = 0; i < 40; ++i) game["ignoreBlockIdList"].push_back(i % 20);
    store->SetString("GameSituation", game.dump());
    EXPECT_EQ(Loaded(DataType::GameSituation)["ignoreBlockIdList"].size(), kShapeCount);
    EXPECT_EQ(Copies("GameSituation").size(), 1u);
}

}  // namespace
}  // namespace KQ::Test
