#pragma once
// The reminders outside the game: `--reminders` lists the schedule kept in the data folder,
// `--deliver-reminders` shows the due ones as desktop notifications (libnotify) and takes them
// off the schedule. A start of the game withdraws the shown ones through WithdrawDesktopNotice.
#include <cstdint>
#include <ostream>

namespace engine {
class PrefStore;
}

namespace KQ::Main {

class ReminderCommands {
  public:
    /// One line per scheduled reminder (local fire time, text, sound, icon), or a line that says
    /// there is none. Returns the exit status.
    static int List(engine::PrefStore& store, std::ostream& out);
    /// Shows every reminder due at `nowUnix`; a reminder the desktop could not show stays
    /// scheduled (exit status 1, with one line on `err`).
    static int Deliver(engine::PrefStore& store, int64_t nowUnix, std::ostream& out, std::ostream& err);
    /// Closes a desktop notification shown by an earlier deliver run.
    static void WithdrawDesktopNotice(uint32_t id);
};

}  // namespace KQ::Main
