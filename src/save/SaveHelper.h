#pragma once
// Small helpers shared by the saved records.
#include <memory>

namespace KQ {

class SaveHelper {
  public:
    /// A field missing after loading (null) gets its own copy of the default's field; a
    /// present field is left alone, whatever it holds.
    template <class F>
    static void CheckNullData(std::shared_ptr<F>& oldData, const std::shared_ptr<F>& newData) {
        if (!oldData && newData) oldData = std::make_shared<F>(*newData);
    }
};

}  // namespace KQ
