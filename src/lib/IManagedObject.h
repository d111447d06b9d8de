#pragma once
// An object that a pool hands out again and again: PreInit() runs once, when the pool makes
// the copy; Release() each time the object goes back into a pool.
namespace ZDLib::Patterns {

class IManagedObject {
  public:
    virtual ~IManagedObject() = default;
    virtual void PreInit() = 0;
    virtual void Release() = 0;
};

}  // namespace ZDLib::Patterns
