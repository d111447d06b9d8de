#pragma once
// One row of the title shelf: a wooden board with three cells standing on it. The shelf's list
// view places the row and hands it the models of its three positions.
#include <array>
#include <memory>
#include <string>

#include "logic/toy/ToyCollectionModel2.h"
#include "ui/base/KQObject.h"
#include "ui/toy/ToyCollectionItem.h"

namespace KQ::UI {

class ToyPool;

class ToyItemGroup : public KQ::Base::KQObject {
  public:
    /// Height of a row in layout units (two rows fill the shelf's window).
    static constexpr float kHeight = 360;
    /// Distance between the centres of neighbouring cells.
    static constexpr float kCellPitch = 300;

    explicit ToyItemGroup(std::string name = "ToyItemGroup") : KQObject(std::move(name)) {}

    static std::unique_ptr<ToyItemGroup> Create();

    /// Takes its rectangle; the row waits hidden.
    void PreInit() override;
    using KQObject::Init;
    /// Shows the row with its three models (nullptr for a place past the end of the shelf: that
    /// cell is hidden, never left showing what it showed before).
    void Init(const std::array<const KQ::Logic::ToyCollectionModel2*, 3>& models, ToyPool* pool);
    /// Releases the three cells (their portraits go back to the pool).
    void Release() override;
    /// The row's anchored y, or its absolute value.
    float GetAnchorPosY(bool isAbs) const;

    std::array<ToyCollectionItem*, 3> items{};

  private:
    engine::Node* _rectTrs = nullptr;
};

}  // namespace KQ::UI
