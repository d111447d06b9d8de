// The whole game as a player goes through it: splash, title, play, the menus and the popups that
// close a game, run headless through scripts on the game's own clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scenarios/SaveFixture.h"
#include "scenarios/ScenarioFixture.h"

namespace {

class GameFlowScenario : public KQ::Test::ScenarioTest {
  protected:
    int Run(const std::string& args, std::string& output) {
        return RunGame("--headless --ads none --seed 5 --data-dir " + (dir_ / "data").string() + " " + args,
                       output);
    }
    std::string Dump(const std::string& name) { return "dump " + (dir_ / name).string() + "\n"; }
    nlohmann::json Stored() {
        std::string out;
        EXPECT_EQ(Run("--export-save " + (dir_ / "stored.json").string(), out), 0) << out;
        return ReadJson("stored.json");
    }
};

// two holes in every row and column, none next to another: once the single block lands in
// (0, 0) no line is full and neither 3 × 3 square fits anywhere
std::vector<std::string> NoFitRows() {
    std::vector<std::string> rows;
    for (int y = 0; y < 10; ++y) {
        std::string r;
        for (int x = 0; x < 10; ++x) r += (x + y) % 5 == 0 ? '.' : 'N';
        rows.push_back(r);
    }
    return rows;
}

TEST_F(GameFlowScenario, TheTitleGivesTheDailyRewardOncePerCalendarDayAndItsBackKeyQuits) {
    // the first arrival (a new player) opens the reward; home from play the same day opens
    // nothing; after midnight the next arrival opens the next day's reward
    const std::string script =
        "wait 4.5\n" + Dump("first.json") +
        "wait 1.5\npress CloseButton\nwait 1\n"
        // a new player meets the toy collection: the lesson, then the first toy as a gift
        "wait 6.5\npress CloseButton\nwait 3\npress NewToyPicture\nwait 4.5\n"
        "press PlayButton\nwait 3\n"
        // its first game is the lesson: two turns, two drops, the two pages
        "tap-shape 0\ntap-shape 0\ndrag-shape 0 7 4\nwait 1.5\ndrag-shape 1 3 4\nwait 3.5\n"
        "press TutorialPopupTap\nwait 0.5\npress TutorialPopupTap\nwait 3\n" +
        Dump("play.json") + "back\nwait 1\npress HomeButton\nwait 3\n" + Dump("same-day.json") +
        "background 150\npress PlayButton\nwait 3\nback\nwait 1\npress HomeButton\nwait 3\n" +
        Dump("next-day.json") + "wait 1.5\npress CloseButton\nwait 1\nback\nwait 30\n";
    auto file = Write("flow.txt", script);
    std::string out;
    ASSERT_EQ(Run("--now 2026-12-24T23:58:00 --script " + file.string() + " --dump-state " +
                      (dir_ / "end.json").string(),
                  out),
              0)
        << out;

    auto first = ReadJson("first.json");
    EXPECT_EQ(first["scene"], "TitleScene");
    EXPECT_EQ(first["popups"], nlohmann::json::array({"DailyRewardPopup"}));
    EXPECT_EQ(ReadJson("play.json")["scene"], "InGameScene");
    auto sameDay = ReadJson("same-day.json");
    EXPECT_EQ(sameDay["scene"], "TitleScene");
    EXPECT_TRUE(sameDay["popups"].empty()) << sameDay["popups"];
    auto nextDay = ReadJson("next-day.json");
    EXPECT_EQ(nextDay["popups"], nlohmann::json::array({"DailyRewardPopup"}));
    EXPECT_GT(nextDay["coin"].get<int>(), sameDay["coin"].get<int>()) << "the second day's coins";

    // the back key on the title ended the run long before the script's last wait
    auto end = ReadJson("end.json");
    EXPECT_EQ(end["scene"], "TitleScene");
    EXPECT_LT(end["frame"].get<int>(), 60 * 55);  // the lesson takes some 13 s
}

TEST_F(GameFlowScenario, AGameEndsThroughTheRevivedOfferTheBestScoreAndTheResultAndTheBackKeyGoesHome) {
    auto prepared = KQ::Test::SaveWith(
        NoFitRows(), {{0, {"#"}}, {10, {"###", "###", "###"}}, {10, {"###", "###", "###"}}}, 120);
    prepared["UserInfo"] = {{"isPlayedCollectionTuto", {{"val", true}}}};  // met the toys before
    auto save = Write("save.json", prepared.dump());
    const std::string script =
        "wait 4.5\npress CloseButton\nwait 1\npress PlayButton\nwait 3\n"
        "drag-shape 0 0 0\nwait 2\n" +
        Dump("offer.json") + "press CloseButton\nwait 1\n" + Dump("best.json") + "wait 5\n" +
        Dump("result.json") + "back\nwait 3\n" + Dump("home.json");
    auto file = Write("over.txt", script);
    std::string out;
    ASSERT_EQ(
        Run("--now 2026-12-24T10:00:00 --import-save " + save.string() + " --script " + file.string(), out),
        0)
        << out;

    auto offer = ReadJson("offer.json");
    EXPECT_EQ(offer["popups"], nlohmann::json::array({"GameOverAdPopup"}));
    EXPECT_EQ(offer["gameEndState"], "ReviveBoard");
    // declining: the best-score celebration first, the result queued behind it
    auto best = ReadJson("best.json");
    EXPECT_EQ(best["popups"], nlohmann::json::array({"BestScorePopup"}));
    EXPECT_EQ(best["popupQueue"], nlohmann::json::array({"GameOverPopup"}));
    auto result = ReadJson("result.json");
    ASSERT_EQ(result["popups"], nlohmann::json::array({"GameOverPopup"}));
    EXPECT_EQ(result["popupDetails"][0]["mode"], "BestScore");
    EXPECT_EQ(result["gameEndState"], "GameEnd");

    // the back key on the result goes to the title, never to a new game on the play screen
    auto home = ReadJson("home.json");
    EXPECT_EQ(home["scene"], "TitleScene");
    EXPECT_TRUE(home["popups"].empty());
    auto stored = Stored();
    EXPECT_EQ(stored["GameSituation"]["saveInGameData"]["currScore"], 0) << "a fresh game is stored";
    EXPECT_EQ(stored["UserInfo"]["highScore"]["val"], result["score"]);
}

TEST_F(GameFlowScenario, AGameEndsAndIsRevivedByAWatchedVideoWhileTheBannerStaysAtTheBottom) {
    auto save =
        Write("save.json",
              KQ::Test::SaveWith(NoFitRows(),
                                 {{0, {"#"}}, {10, {"###", "###", "###"}}, {10, {"###", "###", "###"}}}, 120)
                  .dump());
    // the network: videos available, the banner loads; the video pays after 3 s and closes at 3.5
    auto ads = Write("ads.txt", "0 available true\n0.5 banner-loaded\n3 reward-earned\n3.5 video-closed\n");
    const std::string script = "drag-shape 0 0 0\nwait 2\n" + Dump("offer.json") +
                               "press ReviveAdButton\nwait 1\nback\nwait 0.5\n" + Dump("video.json") +
                               "wait 3\n" + Dump("revived.json");
    auto file = Write("revive.txt", script);
    std::string out;
    ASSERT_EQ(Run("--scene play --now 2026-12-24T10:00:00 --import-save " + save.string() +
                      " --ads scripted:" + ads.string() + " --script " + file.string(),
                  out),
              0)
        << out;

    auto offer = ReadJson("offer.json");
    ASSERT_EQ(offer["popups"], nlohmann::json::array({"GameOverAdPopup"}));
    EXPECT_EQ(offer["popupDetails"][0]["adButtonEnabled"], true);
    EXPECT_EQ(offer["ads"]["banner"], nlohmann::json({{"loaded", true}, {"wanted", true}, {"shown", true}}));

    // the video covers the game and takes the back key: the offer is still waiting under it
    auto video = ReadJson("video.json");
    EXPECT_EQ(video["ads"]["isRewardVideoShown"], true);
    EXPECT_EQ(video["ads"]["card"]["kind"], "rewarded");
    EXPECT_EQ(video["ads"]["card"]["placement"], "ContinueReward");
    EXPECT_EQ(video["popups"], nlohmann::json::array({"GameOverAdPopup"}));

    // watched to the end: revived, play goes on
    auto revived = ReadJson("revived.json");
    EXPECT_TRUE(revived["popups"].empty()) << revived["popups"];
    EXPECT_EQ(revived["gameEndState"], "None");
    EXPECT_EQ(revived["ads"]["isRewardVideoShown"], false);
    EXPECT_TRUE(revived["ads"]["card"].is_null());
    EXPECT_EQ(revived["ads"]["requests"]["rewarded"], nlohmann::json({{"ContinueReward", 1}}));
    int empty = 0;
    for (const auto& row : revived["board"]) {
        const std::string cells = row.get<std::string>();
        empty += static_cast<int>(std::count(cells.begin(), cells.end(), '.'));
    }
    EXPECT_GE(empty, 25) << "the revive opened its hole";

    // a bad line of the ad events stops the start with one line naming it
    auto bad = Write("bad.txt", "0 available true\n1 inter-redy\n");
    EXPECT_EQ(Run("--ads scripted:" + bad.string(), out), 2);
    EXPECT_NE(out.find("bad.txt:2: unknown event \"inter-redy\""), std::string::npos) << out;
}

TEST_F(GameFlowScenario, TheGamesOwnAdNetworkRevivesAfterItsVideoRanToTheEnd) {
    // the local network: its video loads by itself, runs its full length, pays, then waits for
    // the player to close it
    auto save =
        Write("save.json",
              KQ::Test::SaveWith(NoFitRows(),
                                 {{0, {"#"}}, {10, {"###", "###", "###"}}, {10, {"###", "###", "###"}}}, 120)
                  .dump());
    const std::string script = "wait 3\ndrag-shape 0 0 0\nwait 2.5\npress ReviveAdButton\nwait 8\n" +
                               Dump("halfway.json") + "wait 8\n" + Dump("watched.json") +
                               "press AdCloseButton\nwait 2\n" + Dump("revived.json");
    auto file = Write("revive.txt", script);
    std::string out;
    ASSERT_EQ(Run("--scene play --ads local --now 2026-12-24T10:00:00 --import-save " + save.string() +
                      " --script " + file.string(),
                  out),
              0)
        << out;
    auto halfway = ReadJson("halfway.json");
    EXPECT_EQ(halfway["ads"]["card"]["kind"], "rewarded");
    EXPECT_EQ(halfway["ads"]["card"]["rewarded"], false);
    EXPECT_EQ(halfway["popups"], nlohmann::json::array({"GameOverAdPopup"})) << "the offer waits under it";
    auto watched = ReadJson("watched.json");
    EXPECT_EQ(watched["ads"]["card"]["rewarded"], true);
    auto revived = ReadJson("revived.json");
    EXPECT_TRUE(revived["ads"]["card"].is_null());
    EXPECT_TRUE(revived["popups"].empty()) << revived["popups"];
    EXPECT_EQ(revived["gameEndState"], "None");
    EXPECT_EQ(revived["ads"]["network"]["showsToday"], nlohmann::json({{"ContinueReward", 1}}));
}

}  // namespace
