// The program run headless through scripts, as a test or a person would run it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "scenarios/SaveFixture.h"
#include "scenarios/ScenarioFixture.h"
#include "types/OnBlockType.h"

namespace fs = std::filesystem;

namespace {

// Tests that write a save and a script into the test's own directory, run the game on them as a
// separate program, and judge it by its exit status, its output and the JSON state the script
// dumps along the way. Runs in one test share the data directory, so a later run without
// --import-save carries on from what the earlier one stored; the restart and kill tests depend on
// that order. Board rows are strings indexed by row and then by column, with '.' for a free cell.
// A dump shows the state at its place in the script, so the steps around it decide what it proves.
class PlayScenario : public KQ::Test::ScenarioTest {
  protected:
    /// Runs the game headless with the arguments; returns the exit status, output in `output`.
    int Run(const std::string& args, std::string& output) {
        // The caller's arguments go last, so a test that needs another seed puts its own --seed
        // after the default 5.
        return RunGame(
            "--headless --ads none --scene play --seed 5 --data-dir " + (dir_ / "data").string() + " " + args,
            output);
    }
};

using KQ::Test::kEmpty;
using KQ::Test::SaveWith;

}  // namespace

TEST_F(PlayScenario, PiecesDragOntoTheBoardAndAFullRowClears) {
    // row 9 lacks three cells; a bar of three fills it
    auto rows = kEmpty;
    // Columns 0 to 6 are filled and 7, 8 and 9 are free, so the three-cell bar has to land with
    // its left end on column 7.
    rows[9] = "NNNNNNN...";
    // The tray entries pair a shape ID with the rows of the piece, in slot order, and the last
    // argument is the starting score.
    auto save = Write("save.json", SaveWith(rows, {{3, {"###"}}, {0, {"#"}}, {4, {"##", "##"}}}, 40).dump());
    // drag-shape takes the slot, then the column and row for the piece's top left cell. Slot 2 is
    // used for the second move because slot 0 is empty by then.
    auto script = Write("play.txt", "dump " + (dir_ / "before.json").string() +
                                        "\n"
                                        "drag-shape 0 7 9\n"
                                        "dump " +
                                        (dir_ / "cleared.json").string() +
                                        "\n"
                                        "drag-shape 2 0 0\n"
                                        "dump " +
                                        (dir_ / "after.json").string() + "\n");
    std::string out;
    ASSERT_EQ(Run("--import-save " + save.string() + " --script " + script.string(), out), 0) << out;

    auto before = ReadJson("before.json");
    EXPECT_EQ(before["board"][9], "NNNNNNN...");
    EXPECT_EQ(before["tray"][0]["shapeID"], 3);
    EXPECT_EQ(before["tray"][0]["rows"], nlohmann::json::array({"###"}));
    EXPECT_EQ(before["score"], 40);

    auto cleared = ReadJson("cleared.json");
    EXPECT_EQ(cleared["board"][9], "..........") << cleared.dump(2);
    EXPECT_EQ(cleared["breakLineCount"], 1);
    EXPECT_EQ(cleared["score"], 40 + 10 + 3);  // one line, three blocks
    EXPECT_TRUE(cleared["tray"][0].is_null());

    auto after = ReadJson("after.json");
    EXPECT_EQ(after["board"][0], "NN........");
    EXPECT_EQ(after["board"][1], "NN........");
    // boardShapes remembers which shape a cell's block came from, here the square with ID 4.
    EXPECT_EQ(after["boardShapes"][0][0], 4);
    // The square fills no line, so it adds just its four blocks to the 53 from before.
    EXPECT_EQ(after["score"], 53 + 4);
}

TEST_F(PlayScenario, TheGameComesBackExactlyAfterARestart) {
    // The first dump keeps the tray as it was dealt, before slot 1 is placed and slot 0 is turned;
    // the comparison after the restart needs that untouched state.
    auto first = Write("first.txt", "dump " + (dir_ / "dealt.json").string() +
                                        "\ndrag-shape 1 4 4\ntap-shape 0\ndump " +
                                        (dir_ / "first.json").string() + "\n");
    std::string out;
    ASSERT_EQ(Run("--seed 11 --script " + first.string(), out), 0) << out;
    auto dealt = ReadJson("dealt.json");
    auto a = ReadJson("first.json");

    // a second run with another seed: nothing is dealt anew, everything is read back
    auto second = Write("second.txt", "dump " + (dir_ / "second.json").string() + "\n");
    // There is no import here, so the board and tray can only match if they come from the data
    // directory the first run left behind.
    ASSERT_EQ(Run("--seed 99 --script " + second.string(), out), 0) << out;
    auto b = ReadJson("second.json");
    EXPECT_EQ(a["board"], b["board"]);
    EXPECT_EQ(a["boardShapes"], b["boardShapes"]);
    EXPECT_EQ(a["score"], b["score"]);
    EXPECT_EQ(a["breakLineCount"], b["breakLineCount"]);

    // the two pieces left (slots 0 and 2) come back in tray order, in the orientation they were
    // dealt in (the turn of slot 0 is not kept), with their block types
    ASSERT_TRUE(a["tray"][1].is_null());
    // If seed 11 dealt a piece that looks the same when turned, the check that the turn is dropped
    // would prove nothing, so the test stops here in that case.
    ASSERT_NE(a["tray"][0]["rows"], dealt["tray"][0]["rows"]) << "the tap did not turn slot 0";
    // The expected pieces come from the deal and not from the first run's last dump, which holds
    // slot 0 in its turned form.
    const nlohmann::json expected[] = {dealt["tray"][0], dealt["tray"][2]};
    // Gathering the pieces without the empty slot checks their order but leaves open which slots
    // they come back in.
    std::vector<nlohmann::json> restored;
    for (const auto& piece : b["tray"])
        if (!piece.is_null()) restored.push_back(piece);
    // This has to stop the test on failure, since the loop below indexes two entries.
    ASSERT_EQ(restored.size(), 2u) << b.dump(2);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(restored[i]["shapeID"], expected[i]["shapeID"]);
        EXPECT_EQ(restored[i]["rows"], expected[i]["rows"]);
        EXPECT_EQ(restored[i]["types"], expected[i]["types"]);
    }
}

TEST_F(PlayScenario, ScreenshotWithoutADisplay) {
    std::string out;
    fs::path png = dir_ / "shot.png";
    ASSERT_EQ(Run("--frames 3 --window 270x480 --screenshot " + png.string(), out), 0) << out;
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 270);
    EXPECT_EQ(s->h, 480);
    // RGBA32 puts the bytes in the order red, green, blue, alpha in memory whatever the PNG's
    // format or the machine's byte order, so the channels can be read by index.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // The sample is pixel (5, 5): five rows down, then five pixels of four bytes. Rows are stepped
    // by pitch because a surface may pad them beyond width times four.
    const Uint8* corner = static_cast<const Uint8*>(rgba->pixels) + 5 * rgba->pitch + 5 * 4;
    // the play screen's background is the skin's BackGround colour (UI skin object 0)
    std::ifstream skinFile(fs::path(BLOCKYARD_RESOURCES) / "Sdb" / "UISkinData.json");
    auto skin = nlohmann::json::parse(skinFile)["uiSkins"]["m_values"][0]["skinDic"]["m_values"][0];
    // The table stores channels from 0 to 1, so they are scaled to 255; a difference of up to 3
    // levels is let through.
    EXPECT_NEAR(corner[0], skin["r"].get<double>() * 255, 3);
    EXPECT_NEAR(corner[1], skin["g"].get<double>() * 255, 3);
    EXPECT_NEAR(corner[2], skin["b"].get<double>() * 255, 3);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

TEST_F(PlayScenario, BadInputStopsWithOneClearLine) {
    struct Case {
        std::string args;
        std::string mentions;
    };
    auto bad = Write("bad.txt", "wait 1\ntap 1 2 3\n");
    auto slot = Write("slot.txt", "drag-shape 0 11 0\n");
    const Case cases[] = {
        {"--script " + bad.string(), "bad.txt:2: \"tap\" takes 2 argument(s)"},
        {"--script " + (dir_ / "none.txt").string(), "cannot read script"},
        {"--script " + slot.string(), "slot.txt:1: argument 2 of \"drag-shape\" must be from 0 to 9"},
        {"--frames x", "--frames"},
        {"--resources " + (dir_ / "nowhere").string(), "--resources"},
        {"--import-save " + (dir_ / "missing.json").string(), "--import-save: cannot read"},
    };
    for (const auto& c : cases) {
        std::string out;
        // Checks in this loop don't stop the test, so one failing case still lets the others run;
        // the arguments are printed to tell them apart.
        EXPECT_EQ(Run(c.args, out), 2) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.mentions), std::string::npos) << out;
    }
}

TEST_F(PlayScenario, ABrokenTableStopsStartUpNamingFileAndField) {
    fs::path res = dir_ / "res";
    // The table is damaged in a copy, since the other tests read the shared resources.
    fs::copy(BLOCKYARD_RESOURCES, res, fs::copy_options::recursive);
    std::ifstream in(res / "Sdb" / "GameSetting.json");
    auto table = nlohmann::json::parse(in);
    in.close();
    table.erase("gaugeMax");
    // The temporary stream is closed at the end of this statement, so the whole table is on disk
    // before the game starts.
    std::ofstream(res / "Sdb" / "GameSetting.json") << table.dump();
    std::string out;
    EXPECT_EQ(Run("--resources " + res.string() + " --frames 1", out), 2);
    EXPECT_NE(out.find("Sdb/GameSetting.json"), std::string::npos) << out;
    EXPECT_NE(out.find("gaugeMax"), std::string::npos) << out;
}

TEST_F(PlayScenario, NoFitEndsTheGameWhichResumesIntoGameOverUntilANewGame) {
    // two holes in every row and column, none next to another: after the single block lands in
    // (0, 0) no line is full and neither 3 x 3 square fits anywhere
    std::vector<std::string> rows;
    for (int y = 0; y < 10; ++y) {
        std::string r;
        // Holes sit where x + y is a multiple of 5: columns 0 and 5 in row 0, 4 and 9 in row 1.
        // Filling (0, 0) still leaves (5, 0) open in its row and (0, 5) in its column.
        for (int x = 0; x < 10; ++x) r += (x + y) % 5 == 0 ? '.' : 'N';
        rows.push_back(r);
    }
    const std::vector<std::string> square{"###", "###", "###"};
    auto save = Write("save.json", SaveWith(rows, {{0, {"#"}}, {10, square}, {10, square}}, 120).dump());
    auto first = Write("first.txt", "drag-shape 0 0 0\nwait 1\ndump " + (dir_ / "over.json").string() + "\n");
    std::string out;
    ASSERT_EQ(Run("--import-save " + save.string() + " --script " + first.string(), out), 0) << out;
    auto over = ReadJson("over.json");
    EXPECT_EQ(over["board"][0].get<std::string>()[0], 'N');
    EXPECT_EQ(over["gameEndState"], "ReviveBoard") << over.dump(2);

    // The first dump must come before CloseButton, as it is to show the offer restored from
    // storage. The waits give each screen time to come up before the next press or dump.
    auto second = Write("second.txt", "wait 1\ndump " + (dir_ / "resumed.json").string() +
                                          "\npress CloseButton\nwait 6\npress NewGameButton\nwait 2\ndump " +
                                          (dir_ / "new.json").string() + "\n");
    // Importing the save again would replace the finished game, so this run gets the script alone.
    ASSERT_EQ(Run("--script " + second.string(), out), 0) << out;
    auto resumed = ReadJson("resumed.json");
    EXPECT_EQ(resumed["gameEndState"], "ReviveBoard");
    EXPECT_EQ(resumed["popups"], nlohmann::json::array({"GameOverAdPopup"})) << "the offer is made again";
    EXPECT_EQ(resumed["board"], over["board"]);
    EXPECT_EQ(resumed["score"], over["score"]);

    auto fresh = ReadJson("new.json");
    EXPECT_EQ(fresh["gameEndState"], "None");
    EXPECT_EQ(fresh["score"], 0);
    EXPECT_EQ(fresh["bestScore"], over["score"]) << "the finished game's score is the best score";
    for (const auto& r : fresh["board"]) EXPECT_EQ(r, "..........");
    for (const auto& piece : fresh["tray"]) EXPECT_FALSE(piece.is_null());
}

TEST_F(PlayScenario, AKillRightAfterAPlacementLosesNothing) {
    auto save = Write("save.json", SaveWith(kEmpty, {{4, {"##", "##"}}, {0, {"#"}}, {3, {"###"}}}).dump());
    // The dump doubles as a signal: once the file exists, the placement has been made. The long
    // wait then keeps the game from ending by itself before the kill.
    auto script =
        Write("kill.txt", "drag-shape 0 2 3\ndump " + (dir_ / "placed.json").string() + "\nwait 1000000\n");
    std::string out;
    // The import is a run of its own with no frames, so the run that gets killed starts from the
    // stored game.
    ASSERT_EQ(Run("--import-save " + save.string() + " --frames 0", out), 0) << out;

    // the game runs headless until it is killed (its script waits for days of game time); it is
    // never told to quit
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // On success execl never returns. If it fails, _exit ends the child at once, so it neither
    // carries on with the parent's test code nor runs its exit handlers.
    if (pid == 0) {
        // These strings have to outlive the execl call, which takes bare pointers into them.
        std::string data = (dir_ / "data").string(), s = script.string();
        ::execl(BLOCKYARD_EXE, BLOCKYARD_EXE, "--headless", "--ads", "none", "--scene", "play", "--data-dir",
                data.c_str(), "--script", s.c_str(), "--dt", "0.1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    fs::path placed = dir_ / "placed.json";
    // Polls every 50 ms, 600 times at most, so it gives up after about 30 seconds. The kill
    // follows either way, and no child is left running.
    for (int i = 0; i < 600 && !fs::exists(placed); ++i) ::usleep(50 * 1000);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(fs::exists(placed)) << "the placement never happened";
    // Shows that the kill ended the game; a normal exit, or the 127 of a failed start, would not
    // count as a signal.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto before = ReadJson("placed.json");

    auto check = Write("check.txt", "dump " + (dir_ / "resumed.json").string() + "\n");
    ASSERT_EQ(Run("--script " + check.string(), out), 0) << out;
    auto after = ReadJson("resumed.json");
    // The square dropped at column 2, row 3 covers columns 2 and 3 of rows 3 and 4.
    EXPECT_EQ(after["board"][3], "..NN......") << after.dump(2);
    EXPECT_EQ(after["board"][4], "..NN......");
    EXPECT_EQ(after["board"], before["board"]);
    EXPECT_EQ(after["score"], before["score"]);
}

TEST_F(PlayScenario, AnInterstitialMadeDueByAClearingPlacementIsAskedForOnceAtTheEndOfTheClearing) {
    // 1,488 points: the line brings 10 (1,498), the three blocks pass the mark at 1,500
    auto rows = kEmpty;
    rows[9] = "NNNNNNN...";
    auto save =
        Write("save.json", SaveWith(rows, {{3, {"###"}}, {0, {"#"}}, {4, {"##", "##"}}}, 1488).dump());
    // no later placement asks for it
    auto script = Write("play.txt", "drag-shape 0 7 9\nframes 3\ndump " + (dir_ / "clearing.json").string() +
                                        "\nwait 3\ndump " + (dir_ / "after.json").string() + "\n");
    std::string out;
    ASSERT_EQ(Run("--import-save " + save.string() + " --script " + script.string(), out), 0) << out;
    const auto clearing = ReadJson("clearing.json"), after = ReadJson("after.json");
    // The score is already past 1,500 in this dump, so the empty request list below means the ad
    // is being held back, not that it isn't due yet.
    ASSERT_EQ(clearing["score"], 1501) << "placed and cleared";
    EXPECT_EQ(clearing["adRequests"], nlohmann::json::array()) << "asked for before the clearing ended";
    // Comparing the whole list also catches a second request for the same ad.
    EXPECT_EQ(after["adRequests"], nlohmann::json::array({"DefaultInter"})) << after["adRequests"];
}

TEST_F(PlayScenario, AStoredGameMissingASpecialBlockCycleStillStarts) {
    auto game = SaveWith(kEmpty, {{3, {"###"}}, {0, {"#"}}, {4, {"##", "##"}}});
    // This replaces the whole dictionary, leaving the entry for key 2 alone.
    game["GameSituation"]["nextLineDic"] = {{"2", 5}};  // the layer cycle (3) is missing
    auto save = Write("save.json", game.dump());
    auto script = Write("play.txt", "drag-shape 0 0 0\ndump " + (dir_ / "s.json").string() + "\n");
    std::string out;
    ASSERT_EQ(Run("--import-save " + save.string() + " --script " + script.string(), out), 0) << out;
    // The bar landing shows that the game can be played, not just that it starts.
    EXPECT_EQ(ReadJson("s.json")["board"][0], "NNN.......");
}

TEST_F(PlayScenario, APieceDroppedWhileTheBoardAnimatesSlidesBackToItsSlot) {
    // Row 9 fills: its boom block sweeps column 4 and reaches a second boom block, which sweeps
    // row 2: the animation runs well over a second.
    auto rows = kEmpty;
    rows[9] = "NNNNBNNNN.";
    // The N in column 7 lies outside the swept column 4, so row 2 can only come out empty if the
    // second boom block goes off too.
    rows[2] = "....B..N..";
    rows[5] = "....N.....";
    auto save = Write("save.json", SaveWith(rows, {{0, {"#"}}, {0, {"#"}}, {4, {"##", "##"}}}).dump());
    // The same drag of slot 1 is made twice, during the animation and two seconds later, so that
    // the animation is the one thing that differs between refusal and success.
    auto script = Write("play.txt",
                        "drag-shape 0 9 9\n"
                        "dump " +
                            (dir_ / "during.json").string() +
                            "\n"
                            "drag-shape 1 0 0\n"
                            "dump " +
                            (dir_ / "refused.json").string() +
                            "\n"
                            "wait 2\n"
                            "dump " +
                            (dir_ / "ended.json").string() +
                            "\n"
                            "drag-shape 1 0 0\n"
                            "dump " +
                            (dir_ / "landed.json").string() + "\n");
    std::string out;
    ASSERT_EQ(Run("--import-save " + save.string() + " --script " + script.string(), out), 0) << out;

    auto during = ReadJson("during.json");
    EXPECT_EQ(during["animating"], true) << during.dump(2);
    EXPECT_EQ(during["board"][9], "..........");  // the rules cleared at once
    EXPECT_EQ(during["board"][2], "..........");

    auto refused = ReadJson("refused.json");
    // Without this the refusal could not be put down to the animation, which might have ended
    // before the drag did.
    EXPECT_EQ(refused["animating"], true);
    EXPECT_EQ(refused["board"][0], "..........");
    ASSERT_FALSE(refused["tray"][1].is_null()) << "the piece is back in its slot";
    EXPECT_EQ(refused["tray"][1]["rows"], nlohmann::json::array({"#"}));
    EXPECT_EQ(refused["score"], during["score"]);

    EXPECT_EQ(ReadJson("ended.json")["animating"], false);
    auto landed = ReadJson("landed.json");
    EXPECT_EQ(landed["board"][0], "N.........");
    EXPECT_TRUE(landed["tray"][1].is_null());
}

namespace {

TEST_F(PlayScenario, NowStartsTheLocalClockAndItRunsWithGameTime) {
    std::string out;
    // one second of game time after 23:59:30, then the app quits: it notes when it went away
    ASSERT_EQ(Run("--now 2028-02-29T23:59:30 --seconds 1", out), 0) << out;
    // The export is a second run without --now, so the expected time also relies on it leaving the
    // stored one alone.
    ASSERT_EQ(Run("--export-save " + (dir_ / "export.json").string(), out), 0) << out;
    const auto stored = ReadJson("export.json");
    EXPECT_EQ(stored["AdInfo"]["outDateTime"]["val"], "2028-02-29T23:59:31") << stored["AdInfo"].dump();
}

}  // namespace

namespace {

TEST_F(PlayScenario, TheBackKeyOpensThePauseMenuWhichResumesPlay) {
    // The 0.6 second waits let the menu finish opening or closing before the dump lists the
    // popups.
    auto script = Write("pause.txt", "back\nwait 0.6\ndump " + (dir_ / "paused.json").string() +
                                         "\npress ResumeButton\nwait 0.6\ndump " +
                                         (dir_ / "resumed.json").string() + "\n");
    std::string out;
    ASSERT_EQ(Run("--script " + script.string(), out), 0) << out;
    EXPECT_EQ(ReadJson("paused.json")["popups"], nlohmann::json::array({"PausePopup"}));
    EXPECT_EQ(ReadJson("resumed.json")["popups"], nlohmann::json::array());
}

}  // namespace
