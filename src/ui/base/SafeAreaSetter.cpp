/*
 * Shifts a node once, at construction, when the screen has one of three exact portrait sizes; a
 * rotated 2436 × 1125 does not match.
 */
#include "ui/base/SafeAreaSetter.h"

#include "engine/Screen.h"

namespace KQ::Base {

SafeAreaSetter::SafeAreaSetter(std::string name, bool isTopStretch, bool isBottomStretch)
    : engine::Node(std::move(name)), isTopStretch(isTopStretch), isBottomStretch(isBottomStretch) {
    Awake();
}

bool SafeAreaSetter::IsNotchScreen(int width, int height) {
    return (width == 1125 && height == 2436) || (width == 828 && height == 1792) ||
           (width == 1242 && height == 2688);
}

void SafeAreaSetter::Awake() {
    if (!IsNotchScreen(engine::Screen::Width(), engine::Screen::Height())) return;
    // This runs inside the constructor, so a position set on the node later replaces the shift.
    engine::Vec2 p = AnchoredPosition();
    // With both flags set, the top one wins.
    if (isTopStretch)
        p.y -= 140;
    else if (isBottomStretch)
        p.y += 140;
    SetAnchoredPosition(p);
}

}  // namespace KQ::Base
