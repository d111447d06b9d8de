// The same seed deals the same trays whatever the frame time, while effects draw from their own
// random stream a different number of times.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "scenarios/ScenarioFixture.h"

namespace fs = std::filesystem;

namespace {

class RandomStreamScenario : public KQ::Test::ScenarioTest {
  protected:
    /// Runs a new game headless with the seed and frame time, plays the script; returns the exit
    /// status, output in `output`. Each run has its own store, so each deals its first tray anew.
    int Run(const std::string& tag, const std::string& args, std::string& output) {
        return RunGame("--headless --ads none --scene play --data-dir " + (dir_ / tag).string() + " " + args,
                       output);
    }
};

constexpr int kDeals = 4;

// Particles spray for the whole run. Nine pieces go to the nine 3 × 3 squares at the top-left of
// the board (every piece of a new game fits in 3 × 3; row 9 and column 9 stay empty, so no line
// clears and the unlocked kinds stay the same); the board is dumped after each tray, when the
// next one has been dealt. Waits counted in frames make the runs last different game times.
std::string Script(const fs::path& dir, const std::string& tag) {
    std::string s = "particles 540 900 1000\n";
    for (int deal = 0; deal < kDeals; ++deal) {
        s += "dump " + (dir / (tag + "-" + std::to_string(deal) + ".json")).string() + "\n";
        if (deal == kDeals - 1) break;
        for (int slot = 0; slot < 3; ++slot)
            s += "frames 15\ndrag-shape " + std::to_string(slot) + " " + std::to_string(3 * slot) + " " +
                 std::to_string(3 * deal) + "\n";
    }
    return s;
}

}  // namespace

TEST_F(RandomStreamScenario, SameSeedDealsTheSameTraysAtAnyFrameTimeWhileEffectsPlay) {
    struct RunCase {
        const char* tag;
        const char* dt;
    };
    const RunCase runs[] = {{"fast", "0.0166666667"}, {"slow", "0.05"}};
    for (const auto& r : runs) {
        fs::path script = dir_ / (std::string(r.tag) + ".txt");
        std::ofstream(script) << Script(dir_, r.tag);
        std::string out;
        ASSERT_EQ(Run(r.tag, std::string("--seed 17 --dt ") + r.dt + " --script " + script.string(), out), 0)
            << out;
    }

    for (int deal = 0; deal < kDeals; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        auto fast = ReadJson(dir_ / ("fast-" + std::to_string(deal) + ".json"));
        auto slow = ReadJson(dir_ / ("slow-" + std::to_string(deal) + ".json"));
        ASSERT_EQ(fast["tray"].size(), 3u) << fast.dump(2);
        for (const auto& piece : fast["tray"]) ASSERT_FALSE(piece.is_null()) << "no new tray was dealt";
        EXPECT_EQ(fast["tray"], slow["tray"]);
        EXPECT_EQ(fast["board"], slow["board"]);
        EXPECT_EQ(fast["randomDraws"]["rules"], slow["randomDraws"]["rules"]);
        // the effects really drew, and drew more in the run that lasted longer
        const uint64_t fastLooks = fast["randomDraws"]["visual"], slowLooks = slow["randomDraws"]["visual"];
        EXPECT_GT(fastLooks, 0u);
        if (deal > 0) {
            EXPECT_GT(slowLooks, fastLooks);
        }
    }
    // every piece landed: nine 3 × 3 squares hold blocks
    auto last = ReadJson(dir_ / ("fast-" + std::to_string(kDeals - 1) + ".json"));
    for (int y = 0; y < 9; y += 3)
        for (int x = 0; x < 9; x += 3) {
            bool any = false;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx) any |= last["board"][y + dy].get<std::string>()[x + dx] != '.';
            EXPECT_TRUE(any) << "square " << x << "," << y << " is empty:\n" << last["board"].dump(1);
        }
}
