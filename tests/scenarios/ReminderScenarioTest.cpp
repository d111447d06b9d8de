// The reminders outside the game: what a quit schedules is listed by --reminders, stays scheduled
// when the desktop cannot show it, and is withdrawn as soon as the game starts again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "scenarios/ScenarioFixture.h"

namespace {

class ReminderScenario : public KQ::Test::ScenarioTest {
  protected:
    std::string Args() const { return "--data-dir " + (dir_ / "data").string() + " "; }
    static int Lines(const std::string& text, const std::string& with) {
        int n = 0;
        for (size_t at = text.find(with); at != std::string::npos; at = text.find(with, at + 1)) ++n;
        return n;
    }
};

TEST_F(ReminderScenario, AQuitSchedulesTheRemindersAndTheNextStartWithdrawsThem) {
    std::string out;
    auto script = Write("quit.txt", "wait 1\nquit\n");
    ASSERT_EQ(
        RunGame("--headless --ads none " + Args() + "--now 2030-05-01T12:00:00 --script " + script.string(),
                out),
        0)
        << out;
    ASSERT_EQ(RunGame(Args() + "--reminders", out), 0) << out;
    EXPECT_EQ(Lines(out, "[push1]"), 3) << out;
    EXPECT_EQ(Lines(out, "2030-05-02 12:00:01"), 1) << out;
    EXPECT_EQ(Lines(out, "2030-05-08 12:00:01"), 1) << out;

    // no desktop to show them on: the due ones stay scheduled
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string oldBus = bus ? bus : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir_ / "no-bus").string()).c_str(), 1);
    const int delivered = RunGame(Args() + "--deliver-reminders --now 2030-05-05T12:00:00", out);
    if (bus)
        setenv("DBUS_SESSION_BUS_ADDRESS", oldBus.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(delivered, 1) << out;
    ASSERT_EQ(RunGame(Args() + "--reminders", out), 0) << out;
    EXPECT_EQ(Lines(out, "[push1]"), 3) << out;

    // while the game runs nothing is scheduled
    auto check = Write("check.txt", "wait 1\ndump " + (dir_ / "running.json").string() + "\n");
    ASSERT_EQ(RunGame("--headless --ads none " + Args() + "--script " + check.string(), out), 0) << out;
    EXPECT_EQ(ReadJson(dir_ / "running.json")["device"]["reminders"], 0);
}

}  // namespace
