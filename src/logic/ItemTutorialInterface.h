#pragma once
// The pointing finger that shows the change item's first use; the change item prepares it with
// itself, plays it while the player makes a first choice and stops it when the choice ends.
#include "engine/Math.h"

namespace KQ::Logic {

class ItemTutorialInterface {
  public:
    virtual ~ItemTutorialInterface() = default;
    /// Once, with the item's PreInit: hidden.
    virtual void PreInitItemTutorial() = 0;
    /// With each InitChangeItem: ready, hidden.
    virtual void InitItemTutorial() = 0;
    /// The finger taps at `worldPos` (window pixels) until stopped.
    virtual void PlayItemTutorial(engine::Vec3 worldPos) = 0;
    /// Stops and hides the finger when it plays.
    virtual void StopTutoFinger() = 0;
    virtual bool IsPlayingItemTutorial() const = 0;
};

}  // namespace KQ::Logic
