// The cross promotion in the whole game: the sample bucket served by nginx on the loopback
// address, the game pointed at it, and what a player meets: on the first arrival at the title
// the interstitial over the video, a tap that opens the store page, the back key closing the two
// in turn, nothing again on the next arrival in the same run, and the video banner under the
// result of a finished game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "scenarios/SaveFixture.h"
#include "scenarios/ScenarioFixture.h"
#include "services/crosspromo/PromoNetFixture.h"

namespace fs = std::filesystem;

namespace {

class PromoScenario : public KQ::Test::ScenarioTest {
  protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        const fs::path bucket = dir_ / "bucket";
        const std::string cmd = std::string("'") + BLOCKYARD_SOURCE_DIR +
                                "/tools/promo-server.sh' --build '" + BLOCKYARD_BUILD_DIR +
                                "' --make-bucket '" + bucket.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        server_ = std::make_unique<KQ::Test::NginxServer>(dir_ / "nginx", bucket);
        ASSERT_TRUE(server_->Ready()) << "nginx did not start";
    }
    int Run(const std::string& args, std::string& out) {
        return RunGame("--headless --ads none --now 2026-12-24T10:00:00 --data-dir " +
                           (dir_ / "data").string() + " --promo-endpoint " + server_->Root() + " " + args,
                       out);
    }
    std::string Dump(const std::string& name) const { return "dump " + (dir_ / name).string() + "\n"; }
    std::unique_ptr<KQ::Test::NginxServer> server_;
};

TEST_F(PromoScenario, TheTitleOffersThePromotionOncePerRunAndTheBackKeyClosesItFirst) {
    // a player who has met the toys: the title's first arrival offers the promotion
    nlohmann::json prepared;
    prepared["UserInfo"] = {{"isPlayedCollectionTuto", {{"val", true}}},
                            {"isFirstTutorial", {{"val", false}}}};
    auto save = Write("save.json", prepared.dump());
    const std::string script = "wait-promo 20\nwait 4.5\n" + Dump("offer.json") + "screenshot " +
                               (dir_ / "inter.png").string() + "\npress PromoPlayButton\nwait 0.5\n" +
                               Dump("tapped.json") + "back\nwait 0.5\n" + Dump("video.json") + "screenshot " +
                               (dir_ / "video.png").string() + "\nback\nwait 0.5\n" + Dump("closed.json") +
                               // daily reward (its popup waits below), then play and home again
                               "press CloseButton\nwait 1\npress PlayButton\nwait 3\nback\nwait 1\n"
                               "press HomeButton\nwait 3\n" +
                               Dump("again.json");
    auto file = Write("promo.txt", script);
    std::string out;
    ASSERT_EQ(Run("--import-save " + save.string() + " --script " + file.string(), out), 0) << out;

    auto offer = ReadJson("offer.json");
    EXPECT_TRUE(offer["promo"]["isDownDone"].get<bool>()) << offer["promo"];
    const auto& views = offer["promo"]["views"];
    EXPECT_TRUE(views["inter"]["shown"].get<bool>()) << views;
    EXPECT_TRUE(views["video"]["shown"].get<bool>()) << views;
    EXPECT_TRUE(views["video"]["playing"].get<bool>()) << views;
    EXPECT_TRUE(fs::file_size(dir_ / "inter.png") > 0 && fs::file_size(dir_ / "video.png") > 0);
    // the play button opens the game's store page (recorded: a headless run opens no browser)
    const std::string link = views["inter"]["link"];
    EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
    EXPECT_EQ(ReadJson("tapped.json")["promo"]["views"]["lastOpenedLink"], link);
    // the back key closes the interstitial first, then the video, and only then reaches popups
    auto video = ReadJson("video.json")["promo"]["views"];
    EXPECT_FALSE(video["inter"]["shown"].get<bool>());
    EXPECT_TRUE(video["video"]["shown"].get<bool>());
    auto closed = ReadJson("closed.json");
    EXPECT_FALSE(closed["promo"]["views"]["video"]["shown"].get<bool>());
    EXPECT_EQ(closed["popups"], nlohmann::json::array({"DailyRewardPopup"}));
    // the next arrival at the title in the same run offers nothing
    auto again = ReadJson("again.json");
    EXPECT_EQ(again["scene"], "TitleScene");
    EXPECT_FALSE(again["promo"]["views"]["inter"]["shown"].get<bool>());
    EXPECT_FALSE(again["promo"]["views"]["video"]["shown"].get<bool>());
}

TEST_F(PromoScenario, TheResultOfAFinishedGameShowsTheVideoBanner) {
    // no piece fits once the single block is down
    std::vector<std::string> rows;
    for (int y = 0; y < 10; ++y) {
        std::string r;
        for (int x = 0; x < 10; ++x) r += (x + y) % 5 == 0 ? '.' : 'N';
        rows.push_back(r);
    }
    auto prepared =
        KQ::Test::SaveWith(rows, {{0, {"#"}}, {10, {"###", "###", "###"}}, {10, {"###", "###", "###"}}}, 120);
    auto save = Write("save.json", prepared.dump());
    const std::string script = "wait-promo 20\ndrag-shape 0 0 0\nwait 2\n" + Dump("offer.json") +
                               "press CloseButton\nwait 6\n" + Dump("result.json");
    auto file = Write("over.txt", script);
    std::string out;
    ASSERT_EQ(Run("--scene play --import-save " + save.string() + " --script " + file.string(), out), 0)
        << out;
    auto offer = ReadJson("offer.json");
    EXPECT_EQ(offer["popups"], nlohmann::json::array({"GameOverAdPopup"}));
    EXPECT_FALSE(offer["promo"]["views"]["bannerVideo"]["shown"].get<bool>());
    auto result = ReadJson("result.json");
    EXPECT_EQ(result["popups"], nlohmann::json::array({"GameOverPopup"}));
    const auto& banner = result["promo"]["views"]["bannerVideo"];
    EXPECT_TRUE(banner["shown"].get<bool>()) << banner;
    EXPECT_TRUE(banner["playing"].get<bool>()) << banner;
}

}  // namespace
