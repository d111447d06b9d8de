/*
 * Derives layout figures from the current screen size, which is read on each call and never cached
 * here. The canvas size and the orthographic size both divide by the one scale from
 * GetCanvasScale.
 */
#include "lib/zdlib/DeviceUtil.h"

#include <cmath>

#include "engine/Screen.h"

namespace ZDLib::Util {

namespace {
float W() {
    return static_cast<float>(engine::Screen::Width());
}
float H() {
    return static_cast<float>(engine::Screen::Height());
}
// Both sides must match exactly and in this order; the same pair swapped does not count.
bool ScreenIs(int w, int h) {
    return engine::Screen::Width() == w && engine::Screen::Height() == h;
}
}  // namespace

float DeviceUtil::GetScaleMatch() {
    return W() / H() >= 0.55f ? 1.f : 0.f;
}

bool DeviceUtil::IsIphoneX() {
    return ScreenIs(1125, 2436);
}

bool DeviceUtil::IsIphoneXorXSorXR() {
    return ScreenIs(1125, 2436) || ScreenIs(828, 1792) || ScreenIs(1242, 2688);
}

bool DeviceUtil::IsGalaxy8() {
    return ScreenIs(1440, 2960);
}

int DeviceUtil::GetNormalizedWidth() {
    // On a 1125 × 2436 screen this is about 886.7, cut to 886.
    const float v = W() / H() * 1920.f;
    return static_cast<int>(v);
}

int DeviceUtil::GetNormalizedHeight() {
    const float v = H() / W() * 1080.f;
    return static_cast<int>(v);
}

float DeviceUtil::GetCanvasScale(engine::Vec2 targetResolutionSize, float matchWidthOrHeight) {
    if (matchWidthOrHeight < 0) matchWidthOrHeight = GetScaleMatch();
    // Blending logarithms makes a half-way match the geometric mean: ratios 2 and 0.5 give 1, not
    // 1.25.
    const float logWidth = std::log2(W() / targetResolutionSize.x);
    const float logHeight = std::log2(H() / targetResolutionSize.y);
    const float logWeighted = engine::Lerp(logWidth, logHeight, matchWidthOrHeight);
    return std::pow(2.f, logWeighted);
}

// With a negative match, a 1440 × 2960 screen and a 1080 × 1920 reference fit the width: scale
// 1.333, size about 1080 × 2220.
engine::Vec2 DeviceUtil::GetResolutionCanvasSize(engine::Vec2 targetResolutionSize,
                                                 float matchWidthOrHeight) {
    const float scale = GetCanvasScale(targetResolutionSize, matchWidthOrHeight);
    return {W() / scale, H() / scale};
}

float DeviceUtil::GetOrthgraphicSize(engine::Vec2 targetResolution) {
    return H() * 0.01f * 0.5f / GetCanvasScale(targetResolution, -1.f);
}

}  // namespace ZDLib::Util
