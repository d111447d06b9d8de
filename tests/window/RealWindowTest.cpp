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

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

TEST(RealWindow, BlockDraggedIntoACellAndPopupOpenedAndClosedWithRealInput) {
    namespace fs = std::filesystem;
    fs::path out = fs::path(testing::TempDir()) / ("blockyard-window-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);

    std::string cmd = std::string("xvfb-run -a -s '-screen 0 540x960x24' ") + BLOCKYARD_DRIVER + " " +
                      BLOCKYARD_EXE + " " + out.string() + " > " + (out / "driver.log").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream driverLog(out / "driver.log");
    std::string logText((std::istreambuf_iterator<char>(driverLog)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << logText;

    std::ifstream dumpFile(out / "state.json");
    ASSERT_TRUE(dumpFile) << "no state dump; " << logText;
    nlohmann::json state = nlohmann::json::parse(dumpFile);
    const auto& sc = state.at("showcase");
    EXPECT_EQ(sc.at("blockCell"), nlohmann::json::array({3, 4})) << state.dump(2);
    EXPECT_EQ(sc.at("placements"), 1);
    EXPECT_EQ(sc.at("popupsShown"), 1) << "the popup button did not open the popup";
    EXPECT_TRUE(state.at("popups").empty()) << "Escape did not close the popup: " << state.dump(2);

    SDL_Surface* shot = IMG_Load((out / "shot.png").string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    const Rgb block{0xF2, 0xA9, 0x3B};
    EXPECT_TRUE(Near(PixelAt(shot, 198, 406), block, 40)) << "no block drawn in cell (3, 4)";
    EXPECT_FALSE(Near(PixelAt(shot, 270, 800), block, 40)) << "the block is still drawn at its start";
    SDL_FreeSurface(shot);
    fs::remove_all(out);
}
