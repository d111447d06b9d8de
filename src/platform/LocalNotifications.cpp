/*
 * Keeps reminders, the badge number and the registered flag as one JSON object under a single
 * preference key. Each operation reads that object from the store, and those that change something
 * write it back whole, so nothing is cached between calls. TakeDue moves due reminders out of the
 * schedule to its caller, AddDelivered records the ids of shown ones, and ClearDelivered later
 * hands those ids to the withdraw sink. That sink is the only state held in memory, so it has to
 * be installed anew in each run.
 */
#include "platform/LocalNotifications.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/PrefStore.h"

namespace KQ::Platform {

namespace {

using nlohmann::json;

// Starts as an empty function, so callers test it before calling.
LocalNotifications::WithdrawSink& Sink() {
    static LocalNotifications::WithdrawSink sink;
    return sink;
}

/// The kept state; a text that does not parse or has the wrong shape counts as nothing kept
/// (reminders are not the player's progress).
json Read(engine::PrefStore& store) {
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // becomes an empty one below.
    json j = json::parse(store.GetString(LocalNotifications::kStoreKey, "{}"), nullptr, false);
    if (!j.is_object()) j = json::object();
    for (const char* list : {"scheduled", "delivered"})
        if (!j.contains(list) || !j[list].is_array()) j[list] = json::array();
    // Each member is repaired on its own, so a bad badge does not cost the scheduled list. Callers
    // rely on this and index all four members without checks.
    if (!j.contains("badge") || !j["badge"].is_number_integer()) j["badge"] = 0;
    if (!j.contains("registered") || !j["registered"].is_boolean()) j["registered"] = false;
    return j;
}

void Write(engine::PrefStore& store, const json& j) {
    store.SetString(LocalNotifications::kStoreKey, j.dump());
}

json ToJson(const LocalNotification& n) {
    return {{"fireTime", n.fireTime},   {"textTerm", n.textTerm}, {"text", n.text},
            {"titleTerm", n.titleTerm}, {"title", n.title},       {"action", n.action},
            {"sound", n.sound},         {"icon", n.icon},         {"badge", n.badge}};
}

// Only an integer fireTime is required; a missing or mistyped text becomes empty and such a badge
// becomes 0.
bool FromJson(const json& j, LocalNotification& n) {
    if (!j.is_object() || !j.contains("fireTime") || !j["fireTime"].is_number_integer()) return false;
    n.fireTime = j["fireTime"].get<int64_t>();
    auto text = [&](const char* key) {
        return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
    };
    n.textTerm = text("textTerm");
    n.text = text("text");
    n.titleTerm = text("titleTerm");
    n.title = text("title");
    n.action = text("action");
    n.sound = text("sound");
    n.icon = text("icon");
    n.badge = j.contains("badge") && j["badge"].is_number_integer() ? j["badge"].get<int>() : 0;
    return true;
}

std::vector<LocalNotification> ScheduledOf(const json& j) {
    std::vector<LocalNotification> out;
    for (const auto& e : j["scheduled"]) {
        LocalNotification n;
        if (FromJson(e, n)) out.push_back(std::move(n));
    }
    // Stable, so reminders with equal fire times stay in the order they were scheduled.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    return out;
}

}  // namespace

int64_t LocalNotifications::FireTimeDaysAhead(std::chrono::system_clock::time_point now, int64_t days) {
    // A negative count means today and 5000 becomes 3650, which also keeps the cast to int below
    // in range.
    days = std::clamp<int64_t>(days, 0, kMaxDaysAhead);
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Fallback of flat 24-hour days, kept only if the local time conversion fails in either
    // direction.
    int64_t fire = static_cast<int64_t>(t) + days * 86400;
    if (localtime_r(&t, &local)) {
        // the same wall-clock time that many calendar days on; mktime finds the offset of that day
        local.tm_mday += static_cast<int>(days);
        // Makes mktime work out daylight saving for the target day; keeping today's flag could
        // shift the clock time by an hour. It also normalises the day: 31 January plus 1 is day
        // 32, which becomes 1 February.
        local.tm_isdst = -1;
        const std::time_t later = std::mktime(&local);
        if (later != static_cast<std::time_t>(-1)) fire = static_cast<int64_t>(later);
    }
    const auto clamp = [](engine::Clock::TimePoint p) {
        return static_cast<int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(p.time_since_epoch()).count());
    };
    return std::clamp(fire, clamp(engine::Clock::Earliest()), clamp(engine::Clock::Latest()));
}

void LocalNotifications::RegisterForNotifications(engine::PrefStore& store) {
    json j = Read(store);
    if (j["registered"] == true) return;
    j["registered"] = true;
    Write(store, j);
}

bool LocalNotifications::IsRegistered(engine::PrefStore& store) {
    return Read(store)["registered"] == true;
}

void LocalNotifications::SetBadgeNumber(engine::PrefStore& store, int badge) {
    json j = Read(store);
    if (j["badge"] == badge) return;
    j["badge"] = badge;
    Write(store, j);
}

int LocalNotifications::BadgeNumber(engine::PrefStore& store) {
    return Read(store)["badge"].get<int>();
}

// Appends without looking for duplicates; ordering happens on reading.
void LocalNotifications::Schedule(engine::PrefStore& store, const LocalNotification& n) {
    json j = Read(store);
    j["scheduled"].push_back(ToJson(n));
    Write(store, j);
}

void LocalNotifications::CancelAllScheduled(engine::PrefStore& store) {
    json j = Read(store);
    if (j["scheduled"].empty()) return;
    j["scheduled"] = json::array();
    Write(store, j);
}

// The ids are forgotten even when no sink is installed.
void LocalNotifications::ClearDelivered(engine::PrefStore& store) {
    json j = Read(store);
    if (j["delivered"].empty()) return;
    for (const auto& id : j["delivered"])
        if (id.is_number_unsigned() && Sink()) Sink()(id.get<uint32_t>());
    j["delivered"] = json::array();
    Write(store, j);
}

std::vector<LocalNotification> LocalNotifications::Scheduled(engine::PrefStore& store) {
    return ScheduledOf(Read(store));
}

// The bound is inclusive: with nowUnix 100 and fire times 90, 100 and 130, it returns the first
// two and keeps 130. The shortened schedule is stored before returning, so a second call does not
// return them again. With nothing due, the store is not written.
std::vector<LocalNotification> LocalNotifications::TakeDue(engine::PrefStore& store, int64_t nowUnix) {
    json j = Read(store);
    std::vector<LocalNotification> due;
    json keep = json::array();
    for (const auto& n : ScheduledOf(j)) {
        if (n.fireTime <= nowUnix)
            due.push_back(n);
        else
            keep.push_back(ToJson(n));
    }
    if (!due.empty()) {
        j["scheduled"] = std::move(keep);
        Write(store, j);
    }
    return due;
}

// The id is stored as an unsigned number, the only kind the readers of this list accept.
void LocalNotifications::AddDelivered(engine::PrefStore& store, uint32_t id) {
    json j = Read(store);
    j["delivered"].push_back(id);
    Write(store, j);
}

std::vector<uint32_t> LocalNotifications::Delivered(engine::PrefStore& store) {
    std::vector<uint32_t> out;
    for (const auto& id : Read(store)["delivered"])
        if (id.is_number_unsigned()) out.push_back(id.get<uint32_t>());
    return out;
}

void LocalNotifications::InstallWithdrawSink(WithdrawSink sink) {
    Sink() = std::move(sink);
}

}  // namespace KQ::Platform
