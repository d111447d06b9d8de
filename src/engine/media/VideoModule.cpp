// The video player from the module next to the program: loaded on a thread of its own as soon as
// the game asks for it to be prepared, and waited for only by the first player made (by then,
// long done). A module that is missing or does not load leaves the game without video, with one
// log line: every player made then fails at once.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <mutex>
#include <string>

#include "engine/Log.h"
#include "engine/media/MediaBackend.h"
#include "engine/media/VideoModuleEntry.h"

namespace engine::media {

namespace {

struct Loaded {
    VideoModuleEntry entry = nullptr;
    std::string error;
};

// The folder of the running program (the module is built next to it).
std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

Loaded Load() {
    const std::filesystem::path file = ProgramFolder() / kVideoModuleFile;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return {nullptr, file.string() + ": " + (why ? why : "cannot be loaded")};
    }
    // (never closed: players made by it may live to the end of the run)
    auto entry = reinterpret_cast<VideoModuleEntry>(dlsym(handle, kVideoModuleEntry));
    if (!entry) return {nullptr, file.string() + ": no " + std::string(kVideoModuleEntry)};
    return {entry, {}};
}

std::mutex g_mutex;
std::shared_future<Loaded> g_loading;

std::shared_future<Loaded> Loading() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_loading.valid()) g_loading = std::async(std::launch::async, Load).share();
    return g_loading;
}

}  // namespace

void PrepareVideoPlayers() {
    (void)Loading();
}

void FinishPreparingVideoPlayers() {
    std::shared_future<Loaded> loading;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        loading = g_loading;
    }
    if (loading.valid()) loading.wait();
}

std::unique_ptr<VideoPlayer> MakeVideoPlayer(bool waitForFrames) {
    const Loaded& loaded = Loading().get();
    if (!loaded.entry) {
        static std::once_flag reported;
        std::call_once(reported, [&] { engine::Log::Warning("no video player: " + loaded.error); });
        return nullptr;
    }
    return std::unique_ptr<VideoPlayer>(loaded.entry(waitForFrames));
}

}  // namespace engine::media
