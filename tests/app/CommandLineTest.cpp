/*
 * Checks how program arguments become a CommandLine: good options must come back in their fields,
 * and a bad one must give an empty result with an error that tells which option was wrong. Both
 * tests go through one helper that builds an argv array from strings, so they see just the
 * returned value and the error text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"
#include "save/SaveJson.h"

using KQ::Main::CommandLine;

namespace {

std::optional<CommandLine> ParseArgs(std::vector<std::string> args, std::string& error) {
    // The program name goes in before the pointers are taken: inserting may move the strings, and
    // argv points straight into args, which lives until Parse returns.
    args.insert(args.begin(), "blockyard");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    auto cl = ParseArgs(
        {"--data-dir", "/tmp/d", "--seed", "42", "--window", "800x600", "--log", "--headless", "--dt", "0.02",
         "--frames", "30", "--script", "s.txt", "--dump-state", "d.json", "--screenshot", "p.png"},
        error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_EQ(cl->seed, 42u);
    EXPECT_EQ(cl->windowWidth, 800);
    EXPECT_EQ(cl->windowHeight, 600);
    EXPECT_TRUE(cl->log);
    EXPECT_TRUE(cl->headless);
    EXPECT_FLOAT_EQ(cl->dt, 0.02f);
    EXPECT_EQ(cl->frames, 30);
    EXPECT_EQ(cl->script, "s.txt");
    EXPECT_EQ(cl->dumpState, "d.json");
    EXPECT_EQ(cl->screenshot, "p.png");

    cl = ParseArgs({"--now", "2028-02-29T23:59:30", "--scene", "play"}, error);
    ASSERT_TRUE(cl) << error;
    ASSERT_TRUE(cl->now);
    // Compared as text because now holds a parsed time; 2028 is a leap year, so 29 February must
    // come back unchanged and not roll over to 1 March.
    EXPECT_EQ(KQ::SaveJson::FormatDateTime(*cl->now), "2028-02-29T23:59:30");
    EXPECT_EQ(cl->scene, "play");
    EXPECT_EQ(cl->ads, "local");
    // the first and the last year the clock holds whole
    for (const char* edge : {"1678-01-01T00:00:00", "2261-12-31T23:59:59"}) {
        cl = ParseArgs({"--now", edge}, error);
        ASSERT_TRUE(cl) << error;
        EXPECT_EQ(KQ::SaveJson::FormatDateTime(*cl->now), edge);
    }

    // The value splits at its colon: the mode goes to ads, the path after it to adsScriptFile.
    cl = ParseArgs({"--ads", "scripted:ads/events.txt"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->ads, "scripted");
    EXPECT_EQ(cl->adsScriptFile, "ads/events.txt");
    EXPECT_EQ(cl->lang, "");

    for (const char* code : {"en", "de", "ko"}) {
        cl = ParseArgs({"--lang", code}, error);
        ASSERT_TRUE(cl) << error;
        EXPECT_EQ(cl->lang, code);
    }
}

TEST(CommandLine, BadArgumentsNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Each text is looked for inside the error, so an entry with the bare option leaves the
    // wording free. "nan" has its own case because a check like dt <= 0 is false for it and would
    // let it through. 64-bit nanoseconds reach into April 2262, yet 2262-01-01 is refused, as that
    // year does not fit whole.
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "x1"}, "--seed"},
        {{"--window", "540"}, "--window"},
        {{"--window", "10x10"}, "--window"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "3", "--seconds", "1"}, "not both"},
        {{"--now", "2027-13-01T00:00:00"}, "--now"},
        {{"--now", "yesterday"}, "--now"},
        // years the clock cannot hold whole (it counts nanoseconds from 1970 in 64 bits)
        {{"--now", "2300-01-01T00:00:00"},
         "--now needs a local date-time YYYY-MM-DDTHH:MM:SS from the year 1678"},
        {{"--now", "9999-12-31T23:59:59"}, "--now"},
        {{"--now", "2262-01-01T00:00:00"}, "--now"},
        {{"--now", "1677-12-31T00:00:00"}, "--now"},
        {{"--now", "0001-01-01T00:00:00"}, "--now"},
        {{"--scene", "title"}, "--scene"},
        {{"--ads", "remote"}, "--ads"},
        {{"--ads", "scripted:"}, "--ads"},
        {{"--lang"}, "--lang needs a value"},
        {{"--lang", "fr"}, "--lang needs one of en, de, ko"},
        {{"--lang", "../en"}, "--lang"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseArgs(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}
