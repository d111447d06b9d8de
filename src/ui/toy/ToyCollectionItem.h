#pragma once
// One cell of the title shelf: a niche on the wooden board that shows what the player's cell
// holds. A toy stands on the board (its portrait, borrowed from the shelf's pool) with a progress
// bar under it while it is being filled; a free cell shows a plus sign; a cell not yet available
// shows the bare niche. Tapping the cell opens the toy list (free cell) or the toy's detail.
//
// The tap target is a button named "ToyCell:<cellIdx>", renamed each time the cell shows another
// shelf position, so scripts can press a cell by its position.
#include <memory>
#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "logic/toy/ToyCollectionModel2.h"
#include "ui/base/KQObject.h"
#include "ui/toy/ToyPool.h"
#include "ui/toy/ToyProgressbar.h"

namespace KQ::UI {

class ToyCollectionItem : public KQ::Base::KQObject {
  public:
    /// Width and height of a cell, in layout units.
    static constexpr float kWidth = 290;
    static constexpr float kHeight = 360;
    /// Local y of the board's top edge (the toys stand on it), from the cell's centre.
    static constexpr float kBoardTopY = -110;
    /// Scale of the portrait slot: the 300-unit portrait stands about 234 units tall.
    static constexpr float kPortraitScale = 0.78f;

    explicit ToyCollectionItem(std::string name = "ToyCollectionItem") : KQObject(std::move(name)) {}

    static std::unique_ptr<ToyCollectionItem> Create();

    using KQObject::Init;
    /// Shows `model`, taking its toy's portrait from `pool`. Releases what the cell showed
    /// before. A null model (a place past the end of the shelf) hides the cell altogether.
    void Init(const KQ::Logic::ToyCollectionModel2* model, ToyPool* pool);
    /// Gives the portrait back to its pool (when it is still in this cell's slot).
    void Release() override;
    /// The tap: nothing for an Empty cell or without a model. Addable: the click sound, the
    /// cell's position becomes GlobalValue::spawnCellIdx and the toy list opens. Toy/ToyDone:
    /// the click sound, the position of the toy's cell in the user record becomes
    /// GlobalValue::selectedCellIdx and the toy's detail opens (nothing when the record has no
    /// such toy).
    void OnPressedItem();

    const std::optional<KQ::Logic::ToyCollectionModel2>& Data() const { return _data; }
    ToyPortrait* Portrait() const { return _portrait; }

    engine::Button* button = nullptr;
    engine::Node* toyPortraitRoot = nullptr;
    engine::Node* plusSign = nullptr;
    engine::Image* niche = nullptr;
    ToyProgressbar* toyProgressbar = nullptr;

  private:
    std::optional<KQ::Logic::ToyCollectionModel2> _data;
    ToyPortrait* _portrait = nullptr;
};

}  // namespace KQ::UI
