#include "services/device/NotificationManager.h"

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/StateDump.h"
#include "lib/Localization.h"
#include "platform/LinkOpener.h"
#include "platform/LocalNotifications.h"
#include "platform/NativeDialog.h"
#include "sdb/SdbInstance.h"

namespace KQ {

namespace {

constexpr const char* kSettingsPath = "Device/NativeSettings";

/// `text` as a URL query value: letters, digits and -._~ stay, every other byte is %XX.
std::string EncodeQueryValue(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

NotificationManager::NotificationManager() {
    SetName("NotificationManager");
    auto& eng = engine::Engine::Get();
    pauseSubscription_ = eng.onApplicationPause.Add([this](bool paused) { OnApplicationPause(paused); });
    quitSubscription_ = eng.onApplicationQuit.Add([this] { OnApplicationQuit(); });
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        auto& store = engine::PrefStore::Current();
        nlohmann::json dialog = nullptr;
        if (auto waiting = KQ::Platform::NativeDialog::Waiting()) {
            nlohmann::json buttons = nlohmann::json::array();
            for (const auto& b : waiting->buttons) buttons.push_back({{"id", b.id}, {"text", b.text}});
            dialog = {{"title", waiting->title}, {"message", waiting->message}, {"buttons", buttons}};
        }
        out["device"] = {{"isInit", _isInit},
                         {"reminders", KQ::Platform::LocalNotifications::Scheduled(store).size()},
                         {"badge", KQ::Platform::LocalNotifications::BadgeNumber(store)},
                         {"dialog", dialog},
                         {"dialogsShown", KQ::Platform::NativeDialog::ShownCount()},
                         {"linksOpened", KQ::Platform::LinkOpener::OpenedCount()},
                         {"lastLink", KQ::Platform::LinkOpener::LastOpened()}};
    });
}

bool NotificationManager::InitNotificationManager(std::string& error) {
    const auto text = engine::Resources::LoadText(kSettingsPath);
    if (!text) {
        error = engine::Resources::PathOf(kSettingsPath).string() + ": missing";
        return false;
    }
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("storeIdentifier") || !j["storeIdentifier"].is_string() ||
        j["storeIdentifier"].get<std::string>().empty()) {
        error =
            engine::Resources::PathOf(kSettingsPath).string() + ": storeIdentifier must be a non-empty text";
        return false;
    }
    storeIdentifier_ = j["storeIdentifier"].get<std::string>();
    commonSetting = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    KQ::Platform::LocalNotifications::RegisterForNotifications(engine::PrefStore::Current());
    _isInit = true;
    CancelAll();
    return true;
}

void NotificationManager::CancelAll() {
    auto& store = engine::PrefStore::Current();
    KQ::Platform::LocalNotifications::SetBadgeNumber(store, 0);
    KQ::Platform::LocalNotifications::ClearDelivered(store);
    KQ::Platform::LocalNotifications::CancelAllScheduled(store);
}

void NotificationManager::SetLocalNotifications() {
    if (!_isInit || !commonSetting) return;
    CancelAll();
    auto& store = engine::PrefStore::Current();
    const auto now = engine::Clock::Now();
    for (int32_t days : commonSetting->localPushDayIntervals) {
        if (days <= 0) continue;
        KQ::Platform::LocalNotification n;
        n.fireTime = KQ::Platform::LocalNotifications::FireTimeDaysAhead(now, days);
        n.textTerm = "push1";
        n.text = KQ::Util::Localization::Term("push1");
        n.titleTerm = "appName";
        n.title = KQ::Util::Localization::Term("appName");
        n.action = "Play!";
        n.sound = "Notification.mp3";
        n.icon = "AppIcon.png";
        n.badge = 1;
        KQ::Platform::LocalNotifications::Schedule(store, n);
    }
}

void NotificationManager::OnApplicationPause(bool isPaused) {
    if (!_isInit) return;
    if (isPaused)
        SetLocalNotifications();
    else
        CancelAll();
}

void NotificationManager::OnApplicationQuit() {
    if (_isInit) SetLocalNotifications();
}

std::string NotificationManager::StoreReviewLink(const std::string& storeIdentifier) {
    return "https://play.google.com/store/apps/details?id=" + EncodeQueryValue(storeIdentifier);
}

void NotificationManager::ShowRateApp() {
    KQ::Platform::NativeDialog::Request request;
    request.title = KQ::Util::Localization::Term("reviewTitle");
    request.message = KQ::Util::Localization::Term("reviewDesc");
    request.buttons = {{"rate", KQ::Util::Localization::Term("reviewRate")},
                       {"close", KQ::Util::Localization::Term("reviewClose")}};
    const std::string link = StoreReviewLink(storeIdentifier_);
    KQ::Platform::NativeDialog::Show(std::move(request), [link](const std::string& id) {
        if (id == "rate") KQ::Platform::LinkOpener::Open(link);
    });
}

}  // namespace KQ
