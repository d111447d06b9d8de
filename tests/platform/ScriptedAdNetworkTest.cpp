// The scripted ad network's event files: checked as a whole, then played at their times, the
// card events counted from the moment their card was shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ScriptedAdNetwork.h"

namespace {

using KQ::Platform::ScriptedAdNetwork;

TEST(ScriptedAdNetwork, ABadLineIsNamedWithItsNumber) {
    struct Case {
        std::string text;
        std::string mentions;
    };
    // Line numbers start at 1 and include comments and blank lines: in the fourth case the bad
    // line follows one of each and is reported as 3. In the first case a good line before the bad
    // one does not save the file.
    const Case cases[] = {
        {"0 available true\nsoon banner-loaded\n", "ads.txt:2: "},
        {"-1 inter-ready\n", "ads.txt:1: "},
        {"1 inter-redy\n", "unknown event \"inter-redy\""},
        {"# comment\n\n1 available maybe\n", "ads.txt:3: "},
        {"1 cap\n", "\"cap\" takes 1"},
        {"1 video-closed now\n", "ads.txt:1: "},
        {"2\n", "an event follows"},
    };
    for (const auto& c : cases) {
        ScriptedAdNetwork net;
        std::string error;
        EXPECT_FALSE(net.LoadText(c.text, "ads.txt", error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(ScriptedAdNetwork, AFilePlaysItsEventsInOrderAtTheirTimes) {
    ScriptedAdNetwork net;
    std::string error;
    ASSERT_TRUE(
        net.LoadText("0 available true\n"
                     "0.5 banner-loaded\n"
                     "2 reward-earned\n"
                     "2.5 video-closed\n"
                     "1 cap CoinReward  # its time has long passed: right after the close\n",
                     "ads.txt", error))
        << error;
    std::vector<std::string> events;
    KQ::Platform::AdNetworkEvents ev;
    ev.rewardedVideoAvailabilityChanged = [&](bool on) { events.push_back(on ? "available" : "gone"); };
    ev.bannerLoaded = [&] { events.push_back("banner"); };
    ev.rewardedVideoRewarded = [&](const std::string& name) { events.push_back("reward " + name); };
    ev.rewardedVideoClosed = [&] { events.push_back("closed"); };
    net.SetEvents(ev);
    // Rounds to whole steps of a quarter second, an exact binary fraction, so the file's times
    // fall on a step.
    auto run = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) net.Update(0.25f);
    };
    run(0.25);
    EXPECT_EQ(events, std::vector<std::string>{"available"});
    run(5);
    // 5.25 seconds have passed, yet the events at 2 and 2.5 have not played, and the cap behind
    // them waits as well: the file's order is kept.
    EXPECT_EQ(events, (std::vector<std::string>{"available", "banner"})) << "the reward waits for a video";
    net.ShowRewardedVideo("ContinueReward");
    // Just short of the reward's 2 seconds, now counted from the show. The next half second
    // reaches 2.25 and pays, and the one after reaches 2.75, past the close at 2.5.
    run(1.75);
    EXPECT_EQ(events.size(), 2u);
    run(0.5);
    EXPECT_EQ(events.back(), "reward ContinueReward");
    // Its time of 1 has long passed, but it stands behind video-closed in the file.
    EXPECT_FALSE(net.IsRewardedVideoPlacementCapped("CoinReward"));
    run(0.5);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_FALSE(net.IsShowingFullScreen());
    EXPECT_TRUE(net.IsRewardedVideoPlacementCapped("CoinReward"));
}

}  // namespace
