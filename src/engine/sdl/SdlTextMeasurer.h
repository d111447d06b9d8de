#pragma once
// Measures text with the real font, so layout matches what the SDL renderers draw.
#include "engine/DrawList.h"

namespace engine::sdl {

class SdlTextMeasurer : public TextMeasurer {
  public:
    /// Size in the same units as `fontSize`; lines split at '\n'. Falls back to the estimate
    /// when the font cannot be opened.
    Vec2 Measure(const std::string& text, int fontSize, bool bold) override;

    static SdlTextMeasurer& Instance();
    /// Makes this the current measurer (the renderers call it).
    static void InstallShared();
    /// Puts the estimate back if this one is installed.
    static void UninstallShared();
};

}  // namespace engine::sdl
