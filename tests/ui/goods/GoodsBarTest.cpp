// The shared counters and the one way to change the stock: the user record is stored once and
// the counter counts; the dump shows what the counters show now.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "engine/StateDump.h"
#include "lib/GameUtil.h"
#include "save/GameDataManager2.h"
#include "ui/UiTestFixture.h"
#include "ui/goods/GoodsBar.h"

namespace KQ::Test {
namespace {

using KQ::UI::GoodsBar;

/// Keeps every text stored under "UserInfo".
class UserStore : public engine::MemoryPrefStore {
  public:
    void SetString(const std::string& key, const std::string& value) override {
        if (key == "UserInfo") userStores.push_back(value);
        MemoryPrefStore::SetString(key, value);
    }
    std::vector<std::string> userStores;
};

class GoodsBarTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto s = std::make_unique<UserStore>();
        store = s.get();
        engine::PrefStore::Install(std::move(s));
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set({});
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        store->userStores.clear();
    }
    void TearDown() override {
        engine::PrefStore::Install(nullptr);
        UiTest::TearDown();
    }
    KQ::UserInfo& User() { return KQ::GameDataManager2::Instance()->userInfo_Cache; }

    UserStore* store = nullptr;
};

TEST_F(GoodsBarTest, UpdatingTheStockStoresTheUserRecordOnceAndCountsItsCounter) {
    struct Case {
        const char* what;
        void (*update)(int32_t);
        const char* field;
        const char* shown;
    };
    for (const Case c :
         {Case{"coins", [](int32_t v) { KQ::Util::GameUtil::UpdateNewCoin(v); }, "coin", "shownCoin"},
          Case{"blocks", &KQ::Util::GameUtil::UpdateNewBlock, "block", "shownBlock"}}) {
        SCOPED_TRACE(c.what);
        auto* bar = static_cast<GoodsBar*>(Root().Adopt(GoodsBar::Create()));
        ASSERT_EQ(GoodsBar::Current(), bar);
        bar->PreInit();
        bar->InitGoodsBar(User().coin->val, User().block->val);
        const int before = engine::StateDump::Build()[c.shown];
        store->userStores.clear();

        c.update(before + 60);

        ASSERT_EQ(store->userStores.size(), 1u);
        EXPECT_EQ(nlohmann::json::parse(store->userStores[0])[c.field]["val"], before + 60);
        EXPECT_EQ(engine::StateDump::Build()[c.shown], before);  // it counts, it does not jump
        RunFor(0.25f);
        const int mid = engine::StateDump::Build()[c.shown];
        EXPECT_GT(mid, before);
        EXPECT_LT(mid, before + 60);
        RunFor(0.25f);
        Frames(1);
        EXPECT_EQ(engine::StateDump::Build()[c.shown], before + 60);
        EXPECT_EQ(store->userStores.size(), 1u);
        bar->Destroy();
        Frames(1);
        EXPECT_EQ(GoodsBar::Current(), nullptr);
    }
    EXPECT_FALSE(engine::StateDump::Build().contains("shownCoin"));  // the bar took its fields along
    // without a bar the stock is still stored
    KQ::Util::GameUtil::UpdateNewCoin(5);
    EXPECT_EQ(User().coin->val, 5);
    EXPECT_EQ(nlohmann::json::parse(store->userStores.back())["coin"]["val"], 5);
}

}  // namespace
}  // namespace KQ::Test
