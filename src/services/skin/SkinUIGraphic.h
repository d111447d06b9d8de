#pragma once
// A themed image or text: the first graphic of its subtree (itself included) takes the colour.
#include "engine/Graphic.h"
#include "services/skin/SkinObject.h"

namespace KQ {

class SkinUIGraphic : public SkinObject {
  public:
    explicit SkinUIGraphic(std::string name = "SkinUIGraphic") : SkinObject(std::move(name)) {}

    /// Finds its graphic (unless one was given).
    void InitSkinObject() override;
    /// Inactive: the colour is set at once. Active: it is tweened over `changeTime` seconds.
    void TweenColor(const std::vector<engine::Color>& endColors, float changeTime) override;

    engine::Graphic* graphic = nullptr;
    /// The last colour it was tweened to.
    engine::Color CurrColor = engine::Color::White();
};

}  // namespace KQ
