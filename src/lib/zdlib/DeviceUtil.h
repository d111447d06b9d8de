#pragma once
// Screen facts of the shared library: known phone resolutions, the canvas scale that fits a
// reference layout to the screen, and sizes derived from it.
#include "engine/Math.h"

namespace ZDLib::Util {

class DeviceUtil {
  public:
    /// 1 (fit the height) when screen width / height >= 0.55, else 0 (fit the width).
    static float GetScaleMatch();
    static bool IsIphoneX();
    static bool IsIphoneXorXSorXR();
    static bool IsGalaxy8();
    /// Screen width / height × 1920, truncated.
    static int GetNormalizedWidth();
    /// Screen height / width × 1080, truncated.
    static int GetNormalizedHeight();
    /// 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match). A negative match means
    /// GetScaleMatch().
    static float GetCanvasScale(engine::Vec2 targetResolutionSize, float matchWidthOrHeight);
    /// The screen size in reference units.
    static engine::Vec2 GetResolutionCanvasSize(engine::Vec2 targetResolutionSize, float matchWidthOrHeight);
    /// Half the screen height in hundredths of reference units (an orthographic camera's size).
    static float GetOrthgraphicSize(engine::Vec2 targetResolution);
};

}  // namespace ZDLib::Util
