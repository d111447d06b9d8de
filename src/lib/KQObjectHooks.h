#pragma once
// Calls the life-cycle hooks of a screen object (KQ::Base::KQObject) on a node that may or may
// not be one. Kept out of the pool header so the pool does not pull in the screen-object base.
namespace engine {
class Node;
}

namespace KQ::Util {

class KQObjectHooks {
  public:
    /// Calls PreInit() when the node is a KQObject; returns whether it was one.
    static bool PreInit(engine::Node* node);
    /// Calls Release() when the node is a KQObject; returns whether it was one.
    static bool Release(engine::Node* node);
};

}  // namespace KQ::Util
