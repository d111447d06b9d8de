#pragma once
// The device's local reminders, kept in the data folder's preference store so that they outlive
// the run that scheduled them: the scheduled ones (fire time, text, sound, icon), the badge
// number of the app icon, and the reminders already shown on the desktop. Nothing here shows a
// reminder: `blockyard --deliver-reminders` takes the due ones and shows them, and a start of
// the game withdraws them all.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class PrefStore;
}

namespace KQ::Platform {

struct LocalNotification {
    /// Seconds since 1970-01-01 00:00:00 UTC.
    int64_t fireTime = 0;
    /// The body and the title by term, and their texts in the language they were scheduled in.
    std::string textTerm, text;
    std::string titleTerm, title;
    std::string action;
    std::string sound;
    std::string icon;
    int badge = 0;

    bool operator==(const LocalNotification&) const = default;
};

class LocalNotifications {
  public:
    /// Where they are kept in the store.
    static constexpr const char* kStoreKey = "LocalNotifications";
    /// The most days ahead a reminder goes (about ten years).
    static constexpr int64_t kMaxDaysAhead = 3650;

    /// The same local clock time `days` calendar days after `now` (a change of daylight-saving
    /// time in between moves it by the change, not by an hour off the clock face). `days` is
    /// capped at kMaxDaysAhead; the result stays within the game clock's years.
    static int64_t FireTimeDaysAhead(std::chrono::system_clock::time_point now, int64_t days);

    /// Asks the user to allow badges, sounds and alerts (the desktop asks nothing; recorded).
    static void RegisterForNotifications(engine::PrefStore& store);
    static bool IsRegistered(engine::PrefStore& store);
    static void SetBadgeNumber(engine::PrefStore& store, int badge);
    static int BadgeNumber(engine::PrefStore& store);
    static void Schedule(engine::PrefStore& store, const LocalNotification& n);
    static void CancelAllScheduled(engine::PrefStore& store);
    /// Withdraws every reminder shown on the desktop (through the withdraw sink, when one is
    /// installed) and forgets them.
    static void ClearDelivered(engine::PrefStore& store);
    /// The scheduled reminders, earliest first.
    static std::vector<LocalNotification> Scheduled(engine::PrefStore& store);

    /// Removes the reminders due at `nowUnix` from the schedule and returns them, earliest first.
    static std::vector<LocalNotification> TakeDue(engine::PrefStore& store, int64_t nowUnix);
    /// Remembers a reminder shown on the desktop by its notification id, so that it can be
    /// withdrawn when the game starts.
    static void AddDelivered(engine::PrefStore& store, uint32_t id);
    static std::vector<uint32_t> Delivered(engine::PrefStore& store);

    /// Withdraws one shown desktop notification; nullptr = none installed (tests, headless runs).
    using WithdrawSink = std::function<void(uint32_t id)>;
    static void InstallWithdrawSink(WithdrawSink sink);
};

}  // namespace KQ::Platform
