/*
 * Builds small pictures in a temporary folder, reads their bytes back and checks what the decoder
 * makes of them: exact pixels for PNG, near colours for JPEG, nothing for cut or oversized input.
 * PNGs are saved from raw pixels through SDL_image, JPEGs come from the ffmpeg command. The first
 * PNG is decoded through the engine's own entry, between InstallMedia and UninstallMedia; the
 * later decodes call DecodePictureFile directly, with nothing installed.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/PictureDecoder.h"
#include "engine/media/MediaBackend.h"
#include "engine/media/MediaFiles.h"
#include "engine/media/PictureFiles.h"

using namespace engine;
using engine::media::Test::MediaFiles;

namespace {

// A PNG of the given straight-alpha pixels, written by SDL_image from our own surface.
std::string Png(const MediaFiles& files, int w, int h, const std::vector<uint8_t>& rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // Copied row by row, because a surface may pad its rows: pitch can be larger than w * 4.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba.data() + size_t(y) * w * 4,
                    size_t(w) * 4);
    std::string name = std::to_string(w);
    name += 'x';
    name += std::to_string(h);
    name += ".png";
    const auto path = files.Dir() / name;
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return MediaFiles::Read(path);
}

TEST(PictureFiles, DecodesPngAndJpegAsStraightRgbaTopRowFirst) {
    MediaFiles files;
    engine::media::InstallMedia();
    // top row: opaque red, half-clear green, clear blue; bottom row: white, grey, black
    const std::vector<uint8_t> pixels = {255, 0,   0,   255, 0,  255, 0,  128, 0, 0, 255, 0,
                                         255, 255, 255, 255, 90, 90,  90, 200, 0, 0, 0,   255};
    const SpritePtr png = DecodePicture(Png(files, 3, 2, pixels));
    engine::media::UninstallMedia();
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->height, 2);
    // PNG loses nothing, so equality is exact. Premultiplied output would fail here: the green of
    // 255 at alpha 128 would come back as about 128.
    EXPECT_EQ(png->rgba, pixels);

    const auto jpeg = files.Make("red.jpg", "-f lavfi -i color=c=red:s=16x8 -frames:v 1");
    ASSERT_FALSE(jpeg.empty());
    const SpritePtr jpg = engine::media::DecodePictureFile(MediaFiles::Read(jpeg));
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->width, 16);
    EXPECT_EQ(jpg->height, 8);
    // JPEG is lossy, so red is only checked within bounds; it has no alpha, which must come out as
    // 255.
    EXPECT_GT(jpg->rgba[0], 200);
    EXPECT_LT(jpg->rgba[1], 60);
    EXPECT_EQ(jpg->rgba[3], 255);
}

TEST(PictureFiles, BytesWithoutAWholeReadablePictureGiveNothing) {
    MediaFiles files;
    const std::string png = Png(files, 8, 8, std::vector<uint8_t>(8 * 8 * 4, 200));
    const auto jpegFile = files.Make("grey.jpg", "-f lavfi -i testsrc=s=64x64 -frames:v 1");
    ASSERT_FALSE(jpegFile.empty());
    const std::string jpeg = MediaFiles::Read(jpegFile);
    // The whole files must decode first, or the cut ones below would prove nothing.
    ASSERT_TRUE(engine::media::DecodePictureFile(png));
    ASSERT_TRUE(engine::media::DecodePictureFile(jpeg));
    const int side = engine::media::kMaxPictureSide;
    const std::string cases[] = {
        "",
        "not a picture at all",
        png.substr(0, png.size() / 2),
        png.substr(0, 8),
        jpeg.substr(0, jpeg.size() * 2 / 3),
        jpeg.substr(0, 4),
        std::string(4096, '\xFF'),
        Png(files, side + 1, 1, std::vector<uint8_t>(size_t(side + 1) * 4, 255)),
        Png(files, 1, side + 1, std::vector<uint8_t>(size_t(side + 1) * 4, 255)),
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FALSE(engine::media::DecodePictureFile(cases[i])) << "case " << i;
    // A side of exactly the limit still decodes; the cases above exceed it by one, in width and in
    // height.
    EXPECT_TRUE(
        engine::media::DecodePictureFile(Png(files, side, 1, std::vector<uint8_t>(size_t(side) * 4, 255))));
}

}  // namespace
