// Writes the sample promotion bucket that tools/promo-server.sh serves:
//
//   promo-sample bucket DIR     the list, pictures, names, colours and links of the sister games
//                               under DIR/<bucket>/ for every region's bucket name
//   promo-sample frames FOLDER  the raw RGBA frames of that game's video on stdout (ffmpeg makes
//                               the mp4 of them)
//   promo-sample videos DIR     the folders of DIR that want a content.mp4, one a line
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "SampleArt.h"

namespace fs = std::filesystem;
using PromoSample::SampleGame;

namespace {

bool WritePng(const engine::SpritePtr& s, const fs::path& file) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(s->rgba.data()), s->width, s->height, 32, s->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

bool WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

const SampleGame* Find(const std::string& folder) {
    for (const auto& g : PromoSample::Games())
        if (g.folder == folder) return &g;
    return nullptr;
}

/// The (kind, folder) pairs of the promotion list.
std::vector<std::pair<std::string, std::string>> ListEntries() {
    std::vector<std::pair<std::string, std::string>> out;
    std::string kind, line;
    std::istringstream in(PromoSample::PromoteList());
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '-')
            kind = line.substr(1);
        else if (line != PromoSample::kOwnName)
            out.emplace_back(kind, line);
    }
    return out;
}

bool IsVideoKind(const std::string& kind) {
    return kind == "video" || kind == "banner_video";
}

int WriteBucket(const fs::path& dir) {
    const fs::path bucket = dir / PromoSample::kBuckets[0];
    fs::create_directories(bucket / "app_list" / PromoSample::kOwnName);
    bool ok = WriteText(bucket / "app_list" / PromoSample::kOwnName / "promote_list.txt",
                        PromoSample::PromoteList());
    for (const auto& [kind, folder] : ListEntries()) {
        const SampleGame* g = Find(folder);
        if (!g) {
            std::cerr << "promo-sample: no art for " << folder << "\n";
            return 1;
        }
        const fs::path app = bucket / "res" / kind / folder;
        fs::create_directories(app);
        ok = ok && WriteText(app / "app_name.txt", g->appName) &&
             WriteText(app / "play_color.txt", g->playColor) &&
             // two lines and no line feed after the second: a third (empty) part would void the links
             WriteText(app / "app_link.txt", g->androidLink + "\n" + g->iosLink);
        if (kind == "inter")
            ok = ok && WritePng(PromoSample::DrawScene(*g, 860, 1080, 0), app / "content.png");
        if (kind == "banner" || kind == "banner_icon")
            ok = ok && WritePng(PromoSample::DrawIcon(*g, 160), app / "app_icon.png");
        if (kind == "banner")
            ok = ok && WritePng(PromoSample::DrawBannerBg(*g, 960, 200), app / "banner_bg.png");
    }
    // every region's bucket name serves the same promotions
    for (size_t i = 1; i < std::size(PromoSample::kBuckets); ++i) {
        const fs::path other = dir / PromoSample::kBuckets[i];
        std::error_code ec;
        fs::remove(other, ec);
        fs::create_directory_symlink(PromoSample::kBuckets[0], other, ec);
        if (ec) {
            std::cerr << "promo-sample: cannot link " << other << ": " << ec.message() << "\n";
            return 1;
        }
    }
    if (!ok) {
        std::cerr << "promo-sample: cannot write the bucket under " << dir << "\n";
        return 1;
    }
    return 0;
}

int WriteFrames(const std::string& folder) {
    const SampleGame* g = Find(folder);
    if (!g) {
        std::cerr << "promo-sample: no sister game " << folder << "\n";
        return 1;
    }
    const int frames = static_cast<int>(PromoSample::kVideoSeconds * PromoSample::kVideoFps);
    for (int i = 0; i < frames; ++i) {
        const auto s = PromoSample::DrawScene(*g, PromoSample::kVideoWidth, PromoSample::kVideoHeight,
                                              static_cast<float>(i) / PromoSample::kVideoFps);
        if (std::fwrite(s->rgba.data(), 1, s->rgba.size(), stdout) != s->rgba.size()) return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int ListVideos(const fs::path& dir) {
    for (const auto& [kind, folder] : ListEntries())
        if (IsVideoKind(kind))
            std::cout << (dir / PromoSample::kBuckets[0] / "res" / kind / folder).string() << " " << folder
                      << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc == 3 ? argv[1] : "";
    if (cmd == "bucket") return WriteBucket(argv[2]);
    if (cmd == "frames") return WriteFrames(argv[2]);
    if (cmd == "videos") return ListVideos(argv[2]);
    std::cerr << "usage: promo-sample bucket DIR | frames FOLDER | videos DIR\n";
    return 2;
}
