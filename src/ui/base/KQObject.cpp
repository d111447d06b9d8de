/*
 * Gives screen objects waits they can co_await, counted in frame time.
 */
#include "ui/base/KQObject.h"

#include "engine/Time.h"

namespace KQ::Base {

engine::Routine KQObject::WaitFor(float canSkipTime, float noSkipTime) {
    // A skip asked for before the wait is dropped; one set during the first phase is kept and ends
    // the second at once.
    isSkip = false;
    float elapsed = 0;
    while (elapsed <= noSkipTime) {
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    elapsed = 0;
    for (;;) {
        if (elapsed > canSkipTime || isSkip) co_return;
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
}

engine::Routine KQObject::WaitEnd(engine::CoHandle co) {
    co_await co;
}

}  // namespace KQ::Base
