#pragma once
// Where the coin and block stock and the toy cells are kept: the saved user record, which this
// folder cannot reach. The data manager installs its keeper when it is made
// (GameUtil::InstallStockKeeper); GameUtil's stock operations and FindEmptyAndChangeToAddable
// work through it. Tests may install a keeper of their own.
#include <cstdint>
#include <vector>

namespace KQ {
struct ToyData;
}

namespace KQ::Util {

/// The two stocks of the player.
enum class StockType { Coin, Block };

class IStockKeeper {
  public:
    virtual ~IStockKeeper() = default;

    /// The user record's coin or block field becomes `value` (in memory; nothing is stored).
    virtual void SetStock(StockType type, int32_t value) = 0;
    /// Stores the whole user record at once.
    virtual void StoreUserRecord() = 0;
    /// The first Empty cell of `cells` becomes Addable; false when there is none.
    virtual bool ChangeFirstEmptyToAddable(std::vector<KQ::ToyData>& cells) = 0;
    /// Appends an Addable cell holding no toy.
    virtual void AppendAddableCell(std::vector<KQ::ToyData>& cells) = 0;
};

}  // namespace KQ::Util
