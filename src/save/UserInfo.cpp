/*
 * Makes a new player's record, writes a record as JSON and reads one back under limits drawn from
 * the game's tables. FromJson leaves a wrapped field null when the text lacks it or it cannot be
 * read, and DefaultCheck then passes each field with its counterpart in a default record to
 * SaveHelper. Defaults inside the sound settings and the toy cells are filled in while reading,
 * since those are not wrapped one by one. The constructor, DefaultCheck, ToJson and FromJson each
 * list the fields by hand, so a new field has to be added to all four.
 */
#include "save/UserInfo.h"

#include <algorithm>
#include <chrono>

#include "engine/Clock.h"
#include "lib/Localization.h"
#include "save/SaveHelper.h"
#include "save/SaveJson.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/ShapeArray.h"
#include "sdb/ToyCollectionSetting.h"

namespace KQ {

using json = nlohmann::json;

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

/// The table of `T` when start-up (or a test) has put one in place.
template <class T>
const T* Loaded() {
    // Asks IsLoaded before Get, so that a missing table shows as nullptr, which FromTables
    // accepts.
    return KQ::Sdb::SdbInstance<T>::IsLoaded() ? KQ::Sdb::SdbInstance<T>::Get() : nullptr;
}

/// A local calendar date year x 10000 + month x 100 + day that exists, of the clock's years.
bool IsCalendarDate(int32_t v) {
    using namespace std::chrono;
    // 20261223 splits into 2026, 12 and 23. The range check takes care of the year; ok() then
    // refuses a month 13 or a day such as 20260230.
    const int y = v / 10000;
    if (y < engine::Clock::kMinYear || y > engine::Clock::kMaxYear) return false;
    const year_month_day date{year{y}, month{static_cast<unsigned>(v / 100 % 100)},
                              day{static_cast<unsigned>(v % 100)}};
    return date.ok();
}

}  // namespace

// Any of the tables may be null; the limits that depend on it then keep the values Domains
// declares for them.
UserInfo::Domains UserInfo::Domains::FromTables(const KQ::Sdb::CommonSetting* common,
                                                const KQ::Sdb::ToyCollectionSetting* toys,
                                                const KQ::Sdb::ShapeArray* shapes) {
    Domains d;
    // The upper end is the number of rewards itself, not the last index: with seven rewards 0..7
    // is allowed, so the count after the last one still reads back.
    if (common) d.dailyRewardProgress = {0, static_cast<int32_t>(common->dailyRewards.size()), std::nullopt};
    if (toys) {
        const size_t n = toys->toyCollectionDataArray.size();
        d.toyIdx = IntDomain::Index(n);
        // four cells at first, one more with the first toy, then one per toy opened and at most one
        // per toy completed
        d.maxToyCells = 5 + 2 * n;
        // One total per row in table order, so that ReadToyCell can look a total up by the toy's
        // index.
        for (const auto& t : toys->toyCollectionDataArray) d.toyTotals.push_back(t.GetTotalFillBlock());
    }
    if (shapes) {
        d.shapeId = IntDomain::Index(shapes->shapes.size());
        // An unlock list can name no more entries than there are shapes; IntList cuts off whatever
        // follows.
        d.maxUnblockIds = shapes->shapes.size();
    }
    return d;
}

// Looks at the tables anew at each call, so the limits follow what is loaded at that moment.
UserInfo::Domains UserInfo::Domains::Current() {
    return FromTables(Loaded<KQ::Sdb::CommonSetting>(), Loaded<KQ::Sdb::ToyCollectionSetting>(),
                      Loaded<KQ::Sdb::ShapeArray>());
}

// The state of a new player. Each wrapper and list is newly made, so two records built here share
// nothing. The -1 values lie outside real days and dates, and an empty language stands for the
// system's. The shelf starts with four cells without a toy, the first two of them Addable.
UserInfo::UserInfo(int32_t beginCoin, int32_t beginBlock)
    : coin(MakeSave<int32_t>(beginCoin)),
      block(MakeSave<int32_t>(beginBlock)),
      highScore(MakeSave<int32_t>(0)),
      unblockIdList(std::make_shared<std::vector<int32_t>>()),
      userSoundInfo(std::make_shared<UserSoundInfo>(true, true)),
      isItemUseFirst(MakeSave(true)),
      isFirstTutorial(MakeSave(true)),
      isFirstUseItem(MakeSave(true)),
      lastDailyPopupDayOfYear(MakeSave<int32_t>(-1)),
      dailyRewardProgress(MakeSave<int32_t>(0)),
      lastDailyRewardDate(MakeSave<int32_t>(-1)),
      uiSkinType(MakeSave(KQ::Sdb::UISkinType::Default)),
      isPlayServiceFailed(MakeSave(false)),
      isPlayedCollectionTuto(MakeSave(false)),
      isRotateOnce(MakeSave(false)),
      getOnceBlock(MakeSave(false)),
      toyIdList(std::make_shared<std::vector<ToyData>>(std::vector<ToyData>{
          {ToyData::kNoToy, CellType::Addable},
          {ToyData::kNoToy, CellType::Addable},
          {ToyData::kNoToy, CellType::Empty},
          {ToyData::kNoToy, CellType::Empty},
      })),
      language(MakeSave<std::string>("")) {}

// Uses the table without asking whether it is there, unlike Domains::Current, so CommonSetting
// must be in place before this is called.
UserInfo UserInfo::MakeDefault() {
    const auto* common = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    return UserInfo(common->beginCoin, common->beginBlock);
}

// Each line pairs a field with the same field of `me`. Leaving a field out here would let it stay
// null after reading a text that lacks it.
void UserInfo::DefaultCheck(const UserInfo& me) {
    SaveHelper::CheckNullData(coin, me.coin);
    SaveHelper::CheckNullData(block, me.block);
    SaveHelper::CheckNullData(highScore, me.highScore);
    SaveHelper::CheckNullData(unblockIdList, me.unblockIdList);
    SaveHelper::CheckNullData(userSoundInfo, me.userSoundInfo);
    SaveHelper::CheckNullData(isItemUseFirst, me.isItemUseFirst);
    SaveHelper::CheckNullData(isFirstTutorial, me.isFirstTutorial);
    SaveHelper::CheckNullData(isFirstUseItem, me.isFirstUseItem);
    SaveHelper::CheckNullData(lastDailyPopupDayOfYear, me.lastDailyPopupDayOfYear);
    SaveHelper::CheckNullData(dailyRewardProgress, me.dailyRewardProgress);
    SaveHelper::CheckNullData(lastDailyRewardDate, me.lastDailyRewardDate);
    SaveHelper::CheckNullData(uiSkinType, me.uiSkinType);
    SaveHelper::CheckNullData(isPlayServiceFailed, me.isPlayServiceFailed);
    SaveHelper::CheckNullData(isPlayedCollectionTuto, me.isPlayedCollectionTuto);
    SaveHelper::CheckNullData(isRotateOnce, me.isRotateOnce);
    SaveHelper::CheckNullData(getOnceBlock, me.getOnceBlock);
    SaveHelper::CheckNullData(toyIdList, me.toyIdList);
    SaveHelper::CheckNullData(language, me.language);
}

// A null field is left out instead of written as null, because the reader takes a null member for
// a fault but an absent one for a field to default. The names must match those FromJson knows, or
// a record just saved would be noted for unknown members. Their order here has no effect on the
// text, as the JSON object sorts its names.
json UserInfo::ToJson() const {
    json j = json::object();
    SaveJson::PutWrapped(j, "coin", coin);
    SaveJson::PutWrapped(j, "block", block);
    SaveJson::PutWrapped(j, "highScore", highScore);
    // Written as a bare array without the {"val": ...} wrapper, which is the form IntList expects.
    if (unblockIdList) j["unblockIdList"] = *unblockIdList;
    if (userSoundInfo)
        j["userSoundInfo"] = {{"bgmOn", userSoundInfo->bgmOn}, {"sfxOn", userSoundInfo->sfxOn}};
    SaveJson::PutWrapped(j, "isItemUseFirst", isItemUseFirst);
    SaveJson::PutWrapped(j, "isFirstTutorial", isFirstTutorial);
    SaveJson::PutWrapped(j, "isFirstUseItem", isFirstUseItem);
    SaveJson::PutWrapped(j, "lastDailyPopupDayOfYear", lastDailyPopupDayOfYear);
    SaveJson::PutWrapped(j, "dailyRewardProgress", dailyRewardProgress);
    SaveJson::PutWrapped(j, "lastDailyRewardDate", lastDailyRewardDate);
    // Written out by hand to store the enumeration as its integer, the form that Enum reads back.
    if (uiSkinType) j["uiSkinType"] = {{"val", static_cast<int32_t>(uiSkinType->val)}};
    SaveJson::PutWrapped(j, "isPlayServiceFailed", isPlayServiceFailed);
    SaveJson::PutWrapped(j, "isPlayedCollectionTuto", isPlayedCollectionTuto);
    SaveJson::PutWrapped(j, "isRotateOnce", isRotateOnce);
    SaveJson::PutWrapped(j, "getOnceBlock", getOnceBlock);
    if (toyIdList) {
        // Starts as an explicit array: a plain json value is null until something is added, so an
        // empty shelf would be saved as null and noted as a fault on reading.
        json list = json::array();
        for (const ToyData& t : *toyIdList) {
            // A braced list whose entries are all pairs led by a string becomes a JSON object, so
            // this adds one object per cell.
            list.push_back({{"toyIdx", t.toyIdx},
                            {"cellType", static_cast<int32_t>(t.cellType)},
                            {"curBlockCount", t.curBlockCount},
                            {"blockCountMax", t.blockCountMax},
                            {"toyName", t.toyName}});
        }
        j["toyIdList"] = std::move(list);
    }
    SaveJson::PutWrapped(j, "language", language);
    return j;
}

UserInfo UserInfo::FromJson(const json& j, const UserInfo& me, SaveReader& r) {
    return FromJson(j, me, r, Domains::Current());
}

// Starts from the default cell `d` and replaces what the text supplies readably. The order
// matters: the cell type is read first because it decides which toy indexes are allowed, and the
// toy must be settled before its maximum can be looked up.
ToyData UserInfo::ReadToyCell(const json& t, const std::string& p, ToyData d, SaveReader& r,
                              const Domains& dom) {
    // Something other than an object has been noted by now, and the default cell stands in for it.
    if (!r.Object(t, p)) return d;
    r.OnlyMembers(t, p, {"toyIdx", "cellType", "curBlockCount", "blockCountMax", "toyName"});
    d.cellType = r.EnumMember<CellType>(t, "cellType", p, [](int32_t raw) {
                      return CellTypeFromInt(raw);
                  }).value_or(d.cellType);
    const bool holdsToy = d.cellType == CellType::Toy || d.cellType == CellType::ToyDone;
    // a free cell holds no toy; a cell with a toy holds one of the table
    const IntDomain toyIdx =
        holdsToy ? dom.toyIdx : IntDomain{ToyData::kNoToy, ToyData::kNoToy, std::nullopt};
    // An index outside the domain is noted by IntMember and the default's is kept, which the check
    // further down tests again against the same domain.
    const std::optional<int32_t> idx = r.IntMember(t, "toyIdx", p, toyIdx);
    if (idx) d.toyIdx = *idx;
    // Held apart for now, because the fallback for a missing maximum depends on the toy and not
    // only on the default cell.
    const std::optional<int32_t> max = r.IntMember(t, "blockCountMax", p, IntDomain::Count());
    d.curBlockCount = r.IntMember(t, "curBlockCount", p, IntDomain::Count()).value_or(d.curBlockCount);
    d.toyName = r.TextMember(t, "toyName", p).value_or(d.toyName);
    // Reached when neither the text nor the default cell offers a usable index, for example a Toy
    // cell without toyIdx whose default is kNoToy. A present but wrong index was noted when it was
    // read, so only the absent one is noted here. The name and the counts go with the toy.
    if (holdsToy && !toyIdx.Contains(d.toyIdx)) {
        // no toy of the table: the cell is free again (the original text is kept aside)
        if (!t.contains("toyIdx")) r.Fault(SaveReader::Join(p, "toyIdx"), "missing in a cell with a toy");
        return ToyData(ToyData::kNoToy, CellType::Addable);
    }
    // The default cell may hold a toy where the text has a free cell without toyIdx; its index
    // must not linger there.
    if (!holdsToy) d.toyIdx = ToyData::kNoToy;
    // a toy's maximum is copied from the table when it is placed: the table's is its default
    const auto total = static_cast<size_t>(d.toyIdx);
    // The stored maximum wins, then the table's total for this toy, and failing both the default
    // cell's value stays. The holdsToy test keeps free cells from the lookup, since kNoToy cast to
    // size_t is a huge number.
    if (max)
        d.blockCountMax = *max;
    else if (holdsToy && total < dom.toyTotals.size())
        d.blockCountMax = dom.toyTotals[total];
    // Needs the final maximum, so it comes last. 12 of 10 is noted and the count starts again at
    // 0, not at the maximum; 10 of 10 is a full toy and passes. In a free cell whose maximum is 0,
    // any count above 0 is noted too.
    if (d.curBlockCount > d.blockCountMax) {
        r.Fault(SaveReader::Join(p, "curBlockCount"), std::to_string(d.curBlockCount) +
                                                          " is above its blockCountMax " +
                                                          std::to_string(d.blockCountMax));
        d.curBlockCount = 0;
    }
    return d;
}

// Does not fill whole fields from `me`: it lends defaults only to the parts of the sound settings
// and to single toy cells. Each field is read on its own, so a bad one costs only itself, and
// everything refused is noted in `r`.
UserInfo UserInfo::FromJson(const json& j, const UserInfo& me, SaveReader& r, const Domains& dom) {
    UserInfo u;
    // A text whose root is no object gives an untouched record and one fault.
    if (!r.Object(j, "")) return u;
    r.OnlyMembers(j, "",
                  {"coin", "block", "highScore", "unblockIdList", "userSoundInfo", "isItemUseFirst",
                   "isFirstTutorial", "isFirstUseItem", "lastDailyPopupDayOfYear", "dailyRewardProgress",
                   "uiSkinType", "isPlayServiceFailed", "isPlayedCollectionTuto", "isRotateOnce",
                   "getOnceBlock", "toyIdList", "lastDailyRewardDate", "language"});
    u.coin = r.WrappedInt(j, "coin", dom.coin);
    u.block = r.WrappedInt(j, "block", dom.block);
    u.highScore = r.WrappedInt(j, "highScore", dom.highScore);
    u.unblockIdList = r.IntList(j, "unblockIdList", dom.shapeId, dom.maxUnblockIds);
    // The two switches are defaulted separately: {"bgmOn": false} keeps false and takes sfxOn from
    // `me`, or true when `me` has no sound settings, without a fault. When the member is absent or
    // no object, this block sets nothing.
    if (const json* v = r.Member(j, "userSoundInfo", ""); v && r.Object(*v, "userSoundInfo")) {
        const std::string p = "userSoundInfo";
        r.OnlyMembers(*v, p, {"bgmOn", "sfxOn"});
        const UserSoundInfo def = me.userSoundInfo ? *me.userSoundInfo : UserSoundInfo(true, true);
        u.userSoundInfo = std::make_shared<UserSoundInfo>(r.BoolMember(*v, "bgmOn", p).value_or(def.bgmOn),
                                                          r.BoolMember(*v, "sfxOn", p).value_or(def.sfxOn));
    }
    u.isItemUseFirst = r.WrappedBool(j, "isItemUseFirst");
    u.isFirstTutorial = r.WrappedBool(j, "isFirstTutorial");
    u.isFirstUseItem = r.WrappedBool(j, "isFirstUseItem");
    u.lastDailyPopupDayOfYear = r.WrappedInt(j, "lastDailyPopupDayOfYear", dom.dayOfYear);
    u.dailyRewardProgress = r.WrappedInt(j, "dailyRewardProgress", dom.dailyRewardProgress);
    // Valid dates do not form one range, so the number is read with the full 32-bit domain and
    // then checked as a date. 20260230 is noted and the field becomes null, while -1 passes as the
    // mark for no date.
    u.lastDailyRewardDate =
        r.Wrapped<int32_t>(j, "lastDailyRewardDate", [&r](const json& v, const std::string& p) {
            std::optional<int32_t> date = r.Int(v, p);
            if (date && *date != -1 && !IsCalendarDate(*date)) {
                r.Fault(p, std::to_string(*date) + " is neither -1 nor a date YYYYMMDD of the years " +
                               std::to_string(engine::Clock::kMinYear) + ".." +
                               std::to_string(engine::Clock::kMaxYear));
                date.reset();
            }
            return date;
        });
    // Enum reads the integer first and then asks UISkinTypeFromInt, so a number that is no skin is
    // noted and the wrapper stays null.
    u.uiSkinType = r.Wrapped<KQ::Sdb::UISkinType>(j, "uiSkinType", [&r](const json& v, const std::string& p) {
        return r.Enum<KQ::Sdb::UISkinType>(v, p, [](int32_t raw) { return KQ::Sdb::UISkinTypeFromInt(raw); });
    });
    u.isPlayServiceFailed = r.WrappedBool(j, "isPlayServiceFailed");
    u.isPlayedCollectionTuto = r.WrappedBool(j, "isPlayedCollectionTuto");
    u.isRotateOnce = r.WrappedBool(j, "isRotateOnce");
    u.getOnceBlock = r.WrappedBool(j, "getOnceBlock");
    // The empty text is let through before the language check, as it is a valid choice and not a
    // code. An unknown code is noted and dropped, which leaves the field null.
    u.language = r.Wrapped<std::string>(j, "language", [&r](const json& v, const std::string& p) {
        std::optional<std::string> code = r.Text(v, p);
        if (code && !code->empty() && !KQ::Util::Localization::IsShipped(*code)) {
            r.Fault(p, "\"" + *code + "\" is no language of the game (en, de, ko or empty for the system's)");
            code.reset();
        }
        return code;
    });
    if (const json* v = r.Member(j, "toyIdList", ""); v && r.Array(*v, "toyIdList")) {
        u.toyIdList = std::make_shared<std::vector<ToyData>>();
        u.toyIdList->reserve(std::min(v->size(), dom.maxToyCells));
        std::vector<ToyData> cells;
        // Defaults go by position: cell 2 of the text falls back on cell 2 of `me`, and cells
        // beyond the end of that list on a blank ToyData. All cells are read before any is cut,
        // since which ones may go depends on their types.
        for (size_t i = 0; i < v->size(); ++i) {
            const ToyData def = me.toyIdList && i < me.toyIdList->size() ? (*me.toyIdList)[i] : ToyData();
            cells.push_back(ReadToyCell((*v)[i], SaveReader::Index("toyIdList", i), def, r, dom));
        }
        if (cells.size() > dom.maxToyCells) {
            // more cells than the collection can ever have: every cell with a toy stays, the free
            // cells fill what is left of the bound, in shelf order
            r.Fault("toyIdList", std::to_string(cells.size()) + " cells, at most " +
                                     std::to_string(dom.maxToyCells) + "; free cells past that are left out");
            const auto holds = [](const ToyData& c) {
                return c.cellType == CellType::Toy || c.cellType == CellType::ToyDone;
            };
            // Counted after reading, so a cell that ReadToyCell has freed counts as free here.
            const size_t withToy = static_cast<size_t>(std::count_if(cells.begin(), cells.end(), holds));
            // The comparison keeps the unsigned subtraction from wrapping. With a bound of 25 and
            // 27 cells holding toys, no free cell is kept, and the list still ends up with 27.
            size_t freeLeft = dom.maxToyCells > withToy ? dom.maxToyCells - withToy : 0;
            for (ToyData& c : cells) {
                // A cell with a toy passes on the first test and uses up no free place; the test
                // before the decrement stops the count at 0. With a bound of 5 and the cells toy,
                // free, free, toy, free, free, free, three free places are left, so the first five
                // cells stay and the last two go.
                if (holds(c) || (freeLeft > 0 && freeLeft--)) u.toyIdList->push_back(std::move(c));
            }
        } else {
            *u.toyIdList = std::move(cells);
        }
    }
    return u;
}

}  // namespace KQ
