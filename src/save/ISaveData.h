#pragma once
// What every saved record can do after it was read from the store.
namespace KQ {

template <class T>
class ISaveData {
  public:
    virtual ~ISaveData() = default;
    /// Fills every field the stored text lacked from `me`, a record of the same type freshly
    /// built with its default values. Fields that are present are kept as they were read.
    virtual void DefaultCheck(const T& me) = 0;
};

}  // namespace KQ
