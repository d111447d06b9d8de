#pragma once
// A popup that loads its content after it has been shown.
#include "engine/Routine.h"

namespace KQ::Base {

class ILoadContentPopup {
  public:
    virtual ~ILoadContentPopup() = default;
    /// The routine the popup manager starts once the popup is shown and stops when it hides.
    virtual engine::Routine WaitforContent() = 0;
};

}  // namespace KQ::Base
