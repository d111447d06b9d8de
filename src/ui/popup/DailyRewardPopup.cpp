/*
 * Builds the daily reward popup and runs its claim. PreInit makes the column of cells once; each
 * opening then passes through Init, which grants the reward through GrantIfDue and paints the
 * cells from the stored record, and ShowPopup, which plays the count-up and the stamp.
 * isStampPending_ carries the news of a grant from Init to ShowPopup and _curCheckCell the cell to
 * stamp, so Init has to run first. Whether a day is due is decided in one place, IsDailyDue, which
 * the title's check, the grant and the state dump share.
 */
#include "ui/popup/DailyRewardPopup.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "lib/GameUtil.h"
#include "lib/Localize.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/PopupLook.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {

namespace {
constexpr engine::Color kInkColor = PopupLook::kInkColor;
constexpr float kFirstCellY = 220;
constexpr float kStampTime = 0.4f;
constexpr float kCoinCountTime = 0.8f;

// Breaks the time down in the device's time zone. localtime_r fills the caller's struct rather
// than a shared static buffer, so another conversion cannot overwrite the result.
std::tm LocalTm(engine::Clock::TimePoint t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    return local;
}

// Fields of the user record can be null when they were never stored; `def` stands in for them.
int32_t ValueOr(const std::shared_ptr<KQ::SaveType<int32_t>>& field, int32_t def) {
    return field ? field->val : def;
}

// Writes into the existing holder when there is one, so whoever shares that pointer sees the new
// value too; a new holder is made only for a null field.
void Put(std::shared_ptr<KQ::SaveType<int32_t>>& field, int32_t value) {
    if (field) {
        field->val = value;
    } else {
        field = KQ::MakeSave<int32_t>(value);
    }
}
}  // namespace

DailyRewardPopup::DailyRewardPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    panel = PopupLook::AddPanel(*this, {900, 1400});
    panel->SetAnchoredPosition({0, -100});
    titleText = PopupLook::AddTitle(*panel, "", 76, {700, 110}, 560);
    titleText->SetBestFit(48);
    KQ::Util::Localize::On(*titleText, "dailyRewardTitle");

    auto* subText = panel->AddChild<engine::Text>("SubText", "", 40);
    subText->SetBestFit(28);
    KQ::Util::Localize::On(*subText, "dailyRewardDesc");
    subText->SetColor(kInkColor);
    subText->SetSizeDelta({760, 70});
    subText->SetAnchoredPosition({0, 460});
    subText->SetRaycastTarget(false);

    closeButton = panel->AddChild<KQ::Base::ButtonBase>("CloseButton",
                                                        engine::SpriteCanvas::Icon("close", 96, kInkColor));
    closeButton->SetSizeDelta({110, 110});
    closeButton->SetAnchoredPosition({375, 620});
    closeButton->button->onClick += [this] { OnPressedCloseButton(); };
}

std::unique_ptr<DailyRewardPopup> DailyRewardPopup::Create() {
    return std::make_unique<DailyRewardPopup>();
}

DailyRewardPopup* DailyRewardPopup::Register(PopupManager& mgr) {
    // Adopt takes ownership, so the pointer kept here and by the manager is a borrowed one. The
    // downcast holds because Create makes exactly this type.
    auto* popup = static_cast<DailyRewardPopup*>(mgr.GetPopupLayer().Adopt(Create()));
    mgr.RegisterPopup(PopupType::DailyRewardPopup, popup);
    return popup;
}

int32_t DailyRewardPopup::LocalDate(engine::Clock::TimePoint t) {
    const std::tm local = LocalTm(t);
    // tm_year counts from 1900 and tm_mon from 0: 100, 1 and 3 give 20000000 + 200 + 3 = 20000203.
    // Year first and day last make a later date the larger number, which the comparison in
    // IsDailyDue relies on.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int32_t DailyRewardPopup::LocalDayOfYear(engine::Clock::TimePoint t) {
    return LocalTm(t).tm_yday + 1;
}

bool DailyRewardPopup::IsDailyDue(const KQ::UserInfo& user, engine::Clock::TimePoint now) {
    // only a later date pays: a clock set back pays nothing until the calendar passes the date
    // of the last grant again
    const int32_t lastDate = ValueOr(user.lastDailyRewardDate, -1);
    // Without a stored date the day of the year decides. If that is missing as well, its -1 equals
    // no real day number, so a new record is due at once.
    if (lastDate > 0) return LocalDate(now) > lastDate;
    return ValueOr(user.lastDailyPopupDayOfYear, -1) != LocalDayOfYear(now);
}

// In a row of seven, progress 0 gives day 1, 6 gives day 7, and 7 wraps to day 1.
int32_t DailyRewardPopup::NextDay(int32_t progress) const {
    // a stored progress outside the row (a damaged or imported record) starts the row again
    return progress >= 0 && progress < _dailyCount ? progress + 1 : 1;
}

bool DailyRewardPopup::CheckAndShowDailyPopup(PopupManager& mgr) {
    const KQ::UserInfo& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    const auto now = engine::Clock::Now();
    engine::Log::Info("OLD DAY OF YEAR: " + std::to_string(ValueOr(user.lastDailyPopupDayOfYear, -1)) +
                      ", NEW DAY OF YEAR : " + std::to_string(LocalDayOfYear(now)));
    if (!IsDailyDue(user, now)) return false;
    mgr.ShowPopup(PopupType::DailyRewardPopup, false, 0);
    return true;
}

void DailyRewardPopup::PreInit() {
    PopupBase::PreInit();
    // A second call keeps the cells and the dump entry that already exist instead of adding them
    // twice.
    if (!_dailyCheckCellList.empty()) return;
    _commonSetting = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    // The row is cut to the number of rewards in the settings, which keeps every later lookup by
    // day - 1 inside the list.
    _dailyCount = std::min<int32_t>(_dailyCount, static_cast<int32_t>(_commonSetting->dailyRewards.size()));
    float y = kFirstCellY;
    for (int32_t i = 0; i < _dailyCount; ++i) {
        auto* cell = AddChild<DailyCheckCell>("DailyCheckCell" + std::to_string(i + 1));
        cell->PreInitCell(
            {i + 1, _commonSetting->dailyRewards[static_cast<size_t>(i)], i + 1 == _dailyCount});
        cell->SetAnchoredPosition({0, y});
        // The step is 132 + 14 = 146, so seven cells run from y 220 down to 220 - 6 × 146 = -656.
        y -= DailyCheckCell::kHeight + _cellMargin;
        _dailyCheckCellList.push_back(cell);
    }
    // The record is read afresh at each dump. While the reward is due, "day" is the one about to
    // be granted; after that it is the last one collected.
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        const KQ::UserInfo& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
        const auto now = engine::Clock::Now();
        const bool due = IsDailyDue(user, now);
        const int32_t progress = ValueOr(user.dailyRewardProgress, 0);
        out["daily"] = {{"due", due},
                        {"day", due ? NextDay(progress) : progress},
                        {"dayCount", _dailyCount},
                        {"progress", progress},
                        {"claimedToday", ValueOr(user.lastDailyRewardDate, -1) == LocalDate(now)}};
    });
}

// Needs PreInit first, since _commonSetting is null until then.
bool DailyRewardPopup::GrantIfDue() {
    auto* data = KQ::GameDataManager2::Instance();
    KQ::UserInfo& user = data->userInfo_Cache;
    // One reading of the clock serves the check and both stored day values, so midnight passing in
    // between cannot make them disagree.
    const auto now = engine::Clock::Now();
    // An empty row has to stop here: NextDay would still answer 1, and there is no reward at index
    // 0.
    if (_dailyCount <= 0 || !IsDailyDue(user, now)) return false;
    const int32_t today = NextDay(ValueOr(user.dailyRewardProgress, 0));
    Put(user.dailyRewardProgress, today);
    Put(user.lastDailyPopupDayOfYear, LocalDayOfYear(now));
    Put(user.lastDailyRewardDate, LocalDate(now));
    // The day's fields ride along with the coins: UpdateNewCoin stores the record once. The
    // shared coin counter counts up to the new amount as the popup comes in (ShowPopup).
    KQ::Util::GameUtil::UpdateNewCoin(int64_t{ValueOr(user.coin, 0)} +
                                      _commonSetting->dailyRewards[static_cast<size_t>(today - 1)]);
    return true;
}

void DailyRewardPopup::Init() {
    PopupBase::Init();
    // The flag is only raised here, not lowered. If an earlier opening was cut off before its
    // stamp finished, the stamp is still played at this one.
    if (GrantIfDue()) isStampPending_ = true;
    const KQ::UserInfo& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    const int32_t progress = std::clamp(ValueOr(user.dailyRewardProgress, 0), 0, _dailyCount);
    // Asked after the grant, so it is normally true here. A clock set back before the last grant
    // also counts as claimed, and the last collected cell is framed.
    const bool claimedToday = !IsDailyDue(user, engine::Clock::Now());
    for (size_t i = 0; i < _dailyCheckCellList.size(); ++i) {
        _dailyCheckCellList[i]->SetEnableCell(static_cast<int32_t>(i) < progress);
        _dailyCheckCellList[i]->SetToday(false);
    }
    _curCheckCell =
        claimedToday && progress > 0 ? _dailyCheckCellList[static_cast<size_t>(progress - 1)] : nullptr;
    if (_curCheckCell) {
        _curCheckCell->SetToday(true);
        // SetEnableCell has just shown the stamp with the collected look; it is hidden again so
        // that the animation can bring it in.
        if (isStampPending_) _curCheckCell->SetMark(false);
    }
}

engine::Routine DailyRewardPopup::ShowPopup(bool isSkipShow) {
    // today's coins count up on the shared counter while the popup comes in
    if (isStampPending_)
        KQ::Util::GameUtil::CountStockShown(KQ::Util::StockType::Coin,
                                            ValueOr(KQ::GameDataManager2::Instance()->userInfo_Cache.coin, 0),
                                            kCoinCountTime);
    co_await PopupBase::ShowPopup(isSkipShow);
    if (isStampPending_ && _curCheckCell) {
        // The base show has ended, but the popup counts as still coming in until the stamp has
        // landed.
        isShown_ = false;
        isShowing_ = true;
        _curCheckCell->PlayParticle();
        KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::DailyCoin);
        _curCheckCell->EnableMarkWithAnimation(kStampTime);
        co_await engine::Seconds{kStampTime};
        isShown_ = true;
        isShowing_ = false;
    }
    // Lowered last, and also when there was no cell to stamp, so one grant is not celebrated at
    // two completed openings.
    isStampPending_ = false;
}

void DailyRewardPopup::DumpInfo(nlohmann::json& out) const {
    out["title"] = titleText ? titleText->GetText() : "";
    // the day this opening shows (the one just granted), of the row's days
    out["day"] = _curCheckCell ? _curCheckCell->Data().dayCount : 0;
    out["dayCount"] = _dailyCount;
    out["stamping"] = isStampPending_;
}

}  // namespace KQ::UI
