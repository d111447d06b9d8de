#pragma once
// A clean engine on a 540 × 960 screen for every engine test, reset again afterwards, with
// the root node at hand and a one-frame step.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"

namespace engine::Test {

class EngineTestBase : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.f / 60;

    void SetUp() override {
        Screen::SetSize(540, 960);
        Engine::Get().Reset();
    }
    void TearDown() override { Engine::Get().Reset(); }

    static Node& Root() { return Engine::Get().Root(); }
    static void Frame(float dt = kDt) { Engine::Get().RunFrame(dt); }
};

}  // namespace engine::Test
