/*
 * Brings up a tapping finger at a world point and takes it away again, letting presses through to
 * what lies below. Create makes the finger, which Init and PlayItemTutorial use unchecked;
 * isPlaying is true from PlayItemTutorial until StopTutoFinger or PreInit.
 */
#include "ui/tutorial/ItemTutorial.h"

namespace KQ::Tutorial {

ItemTutorial::ItemTutorial(std::string name) : CanvasRootObject(std::move(name)) {}

std::unique_ptr<ItemTutorial> ItemTutorial::Create() {
    auto aid = std::make_unique<ItemTutorial>();
    aid->tutoFinger = static_cast<TutoFinger*>(aid->Adopt(TutoFinger::Create()));
    return aid;
}

void ItemTutorial::PreInit() {
    CanvasRootObject::PreInit();
    SetActiveCanvasGroup(false, 0);
    group->blocksPointer = false;
    isPlaying = false;
}

void ItemTutorial::Init() {
    CanvasRootObject::Init();
    tutoFinger->Init();
}

void ItemTutorial::PlayItemTutorial(engine::Vec3 worldPos) {
    SetActiveCanvasGroup(true, 0);
    group->blocksPointer = false;  // the press goes to the piece under the finger
    group->interactable = false;
    SetAsLastSibling();
    // The finger is placed in its parent's local space, so the world point is converted first.
    const engine::Vec2 local = InverseTransformPoint({worldPos.x, worldPos.y});
    tutoFinger->PlayTouchFinger(local, true);
    isPlaying = true;
}

void ItemTutorial::StopTutoFinger() {
    // Stopping twice, or before the first play, does nothing.
    if (!isPlaying) return;
    tutoFinger->StopTutoFinger();
    SetActiveCanvasGroup(false, 0);
    group->blocksPointer = false;
    isPlaying = false;
}

}  // namespace KQ::Tutorial
