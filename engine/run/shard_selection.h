#pragma once
// Which part of a batch one process converts.
#include <cstddef>
#include <cstdint>

namespace pixalto {

// Shard `index` of `count` (index counted from 0): the inputs whose place in
// the list, counted from 0, leaves `index` when divided by `count`.
struct ShardSelection {
    int32_t index = 0;
    int32_t count = 1;
    bool holds(size_t place) const { return place % static_cast<size_t>(count) == static_cast<size_t>(index); }
};

}  // namespace pixalto
