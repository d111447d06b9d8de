#pragma once
// The lesson's spinning arrow over the piece to turn: a full turn every 3 s until released.
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Tween.h"
#include "ui/base/KQObject.h"

namespace KQ::Tutorial {

class RotationIcon : public KQ::Base::KQObject {
  public:
    explicit RotationIcon(std::string name = "RotationIcon");
    static std::unique_ptr<RotationIcon> Create();

    /// Hidden.
    void Init() override;
    /// Shown at `spawnPos` (local to its parent), turning for ever.
    void PlayRotationIcon(engine::Vec2 spawnPos);
    /// Its turn stopped; hidden.
    void Release() override;
    bool IsSpinning() const { return spin_.IsActive(); }

    engine::Image* iconImage = nullptr;

  private:
    engine::Tween spin_;
};

}  // namespace KQ::Tutorial
