/*
 * Writes settings files to the test's temporary folder, loads them with AdSettings::Load and
 * checks either the values that come back or the error text. Good() is the sound starting point: a
 * test changes a fresh copy of it, dumps it through Write() and loads the path that Write()
 * returns. A failed load gives an empty result and fills the caller's error string with the file's
 * path, a colon and the reason. The shipped file is loaded too, so a change to one of its checked
 * values fails the first test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/AdSettings.h"

namespace KQ::Platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The build has to define the macro as a path text. The shipped file is read where it lies, not
// through Write().
const fs::path kShipped = fs::path(BLOCKYARD_RESOURCES) / "Ads/AdSettings.json";

// Parses anew on each call, so a field that one case erases or spoils is back for the next. This
// text must load as it stands: with a mistake in here, a case below could be refused for that
// instead of for its own change.
json Good() {
    return json::parse(R"({
      "appKey": "85a3c1f0",
      "adUnits": ["rewardedvideo", "interstitial", "banner"],
      "interstitialLoadSeconds": 2, "rewardedVideoLoadSeconds": 3, "bannerLoadSeconds": 1,
      "interstitialCountdownSeconds": 5, "rewardedVideoSeconds": 15,
      "caps": {"DefaultInter": {"perDay": 30, "minSpacingSeconds": 60},
               "ContinueReward": {"perDay": 0, "minSpacingSeconds": 0}}
    })");
}

// The stream is a temporary, flushed and closed at the end of its statement, so the file is
// complete before the path is returned. Opening it truncates, so a name can be used again.
fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = fs::path(testing::TempDir()) / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

TEST(AdSettings, TheShippedFileLoads) {
    std::string error;
    const auto s = AdSettings::Load(kShipped, error);
    // Stops the test after a failed load, because the lines below dereference the result.
    ASSERT_TRUE(s) << error;
    // Just the length is pinned, so a different key of eight characters passes too.
    EXPECT_EQ(s->appKey.size(), 8u);
    EXPECT_EQ(s->adUnits, (std::vector<std::string>{"rewardedvideo", "interstitial", "banner"}));
    EXPECT_EQ(s->caps.at("DefaultInter").perDay, 30);
    EXPECT_FLOAT_EQ(s->caps.at("DefaultInter").minSpacingSeconds, 60);
    EXPECT_EQ(s->caps.at("CoinReward").perDay, 10);
    EXPECT_EQ(s->caps.at("ContinueReward").perDay, 0);
    EXPECT_EQ(s->caps.at("CoinRewardx2").perDay, 3);
    EXPECT_FLOAT_EQ(s->interstitialCountdownSeconds, 5);
}

TEST(AdSettings, AGoodFileGivesItsValues) {
    json j = Good();
    j["appKey"] = "ABCDEF09";  // upper case is hex too
    // A fraction is allowed for a time, and 7.5 has an exact binary form, so the trip through text
    // and float loses nothing.
    j["rewardedVideoSeconds"] = 7.5;
    std::string error;
    const auto s = AdSettings::Load(Write("good.json", j.dump()), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->appKey, "ABCDEF09");
    EXPECT_FLOAT_EQ(s->rewardedVideoSeconds, 7.5f);
    EXPECT_EQ(s->caps.size(), 2u);
}

TEST(AdSettings, EveryBadFileIsRefusedWithTheFileAndTheField) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* field;  // the error line names it
    };
    // Each case spoils one thing. The app keys have 7 and 9 characters, then 8 with a g, which is
    // no hexadecimal digit; 85231000 has eight digits but is a number, not a string. Positions in
    // the messages count from 0, so adUnits[1] is the second unit.
    const Case cases[] = {
        {"no app key", [](json& j) { j.erase("appKey"); }, "appKey is missing"},
        {"short app key", [](json& j) { j["appKey"] = "85a3c1f"; }, "appKey must be 8 hexadecimal"},
        {"long app key", [](json& j) { j["appKey"] = "85a3c1f00"; }, "appKey must be 8 hexadecimal"},
        {"not hex", [](json& j) { j["appKey"] = "85a3c1fg"; }, "appKey must be 8 hexadecimal"},
        {"app key a number", [](json& j) { j["appKey"] = 85231000; }, "appKey must be 8 hexadecimal"},
        {"units not a list", [](json& j) { j["adUnits"] = "banner"; }, "adUnits must be a list"},
        {"no units", [](json& j) { j["adUnits"] = json::array(); }, "adUnits must be a list"},
        {"unknown unit", [](json& j) { j["adUnits"][1] = "offerwall"; }, "adUnits[1] must be"},
        {"repeated unit", [](json& j) { j["adUnits"][2] = "rewardedvideo"; }, "adUnits[2] repeats"},
        {"delay missing", [](json& j) { j.erase("bannerLoadSeconds"); }, "bannerLoadSeconds is missing"},
        {"delay a text", [](json& j) { j["interstitialLoadSeconds"] = "2"; },
         "interstitialLoadSeconds must be a number"},
        {"negative delay", [](json& j) { j["rewardedVideoLoadSeconds"] = -1; },
         "rewardedVideoLoadSeconds must be 0 or more"},
        {"negative countdown", [](json& j) { j["interstitialCountdownSeconds"] = -0.5; },
         "interstitialCountdownSeconds must be 0"},
        {"video length null", [](json& j) { j["rewardedVideoSeconds"] = nullptr; },
         "rewardedVideoSeconds must be a number"},
        {"caps a list", [](json& j) { j["caps"] = json::array(); }, "caps must be an object"},
        {"cap not an object", [](json& j) { j["caps"]["DefaultInter"] = 30; },
         "caps.DefaultInter must be an object"},
        {"per day missing", [](json& j) { j["caps"]["DefaultInter"].erase("perDay"); },
         "caps.DefaultInter.perDay is missing"},
        {"per day negative", [](json& j) { j["caps"]["DefaultInter"]["perDay"] = -3; },
         "caps.DefaultInter.perDay must be from 0"},
        {"per day a fraction", [](json& j) { j["caps"]["DefaultInter"]["perDay"] = 2.5; },
         "caps.DefaultInter.perDay must be a whole"},
        {"spacing negative", [](json& j) { j["caps"]["ContinueReward"]["minSpacingSeconds"] = -60; },
         "caps.ContinueReward.minSpacingSeconds must be 0 or more"},
        {"misspelt cap field", [](json& j) { j["caps"]["DefaultInter"]["perday"] = 3; },
         "caps.DefaultInter.perday is not a known field"},
        {"misspelt field", [](json& j) { j["bannerLoadSecond"] = 1; },
         "bannerLoadSecond is not a known field"},
        // times no card or load may take: a countdown of 1e10 s never lets the card close
        {"endless countdown", [](json& j) { j["interstitialCountdownSeconds"] = 1e10; },
         "interstitialCountdownSeconds must be at most 60 seconds"},
        {"endless video", [](json& j) { j["rewardedVideoSeconds"] = 1e9; },
         "rewardedVideoSeconds must be at most 300 seconds"},
        {"endless load", [](json& j) { j["bannerLoadSeconds"] = 61; },
         "bannerLoadSeconds must be at most 60"},
        {"spacing beyond a day", [](json& j) { j["caps"]["DefaultInter"]["minSpacingSeconds"] = 1e12; },
         "caps.DefaultInter.minSpacingSeconds must be at most 86400 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = Good();
        c.spoil(j);
        const fs::path file = Write("bad.json", j.dump());
        std::string error;
        EXPECT_FALSE(AdSettings::Load(file, error));
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // A backward search from position 0 can match nowhere but at the start, so this asks
        // whether the error begins with the path.
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

TEST(AdSettings, AMissingOrBrokenFileIsRefused) {
    // The second text stops before its value and fails to parse; the third parses, but its top
    // level is an array.
    const struct {
        const char* text;  // nullptr: no file
        const char* says;
    } cases[] = {{nullptr, "not found"}, {"{\"appKey\": ", "is not valid JSON"}, {"[]", "one JSON object"}};
    for (const auto& c : cases) {
        const fs::path file = fs::path(testing::TempDir()) / "broken.json";
        // Without this, the case that needs no file would find one left by an earlier run.
        // Removing a file that is not there is no error.
        fs::remove(file);
        if (c.text) Write("broken.json", c.text);
        std::string error;
        EXPECT_FALSE(AdSettings::Load(file, error));
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace KQ::Platform
