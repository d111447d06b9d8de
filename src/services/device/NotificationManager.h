#pragma once
// Brings the player back: whenever the game leaves the screen it schedules the reminders of the
// common setting's localPushDayIntervals, and whenever it comes back it withdraws them, so a
// reminder only arrives while the game is not running. It also shows the one-time request to
// rate the game. The reminders go to the platform's local notifications, the request to its
// native dialog.
#include <string>

#include "engine/Event.h"
#include "lib/Singleton.h"
#include "sdb/CommonSetting.h"

namespace KQ {

class NotificationManager : public KQ::Util::Singleton<NotificationManager> {
  public:
    NotificationManager();

    /// Once at start-up, after the leaderboard service: reads the common setting and the store
    /// identifier (resources Device/NativeSettings), registers for notifications and withdraws
    /// whatever an earlier run left. A missing or unsound settings file: false, `error` says why,
    /// and the manager stays uninitialised.
    bool InitNotificationManager(std::string& error);
    /// Badge to 0, shown reminders withdrawn, scheduled ones cancelled.
    void CancelAll();
    /// When initialised and the setting is there: CancelAll(), then one reminder per entry of
    /// localPushDayIntervals (an entry of 0 days or fewer is skipped).
    void SetLocalNotifications();
    /// The rating request: "rate" opens the store's review page, "close" only closes.
    void ShowRateApp();

    /// The review page of the app for the store identifier (which is URL-encoded).
    static std::string StoreReviewLink(const std::string& storeIdentifier);

    const KQ::Sdb::CommonSetting* commonSetting = nullptr;
    bool IsInit() const { return _isInit; }
    const std::string& StoreIdentifier() const { return storeIdentifier_; }

  private:
    void OnApplicationPause(bool isPaused);
    void OnApplicationQuit();

    bool _isInit = false;
    std::string storeIdentifier_;
    engine::Subscription pauseSubscription_, quitSubscription_, dumpSubscription_;
};

}  // namespace KQ
