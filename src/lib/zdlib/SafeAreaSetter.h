#pragma once
// Keeps an element clear of the notch and the home bar on the tall phones (the 1125 × 2436,
// 828 × 1792 and 1242 × 2688 screens): a top-stretched element moves down by _offsetY + 140,
// a bottom-stretched one moves up by as much. Elsewhere it does nothing.
//
// The setter is the element itself: build the element's layout under it, give it its anchored
// position, then call Apply() once (the layout builder does this when it creates the element).
#include <string>

#include "engine/Node.h"

namespace ZDLib::Helper {

enum class StretchType { TopStretch = 0, BottomStretch = 1 };

class SafeAreaSetter : public engine::Node {
  public:
    explicit SafeAreaSetter(std::string name = "SafeAreaSetter",
                            StretchType stretchType = StretchType::TopStretch, float offsetY = 0);

    StretchType GetStretchType() const { return _stretchType; }
    void SetStretchType(StretchType t) { _stretchType = t; }
    float OffsetY() const { return _offsetY; }
    void SetOffsetY(float y) { _offsetY = y; }

    /// Moves the element once; later calls do nothing.
    void Apply();
    bool Applied() const { return applied_; }

  private:
    StretchType _stretchType;
    float _offsetY;
    bool applied_ = false;
};

}  // namespace ZDLib::Helper
