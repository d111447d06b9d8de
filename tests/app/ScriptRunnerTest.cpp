/*
 * Runs small scripts through ScriptRunner inside a real engine. LoadText checks the text first and
 * refuses a bad line with its number; Start and the frames that follow carry out the lines, and a
 * failure there shows in RuntimeError instead. Screenshots, dumps and quitting reach the tests
 * through callbacks in Context, while buttons and scroll views are found by name in the node tree.
 */
#include <gtest/gtest.h>

#include "app/GameScriptCommands.h"
#include "app/ScriptRunner.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/ScrollView.h"
#include "save/SaveJson.h"

using KQ::Main::ScriptRunner;

namespace {

class ScriptRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Engine::Get().Reset(); }
    void TearDown() override { engine::Engine::Get().Reset(); }
    // The runner hangs under the root node, so RunFrame drives it and the tree owns it; the tests
    // just borrow the pointer.
    ScriptRunner* MakeRunner(ScriptRunner::Context ctx = {}) {
        return engine::Engine::Get().Root().AddChild<ScriptRunner>(std::move(ctx));
    }
    // Steps at 60 frames a second until the script ends or fails. The cap of 2000 frames, about 33
    // seconds of game time, keeps a stuck script from hanging the test, so callers check Finished
    // or RuntimeError afterwards.
    void RunUntilDone(ScriptRunner* r, int maxFrames = 2000) {
        r->Start();
        for (int i = 0; i < maxFrames && !r->Finished() && r->RuntimeError().empty(); ++i)
            engine::Engine::Get().RunFrame(1.0f / 60);
    }
};

}  // namespace

TEST_F(ScriptRunnerTest, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Some numbers are picked for what a careless conversion does to them: 4294967296 is 2^32 and
    // would wrap to the allowed 0 in 32 bits, and 1e39 is past the largest float.
    const Case cases[] = {
        {"wait 1\njump 3\n", "s.txt:2: unknown command \"jump\""},
        {"tap 10\n", "s.txt:1: \"tap\" takes 2 argument(s), got 1"},
        {"frames 2.5\n", "must be a whole number"},
        {"drag 0 0 10 10 fast\n", "argument 5 of \"drag\" must be a number"},
        {"wait -1\n", "s.txt:1: argument 1 of \"wait\" must be from 0 to 10000000, got \"-1\""},
        // numbers beyond their command's domain are refused here, not when the line runs
        {"frames 99999999999\n", "s.txt:1: argument 1 of \"frames\" must be from 0 to 10000000"},
        {"frames -99999999999\n", "s.txt:1: argument 1 of \"frames\" must be from 0"},
        {"wait 1\nwait 1e30\n", "s.txt:2: argument 1 of \"wait\" must be from 0 to 10000000"},
        {"tap 1e39 0\n", "s.txt:1: argument 1 of \"tap\" must be from -10000 to 10000"},
        {"drag 0 0 10 10 1e9\n", "argument 5 of \"drag\" must be from 0 to 3600"},
        {"scroll ToyShelf 1e12\n", "argument 2 of \"scroll\" must be from -100000"},
        {"background 1e12\n", "s.txt:1: argument 1 of \"background\" must be from 0 to 315576000"},
        {"particles 0 0 -1\n", "argument 3 of \"particles\" must be from 0 to 3600"},
        {"drag-shape 4294967296 0 0\n", "s.txt:1: argument 1 of \"drag-shape\" must be from 0 to 2"},
        {"drag-shape 0 10 0\n", "argument 2 of \"drag-shape\" must be from 0 to 9, got \"10\""},
        {"drag-shape 0 0 -1\n", "argument 3 of \"drag-shape\" must be from 0 to 9"},
        {"tap-shape 3\n", "argument 1 of \"tap-shape\" must be from 0 to 2"},
    };
    // Has to come before the loads: a command name the parser does not know is refused as unknown,
    // like "jump" in the first case.
    KQ::Main::GameScriptCommands::Register();
    for (const auto& c : cases) {
        auto* r = MakeRunner();
        std::string error;
        EXPECT_FALSE(r->LoadText(c.text, "s.txt", error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(ScriptRunnerTest, TimeAwayMustFitBeforeTheClockEnds) {
    // the local clock holds dates up to April 2262; the script's lines together must stay before it
    const auto start = KQ::SaveJson::ParseDateTime("2258-06-01T00:00:00");
    ASSERT_TRUE(start);
    engine::Clock::SetFixed(*start);
    const std::string year = "background 31536000\n";
    auto* r = MakeRunner();
    std::string error;
    EXPECT_TRUE(r->LoadText(year + year, "s.txt", error)) << error;
    EXPECT_FALSE(r->LoadText(year + year + "wait 1\n" + year, "s.txt", error));
    EXPECT_EQ(error.rfind("s.txt:4: the time away adds up to 94608000 seconds", 0), 0u) << error;
    // Only EXPECT checks stand between SetFixed and here, so the clock is given back even when one
    // of them fails.
    engine::Clock::Reset();
}

TEST_F(ScriptRunnerTest, WaitsInGameTimeAndSkipsComments) {
    auto* r = MakeRunner();
    std::string error;
    ASSERT_TRUE(r->LoadText("# a comment\n\nwait 0.5   # half a second\nframes 3\n", "s", error)) << error;
    long long start = engine::Engine::Get().FrameNumber();
    RunUntilDone(r);
    EXPECT_TRUE(r->Finished());
    // 0.5 s at 60 fps is 30 frames, then 3 more
    EXPECT_NEAR(static_cast<double>(engine::Engine::Get().FrameNumber() - start), 33.0, 2.0);
}

TEST_F(ScriptRunnerTest, PressClicksTheNamedButtonThroughInputAndFailsOnAMissingOne) {
    auto& root = engine::Engine::Get().Root();
    auto* b = root.AddChild<engine::Button>("Play");
    b->SetAnchors({0, 0}, {0, 0});
    b->SetPivot({0, 0});
    b->SetSizeDelta({100, 50});
    b->SetAnchoredPosition({20, 30});
    int clicks = 0;
    b->onClick += [&] { ++clicks; };
    engine::Engine::Get().RunFrame(1.0f / 60);

    auto* r = MakeRunner();
    std::string error;
    ASSERT_TRUE(r->LoadText("press Play\npress Missing\nwait 1\n", "s", error)) << error;
    RunUntilDone(r);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(r->Finished());
    EXPECT_NE(r->RuntimeError().find("script line 2: no active button named \"Missing\""), std::string::npos)
        << r->RuntimeError();
}

TEST_F(ScriptRunnerTest, ScreenshotDumpAndQuitGoToTheProgram) {
    std::vector<std::string> calls;
    ScriptRunner::Context ctx;
    ctx.screenshot = [&](const std::string& f) {
        calls.push_back("shot " + f);
        return true;
    };
    ctx.dump = [&](const std::string& f) {
        calls.push_back("dump " + f);
        return f != "bad.json";
    };
    ctx.quit = [&] { calls.push_back("quit"); };
    auto* r = MakeRunner(ctx);
    std::string error;
    ASSERT_TRUE(r->LoadText("screenshot a.png\ndump b.json\nquit\ndump bad.json\n", "s", error));
    RunUntilDone(r);
    EXPECT_EQ(calls, (std::vector<std::string>{"shot a.png", "dump b.json", "quit", "dump bad.json"}));
    EXPECT_NE(r->RuntimeError().find("line 4"), std::string::npos);
}

TEST_F(ScriptRunnerTest, ScrollDragsTheNamedScrollViewAndWaitsUntilItRests) {
    auto& root = engine::Engine::Get().Root();
    auto* view = root.AddChild<engine::ScrollView>("List");
    view->SetSizeDelta({400, 400});
    view->Content()->SetSizeDelta({0, 3000});
    auto* hidden = root.AddChild<engine::ScrollView>("Hidden");
    hidden->SetActive(false);
    engine::Engine::Get().RunFrame(1.0f / 60);

    // script y goes down, window y up: a script point (x, y) is the window pixel (x, 2000 − y)
    ScriptRunner::Context ctx;
    ctx.toWindow = [](engine::Vec2 p) { return engine::Vec2{p.x, 2000 - p.y}; };
    // Serves as a probe: dump is the line after scroll, so it runs once the runner takes the
    // scroll for finished.
    ctx.dump = [&](const std::string&) {
        // at rest once the command is over: no coasting left
        EXPECT_EQ(view->Velocity().y, 0);
        return true;
    };
    auto* r = MakeRunner(ctx);
    std::string error;
    ASSERT_TRUE(r->LoadText("scroll List 300\ndump a\n", "s", error)) << error;
    RunUntilDone(r);
    ASSERT_TRUE(r->Finished()) << r->RuntimeError();
    const float down = view->Content()->AnchoredPosition().y;
    EXPECT_GT(down, 300.f) << "later items come into sight, and the fling carries on";

    // The same runner takes a second text and starts again, with lines counted from 1. Going back
    // 5000 is more than the content's 3000, so the view must stop at its top edge. Hidden exists
    // but is inactive, so the last line fails like a missing name.
    ASSERT_TRUE(r->LoadText("scroll List -5000\ndump a\nscroll Hidden 10\n", "s", error)) << error;
    RunUntilDone(r);
    EXPECT_NEAR(view->Content()->AnchoredPosition().y, 0, 0.5f) << "back at the top edge, settled";
    EXPECT_NE(r->RuntimeError().find("script line 3: no active scroll view named \"Hidden\""),
              std::string::npos)
        << r->RuntimeError();
}
