/*
 * Checks that leaving the game schedules local reminders, that returning withdraws them, and that
 * the rating dialog opens the store page only for its rate button. Each test starts from a reset
 * engine with a store in memory, a fixed clock and known day intervals, all in place before the
 * manager is created. The reminder tests act through the engine's pause and quit notices and read
 * the result back from the store, which holds both reminders and badge. Expected times are seconds
 * counted from the fixed clock, so those tests pin the time zone first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "lib/Localization.h"
#include "lib/SingletonRegistry.h"
#include "platform/LinkOpener.h"
#include "platform/LocalNotifications.h"
#include "platform/NativeDialog.h"
#include "sdb/SdbInstance.h"
#include "services/device/NotificationManager.h"

namespace {

using KQ::NotificationManager;
using KQ::Platform::LocalNotifications;

/// Sets TZ for the life of the object and puts the old one back.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* tz) {
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // that follows.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // localtime_r is not bound to look at TZ itself, so the change is made to take effect
        // here.
        tzset();
    }
    ~ScopedTimeZone() {
        // An unset TZ and an empty one mean different things, so the optional keeps them apart and
        // an unset one is removed again.
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> old_;
};

class NotificationManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
        KQ::Util::Localization::SetLanguage("en");
        KQ::Sdb::CommonSetting common;
        common.localPushDayIntervals = {1, 3, 7};
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set(common);
        engine::Clock::SetFixed(t0);
    }
    void TearDown() override {
        // The singletons go first, while the store, clock and settings they were set up with are
        // still in place.
        KQ::Util::SingletonRegistry::ResetAllForTests();
        KQ::Platform::NativeDialog::Reset();
        KQ::Platform::LinkOpener::Reset();
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Reset();
        engine::Clock::Reset();
        engine::PrefStore::Install(nullptr);
        engine::Engine::Get().Reset();
    }
    static engine::PrefStore& Store() { return engine::PrefStore::Current(); }
    // Keeps the order the store gives, so the comparisons below also check the order of the
    // reminders.
    static std::vector<int64_t> FireTimes() {
        std::vector<int64_t> out;
        for (const auto& n : LocalNotifications::Scheduled(Store())) out.push_back(n.fireTime);
        return out;
    }
    // Due five seconds after the fixed time, which matches none of the day intervals, so a
    // leftover is easy to tell from a new reminder.
    static KQ::Platform::LocalNotification Old() {
        KQ::Platform::LocalNotification n;
        n.fireTime = kT0 + 5;
        return n;
    }
    // Creating the manager is not enough: it schedules and withdraws nothing until this
    // initialisation has succeeded.
    NotificationManager* Init() {
        auto* mgr = NotificationManager::Instance();
        std::string error;
        EXPECT_TRUE(mgr->InitNotificationManager(error)) << error;
        return mgr;
    }
    // 2023-11-14 22:13:20 UTC
    static constexpr int64_t kT0 = 1'700'000'000;
    const engine::Clock::TimePoint t0 = engine::Clock::TimePoint(std::chrono::seconds(kT0));
};

TEST_F(NotificationManagerTest, LeavingSchedulesOneReminderPerEntryAndReturningCancelsThem) {
    // A zone without summer time makes every day exactly 86400 seconds, so the expected times are
    // plain sums.
    ScopedTimeZone utc("UTC0");
    auto& eng = engine::Engine::Get();
    // reminders an earlier run left, and a badge: init withdraws them
    LocalNotifications::Schedule(Store(), Old());
    LocalNotifications::SetBadgeNumber(Store(), 1);
    Init();
    EXPECT_TRUE(FireTimes().empty());
    EXPECT_EQ(LocalNotifications::BadgeNumber(Store()), 0);

    eng.NotifyPause(true);
    EXPECT_EQ(FireTimes(), (std::vector<int64_t>{kT0 + 86400, kT0 + 3 * 86400, kT0 + 7 * 86400}));
    const auto first = LocalNotifications::Scheduled(Store()).front();
    EXPECT_EQ(first.textTerm, "push1");
    EXPECT_EQ(first.text, KQ::Util::Localization::Term("push1"));
    EXPECT_EQ(first.title, "Blockyard");
    EXPECT_EQ(first.sound, "Notification.mp3");
    EXPECT_EQ(first.icon, "AppIcon.png");
    EXPECT_EQ(first.badge, 1);

    // a quit after the pause leaves one set, counted from the time of the quit
    engine::Clock::SetFixed(t0 + std::chrono::seconds(60));
    eng.NotifyQuit();
    EXPECT_EQ(FireTimes(),
              (std::vector<int64_t>{kT0 + 60 + 86400, kT0 + 60 + 3 * 86400, kT0 + 60 + 7 * 86400}));

    // Set by hand, as no reminder is really delivered here to raise it.
    LocalNotifications::SetBadgeNumber(Store(), 1);
    eng.NotifyPause(false);
    EXPECT_TRUE(FireTimes().empty());
    EXPECT_EQ(LocalNotifications::BadgeNumber(Store()), 0);
}

TEST_F(NotificationManagerTest, NothingIsScheduledBeforeInitNorForEntriesOfNoDays) {
    ScopedTimeZone utc("UTC0");
    auto& eng = engine::Engine::Get();
    auto* mgr = NotificationManager::Instance();
    // Neither the pause notice nor the direct call may schedule anything while the manager is not
    // initialised.
    eng.NotifyPause(true);
    mgr->SetLocalNotifications();
    EXPECT_TRUE(FireTimes().empty());
    // an entry that was there before init is not withdrawn by a return either
    LocalNotifications::Schedule(Store(), Old());
    eng.NotifyPause(false);
    EXPECT_EQ(FireTimes().size(), 1u);

    KQ::Sdb::CommonSetting common;
    // Zero and negative entries are skipped, 2 is kept, and 100000 is cut to kMaxDaysAhead rather
    // than dropped.
    common.localPushDayIntervals = {0, -2, 2, 100000};
    KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set(common);
    // Also withdraws the old reminder from above, which leaves just the two new ones to compare.
    Init();
    eng.NotifyPause(true);
    EXPECT_EQ(FireTimes(),
              (std::vector<int64_t>{kT0 + 2 * 86400, kT0 + LocalNotifications::kMaxDaysAhead * 86400}));
}

TEST_F(NotificationManagerTest, AReminderKeepsItsClockTimeOverADaylightSavingChange) {
    // Central European time: summer time starts on Sunday 2027-03-28 at 02:00
    ScopedTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    std::tm local{};
    local.tm_year = 2027 - 1900;
    // Months count from 0, so 2 is March; the time is 10:00 on the Saturday before the change.
    local.tm_mon = 2;
    local.tm_mday = 27;
    local.tm_hour = 10;
    // Lets mktime work out from the zone's rules whether summer time applies.
    local.tm_isdst = -1;
    const std::time_t saturday = std::mktime(&local);
    engine::Clock::SetFixed(std::chrono::system_clock::from_time_t(saturday));
    Init();
    engine::Engine::Get().NotifyPause(true);
    const auto times = FireTimes();
    ASSERT_EQ(times.size(), 3u);
    const int64_t s = static_cast<int64_t>(saturday);
    // one hour fewer in the first day, still 10:00 on the clock
    EXPECT_EQ(times[0], s + 86400 - 3600);
    // The clock changes once, so the third day is also short by one hour, not three: 259200 - 3600
    // = 255600.
    EXPECT_EQ(times[1], s + 3 * 86400 - 3600);
    for (int64_t t : times) {
        const std::time_t tt = static_cast<std::time_t>(t);
        std::tm at{};
        localtime_r(&tt, &at);
        EXPECT_EQ(at.tm_hour, 10);
        EXPECT_EQ(at.tm_min, 0);
    }
}

TEST_F(NotificationManagerTest, TheRatingRequestOpensTheStorePageOnlyOnRate) {
    auto* mgr = Init();
    // "close" has to come first: the opened links add up over both rounds, so 0 can only be
    // checked before "rate" makes it 1.
    for (const std::string button : {"close", "rate"}) {
        SCOPED_TRACE(button);
        mgr->ShowRateApp();
        const auto waiting = KQ::Platform::NativeDialog::Waiting();
        ASSERT_TRUE(waiting);
        EXPECT_EQ(waiting->title, KQ::Util::Localization::Term("reviewTitle"));
        EXPECT_EQ(waiting->message, KQ::Util::Localization::Term("reviewDesc"));
        ASSERT_EQ(waiting->buttons.size(), 2u);
        EXPECT_EQ(waiting->buttons[0].text, KQ::Util::Localization::Term("reviewRate"));
        EXPECT_EQ(waiting->buttons[1].text, KQ::Util::Localization::Term("reviewClose"));
        // An unknown button is refused and leaves the dialog waiting, so the real press below
        // still finds it.
        EXPECT_FALSE(KQ::Platform::NativeDialog::Press("later"));
        EXPECT_TRUE(KQ::Platform::NativeDialog::Press(button));
        EXPECT_FALSE(KQ::Platform::NativeDialog::Waiting());
        EXPECT_EQ(KQ::Platform::LinkOpener::OpenedCount(), button == "rate" ? 1 : 0);
    }
    EXPECT_EQ(KQ::Platform::LinkOpener::LastOpened(),
              "https://play.google.com/store/apps/details?id=" + mgr->StoreIdentifier());
    // an identifier that would end the query or add a key is encoded
    EXPECT_EQ(NotificationManager::StoreReviewLink("a b&id=x/y"),
              "https://play.google.com/store/apps/details?id=a%20b%26id%3Dx%2Fy");
}

}  // namespace
