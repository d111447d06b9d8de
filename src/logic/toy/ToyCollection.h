#pragma once
// The changes a player makes to the toy collection: open a toy into a free cell, fill a toy
// once, and receive the first toy. Each works on the cached user record and the toy table and
// stores the record once, after every field it changes: the cells and the block stock that paid
// for them are never stored apart. Views show what happened (sounds, toasts, animations) from
// the result; nothing here touches a view.
#include <cstdint>
#include <functional>

namespace KQ::Logic {

enum class ToyChange : int32_t {
    Opened = 0,           // the toy is in its cell with its first fill
    Filled = 1,           // one fill, not yet complete
    Completed = 2,        // the last fill: the toy is complete and a cell became free
    NotEnoughBlock = 3,   // too few blocks; nothing changed
    NotOpenable = 4,      // the toy is placed already, locked or not in the toy table
    NoAddableCell = 5,    // no free cell to take the toy
    CellNotAddable = 6,   // the chosen cell is not free (or not on the shelf)
    AlreadyComplete = 7,  // the toy is full; nothing changed
    NoToyInCell = 8,      // the cell holds no toy of the toy table
};

struct ToyChangeResult {
    ToyChange change = ToyChange::NotOpenable;
    /// The cell that changed, or −1.
    int32_t cellIdx = -1;

    bool operator==(const ToyChangeResult&) const = default;
};

class ToyCollection {
  public:
    /// Shows the player that the blocks do not reach (the caller's info toast, NotEnoughBlock).
    using NotEnoughBlockHook = std::function<void()>;

    /// Opens toy `toyIdx` (it must be CanOpen) into the free cell at GlobalValue::spawnCellIdx
    /// when that is ≥ 0, else into the first free cell, for its price. The cell takes the toy
    /// with its first fill, one Empty cell is appended, the blocks are paid, and the record is
    /// stored once; then the cell is the selected one and spawnCellIdx is −1. Fails (nothing
    /// changes) with NotOpenable, NotEnoughBlock (after calling the hook), NoAddableCell or
    /// CellNotAddable. The caller plays the fill sound and opens the detail popup.
    static ToyChangeResult OpenToy(int32_t toyIdx, const NotEnoughBlockHook& onNotEnoughBlock = {});

    /// Fills the toy of cell `cellIdx` once for its blockFillOnce. Filled, or Completed when the
    /// count reaches the maximum (it never passes it): the cell becomes ToyDone and the first
    /// Empty cell turns Addable (or an Addable cell is appended). The record is stored once,
    /// with the blocks paid. Fails (nothing changes) with NoToyInCell, NotEnoughBlock (after
    /// calling the hook) or AlreadyComplete. The caller plays the fill sound and the animations.
    static ToyChangeResult FillToyOnce(int32_t cellIdx, const NotEnoughBlockHook& onNotEnoughBlock = {});

    /// The first toy, a gift of the collection tutorial: toy 0 goes complete into the first
    /// free cell for no blocks, one Empty cell is appended, the first Empty cell turns Addable,
    /// the tutorial is marked played, and the record is stored once. A record with no free cell
    /// (damaged or imported; logged "NEED ADDABLE") gets one appended for the gift. The popup
    /// shows the fills one by one on its own count (the toy's total in steps of its
    /// blockFillOnce). Fails with NotOpenable (an empty toy table).
    static ToyChangeResult GiveFirstToy();
};

}  // namespace KQ::Logic
