#pragma once
// Pictures of the screen for look tests: the frame drawn by the software renderer at 540 × 960
// and written as a PNG (to $BLOCKYARD_SHOTS, or a folder of the test's temporary directory), and
// checks on where things are drawn: what a node adds to the frame (the frame drawn again without
// it), the node's rectangle in window pixels, and the pixels inside a rectangle that pass a test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/headless/OffscreenRenderer.h"

namespace KQ::Test {

/// A rectangle of window pixels, [x0, x1) × [y0, y1), y up; `count` is how many pixels of it
/// a check found (the whole area for a node's rectangle).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int count = 0;
    bool Empty() const { return count == 0; }
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    float CentreX() const { return (x0 + x1) / 2.f; }
    float CentreY() const { return (y0 + y1) / 2.f; }
    /// Counts the pixel (x, y) and grows the box to hold it.
    void Add(int x, int y) {
        ++count;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
    }
    /// Within `outer` widened by `slack` pixels on every side.
    bool Inside(const PixelBox& outer, int slack = 0) const {
        return x0 >= outer.x0 - slack && y0 >= outer.y0 - slack && x1 <= outer.x1 + slack &&
               y1 <= outer.y1 + slack;
    }
    /// Every edge within `slack` pixels of the same edge of `other`.
    bool Matches(const PixelBox& other, int slack) const {
        return std::abs(x0 - other.x0) <= slack && std::abs(y0 - other.y0) <= slack &&
               std::abs(x1 - other.x1) <= slack && std::abs(y1 - other.y1) <= slack;
    }
};

inline std::ostream& operator<<(std::ostream& os, const PixelBox& b) {
    return os << "[" << b.x0 << ", " << b.x1 << ") x [" << b.y0 << ", " << b.y1 << ") (" << b.count << " px)";
}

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
        Draw(shot);
        ASSERT_TRUE(shot.SavePng((dir / (name + ".png")).string()));
    }
    /// The node's rectangle in window pixels (rounded to whole pixels).
    static PixelBox RectOf(const engine::Node& n) {
        const engine::RectF r = n.LocalRect();
        const engine::Vec2 a = n.TransformPoint({r.x, r.y});
        const engine::Vec2 b = n.TransformPoint({r.x + r.width, r.y + r.height});
        PixelBox box{static_cast<int>(std::lround(std::min(a.x, b.x))),
                     static_cast<int>(std::lround(std::min(a.y, b.y))),
                     static_cast<int>(std::lround(std::max(a.x, b.x))),
                     static_cast<int>(std::lround(std::max(a.y, b.y)))};
        box.count = box.Width() * box.Height();
        return box;
    }
    /// What `n` and its subtree add to the last shot: the pixels that differ when the same frame
    /// is drawn without it, and their bounding box (empty when it shows nothing, e.g. covered).
    PixelBox DrawnBy(engine::Node& n) {
        const bool was = n.ActiveSelf();
        n.SetActive(false);
        Draw(without);
        n.SetActive(was);
        PixelBox box{kWidth, kHeight, 0, 0};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t a[4], b[4];
                shot.GetPixelRgba(x, y, a);
                without.GetPixelRgba(x, y, b);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 12) continue;
                box.Add(x, y);
            }
        if (box.Empty()) box = {};
        return box;
    }
    /// The pixels of the last shot inside `area` that pass `test`, and their bounding box.
    template <class Test>
    PixelBox Find(const PixelBox& area, Test test) const {
        PixelBox box{area.x1, area.y1, area.x0, area.y0};
        for (int y = std::max(area.y0, 0); y < std::min(area.y1, kHeight); ++y)
            for (int x = std::max(area.x0, 0); x < std::min(area.x1, kWidth); ++x) {
                if (!test(shot.GetPixel(x, y))) continue;
                box.Add(x, y);
            }
        if (box.Empty()) box = {};
        return box;
    }
    /// Pixels inside the node's rectangle that pass `test`.
    template <class Test>
    int CountIn(const engine::Node& n, Test test) const {
        return Find(RectOf(n), test).count;
    }
    /// The colour of the last shot at the centre of the node's rectangle.
    engine::Color CentreOf(const engine::Node& n) const {
        const PixelBox r = RectOf(n);
        return shot.GetPixel(static_cast<int>(r.CentreX()), static_cast<int>(r.CentreY()));
    }

    std::filesystem::path dir;
    engine::headless::OffscreenRenderer shot{kWidth, kHeight};

  private:
    static constexpr int kWidth = 540, kHeight = 960;
    void Draw(engine::headless::OffscreenRenderer& into) {
        engine::DrawList list;
        engine::Engine::Get().BuildDrawList(list);
        ASSERT_TRUE(into.Ok()) << into.Error();
        into.SetClearColor(engine::Color::Hex(0x35508F));
        into.Render(list);
    }
    engine::headless::OffscreenRenderer without{kWidth, kHeight};
};

/// Expects `n` to draw where the layout puts it: what it adds to the frame has the bounding box
/// of its rectangle, give or take `slack` pixels on each edge.
#define EXPECT_DRAWS_ITS_RECT(shots, node, slack)                                      \
    do {                                                                               \
        const ::KQ::Test::PixelBox drawn_ = (shots).DrawnBy(node);                     \
        const ::KQ::Test::PixelBox rect_ = ::KQ::Test::Shots::RectOf(node);            \
        EXPECT_TRUE(drawn_.Matches(rect_, slack))                                      \
            << (node).Name() << " draws " << drawn_ << ", its rectangle is " << rect_; \
    } while (0)

/// Expects the text of `node` to be drawn, and drawn inside its box (give or take `slack`), at
/// least `minWidth` of the box's width wide.
#define EXPECT_TEXT_IN_ITS_BOX(shots, node, slack, minWidth)                       \
    do {                                                                           \
        const ::KQ::Test::PixelBox ink_ = (shots).DrawnBy(node);                   \
        const ::KQ::Test::PixelBox box_ = ::KQ::Test::Shots::RectOf(node);         \
        EXPECT_FALSE(ink_.Empty()) << (node).Name() << " shows no text";           \
        EXPECT_TRUE(ink_.Inside(box_, slack))                                      \
            << (node).Name() << " draws " << ink_ << ", outside its box " << box_; \
        EXPECT_GE(ink_.Width(), (minWidth)*box_.Width())                           \
            << (node).Name() << " draws " << ink_ << " in its box " << box_;       \
    } while (0)

}  // namespace KQ::Test
