// The one-time rating request: it comes after the fourth counted game end, waits for its
// answer, and never comes again, whichever button answered it and however often the game starts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scenarios/SaveFixture.h"
#include "scenarios/ScenarioFixture.h"

namespace {

namespace fs = std::filesystem;

class RatingScenario : public KQ::Test::ScenarioTest {
  protected:
    std::string Data() const { return (dir_ / "data").string(); }
    std::string Dump(const std::string& name) const { return "dump " + (dir_ / name).string() + "\n"; }
    /// Imports `save`, then ends the game it holds (no piece fits after the first), declines the
    /// revive offer, and runs `after` once the result popup is up.
    void EndAGame(const nlohmann::json& save, const std::string& after) {
        auto file = Write("save.json", save.dump());
        auto script = Write("script.txt", "drag-shape 0 0 0\nwait 2\npress CloseButton\nwait 9\n" + after);
        std::string out;
        ASSERT_EQ(RunGame("--headless --ads none --scene play --seed 5 --data-dir " + Data() +
                              " --import-save " + file.string() + " --script " + script.string(),
                          out),
                  0)
            << out;
    }
    int StoredGameEndCount() {
        std::string out;
        EXPECT_EQ(RunGame("--data-dir " + Data() + " --export-save " + (dir_ / "stored.json").string(), out),
                  0)
            << out;
        return ReadJson("stored.json")["AdInfo"]["gameEndCount"]["val"];
    }
};

/// A board with two holes in every row and column, none next to another, and a tray of a single
/// block and two 3 x 3 squares: once the block lands in (0, 0) nothing fits.
nlohmann::json RatingGameEndSave() {
    std::vector<std::string> rows;
    for (int y = 0; y < 10; ++y) {
        std::string r;
        for (int x = 0; x < 10; ++x) r += (x + y) % 5 == 0 ? '.' : 'N';
        rows.push_back(r);
    }
    const std::vector<std::string> square{"###", "###", "###"};
    return KQ::Test::SaveWith(rows, {{0, {"#"}}, {10, square}, {10, square}}, 120);
}

TEST_F(RatingScenario, TheRequestComesOnceAfterTheFourthGameEndWhateverTheAnswer) {
    for (const std::string answer : {"rate", "close"}) {
        SCOPED_TRACE(answer);
        fs::remove_all(dir_ / "data");
        auto save = RatingGameEndSave();
        save["AdInfo"] = {{"gameEndCount", {{"val", 3}}}};
        EndAGame(save, Dump("asked.json") + "dialog " + answer + "\n" + Dump("answered.json"));
        const auto asked = ReadJson("asked.json");
        ASSERT_EQ(asked["popups"], nlohmann::json::array({"GameOverPopup"})) << asked["popups"];
        ASSERT_TRUE(asked["device"]["dialog"].is_object()) << asked["device"];
        EXPECT_EQ(asked["device"]["dialog"]["title"], "Enjoying Blockyard?");
        const auto answered = ReadJson("answered.json");
        EXPECT_TRUE(answered["device"]["dialog"].is_null());
        EXPECT_EQ(answered["device"]["linksOpened"], answer == "rate" ? 1 : 0);
        if (answer == "rate") {
            EXPECT_EQ(answered["device"]["lastLink"],
                      "https://play.google.com/store/apps/details?id=com.blockyard.puzzle");
        }
        EXPECT_EQ(StoredGameEndCount(), 5);

        // started again with the stored count: the next game end asks nothing
        EndAGame(RatingGameEndSave(), Dump("later.json"));
        const auto later = ReadJson("later.json");
        EXPECT_EQ(later["popups"], nlohmann::json::array({"GameOverPopup"}));
        EXPECT_TRUE(later["device"]["dialog"].is_null());
        EXPECT_EQ(later["device"]["dialogsShown"], 0);
        EXPECT_EQ(StoredGameEndCount(), 6);
    }
}

}  // namespace
