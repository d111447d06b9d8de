/*
 * Checks how a Canvas fits its 1080 by 1920 reference size into windows of other shapes, and that
 * it follows a resize. The window size is global state, so each test sets it before building the
 * canvas and puts 540 by 960 back at the end for the tests that follow.
 */
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Screen.h"

using namespace engine;

namespace {

TEST(CanvasTest, ScalesTheReferenceCanvasIntoTheWindow) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // Match 0 scales by width, match 1 by height, and values between blend the logarithms of the
    // two. For a square 1080 window the ratios are 1 and 0.5625, so match 0.5 gives the square
    // root of 1 × 0.5625, which is 0.75.
    const Case cases[] = {
        {540, 960, 0, 0.5f},                              // same shape: both rules agree
        {540, 960, 1, 0.5f},       {1080, 1080, 0, 1.f},  // square window, match width
        {1080, 1080, 1, 0.5625f},                         // match height
        {1080, 1080, 0.5f, 0.75f},                        // halfway in log space
        {2160, 1920, 0, 2.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Screen::SetSize(c.w, c.h);
        Engine::Get().Reset();
        auto* canvas = Engine::Get().Root().AddChild<Canvas>("Canvas", Vec2{1080, 1920}, c.match);
        Node* topLeft = canvas->AddChild<Node>("TopLeft");
        // World y goes up, so anchor and pivot (0, 1) mean the top left corner.
        topLeft->SetAnchor({0, 1});
        topLeft->SetPivot({0, 1});
        Engine::Get().RunFrame(0.02f);

        const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4);
        EXPECT_NEAR(canvas->LocalScale().x, c.scale, 1e-4);
        // The canvas rectangle is the window measured in canvas units: 1080 by 1080 at scale 0.75
        // becomes 1440 by 1440.
        EXPECT_NEAR(canvas->RectSize().x, w / c.scale, 1e-2);
        EXPECT_NEAR(canvas->RectSize().y, h / c.scale, 1e-2);
        EXPECT_NEAR(canvas->Position().x, w / 2, 1e-3);
        EXPECT_NEAR(canvas->Position().y, h / 2, 1e-3);
        // the canvas corner is the window corner
        EXPECT_NEAR(topLeft->Position().x, 0, 1e-2);
        EXPECT_NEAR(topLeft->Position().y, h, 1e-2);

        // script points: the reference canvas centred in the window, top-left origin, y down
        const Vec2 centre = canvas->ReferenceTopLeftToWorld({540, 960});
        EXPECT_NEAR(centre.x, w / 2, 1e-3);
        EXPECT_NEAR(centre.y, h / 2, 1e-3);
        const Vec2 corner = canvas->ReferenceTopLeftToWorld({0, 0});
        // The reference corner may lie outside the window: at 1080 by 1080 with match 0 it is at x
        // = 540 - 540 = 0 and y = 540 + 960 = 1500, which is 420 above the top edge.
        EXPECT_NEAR(corner.x, w / 2 - 540 * c.scale, 1e-3);
        EXPECT_NEAR(corner.y, h / 2 + 960 * c.scale, 1e-3);
    }
    Screen::SetSize(540, 960);
    Engine::Get().Reset();
}

TEST(CanvasTest, FollowsAWindowResize) {
    Screen::SetSize(540, 960);
    Engine::Get().Reset();
    auto* canvas = Engine::Get().Root().AddChild<Canvas>();
    Engine::Get().RunFrame(0.02f);
    Screen::SetSize(1080, 1920);
    // The new size is taken up during a frame, so one has to run before the canvas is looked at
    // again.
    Engine::Get().RunFrame(0.02f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.f);
    EXPECT_NEAR(canvas->Position().x, 540, 1e-3);
    EXPECT_NEAR(canvas->RectSize().y, 1920, 1e-3);
    Screen::SetSize(540, 960);
    Engine::Get().Reset();
}

}  // namespace
