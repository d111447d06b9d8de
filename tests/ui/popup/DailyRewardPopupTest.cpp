// The daily reward popup against the game's clock: when it is due, what one opening grants and
// stores, and what the row looks like.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/StateDump.h"
#include "engine/headless/OffscreenRenderer.h"
#include "lib/GameUtil.h"
#include "save/GameDataManager2.h"
#include "save/SaveJson.h"
#include "ui/ShotFixture.h"
#include "ui/UiTestFixture.h"
#include "ui/goods/GoodsBar.h"
#include "ui/popup/DailyRewardPopup.h"
#include "ui/popup/MessagePopup.h"
#include "ui/popup/PopupManager.h"

namespace KQ::Test {
namespace {

using json = nlohmann::json;
using KQ::UI::DailyRewardPopup;
using KQ::UI::PopupType;

/// Keeps every text stored under "UserInfo".
class UserStore : public engine::MemoryPrefStore {
  public:
    void SetString(const std::string& key, const std::string& value) override {
        // Other keys pass through unrecorded, so the size of the list is the number of times the
        // user record was stored.
        if (key == "UserInfo") userStores.push_back(value);
        MemoryPrefStore::SetString(key, value);
    }
    std::vector<std::string> userStores;
};

// Seven different amounts, so the coins added tell which day of the row was paid.
const std::vector<int32_t> kRewards{20, 30, 40, 50, 60, 80, 150};

// Drives the popup with a fixed clock and a store that keeps each user record written.
// CheckAndShowDailyPopup decides whether the day is due, grants it and opens the popup; the stamp
// on the day's cell follows later. The tests compare the three places where this shows: the user
// data in memory, the stored records and the cells.
class DailyRewardPopupTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Fixed before the save data is set up, so that nothing in the setup sees the real date.
        SetNow("2026-12-24T09:00:00");
        auto s = std::make_unique<UserStore>();
        store = s.get();
        engine::PrefStore::Install(std::move(s));
        // The rewards are set before the popup is registered, since its row of cells is made to
        // match them.
        KQ::Sdb::CommonSetting common;
        common.dailyRewards = kRewards;
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set(common);
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        mgr = KQ::UI::PopupManager::Instance();
        mgr->CreatePopupLayer(Root());
        popup = DailyRewardPopup::Register(*mgr);
        // A second popup, used to block an opening or to cover the daily one.
        other = mgr->AddPopup<KQ::UI::MessagePopup>(PopupType::SettingPopup);
        mgr->InitPopupManager();
        // Drops what the setup stored, so a test counts from zero.
        store->userStores.clear();
    }
    void TearDown() override {
        engine::PrefStore::Install(nullptr);
        // The clock is shared, so a fixed time left behind would leak into later tests.
        engine::Clock::Reset();
        UiTest::TearDown();
    }
    static void SetNow(const std::string& local) {
        const auto t = KQ::SaveJson::ParseDateTime(local);
        // A text that does not parse fails the test here, before the empty result is dereferenced,
        // and leaves the clock as it was.
        ASSERT_TRUE(t) << local;
        engine::Clock::SetFixed(*t);
    }
    static KQ::UserInfo& User() { return KQ::GameDataManager2::Instance()->userInfo_Cache; }
    /// What the title does on arrival; true when the popup came up. Closes it again.
    bool Arrive() {
        DailyRewardPopup::CheckAndShowDailyPopup(*mgr);
        // Covers the opening and the stamp, so the grant is finished when the popup is closed
        // again.
        RunFor(1.f);
        // Looked at before the closing below empties the stack; false means the day was not due or
        // the request was dropped.
        const bool opened =
            !mgr->PopupStack().empty() && mgr->PopupStack().back() == PopupType::DailyRewardPopup;
        if (opened) {
            mgr->PopHidePopup();
            RunFor(0.5f);
        }
        return opened;
    }
    /// The last stored user record, as a restarted game would read it.
    json Stored() const { return json::parse(store->userStores.back()); }

    UserStore* store = nullptr;
    KQ::UI::PopupManager* mgr = nullptr;
    DailyRewardPopup* popup = nullptr;
    KQ::UI::MessagePopup* other = nullptr;
};

TEST_F(DailyRewardPopupTest, PaysOncePerCalendarDayContinuingTheRowAndWrapping) {
    struct Visit {
        const char* now;
        bool opens;
        int32_t progress;  // after the visit
        int32_t coinsAdded;
    };
    // The rows build on one another, so their order matters. The second and third are one second
    // apart across midnight, and the third pays: the calendar day counts, not 24 hours. After the
    // gap to 3 January the row goes on with day 3 and 40 coins, and after day 7 with its 150 it
    // wraps to day 1 and 20.
    const Visit visits[] = {
        {"2026-12-24T09:00:00", true, 1, 20}, {"2026-12-24T23:59:59", false, 1, 0},
        {"2026-12-25T00:00:00", true, 2, 30}, {"2027-01-03T12:00:00", true, 3, 40},  // days skipped
        {"2027-01-04T08:00:00", true, 4, 50}, {"2027-01-05T08:00:00", true, 5, 60},
        {"2027-01-06T08:00:00", true, 6, 80}, {"2027-01-07T08:00:00", true, 7, 150},
        {"2027-01-07T20:00:00", false, 7, 0}, {"2027-01-08T08:00:00", true, 1, 20},  // row starts again
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.now);
        SetNow(v.now);
        const int32_t coins = User().coin->val;
        EXPECT_EQ(Arrive(), v.opens);
        EXPECT_EQ(User().dailyRewardProgress->val, v.progress);
        EXPECT_EQ(User().coin->val - coins, v.coinsAdded);
        // Holds for a refused visit too, since the date was already that of the same day.
        EXPECT_EQ(User().lastDailyRewardDate->val, DailyRewardPopup::LocalDate(engine::Clock::Now()));
    }
}

// The clock set back (a day, a week, a year) pays nothing and changes nothing stored until the
// calendar passes the date of the last grant again.
TEST_F(DailyRewardPopupTest, AClockSetBackPaysNothingUntilTheCalendarPassesTheLastGrant) {
    ASSERT_TRUE(Arrive());  // 2026-12-24
    SetNow("2026-12-26T09:00:00");
    ASSERT_TRUE(Arrive());
    const size_t stores = store->userStores.size();
    const int32_t coins = User().coin->val;
    for (const char* now : {"2026-12-25T09:00:00", "2026-12-19T09:00:00", "2025-12-26T09:00:00",
                            "2026-12-25T23:59:59", "2026-12-26T23:00:00"}) {
        SCOPED_TRACE(now);
        SetNow(now);
        EXPECT_FALSE(Arrive());
        EXPECT_EQ(User().coin->val, coins);
        EXPECT_EQ(User().dailyRewardProgress->val, 2);
        EXPECT_EQ(User().lastDailyRewardDate->val, 20261226);
        EXPECT_EQ(store->userStores.size(), stores);
    }
    SetNow("2026-12-27T00:00:00");
    EXPECT_TRUE(Arrive());
    EXPECT_EQ(User().dailyRewardProgress->val, 3);
    EXPECT_EQ(User().coin->val, coins + 40);
}

// A stored progress outside the row (a damaged or imported record) starts the row again at day
// 1; coins at the top of their range stay there.
TEST_F(DailyRewardPopupTest, AProgressOutsideTheRowStartsItAgainAndCoinsStopAtTheTop) {
    struct Case {
        int32_t progress;
        int32_t coin;
        int32_t coinAfter;
    };
    const Case cases[] = {{-1, 100, 120},
                          {-7, 100, 120},
                          {8, 100, 120},
                          {INT32_MAX, 100, 120},
                          {0, INT32_MAX, INT32_MAX},
                          {6, INT32_MAX - 100, INT32_MAX}};
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        SetNow("2027-02-0" + std::to_string(++day) + "T09:00:00");
        User().dailyRewardProgress->val = c.progress;
        User().coin->val = c.coin;
        EXPECT_TRUE(Arrive());
        EXPECT_EQ(User().coin->val, c.coinAfter);
        EXPECT_EQ(Stored()["coin"]["val"], c.coinAfter);
        EXPECT_EQ(User().dailyRewardProgress->val, c.progress == 6 ? 7 : 1);
    }
}

// The daily check says what it compares; today's coins, stored at the grant, count up on the
// shared counter over 0.8 s as the popup comes in.
TEST_F(DailyRewardPopupTest, TheCheckLogsTheDaysAndTheCoinsCountUpAsThePopupComesIn) {
    auto* bar = static_cast<KQ::UI::GoodsBar*>(Root().Adopt(KQ::UI::GoodsBar::Create()));
    bar->PreInit();
    bar->InitGoodsBar(User().coin->val, User().block->val);
    const int32_t coins = User().coin->val;
    engine::LogCapture log;
    DailyRewardPopup::CheckAndShowDailyPopup(*mgr);
    EXPECT_TRUE(log.Contains("OLD DAY OF YEAR: -1, NEW DAY OF YEAR : 358"));
    RunFor(0.6f);
    ASSERT_FALSE(store->userStores.empty());
    EXPECT_EQ(Stored()["coin"]["val"], coins + 20);
    const int32_t shown = bar->coinArea->CurrGoodsCost();
    EXPECT_GT(shown, coins);
    EXPECT_LT(shown, coins + 20) << "still counting after 0.6 s";
    RunFor(0.3f);
    EXPECT_EQ(bar->coinArea->CurrGoodsCost(), coins + 20);
}

TEST_F(DailyRewardPopupTest, TheSameDayNumberInAnotherYearIsANewDay) {
    // pairs with the same day of the year, each later than the one before: a year apart, and
    // 1 March 2031 / 29 February 2032
    const std::pair<const char*, const char*> cases[] = {{"2026-12-24T09:00:00", "2027-12-24T09:00:00"},
                                                         {"2031-03-01T09:00:00", "2032-02-29T09:00:00"}};
    for (const auto& [first, later] : cases) {
        SCOPED_TRACE(later);
        SetNow(first);
        const int32_t doy = DailyRewardPopup::LocalDayOfYear(engine::Clock::Now());
        ASSERT_TRUE(DailyRewardPopup::IsDailyDue(User(), engine::Clock::Now()));
        EXPECT_TRUE(Arrive());
        SetNow(later);
        ASSERT_EQ(DailyRewardPopup::LocalDayOfYear(engine::Clock::Now()), doy);
        const int32_t coins = User().coin->val;
        EXPECT_TRUE(Arrive());
        EXPECT_GT(User().coin->val, coins);
    }
}

TEST_F(DailyRewardPopupTest, ARecordFromBeforeTheDateFieldGoesByTheDayNumberOnce) {
    User().lastDailyRewardDate.reset();  // as read from an older record
    // With no date in the record the day number decides, and today's number means already paid.
    User().lastDailyPopupDayOfYear->val = DailyRewardPopup::LocalDayOfYear(engine::Clock::Now());
    EXPECT_FALSE(Arrive());
    // Another day number makes it due, and the grant then writes both fields.
    User().lastDailyPopupDayOfYear->val = 1;
    EXPECT_TRUE(Arrive());
    // The date is packed as year * 10000 + month * 100 + day, so 24 December 2026 becomes
    // 20261224; it is also day 358 of the year.
    EXPECT_EQ(Stored()["lastDailyRewardDate"]["val"], 20261224);
    EXPECT_EQ(Stored()["lastDailyPopupDayOfYear"]["val"], 358);
}

TEST_F(DailyRewardPopupTest, TheDayAndItsCoinsAreStoredTogetherBeforeTheStamp) {
    const int32_t coins = User().coin->val;
    DailyRewardPopup::CheckAndShowDailyPopup(*mgr);
    RunFor(0.1f);  // opening, the stamp still to come: a kill now keeps the day's coins
    ASSERT_TRUE(popup->IsStampPending());
    // One single record holds the coins, the progress and the date, so a stop at this point can
    // neither lose the coins nor pay them twice.
    ASSERT_EQ(store->userStores.size(), 1u);
    EXPECT_EQ(Stored()["coin"]["val"], coins + 20);
    EXPECT_EQ(Stored()["dailyRewardProgress"]["val"], 1);
    EXPECT_EQ(Stored()["lastDailyRewardDate"]["val"], 20261224);
    RunFor(1.f);
    // The stamp is for show: it stores nothing more.
    EXPECT_EQ(store->userStores.size(), 1u);
}

TEST_F(DailyRewardPopupTest, ADroppedOpeningStoresNothingAndTheRewardStaysDue) {
    mgr->ShowPopup(PopupType::SettingPopup);  // its opening runs: a new request is dropped
    DailyRewardPopup::CheckAndShowDailyPopup(*mgr);
    RunFor(1.f);
    EXPECT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::SettingPopup});
    // The grant depends on the popup really opening; had it been made first, the day would be used
    // up without the player seeing it.
    EXPECT_TRUE(store->userStores.empty());
    mgr->PopHidePopup();
    RunFor(0.5f);
    const int32_t coins = User().coin->val;
    EXPECT_TRUE(Arrive());
    // Still the 20 coins of day 1, so the dropped request did not move the row on.
    EXPECT_EQ(User().coin->val, coins + 20);
}

TEST_F(DailyRewardPopupTest, ARunAcrossMidnightPaysTheNewDayWithItsStamp) {
    SetNow("2026-12-24T23:59:00");
    EXPECT_TRUE(Arrive());
    // From 23:59:00 this leads to 00:01:00 on the 25th, a new day for the same running game.
    engine::Clock::Advance(120);  // the game stays open past midnight
    const int32_t coins = User().coin->val;
    DailyRewardPopup::CheckAndShowDailyPopup(*mgr);
    RunFor(0.35f);
    // The popup object is used again, so its cells must be brought up to date: the stamp belongs
    // on day 2 and no longer on day 1.
    ASSERT_EQ(popup->CurrentCheckCell(), popup->Cells()[1]);
    EXPECT_LT(popup->CurrentCheckCell()->_markImage->LocalScale().x, 1.f);  // being stamped in
    RunFor(1.f);
    EXPECT_EQ(User().coin->val, coins + 30);
    EXPECT_EQ(User().dailyRewardProgress->val, 2);
    // One for each of the two openings.
    EXPECT_EQ(EffectCount("DailyCoin"), 2);
}

TEST_F(DailyRewardPopupTest, TheStampGoesOnTheGrantedDayAndAPopupOverItGrantsNothingMore) {
    // Three days are done, so this opening grants day 4: index 3 in the row, worth 50 coins.
    User().dailyRewardProgress->val = 3;
    DailyRewardPopup::CheckAndShowDailyPopup(*mgr);
    RunFor(0.35f);  // shown, the stamp starting
    const auto& cells = popup->Cells();
    ASSERT_EQ(cells.size(), 7u);
    ASSERT_EQ(popup->CurrentCheckCell(), cells[3]);
    EXPECT_EQ(cells[3]->_dayText->GetText(), "DAY 4");
    // A result of 0 from rfind with start 0 means that the text begins with "+50".
    EXPECT_EQ(cells[3]->_coinText->GetText().rfind("+50", 0), 0u);  // "+50", then the term when there is one
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        // Days 1 to 4 are enabled, days 5 to 7 are still to come, and today's frame is on index 3
        // alone. The earlier ticks stand at full size while today's is still growing.
        EXPECT_EQ(cells[i]->IsEnabled(), i < 4);
        EXPECT_EQ(cells[i]->IsToday(), i == 3);
        if (i < 3) {
            EXPECT_EQ(cells[i]->_markImage->LocalScale().x, 1.f);
        }
        EXPECT_EQ(cells[i]->IsMarked(), i <= 3);  // today's tick is on its way in
    }
    EXPECT_LT(cells[3]->_markImage->LocalScale().x, 0.9f);
    RunFor(0.6f);
    EXPECT_TRUE(popup->isShown());
    EXPECT_FLOAT_EQ(cells[3]->_markImage->LocalScale().x, 1.f);
    EXPECT_EQ(EffectCount("DailyCoin"), 1);

    const int32_t coins = User().coin->val;
    // Covers the daily popup and then uncovers it. Coming back into view must not count as another
    // opening: no coins, no store, no sound, and the row stays as it was.
    mgr->ShowPopup(PopupType::SettingPopup);
    RunFor(1.f);
    mgr->PopHidePopup();
    RunFor(1.f);
    EXPECT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::DailyRewardPopup});
    EXPECT_EQ(User().coin->val, coins);
    EXPECT_EQ(store->userStores.size(), 1u);
    EXPECT_TRUE(cells[3]->IsMarked() && cells[3]->IsToday() && !cells[4]->IsEnabled());
    EXPECT_EQ(EffectCount("DailyCoin"), 1);
}

TEST_F(DailyRewardPopupTest, TheDumpSaysWhetherTodayIsDueAndWhichDay) {
    json before = engine::StateDump::Build()["daily"];
    // While the reward is due, day is the one to be paid, progress + 1. After the claim it stays
    // on the day just paid, so it is 1 both times while progress goes from 0 to 1.
    EXPECT_EQ(before,
              (json{{"due", true}, {"day", 1}, {"dayCount", 7}, {"progress", 0}, {"claimedToday", false}}));
    EXPECT_TRUE(Arrive());
    json after = engine::StateDump::Build()["daily"];
    EXPECT_EQ(after,
              (json{{"due", false}, {"day", 1}, {"dayCount", 7}, {"progress", 1}, {"claimedToday", true}}));
}

// What the popup looks like over the shared counters, written as a PNG (into $BLOCKYARD_SHOTS
// when set, else a temporary folder) to look at, with a few pixel checks.
TEST_F(DailyRewardPopupTest, LooksLikeAColumnOfDaysWithTodayFramedAndTicked) {
    engine::Screen::SetSize(540, 960);
    engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
    auto* canvas = Root().AddChild<engine::Canvas>("Canvas", engine::Vec2{1080, 1920},
                                                   KQ::Util::GameUtil::GetScaleMatch());
    canvas->SetAsFirstSibling();
    auto* bar = static_cast<KQ::UI::GoodsBar*>(canvas->Adopt(KQ::UI::GoodsBar::Create()));
    bar->SetAnchoredPosition({0, 860});
    bar->PreInit();
    bar->InitGoodsBar(User().coin->val, 0);
    User().dailyRewardProgress->val = 2;
    DailyRewardPopup::CheckAndShowDailyPopup(*mgr);
    RunFor(1.5f);
    ASSERT_TRUE(popup->isShown());

    engine::Engine::Get().SetDrawEnabled(true);
    Shots shots("blockyard-popups");
    shots.Shoot("daily-reward");
    auto green = [](engine::Color c) { return c.g > 0.55f && c.r < 0.4f && c.b < 0.6f; };
    auto gold = [](engine::Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.4f; };
    auto yellow = [](engine::Color c) { return c.r > 0.95f && c.g > 0.8f && c.b < 0.5f; };
    const auto& cells = popup->Cells();
    // the stamps of the days paid (today's pressed in) fill their places in green; a day to come has none
    for (int day : {0, 2}) {
        SCOPED_TRACE(day);
        const PixelBox stamp = Shots::RectOf(*cells[day]->_markBgImage);
        const PixelBox inGreen = shots.Find(stamp, green);
        EXPECT_GT(inGreen.count, 300);
        EXPECT_TRUE(inGreen.Matches(stamp, 3)) << inGreen << " in " << stamp;
    }
    EXPECT_EQ(shots.CountIn(*cells[4]->_markBgImage, green), 0);
    // every coin in its place; gold for a day paid, not for a day to come
    for (int day : {0, 4}) EXPECT_DRAWS_ITS_RECT(shots, *cells[day]->coinImage, 4);
    const PixelBox coin = Shots::RectOf(*cells[0]->coinImage), inGold = shots.Find(coin, gold);
    EXPECT_GT(inGold.count, 200);
    EXPECT_TRUE(inGold.Matches(coin, 4)) << inGold << " in " << coin;
    EXPECT_EQ(shots.CountIn(*cells[4]->coinImage, gold), 0);
    // today's frame runs round today's cell
    const PixelBox frame = Shots::RectOf(*cells[2]->_todayFrame);
    const PixelBox inYellow = shots.Find(frame, yellow);
    EXPECT_GT(inYellow.count, 300);
    EXPECT_TRUE(inYellow.Matches(frame, 3)) << inYellow << " in " << frame;
    EXPECT_FALSE(yellow(shots.CentreOf(*cells[2]->_todayFrame))) << "a frame, not a filled card";
}

}  // namespace
}  // namespace KQ::Test
