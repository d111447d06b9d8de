#pragma once
// A full screen. The scene manager drives ShowWill → ShowDone when it comes on screen and
// DimissWill → DismissDone when it leaves; every scene decides what the back key does.
#include <string>

#include "ui/base/CanvasRootObject.h"

namespace KQ::Base {

class SceneBase : public CanvasRootObject {
  public:
    explicit SceneBase(std::string name = "SceneBase") : CanvasRootObject(std::move(name)) {}

    /// Hides the group.
    void PreInit() override;
    /// Shows the group and waits a frame.
    virtual engine::Routine ShowWill();
    virtual void ShowDone() {}
    /// Waits a frame.
    virtual engine::Routine DimissWill();
    /// Hides the group.
    virtual void DismissDone();
    virtual void OnPressedBackKey() = 0;
};

}  // namespace KQ::Base
