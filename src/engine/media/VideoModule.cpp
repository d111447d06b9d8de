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

// A player that takes its real one from the module only when it is given a file: the views
// make their players as the game is built, long before the module has loaded.
class ModulePlayer final : public VideoPlayer {
  public:
    explicit ModulePlayer(bool waitForFrames) : waitForFrames_(waitForFrames) {}

    void SetSource(const std::filesystem::path& file) override {
        if (!Real()) return;
        real_->SetSource(file);
    }
    bool IsPrepared() const override { return real_ && real_->IsPrepared(); }
    bool Failed() const override { return missing_ || (real_ && real_->Failed()); }
    void Play() override {
        if (real_) real_->Play();
    }
    void Pause() override {
        if (real_) real_->Pause();
    }
    bool IsPlaying() const override { return real_ && real_->IsPlaying(); }
    void SetLooping(bool looping) override {
        looping_ = looping;
        if (real_) real_->SetLooping(looping);
    }
    void SetMaxSize(int width, int height) override {
        maxW_ = width;
        maxH_ = height;
        if (real_) real_->SetMaxSize(width, height);
    }
    void Update(float dt) override {
        if (real_) real_->Update(dt);
    }
    SpritePtr Frame() const override { return real_ ? real_->Frame() : nullptr; }
    void Close() override {
        if (real_) real_->Close();
    }

  private:
    VideoPlayer* Real() {
        if (real_ || missing_) return real_.get();
        const Loaded& loaded = Loading().get();
        if (!loaded.entry) {
            static std::once_flag reported;
            std::call_once(reported, [&] { engine::Log::Warning("no video player: " + loaded.error); });
            missing_ = true;
            return nullptr;
        }
        real_.reset(loaded.entry(waitForFrames_));
        real_->SetLooping(looping_);
        if (maxW_ > 0 || maxH_ > 0) real_->SetMaxSize(maxW_, maxH_);
        return real_.get();
    }

    bool waitForFrames_;
    bool looping_ = true;
    int maxW_ = 0, maxH_ = 0;
    bool missing_ = false;
    std::unique_ptr<VideoPlayer> real_;
};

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
    return std::make_unique<ModulePlayer>(waitForFrames);
}

}  // namespace engine::media
