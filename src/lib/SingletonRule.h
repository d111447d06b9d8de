#pragma once
// The one-instance rule shared by the game's singleton classes (KQ::Util::Singleton,
// ZDLib::Patterns::Singleton, NewCrossPromotion::Pattern::Singleton).
//
// A singleton is a node. Instance():
//   1. once an object of the type has been destroyed (isQuit), returns what is stored
//      (usually nullptr) and makes nothing;
//   2. under the type's lock, when nothing is stored, searches the engine tree depth first for
//      objects of the type and keeps the first; two or more are logged as an error;
//   3. when still nothing, makes one node named "[Singleton]" + the type name under the root.
// The stored pointer is cleared when that object is destroyed, so it never dangles.
//
// Each (Family, T) pair has its own state: two manager types, or the same type under two
// singleton classes, never share it. The type name comes from `static constexpr const char*
// TypeName` on T when there is one, else from the class name without namespaces.
#include <cxxabi.h>

#include <concepts>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "lib/SingletonRegistry.h"

namespace KQ::Util {

namespace detail {

/// "KQ::AdManager" → "AdManager"; template arguments are kept as written.
inline std::string StripNamespaces(const std::string& full) {
    const size_t angle = full.find('<');
    const std::string head = full.substr(0, angle);
    const size_t colons = head.rfind("::");
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

template <class T>
std::string SingletonTypeName() {
    if constexpr (requires {
                      { T::TypeName } -> std::convertible_to<const char*>;
                  }) {
        return T::TypeName;
    } else {
        int status = 0;
        char* d = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string full = (status == 0 && d) ? d : typeid(T).name();
        std::free(d);
        return StripNamespaces(full);
    }
}

}  // namespace detail

template <class T, class Base, class Family>
class SingletonRule : public Base {
  public:
    using Base::Base;
    SingletonRule() = default;

    ~SingletonRule() override {
        State& s = GetState();
        std::lock_guard<std::recursive_mutex> g(s.lock);
        if (s.instance == this) {
            s.instance = nullptr;
            s.made = false;
        }
        s.isQuit = true;
    }

    /// The one instance (see the header comment). nullptr only after shut-down began.
    static T* Instance() {
        State& s = GetState();
        if (s.isQuit) return Stored(s);
        std::lock_guard<std::recursive_mutex> g(s.lock);
        if (!s.instance) {
            std::vector<T*> found;
            engine::Engine::Get().Root().FindAllInChildren<T>(found);
            if (!found.empty()) s.instance = found.front();
            if (found.size() > 1) {
                engine::Log::Error("[Singleton] Singleton more than 1...! It's wrong!");
            } else if (!s.instance) {
                auto made = std::make_unique<T>();
                made->SetName("[Singleton]" + SingletonName());
                s.instance = made.get();
                s.made = true;
                T* raw = made.get();
                // Stored before it joins the tree, so its enable hook already sees itself.
                engine::Engine::Get().Root().Adopt(std::move(made));
                engine::Log::Info("[singleton] " + raw->Name() + " created");
            }
        }
        return Stored(s);
    }

    /// The instance when one is stored now, else nullptr; never searches nor makes one (for
    /// objects that let go of the instance while they are torn down).
    static T* Existing() {
        State& s = GetState();
        std::lock_guard<std::recursive_mutex> g(s.lock);
        return Stored(s);
    }

    /// True once an object of this type has been destroyed.
    static bool IsQuit() { return GetState().isQuit; }

    /// The name the made object carries after "[Singleton]".
    static const std::string& SingletonName() {
        static const std::string name = detail::SingletonTypeName<T>();
        return name;
    }

    /// Forgets the stored instance and clears isQuit. An instance that the rule made and that
    /// is still in the tree is removed first; objects placed by others are left alone.
    static void ResetForTests() {
        State& s = GetState();
        std::unique_ptr<engine::Node> doomed;
        {
            std::lock_guard<std::recursive_mutex> g(s.lock);
            if (s.instance && s.made && s.instance->Parent()) doomed = s.instance->Detach();
        }
        // its routines end while the whole object still stands
        if (doomed) doomed->EndSubtreeRoutines();
        doomed.reset();
        std::lock_guard<std::recursive_mutex> g(s.lock);
        s.instance = nullptr;
        s.made = false;
        s.isQuit = false;
    }

  private:
    struct State {
        std::recursive_mutex lock;  // recursive: a new manager may reach itself while being made
        SingletonRule* instance = nullptr;
        bool made = false;
        bool isQuit = false;
    };

    // Made on first use and never destroyed, so destruction at exit finds it alive.
    static State& GetState() {
        static State* s = [] {
            auto* st = new State();
            SingletonRegistry::Add([] { ResetForTests(); });
            return st;
        }();
        return *s;
    }

    static T* Stored(State& s) { return s.instance ? static_cast<T*>(s.instance) : nullptr; }
};

}  // namespace KQ::Util
