#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "save/SaveInGameData.h"
#include "sdb/GameScoreSetting.h"
#include "services/ads/AdManager.h"
#include "ui/UiTestFixture.h"
#include "ui/scene/TopArea.h"

namespace {

using KQ::Logic::InGameData;

class InGameDataTest : public KQ::Test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        InGameData::ResetForTests();
        rules.breakLineScores = {0, 10, 30, 60, 100};
        rules.spawnBlockScore = 1;
    }
    void TearDown() override {
        InGameData::ResetForTests();
        UiTest::TearDown();
    }
    InGameData& Data(int32_t interStart, int32_t interInterval) {
        InGameData* d = InGameData::Instance();
        d->PreInitInGameData(rules, &topArea, interStart, interInterval);
        // the controller's PreInit hands itself over: its flag marks a due interstitial
        d->inGameController = KQ::Logic::InGameController::Instance();
        return *d;
    }
    static size_t AdRequests() { return KQ::AdManager::Instance()->InterstitialRequests().size(); }

    KQ::Sdb::GameScoreSetting rules;
    KQ::UI::TopArea topArea;
};

TEST_F(InGameDataTest, BlockPointsMakeTheNextInterstitialDue) {
    struct Case {
        int32_t start, interval, score, blocks;
        bool due;
        const char* log;
    };
    const Case cases[] = {
        // the worked example: start 300, step 500
        {300, 500, 296, 4, true, "WILL SHOW!!! ( START )"},
        {300, 500, 790, 5, false, nullptr},
        {300, 500, 798, 3, true, "WILL SHOW!!! ( INTERVAL ) "},
        // start 100, step 200: only the next mark above the score counts
        {100, 200, 90, 20, true, "WILL SHOW!!! ( START )"},
        {100, 200, 250, 50, true, "WILL SHOW!!! ( INTERVAL ) "},
        {100, 200, 301, 198, false, nullptr},
        {100, 200, 480, 520, true, "WILL SHOW!!! ( INTERVAL ) "},
        {100, 200, 300, 199, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " + " + std::to_string(c.blocks));
        InGameData::ResetForTests();
        KQ::Util::SingletonRegistry::ResetAllForTests();
        InGameData& d = Data(c.start, c.interval);
        d.score = c.score;
        engine::LogCapture log;
        d.AddScoreBlock(c.blocks, false);
        EXPECT_EQ(d.score, c.score + c.blocks);
        EXPECT_EQ(d.lastScore, d.score);
        EXPECT_EQ(topArea.ShownScore(), d.score);
        // one request at most, even when the points pass several marks
        EXPECT_EQ(AdRequests(), c.due ? 1u : 0u);
        EXPECT_EQ(log.Count("WILL SHOW!!!"), c.due ? 1 : 0);
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log));
        }
        if (c.due) {
            EXPECT_EQ(KQ::AdManager::Instance()->InterstitialRequests()[0], KQ::InterPlacement::DefaultInter);
        }
    }
}

TEST_F(InGameDataTest, LinePointsScoreByTableAndNeverMakeAnInterstitialDue) {
    InGameData& d = Data(100, 200);
    d.score = 95;
    d.lastScore = 95;
    d.breakLineCount = 7;
    d.specialGaugeCount = 2;
    d.AddScoreLine(2, 1);  // 3 lines with the boom block
    EXPECT_EQ(d.score, 155);
    EXPECT_EQ(d.ShowAddScore, 60);
    EXPECT_EQ(d.breakLineCount, 10);
    EXPECT_EQ(d.specialGaugeCount, 5);
    d.AddScoreLine(6, 0);  // more lines than the table has: its last entry
    EXPECT_EQ(d.score, 255);
    EXPECT_EQ(d.ShowAddScore, 100);
    EXPECT_EQ(AdRequests(), 0u);
    // the shown score waits for the line-clear routine
    EXPECT_EQ(topArea.ShownScore(), 0);
    EXPECT_EQ(d.lastScore, 95);
}

TEST_F(InGameDataTest, ADueInterstitialOfALineClearingWaitsForItsAnimation) {
    InGameData& d = Data(300, 500);
    d.score = 280;
    d.AddScoreLine(1, 0);       // 290: line points pass no mark
    d.AddScoreBlock(12, true);  // 302: the block points do, while lines were cleared
    EXPECT_EQ(AdRequests(), 0u);
    EXPECT_EQ(d.score, 302);
    EXPECT_EQ(topArea.ShownScore(), 0);
    EXPECT_EQ(d.lastScore, 0);
    // the flag stays up: the next placement without lines (no mark of its own) shows it
    d.AddScoreBlock(2, false);
    EXPECT_EQ(AdRequests(), 1u);
    EXPECT_EQ(topArea.ShownScore(), 304);
    d.AddScoreBlock(2, false);
    EXPECT_EQ(AdRequests(), 1u);
}

TEST_F(InGameDataTest, TheMarkOfAClearingIsMeasuredFromTheScoreWithItsLinePoints) {
    // The block points are tested against the next mark above the score that already holds the
    // placement's line points. Score 98, a clearing worth 30, a piece of 3: the line points
    // passed the mark 100, so the next is 300 and 131 does not reach it. (Measured from the
    // score before the placement, 98 + 3 would have reached 100 although only line points
    // passed it.) One rule for every placement.
    InGameData& d = Data(100, 200);
    d.score = 98;
    d.AddScoreLine(2, 0);
    ASSERT_EQ(d.score, 128);
    d.AddScoreBlock(3, true);
    d.AddScoreBlock(1, false);  // the next placement, no lines: nothing was left due
    EXPECT_EQ(AdRequests(), 0u);
    EXPECT_FALSE(KQ::Logic::InGameController::Instance()->WillInterShowIngame);
}

TEST_F(InGameDataTest, EventsFireOncePerChangeInSubscriptionOrder) {
    InGameData& d = Data(1000, 1000);
    std::vector<std::string> calls;
    d.OnNotifyChangedScore += [&](int32_t v) { calls.push_back("score1:" + std::to_string(v)); };
    d.OnNotifyChangedScore += [&](int32_t v) { calls.push_back("score2:" + std::to_string(v)); };
    d.OnNotifyChangedBreakLine += [&](int32_t v) { calls.push_back("line:" + std::to_string(v)); };
    d.OnNotifyChangedSpecialGaugeCount += [&](int32_t v, bool isSound, bool onlyFill) {
        calls.push_back("gauge:" + std::to_string(v) + (isSound ? "s" : "") + (onlyFill ? "f" : ""));
    };
    d.AddScoreLine(2, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"gauge:2sf", "line:2", "score1:30", "score2:30"}));
    calls.clear();
    d.AddScoreBlock(4, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"score1:34", "score2:34"}));
    calls.clear();
    // the tutorial's shown score changes nothing
    d.SetScore(0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(d.score, 34);
    EXPECT_EQ(topArea.ShownScore(), 0);
}

TEST_F(InGameDataTest, ResetLoadsTheSavedCountersAndSavesThemBack) {
    InGameData& d = Data(1000, 1000);
    d.isTutorial = true;
    d.isBestScore = true;
    d.ShowAddScore = 40;
    std::vector<std::string> calls;
    d.OnNotifyChangedScore += [&](int32_t v) { calls.push_back("score:" + std::to_string(v)); };
    d.OnNotifyChangedBreakLine += [&](int32_t v) { calls.push_back("line:" + std::to_string(v)); };
    d.OnNotifyChangedSpecialGaugeCount +=
        [&](int32_t v, bool, bool) { calls.push_back("gauge:" + std::to_string(v)); };

    KQ::SaveInGameData saved;
    saved.currScore = 420;
    saved.breakLineCount = 33;
    saved.specialGaugeCount = 4;
    saved.leftChangeItemCount = 0;
    saved.isReviveRespone = true;
    saved.isCounting = false;
    saved.isCounted = false;
    saved.isShowBestScore = false;
    saved.gameEndState = KQ::GameEndState::ReviveBoard;
    d.ResetInGameData(saved);

    // the total of cleared lines comes back without its notification
    EXPECT_EQ(calls, (std::vector<std::string>{"score:420", "gauge:4"}));
    EXPECT_EQ(d.lastScore, 420);
    EXPECT_FALSE(d.isTutorial);
    EXPECT_FALSE(d.isBestScore);
    EXPECT_EQ(d.ShowAddScore, 0);
    // no change items left, yet the restored flag is kept as saved
    EXPECT_FALSE(d.isCounted);
    EXPECT_EQ(d.GetSaveInGameData(), saved);

    d.CurChangeCount(0);
    EXPECT_TRUE(d.isCounted);
}

TEST_F(InGameDataTest, CountersNearTheIntMaximumStopThereInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    InGameData& d = Data(100, 200);
    d.score = kMax - 5;
    d.breakLineCount = kMax - 1;
    d.specialGaugeCount = kMax - 2;
    d.AddScoreLine(3, 1);  // 4 lines: 100 points
    EXPECT_EQ(d.score, kMax);
    EXPECT_EQ(d.breakLineCount, kMax);
    EXPECT_EQ(d.specialGaugeCount, kMax);
    d.AddScoreBlock(9, false);
    EXPECT_EQ(d.score, kMax);
    EXPECT_EQ(topArea.ShownScore(), kMax);

    rules.spawnBlockScore = kMax;  // a piece's points alone past the maximum
    d.score = 0;
    d.AddScoreBlock(4, false);
    EXPECT_EQ(d.score, kMax);
}

TEST_F(InGameDataTest, NextMarkWithoutAPositiveStepStopsAtTheStart) {
    EXPECT_EQ(InGameData::NextInterMark(50, 100, 0), 100);
    EXPECT_GT(InGameData::NextInterMark(150, 100, 0), int64_t(1) << 30);
    EXPECT_EQ(InGameData::NextInterMark(2'000'000'000, 100, 1), 2'000'000'001);
}

}  // namespace
