#pragma once
// A clean engine, singletons, tables and a recording audio device for every UI test, plus
// helpers to advance the clock and to press the pointer through the real input path.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "lib/SingletonRegistry.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"

namespace KQ::Test {

class UiTest : public ::testing::Test {
  protected:
    // 1/64 s is exact in binary, so sums of frame times stay exact.
    static constexpr float kDt = 1.f / 64.f;

    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        Clean();
        auto dev = std::make_unique<engine::NullAudioDevice>();
        audio = dev.get();
        engine::AudioDevice::Install(std::move(dev));
        engine::Engine::Get().SetDrawEnabled(false);
        // one frame so that the frame time is kDt when a test starts its first routine
        engine::Engine::Get().RunFrame(kDt);
    }
    void TearDown() override { Clean(); }
    static void Clean() {
        engine::Engine::Get().Reset();
        KQ::Util::SingletonRegistry::ResetAllForTests();
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Reset();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().RunFrame(kDt);
    }
    static void RunFor(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }
    static double Now() { return engine::Time::ElapsedTime(); }
    static engine::Node& Root() { return engine::Engine::Get().Root(); }

    // pointer in window pixels
    static void Down(engine::Vec2 p) { Send(engine::Input::RawKind::Down, p); }
    static void Move(engine::Vec2 p) { Send(engine::Input::RawKind::Move, p); }
    static void Up(engine::Vec2 p) { Send(engine::Input::RawKind::Up, p); }
    static void Tap(engine::Vec2 p) {
        Down(p);
        Up(p);
    }
    static engine::Vec2 CentreOf(const engine::Node& n) { return n.TransformPoint({0, 0}); }
    /// The descendant of `n` named `name`, depth first, or nullptr.
    static engine::Node* FindNamed(engine::Node& n, const std::string& name) {
        if (n.Name() == name) return &n;
        for (auto& c : n.Children())
            if (auto* f = FindNamed(*c, name)) return f;
        return nullptr;
    }

    int EffectCount(const std::string& name) const {
        int c = 0;
        for (const auto& e : audio->PlayedEffects()) c += e == name ? 1 : 0;
        return c;
    }

    engine::NullAudioDevice* audio = nullptr;

  private:
    static void Send(engine::Input::RawKind kind, engine::Vec2 p) {
        engine::Input::QueuePointer(kind, p);
        engine::Engine::Get().RunFrame(kDt);
    }
};

// A UiTest around one T, made under the root at set-up with the name the test gives.
template <class T>
class UiNodeTest : public UiTest {
  protected:
    explicit UiNodeTest(std::string name) : name_(std::move(name)) {}
    void SetUp() override {
        UiTest::SetUp();
        subject = Root().AddChild<T>(name_);
    }

    T* subject = nullptr;

  private:
    std::string name_;
};

}  // namespace KQ::Test
