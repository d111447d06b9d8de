/*
 * Tests each node with a dynamic_cast before calling its life-cycle hook, so a null or unrelated
 * node yields false and is left untouched.
 */
#include "lib/KQObjectHooks.h"

#include "ui/base/KQObject.h"

namespace KQ::Util {

bool KQObjectHooks::PreInit(engine::Node* node) {
    auto* obj = dynamic_cast<KQ::Base::KQObject*>(node);
    if (!obj) return false;
    obj->PreInit();
    return true;
}

bool KQObjectHooks::Release(engine::Node* node) {
    auto* obj = dynamic_cast<KQ::Base::KQObject*>(node);
    if (!obj) return false;
    obj->Release();
    return true;
}

}  // namespace KQ::Util
