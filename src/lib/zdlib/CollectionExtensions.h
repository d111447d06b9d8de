#pragma once
// Collection helpers of the shared library. Random picks use the engine's shared random source,
// so a seeded run picks the same elements. Picking from an empty collection is a caller error.
#include <cassert>
#include <cstddef>
#include <iterator>
#include <ranges>

#include "engine/Random.h"

namespace ZDLib::Extensions {

/// The element at an index drawn uniformly from 0 .. size − 1.
template <std::ranges::sized_range C>
std::ranges::range_value_t<C> GetRandom(const C& c) {
    const auto n = static_cast<int>(std::ranges::size(c));
    assert(n > 0 && "GetRandom of an empty collection");
    auto it = std::ranges::begin(c);
    std::advance(it, engine::Random::Range(0, n));
    return *it;
}

/// The last element.
template <std::ranges::sized_range C>
std::ranges::range_value_t<C> GetLast(const C& c) {
    auto it = std::ranges::begin(c);
    std::advance(it, static_cast<std::ptrdiff_t>(std::ranges::size(c)) - 1);
    return *it;
}

/// A random key, drawn from the keys in the map's enumeration order.
template <class Map>
typename Map::key_type GetRandomKey(const Map& map) {
    return GetRandom(std::views::keys(map));
}

/// A random value, drawn from the values in the map's enumeration order.
template <class Map>
typename Map::mapped_type GetRandomValue(const Map& map) {
    return GetRandom(std::views::values(map));
}

}  // namespace ZDLib::Extensions
