#pragma once
// Base of every screen object the game drives. Its owner (a manager, a scene, a popup or a
// pool) calls PreInit() once after creation, Init() each time the object comes into use and
// Release() each time it goes out of use. Overrides call the base first.
#include <string>

#include "engine/Node.h"
#include "engine/Routine.h"

namespace KQ::Base {

class KQObject : public engine::Node {
  public:
    explicit KQObject(std::string name = "KQObject") : engine::Node(std::move(name)) {}
    ~KQObject() override = default;

    /// Once, before first use. Does nothing here.
    virtual void PreInit() {}
    /// Each time the object comes into use.
    virtual void Init() { isInit = true; }
    /// Each time the object goes out of use.
    virtual void Release() { isInit = false; }

    /// A wait in two phases (seconds of frame time): first at least `noSkipTime` that cannot be
    /// cut short, then up to `canSkipTime` that ends early once isSkip is set.
    engine::Routine WaitFor(float canSkipTime, float noSkipTime);
    /// Waits until the routine behind `co` has ended.
    engine::Routine WaitEnd(engine::CoHandle co);

    /// Asks a running WaitFor to cut its skippable phase short.
    bool isSkip = false;
    /// True between Init() and Release().
    bool isInit = false;
};

}  // namespace KQ::Base
