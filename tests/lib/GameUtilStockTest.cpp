// The stock operations of GameUtil through a keeper of the test's own: one clamp to the stock's
// range, the store only when asked, and the event the counters follow. Without a keeper nothing
// is kept, and the counters still hear of it. (The toy cells are freed in the toy tests.)
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "lib/GameUtil.h"
#include "lib/IStockKeeper.h"
#include "lib/SingletonRegistry.h"

namespace {

using KQ::Util::GameUtil;
using KQ::Util::StockType;

constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

/// Records what the stock operations asked of it.
class RecordingKeeper : public KQ::Util::IStockKeeper {
  public:
    void SetStock(StockType type, int32_t value) override {
        calls.push_back(Name(type) + "=" + std::to_string(value));
    }
    void StoreUserRecord() override { calls.push_back("store"); }
    bool ChangeFirstEmptyToAddable(std::vector<KQ::ToyData>&) override { return false; }
    void AppendAddableCell(std::vector<KQ::ToyData>&) override {}

    static std::string Name(StockType type) { return type == StockType::Coin ? "coin" : "block"; }
    std::vector<std::string> calls;
};

class GameUtilStockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto k = std::make_unique<RecordingKeeper>();
        keeper = k.get();
        GameUtil::InstallStockKeeper(std::move(k));
        subscription = GameUtil::OnStockChanged().Add(
            [this](StockType type, int32_t value, float time) { heard.emplace_back(type, value, time); });
    }
    void TearDown() override { KQ::Util::SingletonRegistry::ResetAllForTests(); }

    RecordingKeeper* keeper = nullptr;
    std::vector<std::tuple<StockType, int32_t, float>> heard;
    engine::Subscription subscription;
};

TEST_F(GameUtilStockTest, EveryChangeIsClampedOnceToTheStocksRangeAndStoredWhenAsked) {
    struct Case {
        int64_t asked;
        bool save;
        int32_t kept;
    };
    const Case cases[] = {
        {250, true, 250},
        {kMax + 100, true, int32_t(kMax)},
        {kMax * 4, false, int32_t(kMax)},
        {-1, true, 0},
        {std::numeric_limits<int64_t>::min(), false, 0},
        {kMax, false, int32_t(kMax)},
    };
    for (const auto update : {&GameUtil::UpdateNewCoin, &GameUtil::UpdateNewBlock}) {
        const StockType type = update == &GameUtil::UpdateNewCoin ? StockType::Coin : StockType::Block;
        for (const Case& c : cases) {
            SCOPED_TRACE(RecordingKeeper::Name(type) + " " + std::to_string(c.asked));
            keeper->calls.clear();
            heard.clear();
            update(c.asked, c.save);
            std::vector<std::string> expected{RecordingKeeper::Name(type) + "=" + std::to_string(c.kept)};
            if (c.save) expected.push_back("store");
            EXPECT_EQ(keeper->calls, expected);
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0], std::make_tuple(type, c.kept, 0.5f));
        }
    }
}

TEST_F(GameUtilStockTest, TheKeeperGoesWithTheSingletonsAndWithoutOneTheCountersStillHear) {
    KQ::Util::SingletonRegistry::ResetAllForTests();
    EXPECT_EQ(GameUtil::StockKeeper(), nullptr) << "the keeper goes with the singletons";
    GameUtil::UpdateNewCoin(40);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(std::get<1>(heard[0]), 40);

    // a popup's own pace: the counters count, the record is not touched
    auto k = std::make_unique<RecordingKeeper>();
    RecordingKeeper* second = k.get();
    GameUtil::InstallStockKeeper(std::move(k));
    GameUtil::CountStockShown(StockType::Coin, 70, 0.8f);
    EXPECT_TRUE(second->calls.empty());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], std::make_tuple(StockType::Coin, 70, 0.8f));
}

}  // namespace
