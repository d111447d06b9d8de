// Rewarded videos as the scripted ad network reports them, through the whole game: a reward
// reported more than once, or under another placement's name, pays the video on screen once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "scenarios/ScenarioFixture.h"

namespace {

class RewardScenario : public KQ::Test::ScenarioTest {
  protected:
    int Run(const std::string& args, std::string& output) {
        return RunGame("--headless --seed 5 --data-dir " + (dir_ / "data").string() + " " + args, output);
    }
    std::string Dump(const std::string& name) { return "dump " + (dir_ / name).string() + "\n"; }
};

TEST_F(RewardScenario, AFreeCoinVideoRewardedTwiceAndForTheRevivePaysOnceAndRevivesNothing) {
    // the network pays the video on screen twice, then once more under the revive's name
    auto ads = Write("ads.txt",
                     "0 available true\n"
                     "2 reward-earned\n2 reward-earned\n2 reward-earned ContinueReward\n"
                     "2.5 video-closed\n");
    auto file = Write("coins.txt", "wait 1\n" + Dump("before.json") + "press FreeCoinButton\nwait 4\n" +
                                       Dump("after.json") + "quit\n");
    std::string out;
    ASSERT_EQ(Run("--scene play --now 2026-12-24T10:00:00 --ads scripted:" + ads.string() + " --script " +
                      file.string(),
                  out),
              0)
        << out;
    const auto before = ReadJson("before.json");
    const auto after = ReadJson("after.json");
    EXPECT_EQ(after["ads"]["shown"]["rewarded"], nlohmann::json({{"CoinReward", 1}}));
    EXPECT_EQ(after["coin"], before["coin"].get<int>() + 30) << "one video, one reward";
    EXPECT_EQ(after["shownCoin"], after["coin"]);
    // play goes on as it was: no revive of a game that was not over
    EXPECT_EQ(after["gameEndState"], "None");
    EXPECT_EQ(after["board"], before["board"]);
    EXPECT_EQ(after["gameSituationDigest"], before["gameSituationDigest"]);
    EXPECT_TRUE(after["popups"].empty()) << after["popups"];
}

}  // namespace
