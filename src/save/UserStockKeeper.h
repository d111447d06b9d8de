#pragma once
// The stock keeper of the game: the coin and block fields and the toy cells of the data
// manager's user record, stored with SaveCache(UserInfo). It holds no pointer of its own (it
// reaches the data manager through Instance()), so it outlives a data manager reset in tests.
#include "lib/IStockKeeper.h"

namespace KQ {

class UserStockKeeper : public KQ::Util::IStockKeeper {
  public:
    /// Installs a UserStockKeeper unless a keeper is installed already (a test's own).
    static void InstallIfNone();

    void SetStock(KQ::Util::StockType type, int32_t value) override;
    void StoreUserRecord() override;
    bool ChangeFirstEmptyToAddable(std::vector<KQ::ToyData>& cells) override;
    void AppendAddableCell(std::vector<KQ::ToyData>& cells) override;
};

}  // namespace KQ
