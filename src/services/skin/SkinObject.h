#pragma once
// Base of a themed screen element: it registers with the skin manager and takes the colour of
// the UI skin for its skinType. Its owner calls PreInit() once after creating it.
#include <vector>

#include "engine/Math.h"
#include "sdb/UISkinObjectType.h"
#include "ui/base/KQObject.h"

namespace KQ {

class SkinObject : public KQ::Base::KQObject {
  public:
    explicit SkinObject(std::string name = "SkinObject") : KQ::Base::KQObject(std::move(name)) {}
    /// Leaves the skin manager's list, so a removed element is never coloured again.
    ~SkinObject() override;

    /// Sets isAdded, runs InitSkinObject() and registers with the skin manager (once).
    void PreInit() override;

    virtual void InitSkinObject() = 0;
    /// Colours the element; endColors[0] is the target colour.
    virtual void TweenColor(const std::vector<engine::Color>& endColors, float changeTime) = 0;
    /// The element's own active flag.
    virtual bool IsActive() const { return ActiveSelf(); }

    KQ::Sdb::UISkinObjectType skinType = KQ::Sdb::UISkinObjectType::BackGround;
    bool isAdded = false;
};

}  // namespace KQ
