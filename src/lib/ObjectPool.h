#pragma once
// A last-in-first-out pool of view objects that come and go many times (blocks, shapes,
// dimming layers, effects). Copies are built by the template factory under `parent` and are
// never destroyed by the pool: the pool only grows. The tree (the parent) owns the copies; the
// pool keeps plain pointers, so the parent must outlive the pool's use.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "lib/IManagedObject.h"

namespace KQ::Util {

/// An object with the screen-object life cycle: PreInit() once after it is made, Init() each
/// time it comes into use, Release() each time it goes out of use. The game's pool drives
/// PreInit and Release of such objects without knowing their base class.
template <class T>
concept LifeCycleObject = requires(T& obj) {
    obj.PreInit();
    obj.Init();
    obj.Release();
};

template <class T>
class ObjectPool {
  public:
    /// Builds one fresh copy of the pooled object (its whole node tree).
    using Template = std::function<std::unique_ptr<T>()>;

    /// Makes `count` copies at once. A null parent puts the copies under the engine's root.
    ObjectPool(Template oriObject, std::string objName, engine::Node* parent, int count,
               int overAllocateCount, bool active)
        : overAllocateCount(overAllocateCount),
          oriObject(std::move(oriObject)),
          parent(parent),
          objName(std::move(objName)),
          active(active) {
        objectPool.reserve(count > 0 ? static_cast<size_t>(count) : 0);
        Allocate(count, active);
    }

    /// Makes alloCount copies named objName + 0, 1, ... (numbering restarts on every call).
    void Allocate(int alloCount, bool active) {
        for (int i = 0; i < alloCount; ++i) {
            engine::Node* under = parent ? parent : &engine::Engine::Get().Root();
            T* obj = static_cast<T*>(under->Adopt(oriObject()));
            obj->SetName(objName + std::to_string(i));
            obj->SetActive(active);
            if constexpr (LifeCycleObject<T>) obj->PreInit();
            if (auto* managed = dynamic_cast<ZDLib::Patterns::IManagedObject*>(obj)) managed->PreInit();
            objectPool.push_back(obj);
        }
    }

    /// Hands out the object returned last; grows by overAllocateCount when empty (by one when
    /// that count is below one, so a pop always hands out an object).
    T* Pop(bool setActive = true) {
        if (objectPool.empty()) Allocate(std::max(overAllocateCount, 1), active);
        T* obj = objectPool.back();
        objectPool.pop_back();
        obj->SetActive(setActive);
        return obj;
    }

    /// Takes an object back. An object already waiting in the pool is logged and not added again.
    void Push(T* obj, bool active = false) {
        obj->SetActive(active);
        if (std::find(objectPool.begin(), objectPool.end(), obj) != objectPool.end()) {
            engine::Log::Error("OVERLAP!!");
            return;
        }
        if constexpr (LifeCycleObject<T>) obj->Release();
        objectPool.push_back(obj);
    }

    /// Number of objects waiting in the pool.
    int GetCurPoolCount() const { return static_cast<int>(objectPool.size()); }

  private:
    std::vector<T*> objectPool;
    int overAllocateCount;
    Template oriObject;
    engine::Node* parent;
    std::string objName;
    bool active;
};

}  // namespace KQ::Util
