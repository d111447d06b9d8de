#pragma once
// Renders the whole engine tree into memory for the score view and congratulation tests, and
// keeps the picture as a PNG when BLOCKYARD_SHOTS names a folder.
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/headless/OffscreenRenderer.h"

namespace KQ::Test {

inline void RenderShot(engine::headless::OffscreenRenderer& r, const std::string& name) {
    engine::DrawList list;
    engine::Engine::Get().BuildDrawList(list);
    r.Render(list);
    if (const char* dir = std::getenv("BLOCKYARD_SHOTS")) r.SavePng(std::string(dir) + "/" + name + ".png");
}

/// Pixels of the last frame inside [x0, x1) × [y0, y1) (y up) for which `pred` holds.
inline int CountPixels(const engine::headless::OffscreenRenderer& r, int x0, int y0, int x1, int y1,
                       const std::function<bool(engine::Color)>& pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(r.GetPixel(x, y)) ? 1 : 0;
    return n;
}

inline bool Near(engine::Color a, engine::Color b, float tol = 0.08f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

}  // namespace KQ::Test
