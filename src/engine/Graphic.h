#pragma once
// Base of the visual nodes that have a colour (images and texts).
#include "engine/Node.h"

namespace engine {

class Graphic : public Node {
  public:
    explicit Graphic(std::string name = "Graphic") : Node(std::move(name)) { SetRaycastTarget(true); }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    /// Changes only the alpha of the colour.
    void SetAlpha(float a) { color_.a = a; }
    float Alpha() const { return color_.a; }

  private:
    Color color_ = Color::White();
};

}  // namespace engine
