#pragma once
// A local ad network under a "UI" node on a clean engine, with a memory store, a fixed local
// clock and a log of the events it delivered. Every call the test makes through Call() is
// watched: an event delivered from inside it fails the test.
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/PrefStore.h"
#include "engine/Text.h"
#include "platform/LocalAdNetwork.h"
#include "ui/UiTestFixture.h"

namespace KQ::Test {

class LocalAdTest : public UiTest {
  protected:
    using Log = std::vector<std::string>;

    void SetUp() override {
        UiTest::SetUp();
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
        SetLocal(2026, 3, 14, 12, 0, 0);
        settings = TestSettings();
        ui = Root().AddChild<engine::Node>("UI");
        ui->StretchToParent();
        Remake();
    }
    void TearDown() override {
        net.reset();
        engine::PrefStore::Install(nullptr);
        engine::Clock::Reset();
        UiTest::TearDown();
    }

    /// The values of the shipped file, spelled out so that a change there does not move tests.
    static Platform::AdSettings TestSettings() {
        Platform::AdSettings s;
        s.appKey = "85a3c1f0";
        s.adUnits = {"rewardedvideo", "interstitial", "banner"};
        s.interstitialLoadSeconds = 2;
        s.rewardedVideoLoadSeconds = 3;
        s.bannerLoadSeconds = 1;
        s.interstitialCountdownSeconds = 5;
        s.rewardedVideoSeconds = 15;
        s.caps = {{"DefaultInter", {30, 60}},
                  {"CoinReward", {10, 0}},
                  {"ContinueReward", {0, 0}},
                  {"CoinRewardx2", {3, 0}}};
        return s;
    }

    /// A fresh network on the same store (a restart).
    void Remake() {
        net.reset();
        Frames(1);  // the old overlay's removal
        net = std::make_unique<Platform::LocalAdNetwork>(*ui, settings);
        Platform::AdNetworkEvents e;
        e.interstitialClosed = [this] { Record("interClosed"); };
        e.rewardedVideoClosed = [this] { Record("rewardedClosed"); };
        e.rewardedVideoAvailabilityChanged = [this](bool a) { Record(a ? "available:1" : "available:0"); };
        e.rewardedVideoRewarded = [this](const std::string& p) { Record("rewarded:" + p); };
        e.bannerLoaded = [this] { Record("bannerLoaded"); };
        net->SetEvents(std::move(e));
        events.clear();
    }
    void InitNetwork() {
        Call([&] { net->Init(settings.appKey, settings.adUnits); });
    }

    /// Runs `fn` as a call into the network: no event may arrive while it runs.
    void Call(const std::function<void()>& fn) {
        inCall = true;
        fn();
        inCall = false;
    }
    /// Frames of kDt, each with one network Update.
    void Step(float seconds) {
        const int n = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < n; ++i) {
            engine::Engine::Get().RunFrame(kDt);
            net->Update(kDt);
        }
    }

    /// Loads, shows and closes one DefaultInter interstitial (a countdown of 0, or waited out).
    bool ShowAndCloseInterstitial(bool waitCountdown = false) {
        Call([&] { net->LoadInterstitial(); });
        Step(settings.interstitialLoadSeconds);
        if (!net->IsInterstitialReady()) return false;
        Call([&] { net->ShowInterstitial("DefaultInter"); });
        if (!net->IsShowingFullScreen()) return false;
        if (waitCountdown) Step(settings.interstitialCountdownSeconds);
        bool took = false;
        Call([&] { took = net->OnBackKey(); });
        Step(kDt);
        return took && !net->IsShowingFullScreen() && !events.empty() && events.back() == "interClosed";
    }

    static void SetLocal(int y, int mo, int d, int h, int mi, int s) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        t.tm_isdst = -1;
        engine::Clock::SetFixed(std::chrono::system_clock::from_time_t(std::mktime(&t)));
    }

    /// A node of the overlay by a path of names (the first name found at any depth).
    engine::Node* FindNode(const std::string& path) const {
        engine::Node* o = net->Overlay();
        const auto slash = path.find('/');
        engine::Node* first = o ? FindDeep(*o, path.substr(0, slash)) : nullptr;
        if (!first || slash == std::string::npos) return first;
        return first->FindPath(path.substr(slash + 1));
    }
    engine::Text* Find(const std::string& path) const { return dynamic_cast<engine::Text*>(FindNode(path)); }
    engine::Button* ActiveCloseButton() const {
        auto* b = dynamic_cast<engine::Button*>(FindNode("AdCloseButton"));
        return b && b->ActiveInHierarchy() && b->IsInteractable() ? b : nullptr;
    }
    /// A full-screen button of the game under the overlay.
    engine::Button* AddButtonBelow() {
        auto* b = ui->AddChild<engine::Button>("GameButton");
        b->StretchToParent();
        b->SetSiblingIndex(0);
        return b;
    }
    static engine::Vec2 Centre() { return {540, 960}; }
    /// Near the top right corner, where the countdown sits.
    static engine::Vec2 Corner() { return {1080 - 165, 1920 - 92}; }

    Platform::AdSettings settings;
    engine::Node* ui = nullptr;
    std::unique_ptr<Platform::LocalAdNetwork> net;
    Log events;
    bool inCall = false;

  private:
    void Record(const std::string& e) {
        EXPECT_FALSE(inCall) << e << " was delivered from inside a call";
        events.push_back(e);
    }
    static engine::Node* FindDeep(engine::Node& n, const std::string& name) {
        if (n.IsDestroyRequested()) return nullptr;
        if (n.Name() == name) return &n;
        for (const auto& c : n.Children())
            if (auto* f = FindDeep(*c, name)) return f;
        return nullptr;
    }
};

}  // namespace KQ::Test
