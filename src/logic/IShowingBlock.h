#pragma once
// A block that is placed hidden and shown later (the boom block dropped by the special gauge).
namespace KQ::Logic {

class IShowingBlock {
  public:
    virtual ~IShowingBlock() = default;
    /// The block has been placed, hidden, on its cell.
    virtual void ShowWill() = 0;
    /// The drop has arrived: show the block.
    virtual void ShowDone() = 0;
};

}  // namespace KQ::Logic
