#include "engine/media/PictureFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace engine::media {

namespace {

enum class Kind { None, Png, Jpeg };

uint32_t Big16(const unsigned char* p) {
    return uint32_t(p[0]) << 8 | p[1];
}

uint32_t Big32(const unsigned char* p) {
    return Big16(p) << 16 | Big16(p + 2);
}

// The picture's kind and size as its header says, read before anything is decoded.
Kind ReadHeader(std::string_view bytes, uint32_t& width, uint32_t& height) {
    // (a JPEG's decoder makes up the rest of a cut-off file in grey, so one counts only when it
    // ends: its end marker cannot occur inside the coded data, where a 0xFF byte is followed by 0)
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 24 && std::memcmp(b, kPng, 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
        width = Big32(b + 16);
        height = Big32(b + 20);
        return Kind::Png;
    }
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return Kind::None;
    // JPEG: walk the segments to the frame header (SOF0..SOF15 but DHT, JPG and DAC)
    for (size_t at = 2; at + 4 <= n;) {
        if (b[at] != 0xFF) return Kind::None;
        const unsigned char marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        const uint32_t length = Big16(b + at + 2);
        if (length < 2) return Kind::None;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 9 > n) return Kind::None;
            height = Big16(b + at + 5);
            width = Big16(b + at + 7);
            const size_t end = bytes.rfind("\xFF\xD9");
            return end != std::string_view::npos && end > at ? Kind::Jpeg : Kind::None;
        }
        if (marker == 0xDA || marker == 0xD9) return Kind::None;  // image data before any frame header
        at += 2 + length;
    }
    return Kind::None;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

SpritePtr DecodePictureFile(std::string_view bytes) {
    uint32_t width = 0, height = 0;
    const Kind kind = ReadHeader(bytes, width, height);
    if (kind == Kind::None || width == 0 || height == 0 || width > uint32_t(kMaxPictureSide) ||
        height > uint32_t(kMaxPictureSide))
        return nullptr;
    if (bytes.size() > size_t(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    // only the kind the header named is tried (freesrc = 1 closes rw)
    std::unique_ptr<SDL_Surface, SurfaceFree> loaded(
        IMG_LoadTyped_RW(rw, 1, kind == Kind::Png ? "PNG" : "JPG"));
    if (!loaded || loaded->w != int(width) || loaded->h != int(height)) return nullptr;
    std::unique_ptr<SDL_Surface, SurfaceFree> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->width = rgba->w;
    sprite->height = rgba->h;
    const size_t rowBytes = size_t(rgba->w) * 4;
    sprite->rgba.resize(rowBytes * size_t(rgba->h));
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(sprite->rgba.data() + rowBytes * size_t(y),
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), rowBytes);
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return sprite;
}

}  // namespace engine::media
