/*
 * Checks the default times of the ad record, its way to JSON and back, and the time texts it
 * refuses. MakeDefault takes its times from the engine clock, so the expected values hang on the
 * fixture's now. Reading notes faults in a SaveReader, so a test looks at the reader as well as
 * the record.
 */
#include <gtest/gtest.h>

#include "save/AdInfo.h"
#include "save/SaveTestBase.h"

namespace KQ::Test {
namespace {

using json = nlohmann::json;

class AdInfoTest : public SaveTest {};

TEST_F(AdInfoTest, DefaultTimesAreNowInWholeSeconds) {
    // The clock stands 750 ms past now, yet both times must equal now: the fraction is cut off,
    // not rounded up.
    engine::Clock::SetFixed(now + std::chrono::milliseconds(750));
    const AdInfo a = AdInfo::MakeDefault();
    EXPECT_EQ(a.outDateTime->val, now);
    EXPECT_EQ(a.coinAdPopupTime->val, now);
    EXPECT_FALSE(a.isFocusOuted->val);
    EXPECT_EQ(a.gameEndCount->val, 0);
}

TEST_F(AdInfoTest, RoundTripsTimesToTheSecond) {
    AdInfo a = AdInfo::MakeDefault();
    a.outDateTime->val = now - std::chrono::hours(24 * 40) + std::chrono::seconds(17);  // another month
    a.isFocusOuted->val = true;
    a.gameEndCount->val = 12;
    const json j = a.ToJson();
    EXPECT_EQ(j["coinAdPopupTime"], (json{{"val", kNowText}}));
    SaveReader reader;
    const AdInfo back = AdInfo::FromJson(json::parse(j.dump()), AdInfo(), reader);
    ASSERT_TRUE(reader.Sound()) << reader.Summary();
    EXPECT_EQ(back.outDateTime->val, a.outDateTime->val);
    EXPECT_EQ(back.coinAdPopupTime->val, now);
    EXPECT_TRUE(back.isFocusOuted->val);
    EXPECT_EQ(back.gameEndCount->val, 12);
    EXPECT_EQ(back.ToJson(), j);
}

TEST_F(AdInfoTest, RefusesTimesThatAreNotLocalDateTimeText) {
    // In order: a day that does not exist, a space in place of the T, a zone suffix, a plain word
    // and a number.
    for (const json& bad : {json("2026-02-30T10:00:00"), json("2026-12-23 06:30:00"),
                            json("2026-12-23T06:30:00Z"), json("yesterday"), json(1766471400)}) {
        SCOPED_TRACE(bad.dump());
        json j = AdInfo::MakeDefault().ToJson();
        j["outDateTime"]["val"] = bad;
        SaveReader reader;
        const AdInfo a = AdInfo::FromJson(j, AdInfo(), reader);
        EXPECT_FALSE(a.outDateTime);
        ASSERT_EQ(reader.Faults().size(), 1u);
        // rfind from position 0 can only match at the start, so this tests the prefix and leaves
        // the reason open.
        EXPECT_EQ(reader.Faults()[0].rfind("outDateTime.val: ", 0), 0u);
    }
}

}  // namespace
}  // namespace KQ::Test
