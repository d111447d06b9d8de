/*
 * Gives scenes their default show and hide steps: the group is visible from the start of ShowWill
 * and stays so through DimissWill.
 */
#include "ui/base/SceneBase.h"

namespace KQ::Base {

void SceneBase::PreInit() {
    CanvasRootObject::PreInit();
    SetActiveCanvasGroup(false, 0);
}

engine::Routine SceneBase::ShowWill() {
    SetActiveCanvasGroup(true, 0);
    co_await engine::NextFrame{};
}

engine::Routine SceneBase::DimissWill() {
    co_await engine::NextFrame{};
}

void SceneBase::DismissDone() {
    SetActiveCanvasGroup(false, 0);
}

}  // namespace KQ::Base
