// The game in a real X window (Xvfb), driven by real X input through xdotool.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    Rgb out{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return out;
}

bool IsEmptyCellColour(Rgb c) {
    return c.r < 90 && c.g < 90 && c.b < 110;
}

nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream f(p);
    return nlohmann::json::parse(f);
}

/// An empty board and a tray of a 2 x 2 square, a single block and a bar of three.
nlohmann::json PreparedSave() {
    nlohmann::json grid = nlohmann::json::array();
    for (int x = 0; x < 10; ++x) {
        nlohmann::json col = nlohmann::json::array();
        for (int y = 0; y < 10; ++y) col.push_back({{"onBlockType", 0}, {"shapeID", 0}});
        grid.push_back(col);
    }
    auto piece = [](int id, std::vector<std::vector<bool>> cols, int blocks) {
        return nlohmann::json{
            {"shapeID", id}, {"blockArr", cols}, {"onBlockTypes", std::vector<int>(blocks, 1)}};
    };
    nlohmann::json tray = {piece(4, {{true, true}, {true, true}}, 4), piece(0, {{true}}, 1),
                           piece(3, {{true}, {true}, {true}}, 3)};
    nlohmann::json inGame = {{"currScore", 0},           {"breakLineCount", 0},      {"specialGaugeCount", 0},
                             {"leftChangeItemCount", 3}, {"isReviveRespone", false}, {"isCounting", false},
                             {"isCounted", false},       {"isShowBestScore", true},  {"gameEndState", 0}};
    // a player who has met the toy collection already: no lesson on the title
    return {{"UserInfo", {{"isPlayedCollectionTuto", {{"val", true}}}}},
            {"GameSituation",
             {{"boardData", grid},
              {"shapeDataList", tray},
              {"saveInGameData", inGame},
              {"nextLineDic", nlohmann::json::object()},
              {"ignoreBlockIdList", nlohmann::json::array()},
              {"spawnBoomCount", {{"val", 0}}}}}};
}

/// Two holes in every row and column, none next to another, and a tray of a single block and two
/// 3 × 3 squares: once the single block lands in (0, 0) nothing fits.
nlohmann::json NoFitSave() {
    nlohmann::json save = PreparedSave();
    save.erase("UserInfo");  // the player's record of the earlier starts stays
    auto& sit = save["GameSituation"];
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            const bool filled = (x + y) % 5 != 0;
            sit["boardData"][x][y] = {{"onBlockType", filled ? 1 : 0}, {"shapeID", filled ? 4 : 0}};
        }
    auto piece = [](int id, std::vector<std::vector<bool>> cols, int blocks) {
        return nlohmann::json{
            {"shapeID", id}, {"blockArr", cols}, {"onBlockTypes", std::vector<int>(blocks, 1)}};
    };
    const std::vector<std::vector<bool>> square(3, std::vector<bool>(3, true));
    sit["shapeDataList"] = {piece(0, {{true}}, 1), piece(10, square, 9), piece(10, square, 9)};
    sit["saveInGameData"]["currScore"] = 120;
    sit["saveInGameData"]["breakLineCount"] = 12;
    return save;
}

}  // namespace

TEST(RealWindow, APieceDraggedWithRealInputLandsAndIsStored) {
    namespace fs = std::filesystem;
    fs::path out = fs::path(testing::TempDir()) / ("blockyard-window-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    std::ofstream(out / "save.json") << PreparedSave().dump();

    std::string cmd = std::string("xvfb-run -a -s '-screen 0 540x960x24' ") + BLOCKYARD_DRIVER + " " +
                      BLOCKYARD_EXE + " " + out.string() + " " + (out / "save.json").string() + " > " +
                      (out / "driver.log").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream driverLog(out / "driver.log");
    std::string logText((std::istreambuf_iterator<char>(driverLog)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << logText;

    nlohmann::json state = ReadJson(out / "state.json");
    EXPECT_EQ(state.at("board")[4], "....NN....") << state.dump(2);
    EXPECT_EQ(state.at("board")[5], "....NN....");
    EXPECT_TRUE(state.at("tray")[0].is_null()) << "slot 0 still holds its piece";
    EXPECT_EQ(state.at("score"), 4);

    // the landing was stored: the saved game has the four blocks and the two pieces left
    nlohmann::json stored = ReadJson(out / "stored.json").at("GameSituation");
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            bool filled = (x == 4 || x == 5) && (y == 4 || y == 5);
            EXPECT_EQ(stored["boardData"][x][y]["onBlockType"], filled ? 1 : 0) << "cell " << x << "," << y;
        }
    EXPECT_EQ(stored["shapeDataList"].size(), 2u);

    // the screenshot shows blocks on those cells (window (245..295, 395..445)) and an empty cell
    // beside them
    SDL_Surface* shot = IMG_Load((out / "shot.png").string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    EXPECT_FALSE(IsEmptyCellColour(PixelAt(shot, 245, 395))) << "no block drawn in cell (4, 4)";
    EXPECT_FALSE(IsEmptyCellColour(PixelAt(shot, 295, 445))) << "no block drawn in cell (5, 5)";
    EXPECT_TRUE(IsEmptyCellColour(PixelAt(shot, 143, 395))) << "cell (2, 4) should be empty";
    SDL_FreeSurface(shot);
    fs::remove_all(out);
}

TEST(RealWindow, APlayerGoesFromTheSplashToPlayAndHomeThenEndsAGameThroughItsPopups) {
    namespace fs = std::filesystem;
    fs::path out = fs::path(testing::TempDir()) / ("blockyard-tour-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    std::ofstream(out / "save.json") << PreparedSave().dump();
    std::ofstream(out / "over.json") << NoFitSave().dump();
    std::string cmd = std::string("xvfb-run -a -s '-screen 0 540x960x24' ") + BLOCKYARD_TOUR + " " +
                      BLOCKYARD_EXE + " " + out.string() + " " + (out / "save.json").string() + " " +
                      (out / "over.json").string() + " > " + (out / "tour.log").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream tourLog(out / "tour.log");
    std::string logText((std::istreambuf_iterator<char>(tourLog)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << logText;

    // the three pieces landed where the mouse took them, and that board was stored
    const std::vector<std::string> expected{"..........", ".N........", "..........", "..........",
                                            "....NN....", "....NN....", "..........", "..........",
                                            ".......NNN", ".........."};
    nlohmann::json stored = ReadJson(out / "stored.json").at("GameSituation");
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 10; ++x) row += stored["boardData"][x][y]["onBlockType"] == 0 ? '.' : 'N';
        EXPECT_EQ(row, expected[y]) << "stored row " << y;
    }
    // the second start played on the same board
    nlohmann::json resumed = ReadJson(out / "resumed.json");
    EXPECT_EQ(resumed.at("scene"), "InGameScene");
    EXPECT_EQ(resumed.at("board"), nlohmann::json(expected));

    // the screenshots the F12 key took on the way: the splash's own colour in a corner, the
    // title's green play button
    auto shot = [&](int n) {
        return out / "data" / "screenshots" / ("blockyard-" + std::to_string(n) + ".png");
    };
    for (int n = 1; n <= 10; ++n) EXPECT_TRUE(fs::exists(shot(n))) << shot(n);
    SDL_Surface* splash = IMG_Load(shot(1).string().c_str());
    ASSERT_NE(splash, nullptr) << IMG_GetError();
    const Rgb corner = PixelAt(splash, 10, 10);
    EXPECT_EQ(corner.r, 0x2B);
    EXPECT_EQ(corner.g, 0x25);
    EXPECT_EQ(corner.b, 0x48);
    SDL_FreeSurface(splash);
    SDL_Surface* title = IMG_Load(shot(3).string().c_str());
    ASSERT_NE(title, nullptr) << IMG_GetError();
    const Rgb play = PixelAt(title, 150, 662);
    EXPECT_GT(play.g, play.r + 60) << "no green play button";
    SDL_FreeSurface(title);

    // the third start ended its game through the offer, the celebration and the result, and the
    // result's New Game started a fresh one
    nlohmann::json over = ReadJson(out / "over.json");
    EXPECT_EQ(over.at("scene"), "InGameScene");
    EXPECT_EQ(over.at("gameEndState"), "None");
    EXPECT_EQ(over.at("score"), 0);
    EXPECT_EQ(over.at("bestScore"), 121) << "the finished game's score is the best";
    EXPECT_TRUE(over.at("popups").empty());
    if (!HasFailure()) fs::remove_all(out);
}
