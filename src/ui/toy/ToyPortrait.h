#pragma once
// A toy's portrait: its picture cut into pieces that appear one after another as blocks are
// filled in, and the whole picture once the toy is complete. A portrait lives in a pool
// (ToyPool); a screen places it into a slot of its own with Init and gives it back with Release.
//
// It takes plain values (the counts of a cell), so any view of the collection can drive it: a
// screen that holds a collection model passes the model's curBlockCount and totalBlockCount to
// Init and the model's cell to UpdatePortrait.
//
// Children, in order: "Frame" (the empty card with the toy's shadow, always shown), the pieces
// in fill order ("Piece0", "Piece1", ...), and "Full" (the whole picture; it holds the padlock
// "Lock" of the locked look).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Image.h"
#include "save/ToyData.h"
#include "sdb/ToyCollectionData.h"
#include "ui/base/KQObject.h"

namespace KQ::UI {

class ToyPool;

/// How the portrait sits in its slot.
enum class PortraitType : int32_t {
    CenterAnchor = 0,  // anchored and pivoted at the centre of the slot
    BottomAnchor = 1,  // anchored and pivoted at the middle of the slot's bottom edge
};

/// Which screen places the portrait.
enum class InitType : int32_t {
    TitleCollection = 0,
    DetailPopup = 1,
    ListPopup = 2,
};

class ToyPortrait : public KQ::Base::KQObject {
  public:
    /// Side of the portrait's square, in layout units.
    static constexpr float kSize = 300;

    explicit ToyPortrait(std::string name = "ToyPortrait") : KQObject(std::move(name)) {}

    /// The portrait of one toy of the table, built with its artwork (drawn once per toy and
    /// shared by every portrait of it).
    static std::unique_ptr<ToyPortrait> Create(const KQ::Sdb::ToyCollectionData& toy);

    using KQObject::PreInit;
    /// Remembers the pool and its rectangle; collects the pieces and the whole picture.
    void PreInit(ToyPool* pool);
    /// Places the portrait into `toyPortraitRoot` and shows `curCount` of `maxCount` blocks
    /// without animation.
    void Init(engine::Node* toyPortraitRoot, PortraitType portraitType, int32_t curCount, int32_t maxCount,
              int32_t toyId, InitType initType);
    /// Shows the cell's new count; pieces that are new play the reveal. With forceScale a
    /// complete toy is shown as all its pieces, without the whole picture.
    void UpdatePortrait(const KQ::ToyData& curToyData, bool forceScale);
    void UpdatePortrait(int32_t curBlockCount, bool forceScale);
    /// The locked look: no pieces, the whole picture faint, a padlock over it.
    void SetLock();
    /// Hides the whole picture (its alpha back to 1) and every piece.
    void DisableAll();
    /// The number of pieces to show for curCount of maxCount blocks: the nearest whole number
    /// to the filled share of the pieces, halves going to the even neighbour.
    int32_t GetActiveIdx(int32_t curCount, int32_t maxCount) const;
    /// Gives the portrait back to its pool.
    void Release() override;
    /// Pops a piece in (scale 0 → 1 with an overshoot) and fires the piece effect at it.
    /// `onComplete` is called at once.
    void EffectPiece(engine::Image* piece, const std::function<void()>& onComplete = nullptr);

    const std::vector<engine::Image*>& Pieces() const { return _pieces; }
    engine::Image* FullImage() const { return _fullImage; }
    engine::Image* LockImage() const { return _lockImage; }
    engine::Image* FrameImage() const { return _frameImage; }
    ToyPool* Pool() const { return _pool; }
    int32_t MaxCount() const { return _maxCount; }
    int32_t ActivatedIdx() const { return _activatedIdx; }

  private:
    std::vector<engine::Image*> _pieces;
    engine::Image* _fullImage = nullptr;
    engine::Image* _frameImage = nullptr;
    engine::Image* _lockImage = nullptr;
    ToyPool* _pool = nullptr;
    engine::Node* _rectTrs = nullptr;
    int32_t _maxCount = 0;
    int32_t _activatedIdx = -1;
};

}  // namespace KQ::UI
