// The program run headless through scripts, as a test or a person would run it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

class ShowcaseScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep folders apart when several test processes run at
        // once.
        dir_ = fs::path(testing::TempDir()) /
               ("blockyard-scenario-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A failed test leaves its folder behind for inspection, so anything left under the same
        // name is cleared before the start.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    fs::path Write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the game opens it.
        std::ofstream(p) << text;
        return p;
    }

    /// Runs the game headless with the arguments; returns the exit status, output in `output`.
    int Run(const std::string& args, std::string& output) {
        // Error messages go to stderr, and popen reads stdout alone, so the two are joined here.
        std::string cmd = std::string(BLOCKYARD_EXE) + " --headless --seed 5 --data-dir " + (dir_ / "data").string() +
                          " " + args + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[512];
        output.clear();
        while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
        int st = ::pclose(p);
        // A run that was killed by a signal gives -1, which can't be mistaken for an exit status,
        // since those lie between 0 and 255.
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

    nlohmann::json ReadJson(const std::string& name) {
        std::ifstream f(dir_ / name);
        EXPECT_TRUE(f) << name;
        return nlohmann::json::parse(f);
    }

    fs::path dir_;
};

// Script points: the block starts at (540, 1600); cell (x, y) centres at (108 + 96x, 428 + 96y).
// The popup button is at (540, 1760).

}  // namespace

TEST_F(ShowcaseScenario, BlockSnapsIntoTheCellAndThePopupOpensAndClosesByTheBackKey) {
    // The block is let go at (400, 820). The centre of cell (3, 4) is at (108 + 288, 428 + 384) =
    // (396, 812), so the drop is 4 and 8 units off and the block has to snap.
    auto script = Write("play.txt",
                        "drag 540 1600 400 820 0.3\n"
                        "wait 0.8\n"
                        "press PopupButton\n"
                        "wait 1\n"
                        "dump " + (dir_ / "open.json").string() + "\n"
                        "back\n"
                        "wait 1\n"
                        "dump " + (dir_ / "closed.json").string() + "\n");
    std::string out;
    ASSERT_EQ(Run("--script " + script.string(), out), 0) << out;

    auto open = ReadJson("open.json");
    EXPECT_EQ(open["showcase"]["blockCell"], nlohmann::json::array({3, 4})) << open.dump(2);
    EXPECT_EQ(open["showcase"]["placements"], 1);
    EXPECT_EQ(open["showcase"]["counterText"], "Placed: 1");
    ASSERT_EQ(open["popups"].size(), 1u) << open.dump(2);

    auto closed = ReadJson("closed.json");
    EXPECT_TRUE(closed["popups"].empty()) << closed.dump(2);
    EXPECT_EQ(closed["showcase"]["popupsShown"], 1);
    // A higher frame number confirms that the second dump was taken later in the same run.
    EXPECT_GT(closed["frame"].get<long long>(), open["frame"].get<long long>());
}

TEST_F(ShowcaseScenario, ABlockDroppedOffTheBoardGoesHome) {
    // Row 9 has its centre at 428 + 864 = 1292 and ends half a cell lower, at 1340. A drop at 1350
    // is therefore just below the board.
    auto script = Write("miss.txt", "drag 540 1600 540 1350 0.2\nwait 1\n");
    std::string out;
    ASSERT_EQ(Run("--script " + script.string() + " --dump-state " + (dir_ / "s.json").string(), out), 0) << out;
    auto s = ReadJson("s.json");
    EXPECT_TRUE(s["showcase"]["blockCell"].is_null());
    EXPECT_EQ(s["showcase"]["placements"], 0);
    // The block has to be back at its starting point (540, 1600), to within half a unit.
    EXPECT_NEAR(s["showcase"]["blockScript"][0].get<double>(), 540, 0.5);
    EXPECT_NEAR(s["showcase"]["blockScript"][1].get<double>(), 1600, 0.5);
}

TEST_F(ShowcaseScenario, ScreenshotWithoutADisplay) {
    std::string out;
    fs::path png = dir_ / "shot.png";
    ASSERT_EQ(Run("--frames 3 --window 270x480 --screenshot " + png.string(), out), 0) << out;
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 270);
    EXPECT_EQ(s->h, 480);
    // After this conversion the bytes of a pixel are red, green, blue and alpha in that order,
    // whatever format the PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const Uint8* corner = static_cast<const Uint8*>(rgba->pixels) + 5 * rgba->pitch + 5 * 4;
    // Red may differ by 8 either way: 0x1B is 27, so 19 to 35 pass.
    EXPECT_NEAR(corner[0], 0x1B, 8);  // the showcase background
    EXPECT_NEAR(corner[1], 0x24, 8);
    EXPECT_NEAR(corner[2], 0x40, 8);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

TEST_F(ShowcaseScenario, BadInputStopsWithOneClearLine) {
    struct Case {
        std::string args;
        std::string mentions;
    };
    auto bad = Write("bad.txt", "wait 1\ntap 1 2 3\n");
    const Case cases[] = {
        {"--script " + bad.string(), "bad.txt:2: \"tap\" takes 2 argument(s)"},
        {"--script " + (dir_ / "none.txt").string(), "cannot read script"},
        {"--frames x", "--frames"},
        {"--resources " + (dir_ / "nowhere").string(), "--resources"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(Run(c.args, out), 2) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.mentions), std::string::npos) << out;
    }
}
