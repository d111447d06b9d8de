/*
 * Hands picture bytes to the decoder function last installed, held in an atomic pointer; with none
 * installed it returns null and logs one warning per process.
 */
#include "engine/PictureDecoder.h"

#include <atomic>

#include "engine/Log.h"

namespace engine {

namespace {

std::atomic<PictureDecodeFn> g_decode{nullptr};
std::atomic<bool> g_warned{false};

}  // namespace

void InstallPictureDecoder(PictureDecodeFn decode) {
    g_decode.store(decode);
}

SpritePtr DecodePicture(std::string_view bytes) {
    if (const PictureDecodeFn decode = g_decode.load()) return decode(bytes);
    if (!g_warned.exchange(true)) Log::Warning("no picture decoder installed: pictures are not shown");
    return nullptr;
}

}  // namespace engine
