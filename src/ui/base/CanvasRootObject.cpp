/*
 * Shows and hides a whole view through one group fader.
 */
#include "ui/base/CanvasRootObject.h"

namespace KQ::Base {

CanvasRootObject::CanvasRootObject(std::string name) : KQObject(std::move(name)) {
    CanvasRootObject::Awake();
}

void CanvasRootObject::Awake() {
    group = &AddGroupFader();
}

void CanvasRootObject::SetActiveCanvasGroup(bool enable, float fadeTime) {
    // A fade left from an earlier call is stopped first, or it would go on changing alpha after
    // the new target is set.
    groupFade_.Kill();
    engine::Tweens::KillAll(group);
    const float target = enable ? 1.f : 0.f;
    if (fadeTime != 0) {
        groupFade_ = engine::Tweens::Fade(group, target, fadeTime);
    } else {
        group->alpha = target;
    }
    if (!ignoreCanvasGroupSetting) {
        group->interactable = enable;
        group->blocksPointer = enable;
    }
}

}  // namespace KQ::Base
