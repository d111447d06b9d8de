#pragma once
// Gives a picture element a gradient texture drawn at start. Put it under the image (or point
// `image` at one), set `source`, and call PreInit().
#include <memory>

#include "engine/Image.h"
#include "services/skin/GTGradient.h"
#include "ui/base/KQObject.h"

namespace KQ {

class RuntimeGradient : public KQ::Base::KQObject {
  public:
    explicit RuntimeGradient(std::string name = "RuntimeGradient") : KQ::Base::KQObject(std::move(name)) {}

    /// Without an element or a source nothing happens; otherwise the texture is drawn from the
    /// source and becomes the element's sprite.
    void PreInit() override;

    /// The element the texture goes to; when unset, the parent node if it is an image.
    engine::Image* image = nullptr;
    std::shared_ptr<const GTGradient> source;

    /// The last texture drawn (nullptr before).
    const engine::SpritePtr& Texture() const { return texture_; }

  private:
    engine::SpritePtr texture_;
};

}  // namespace KQ
