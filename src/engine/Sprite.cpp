/*
 * Numbers sprites from 1 upwards; the atomic counter prevents duplicates across threads.
 */
#include "engine/Sprite.h"

#include <atomic>

namespace engine {

uint64_t Sprite::NextId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
