/*
 * Shifts an element's anchored position once, relative to whatever position it has at that moment.
 */
#include "lib/zdlib/SafeAreaSetter.h"

#include "lib/zdlib/DeviceUtil.h"

namespace ZDLib::Helper {

SafeAreaSetter::SafeAreaSetter(std::string name, StretchType stretchType, float offsetY)
    : engine::Node(std::move(name)), _stretchType(stretchType), _offsetY(offsetY) {}

void SafeAreaSetter::Apply() {
    if (applied_) return;
    // Set before the screen check, so a call on any other screen also uses up the single move.
    applied_ = true;
    if (!ZDLib::Util::DeviceUtil::IsIphoneXorXSorXR()) return;
    const float shift = _offsetY + 140.f;
    engine::Vec2 p = AnchoredPosition();
    p.y += _stretchType == StretchType::TopStretch ? -shift : shift;
    SetAnchoredPosition(p);
}

}  // namespace ZDLib::Helper
