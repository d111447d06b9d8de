#pragma once
// Pictures of the screen for look tests: the frame drawn by the software renderer at 540 × 960
// and written as a PNG (to $BLOCKYARD_SHOTS, or a folder of the test's temporary directory), and
// a count of the pixels inside a node's rectangle that pass a test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/headless/OffscreenRenderer.h"

namespace KQ::Test {

class Shots {
  public:
    /// `folder`: the folder's name under the temporary directory when $BLOCKYARD_SHOTS is unset.
    explicit Shots(const std::string& folder) {
        const char* env = std::getenv("BLOCKYARD_SHOTS");
        dir = env ? std::filesystem::path(env) : std::filesystem::path(testing::TempDir()) / folder;
        std::filesystem::create_directories(dir);
    }
    /// Draws the frame, writes it as `name`.png and keeps it for pixel checks.
    void Shoot(const std::string& name) {
        engine::DrawList list;
        engine::Engine::Get().BuildDrawList(list);
        ASSERT_TRUE(shot.Ok()) << shot.Error();
        shot.SetClearColor(engine::Color::Hex(0x35508F));
        shot.Render(list);
        ASSERT_TRUE(shot.SavePng((dir / (name + ".png")).string()));
    }
    /// Pixels inside the node's rectangle that pass `test`.
    template <class Test>
    int CountIn(const engine::Node& n, Test test) const {
        const engine::RectF r = n.LocalRect();
        const engine::Vec2 a = n.TransformPoint({r.x, r.y});
        const engine::Vec2 b = n.TransformPoint({r.x + r.width, r.y + r.height});
        int count = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
                count += test(shot.GetPixel(x, y));
        return count;
    }

    std::filesystem::path dir;
    engine::headless::OffscreenRenderer shot{540, 960};
};

}  // namespace KQ::Test
