#pragma once
// A wrapper around one stored value. Records hold their fields as shared wrappers
// (std::shared_ptr<SaveType<T>>): a null pointer is a field that the stored text lacked, and
// whoever keeps the pointer changes `val` in place for everyone.
#include <memory>
#include <utility>

namespace KQ {

template <class T>
class SaveType {
  public:
    SaveType() = default;
    explicit SaveType(T value) : val(std::move(value)) {}

    T val{};
};

/// A new shared wrapper holding `value`.
template <class T>
std::shared_ptr<SaveType<T>> MakeSave(T value) {
    return std::make_shared<SaveType<T>>(std::move(value));
}

}  // namespace KQ
