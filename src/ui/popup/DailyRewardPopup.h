#pragma once
// The daily reward: a column of day cells, the days of the current row already collected ticked,
// and today's tick stamped in while the coins count up. It pays once per local calendar day: the
// first opening on a new date takes the next day of the row (after the last day the row starts
// again at day 1), adds its coins, and stores the day and the coins in one store of the user
// record before any animation plays, so a game closed at any moment keeps the day's coins. An
// opening request that is dropped stores nothing, and the reward is still due next time.
//
// Wiring (start-up, after the popup layer exists):
//   KQ::UI::DailyRewardPopup::Register(*KQ::UI::PopupManager::Instance());
// The title scene, on each arrival, asks and opens it in one call:
//   KQ::UI::DailyRewardPopup::CheckAndShowDailyPopup(*KQ::UI::PopupManager::Instance());
// or, to decide itself, IsDailyDue(userInfo_Cache, engine::Clock::Now()) and then
// ShowPopup(PopupType::DailyRewardPopup) (not queued, no delay). Neither stores anything.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "sdb/CommonSetting.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/PopupBase.h"
#include "ui/popup/DailyCheckCell.h"

namespace KQ {
class UserInfo;
}

namespace KQ::UI {

class PopupManager;

class DailyRewardPopup : public KQ::Base::PopupBase {
  public:
    explicit DailyRewardPopup(std::string name = "DailyRewardPopup");

    /// The popup with its panel, title, close button and (after PreInit) its cells.
    static std::unique_ptr<DailyRewardPopup> Create();
    /// Makes the popup under the manager's layer and registers it as PopupType::DailyRewardPopup.
    static DailyRewardPopup* Register(PopupManager& mgr);

    /// The local calendar date of `t` as year × 10000 + month × 100 + day.
    static int32_t LocalDate(engine::Clock::TimePoint t);
    /// The local day of the year of `t`, 1 … 366.
    static int32_t LocalDayOfYear(engine::Clock::TimePoint t);
    /// True when the local date of `now` is later than the date of the last grant. A record from
    /// before the stored date existed only knows the day of the year: then a different day
    /// number is due.
    static bool IsDailyDue(const KQ::UserInfo& user, engine::Clock::TimePoint now);
    /// The daily check of the title: logs the stored and today's day of the year, and opens the
    /// popup (not queued, no delay) when the reward is due by the game's clock; true when it
    /// asked. Stores nothing: the popup grants when it actually opens.
    static bool CheckAndShowDailyPopup(PopupManager& mgr);

    /// Base, then the cells of the row from the common setting.
    void PreInit() override;
    /// Base; grants today's reward when it is due, then shows the row as stored.
    void Init() override;
    /// Plays the base show, then stamps today's tick when this opening granted it.
    engine::Routine ShowPopup(bool isSkipShow) override;

    /// Grants the next day of the row when due (one store of the user record); true when it did.
    bool GrantIfDue();
    /// The dump's entry for this popup: its title and what it shows.
    void DumpInfo(nlohmann::json& out) const override;

    int32_t DailyCount() const { return _dailyCount; }
    const std::vector<DailyCheckCell*>& Cells() const { return _dailyCheckCellList; }
    DailyCheckCell* CurrentCheckCell() const { return _curCheckCell; }
    /// True from a grant until its stamp has been pressed in.
    bool IsStampPending() const { return isStampPending_; }

    engine::Image* panel = nullptr;
    engine::Text* titleText = nullptr;
    KQ::Base::ButtonBase* closeButton = nullptr;

  private:
    /// Today's day of the row after `progress` collected days.
    int32_t NextDay(int32_t progress) const;

    int32_t _dailyCount = 7;
    float _cellMargin = 14;
    std::vector<DailyCheckCell*> _dailyCheckCellList;
    const KQ::Sdb::CommonSetting* _commonSetting = nullptr;
    DailyCheckCell* _curCheckCell = nullptr;
    bool isStampPending_ = false;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::UI
