/*
 * Prints the stored reminder schedule and turns due reminders into desktop notifications through
 * libnotify. A deliver run takes the due entries out of the store first, then shows them one by
 * one; an entry that fails goes back on the schedule, so a later run can try it again. The id the
 * desktop gives a shown notice is stored, which lets another process close that notice later.
 */
#include "app/ReminderCommands.h"

#include <libnotify/notify.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "platform/LocalNotifications.h"

namespace KQ::Main {

namespace {

using KQ::Platform::LocalNotification;
using KQ::Platform::LocalNotifications;

std::string LocalTimeText(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // The "?" stays as the result when the time cannot be converted to local time.
    char text[64] = "?";
    if (localtime_r(&t, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %Z", &local);
    return text;
}

/// libnotify, set up once per run on first use.
bool NotifyReady() {
    // The static keeps the first result for the whole process, so a failed start is not tried
    // again.
    static const bool ready = notify_init("Blockyard");
    return ready;
}

/// Shows one reminder; its notification id, or 0 when the desktop did not take it.
uint32_t Show(const LocalNotification& n, std::string& error) {
    NotifyNotification* shown = notify_notification_new(n.title.c_str(), n.text.c_str(), nullptr);
    // the desktop plays its own message sound: the game's sound is not a file of its own
    if (!n.sound.empty())
        notify_notification_set_hint(shown, "sound-name", g_variant_new_string("message-new-instant"));
    notify_notification_set_category(shown, "x-blockyard.reminder");
    GError* err = nullptr;
    uint32_t id = 0;
    if (notify_notification_show(shown, &err)) {
        gint got = 0;
        g_object_get(shown, "id", &got, nullptr);
        // Zero doubles as the failure value for the caller, so an id of 0 or below counts as not
        // shown.
        id = got > 0 ? static_cast<uint32_t>(got) : 0;
        if (id == 0) error = "the notification server gave no id";
    } else {
        error = err ? err->message : "the notification server did not answer";
    }
    if (err) g_error_free(err);
    g_object_unref(shown);
    return id;
}

}  // namespace

int ReminderCommands::List(engine::PrefStore& store, std::ostream& out) {
    const auto scheduled = LocalNotifications::Scheduled(store);
    if (scheduled.empty()) out << "no reminders scheduled\n";
    for (const auto& n : scheduled)
        out << LocalTimeText(n.fireTime) << "  " << n.text << " [" << n.textTerm << "]  sound " << n.sound
            << "  icon " << n.icon << "\n";
    const int badge = LocalNotifications::BadgeNumber(store);
    if (badge != 0) out << "badge " << badge << "\n";
    return 0;
}

int ReminderCommands::Deliver(engine::PrefStore& store, int64_t nowUnix, std::ostream& out,
                              std::ostream& err) {
    const auto due = LocalNotifications::TakeDue(store, nowUnix);
    if (due.empty()) return 0;
    if (!NotifyReady()) {
        // The entries are already off the schedule here; without this they would be lost.
        for (const auto& n : due) LocalNotifications::Schedule(store, n);
        err << "blockyard: --deliver-reminders: libnotify could not start\n";
        return 1;
    }
    int status = 0;
    for (const auto& n : due) {
        std::string error;
        const uint32_t id = Show(n, error);
        if (id == 0) {
            LocalNotifications::Schedule(store, n);
            err << "blockyard: --deliver-reminders: " << error << "\n";
            status = 1;
            continue;
        }
        LocalNotifications::AddDelivered(store, id);
        // Set per shown reminder, so the last one shown wins: badges 1 then 2 leave 2, and if the
        // second fails the badge stays 1.
        LocalNotifications::SetBadgeNumber(store, n.badge);
        out << "shown: " << n.text << "\n";
    }
    return status;
}

void ReminderCommands::WithdrawDesktopNotice(uint32_t id) {
    if (!NotifyReady()) return;
    NotifyNotification* n = notify_notification_new("", nullptr, nullptr);
    // The notice may come from an earlier process, so a blank object is given its id and closing
    // it addresses that notice.
    g_object_set(n, "id", static_cast<gint>(id), nullptr);
    GError* err = nullptr;
    notify_notification_close(n, &err);  // one that is gone already is no fault
    if (err) g_error_free(err);
    g_object_unref(n);
}

}  // namespace KQ::Main
