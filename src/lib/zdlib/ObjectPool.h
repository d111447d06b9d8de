#pragma once
// The shared library's pool. Like KQ::Util::ObjectPool, plus: copy names stay unique over the
// pool's life, the objects handed out are listed in PopList, and a returned object is moved back
// under the pool's parent unless the pool was told its objects stay where they are.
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

namespace ZDLib::Patterns {

template <class T>
class ObjectPool {
  public:
    /// Builds one fresh copy of the pooled object (its whole node tree).
    using Template = std::function<std::unique_ptr<T>()>;

    /// Makes `count` copies at once. A null parent puts the copies under the engine's root.
    ObjectPool(Template oriObject, std::string objName, engine::Node* parent, int count,
               int overAllocateCount, bool active, bool isParentSelf)
        : _overAllocateCount(overAllocateCount),
          _oriObject(std::move(oriObject)),
          _parent(parent ? parent : &engine::Engine::Get().Root()),
          _objName(std::move(objName)),
          _active(active),
          _isParentSelf(isParentSelf) {
        _objectPool.reserve(count > 0 ? static_cast<size_t>(count) : 0);
        Allocate(count, active);
    }

    /// Handed out and not yet returned, in hand-out order.
    const std::vector<T*>& PopList() const { return _popList; }

    /// Makes alloCount copies named objName + a number that counts over the pool's life.
    void Allocate(int alloCount, bool active) {
        for (int i = 0; i < alloCount; ++i) {
            T* obj = static_cast<T*>(_parent->Adopt(_oriObject()));
            obj->SetName(_objName + std::to_string(_allocCount));
            ++_allocCount;
            obj->SetActive(active);
            if (auto* managed = dynamic_cast<IManagedObject*>(obj)) managed->PreInit();
            _objectPool.push_back(obj);
        }
    }

    /// Hands out the object returned last; grows by the over-allocation count when empty (by one
    /// when that count is below one, so a pop always hands out an object).
    T* Pop(bool setActive = true) {
        if (_objectPool.empty()) Allocate(std::max(_overAllocateCount, 1), _active);
        T* obj = _objectPool.back();
        _objectPool.pop_back();
        obj->SetActive(setActive);
        _popList.push_back(obj);
        return obj;
    }

    /// Takes an object back; with isRemoveInList it also leaves PopList. An object already
    /// waiting in the pool is logged and not added again.
    void Push(T* obj, bool setActive = false, bool isRemoveInList = true) {
        if (!_isParentSelf && obj->Parent() != _parent) obj->SetParent(_parent);
        obj->SetActive(setActive);
        if (std::find(_objectPool.begin(), _objectPool.end(), obj) != _objectPool.end()) {
            engine::Log::Error("OVERLAP!!");
            return;
        }
        if (auto* managed = dynamic_cast<IManagedObject*>(obj)) managed->Release();
        _objectPool.push_back(obj);
        if (isRemoveInList) {
            auto it = std::find(_popList.begin(), _popList.end(), obj);
            if (it != _popList.end()) _popList.erase(it);
        }
    }

    /// Pushes each object in order (taken by value: passing PopList itself is safe).
    void Push(std::vector<T*> objs, bool setActive = false) {
        for (T* obj : objs) Push(obj, setActive, true);
    }

    /// Takes back everything handed out, in hand-out order.
    void PushAll(bool setActive = false) {
        if (_popList.empty()) return;
        for (T* obj : _popList) Push(obj, setActive, false);
        _popList.clear();
    }

    int GetCurPoolCount() const { return static_cast<int>(_objectPool.size()); }
    int AllocCount() const { return _allocCount; }

  private:
    std::vector<T*> _objectPool;
    std::vector<T*> _popList;
    const int _overAllocateCount;
    const Template _oriObject;
    engine::Node* const _parent;
    const std::string _objName;
    const bool _active;
    const bool _isParentSelf;
    int _allocCount = 0;
};

}  // namespace ZDLib::Patterns
