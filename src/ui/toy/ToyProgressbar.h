#pragma once
// The small progress bar under a toy in progress on the title shelf: a track, a green bar that
// grows from the left and the share in percent. It shows only for a toy that is being filled.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Text.h"
#include "logic/toy/ToyCollectionModel2.h"
#include "ui/base/KQObject.h"

namespace KQ::UI {

class ToyProgressbar : public KQ::Base::KQObject {
  public:
    explicit ToyProgressbar(std::string name = "ToyProgressbar") : KQObject(std::move(name)) {}

    /// A bar `width` × `height` layout units.
    static std::unique_ptr<ToyProgressbar> Create(float width, float height);

    using KQObject::Init;
    /// Shown only for a Toy cell: p = ⌊cur ÷ max × 100⌋ (0 for a broken maximum, at most 100),
    /// the label "p%", the bar's right edge at p ÷ 100 of the track.
    void Init(const KQ::Logic::ToyCollectionModel2& model);

    int32_t Percent() const { return _percent; }

    engine::Text* percentText = nullptr;
    /// The bar: pivoted on its right edge and anchored on the track's left, so its anchored x
    /// is where it ends.
    engine::Node* gaugeTrs = nullptr;

  private:
    int32_t _percent = 0;
};

}  // namespace KQ::UI
